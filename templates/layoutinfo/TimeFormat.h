// A calendar time or a length of time in its six fields: as a base time the start of a
// period (the first day of a month at 0:00:00), as a slice the length of one period (month 1,
// all others 0, for a month).
#pragma once

#include <QtGlobal>

class TimeFormat {
public:
    TimeFormat() = default;
    TimeFormat(quint32 year, quint32 month, quint32 day, quint32 hour, quint32 minute, quint32 second)
        : m_year(year), m_month(month), m_day(day), m_hour(hour), m_minute(minute), m_second(second)
    {
    }
    static TimeFormat initWithData(quint32 year, quint32 month, quint32 day, quint32 hour, quint32 minute, quint32 second)
    {
        return TimeFormat(year, month, day, hour, minute, second);
    }

    quint32 year() const { return m_year; }
    quint32 month() const { return m_month; }
    quint32 day() const { return m_day; }
    quint32 hour() const { return m_hour; }
    quint32 minute() const { return m_minute; }
    quint32 second() const { return m_second; }
    bool operator==(const TimeFormat&) const = default;

private:
    quint32 m_year = 0, m_month = 0, m_day = 0, m_hour = 0, m_minute = 0, m_second = 0;
};
