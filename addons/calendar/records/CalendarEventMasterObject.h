// One calendar event: a catalog event master with its category and sub-category, colour,
// name, the path of its small node icon, its primary file, the number of its member files
// and its periods in ascending order of their start dates.
#pragma once

#include "addons/calendar/records/CalendarEventSubObject.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <memory>

class CalendarEventMasterObject {
public:
    quint32 eventMasterId() const { return m_eventMasterId; }
    void setEventMasterId(quint32 id) { m_eventMasterId = id; }
    quint32 eventType() const { return m_eventType; }
    void setEventType(quint32 type) { m_eventType = type; }
    quint32 eventSubType() const { return m_eventSubType; }
    void setEventSubType(quint32 type) { m_eventSubType = type; }
    // Invalid when the event has none.
    QColor eventColor() const { return m_eventColor; }
    void setEventColor(const QColor& color) { m_eventColor = color; }
    QString eventNodeIconPath() const { return m_eventNodeIconPath; }
    void setEventNodeIconPath(const QString& path) { m_eventNodeIconPath = path; }
    // Null when the event has no primary file.
    QString eventPrimaryFilePath() const { return m_eventPrimaryFilePath; }
    void setEventPrimaryFilePath(const QString& path) { m_eventPrimaryFilePath = path; }
    QString eventName() const { return m_eventName; }
    void setEventName(const QString& name) { m_eventName = name; }
    // The earliest start among the periods; invalid without periods.
    QDateTime eventStartDate() const { return m_eventStartDate; }
    void setEventStartDate(const QDateTime& date) { m_eventStartDate = date; }
    CalendarEventSubObjectList eventSubObjectArray() const { return m_eventSubObjectArray; }
    void setEventSubObjectArray(const CalendarEventSubObjectList& periods) { m_eventSubObjectArray = periods; }
    quint32 eventFileCount() const { return m_eventFileCount; }
    void setEventFileCount(quint32 count) { m_eventFileCount = count; }

    // The period with that id, or null.
    CalendarEventSubObjectPtr subObjectWithId(qint32 id) const;

private:
    quint32 m_eventMasterId = 0;
    quint32 m_eventType = 0;
    quint32 m_eventSubType = 0;
    QColor m_eventColor;
    QString m_eventNodeIconPath;
    QString m_eventPrimaryFilePath;
    QString m_eventName;
    QDateTime m_eventStartDate;
    CalendarEventSubObjectList m_eventSubObjectArray;
    quint32 m_eventFileCount = 0;
};

using CalendarEventMasterObjectPtr = std::shared_ptr<CalendarEventMasterObject>;
using CalendarEventMasterObjectList = QList<CalendarEventMasterObjectPtr>;
