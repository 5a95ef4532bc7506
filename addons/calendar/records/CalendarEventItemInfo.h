// The identity of one drawn event bar of a month view: the event, the period, the number of
// the bar's piece within the period (1-based; a period that crosses week rows is drawn as
// several pieces) and the month that shows it.
#pragma once

#include <QtGlobal>

#include <memory>

class CalendarEventItemInfo {
public:
    CalendarEventItemInfo() = default;
    CalendarEventItemInfo(quint32 masterId, quint32 subId, quint32 detailId, quint32 year, quint32 month);

    quint32 eventMasterId() const { return m_eventMasterId; }
    void setEventMasterId(quint32 id) { m_eventMasterId = id; }
    quint32 eventSubId() const { return m_eventSubId; }
    void setEventSubId(quint32 id) { m_eventSubId = id; }
    quint32 eventSubDetailId() const { return m_eventSubDetailId; }
    void setEventSubDetailId(quint32 id) { m_eventSubDetailId = id; }
    quint32 year() const { return m_year; }
    void setYear(quint32 year) { m_year = year; }
    quint32 month() const { return m_month; }
    void setMonth(quint32 month) { m_month = month; }

    // The same event and period (pieces and months aside).
    bool isSamePeriod(const CalendarEventItemInfo& other) const;

private:
    quint32 m_eventMasterId = 0;
    quint32 m_eventSubId = 0;
    quint32 m_eventSubDetailId = 0;
    quint32 m_year = 0;
    quint32 m_month = 0;
};

using CalendarEventItemInfoPtr = std::shared_ptr<CalendarEventItemInfo>;
