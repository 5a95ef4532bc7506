/*
 * Fills a grid item from a catalog record; a null record is stored too, but the label and the path
 * then keep their former values.
 */
#include "addons/calendar/records/CalendarViewItemInfo.h"

CalendarViewItemInfo::CalendarViewItemInfo(const CalendarFileObjectPtr& record)
{
    setAcceptsCanAddObjectChecks(false);
    setCalendarFileObject(record);
}

void CalendarViewItemInfo::setCalendarFileObject(const CalendarFileObjectPtr& record)
{
    m_record = record;
    if (!record)
        return;
    m_label = record->fileName();
    setFilePath(record->filePath());
}
