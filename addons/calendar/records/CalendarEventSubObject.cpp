/*
 * Answers questions about a period's master and days; the master is held weakly, so it is locked
 * for the query.
 */
#include "addons/calendar/records/CalendarEventSubObject.h"

#include "addons/calendar/records/CalendarEventMasterObject.h"

quint32 CalendarEventSubObject::eventMasterId() const
{
    const std::shared_ptr<CalendarEventMasterObject> master = m_eventMaster.lock();
    return master ? master->eventMasterId() : 0;
}

bool CalendarEventSubObject::coversDay(const QDate& day) const
{
    // An invalid QDate sorts before valid ones, so without this check an invalid start would cover
    // each day up to the end.
    if (!m_startDate.isValid() || !m_endDate.isValid() || !day.isValid())
        return false;
    return m_startDate.date() <= day && day <= m_endDate.date();
}
