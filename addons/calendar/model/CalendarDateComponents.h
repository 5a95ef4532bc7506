// A year, month and day of the calendar's settings, each of which may be undefined.
#pragma once

#include <QtGlobal>

class CalendarDateComponents {
public:
    // The value of a component that is not set.
    static constexpr qint32 kUndefined = 2147483647;

    CalendarDateComponents() = default;
    CalendarDateComponents(qint32 year, qint32 month, qint32 day);

    qint32 year() const { return m_year; }
    void setYear(qint32 year) { m_year = year; }
    qint32 month() const { return m_month; }
    void setMonth(qint32 month) { m_month = month; }
    qint32 day() const { return m_day; }
    void setDay(qint32 day) { m_day = day; }

    // Year and month both set.
    bool hasYearAndMonth() const;
    bool operator==(const CalendarDateComponents& other) const = default;

private:
    qint32 m_year = kUndefined;
    qint32 m_month = kUndefined;
    qint32 m_day = kUndefined;
};
