// One period of a calendar event: a run of whole days from its start date to its end date,
// both included, as local dates. The id is the catalog's event id; -1 marks a period that
// exists only in memory while periods are being merged. The master owns its periods; a
// period only points back at it.
#pragma once

#include <QDateTime>

#include <memory>

class CalendarEventMasterObject;

class CalendarEventSubObject {
public:
    static constexpr qint32 kInMemoryId = -1;

    qint32 eventSubId() const { return m_eventSubId; }
    void setEventSubId(qint32 id) { m_eventSubId = id; }
    QDateTime startDate() const { return m_startDate; }
    void setStartDate(const QDateTime& date) { m_startDate = date; }
    QDateTime endDate() const { return m_endDate; }
    void setEndDate(const QDateTime& date) { m_endDate = date; }
    // Null once the master is gone.
    std::shared_ptr<CalendarEventMasterObject> eventMaster() const { return m_eventMaster.lock(); }
    void setEventMaster(const std::shared_ptr<CalendarEventMasterObject>& master) { m_eventMaster = master; }

    // The master's id, 0 without a master.
    quint32 eventMasterId() const;
    // True when the period covers the local calendar day of `date`.
    bool coversDay(const QDate& day) const;

private:
    qint32 m_eventSubId = 0;
    QDateTime m_startDate;
    QDateTime m_endDate;
    std::weak_ptr<CalendarEventMasterObject> m_eventMaster;
};

using CalendarEventSubObjectPtr = std::shared_ptr<CalendarEventSubObject>;
using CalendarEventSubObjectList = QList<CalendarEventSubObjectPtr>;
