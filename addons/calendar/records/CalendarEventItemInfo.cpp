/*
 * Fills in the identity of one event bar and compares two such identities by event and period
 * alone, so the pieces of a period that wraps over week rows match one another.
 */
#include "addons/calendar/records/CalendarEventItemInfo.h"

CalendarEventItemInfo::CalendarEventItemInfo(quint32 masterId, quint32 subId, quint32 detailId, quint32 year,
                                             quint32 month)
    : m_eventMasterId(masterId)
    , m_eventSubId(subId)
    , m_eventSubDetailId(detailId)
    , m_year(year)
    , m_month(month)
{
}

bool CalendarEventItemInfo::isSamePeriod(const CalendarEventItemInfo& other) const
{
    return m_eventMasterId == other.m_eventMasterId && m_eventSubId == other.m_eventSubId;
}
