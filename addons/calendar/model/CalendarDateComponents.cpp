/*
 * Stores the three parts as given, without range checks; hasYearAndMonth() ignores the day.
 */
#include "addons/calendar/model/CalendarDateComponents.h"

CalendarDateComponents::CalendarDateComponents(qint32 year, qint32 month, qint32 day)
    : m_year(year)
    , m_month(month)
    , m_day(day)
{
}

bool CalendarDateComponents::hasYearAndMonth() const
{
    return m_year != kUndefined && m_month != kUndefined;
}
