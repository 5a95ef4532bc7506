/*
 * Finds one period of an event by a linear scan that skips null entries and returns the first
 * match.
 */
#include "addons/calendar/records/CalendarEventMasterObject.h"

CalendarEventSubObjectPtr CalendarEventMasterObject::subObjectWithId(qint32 id) const
{
    for (const CalendarEventSubObjectPtr& period : m_eventSubObjectArray) {
        if (period && period->eventSubId() == id)
            return period;
    }
    return nullptr;
}
