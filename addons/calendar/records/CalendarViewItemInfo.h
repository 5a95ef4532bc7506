// One file of the calendar's file grids: the thumbnail of the file at `filePath`, the name shown
// under it (`label`), whether that name is hidden, and the calendar record the file came from.
#pragma once

#include "addons/calendar/records/CalendarFileObject.h"

#include "controls/collection/GXThumbnailCollectionViewItemObject.h"

#include <QString>

#include <memory>

class CalendarViewItemInfo : public GXThumbnailCollectionViewItemObject {
public:
    // The file of `record`, labelled with its name; every file of the record is shown, readable
    // or not, so that the grid holds what the catalog says.
    explicit CalendarViewItemInfo(const CalendarFileObjectPtr& record);

    QString label() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }
    bool isHiddenLabel() const { return m_hiddenLabel; }
    void setHiddenLabel(bool hidden) { m_hiddenLabel = hidden; }
    CalendarFileObjectPtr calendarFileObject() const { return m_record; }
    // Takes the record's name and place: label, path and record.
    void setCalendarFileObject(const CalendarFileObjectPtr& record);

private:
    QString m_label;
    bool m_hiddenLabel = false;
    CalendarFileObjectPtr m_record;
};

using CalendarViewItemInfoPtr = std::shared_ptr<CalendarViewItemInfo>;
