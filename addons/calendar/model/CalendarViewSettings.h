// The calendar's per-user view state that survives a restart: the display mode shown last
// (1 month view, 2 day view), the shown and the jumped-to dates, the thumbnail slider's
// logical value (-1 when never set), the sorts of the day and event detail views and the
// month view's event display (1 show the event labels, 2 hide them). Kept as a keyed archive
// "CalendarSettings.plist" in the add-on's folder of the user's data folder.
#pragma once

#include "addons/calendar/model/CalendarDateComponents.h"

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QString>

class CalendarViewSettings : public platform::Object, public platform::Archivable {
public:
    CalendarViewSettings() = default;

    // The add-on's folder and the settings file in it.
    static QString propertyFileDir();
    static QString propertyFilePath();

    // Replaces the fields by the archived ones; false, leaving them, when the file is missing
    // or unreadable.
    bool load();
    // Writes the archive (making the folder when missing); on failure shows alert 101 and
    // answers false.
    bool save() const;
    // The same without the alert, for callers that report themselves.
    bool write(QString* error) const;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    qint32 displayMode() const { return m_displayMode; }
    void setDisplayMode(qint32 mode) { m_displayMode = mode; }
    CalendarDateComponents displayDate() const { return m_displayDate; }
    void setDisplayDate(const CalendarDateComponents& date) { m_displayDate = date; }
    CalendarDateComponents jumpDate() const { return m_jumpDate; }
    void setJumpDate(const CalendarDateComponents& date) { m_jumpDate = date; }
    double sliderValue() const { return m_sliderValue; }
    void setSliderValue(double value) { m_sliderValue = value; }
    qint32 calendarDetailSortTarget() const { return m_calendarDetailSortTarget; }
    void setCalendarDetailSortTarget(qint32 target) { m_calendarDetailSortTarget = target; }
    qint32 calendarDetailSortOrder() const { return m_calendarDetailSortOrder; }
    void setCalendarDetailSortOrder(qint32 order) { m_calendarDetailSortOrder = order; }
    qint32 eventDetailSortTarget() const { return m_eventDetailSortTarget; }
    void setEventDetailSortTarget(qint32 target) { m_eventDetailSortTarget = target; }
    qint32 eventDetailSortOrder() const { return m_eventDetailSortOrder; }
    void setEventDetailSortOrder(qint32 order) { m_eventDetailSortOrder = order; }
    qint32 showEventMode() const { return m_showEventMode; }
    void setShowEventMode(qint32 mode) { m_showEventMode = mode; }

private:
    qint32 m_displayMode = 0;
    CalendarDateComponents m_displayDate;
    CalendarDateComponents m_jumpDate;
    double m_sliderValue = -1.0;
    qint32 m_calendarDetailSortTarget = 0;
    qint32 m_calendarDetailSortOrder = 0;
    qint32 m_eventDetailSortTarget = 0;
    qint32 m_eventDetailSortOrder = 0;
    qint32 m_showEventMode = 0;
};
