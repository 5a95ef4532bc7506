// Dates without their time of day, and local dates from what a clock reads, also on days
// whose clocks skip an hour.
#pragma once

#include <QDateTime>

class NSDateUtility {
public:
    NSDateUtility() = delete;

    // The same calendar day at its start in local time: 00:00, or the first time the day has
    // when its clocks skip midnight.
    static QDateTime dateWithoutTime(const QDateTime& date);
    // The local date and time a clock reads. A reading that falls into a gap (clocks going
    // forward) is taken forward by the gap, as the clock itself was: 02:30 in a one-hour gap
    // is 03:30. Invalid only for an invalid date or time.
    static QDateTime localDateTime(const QDate& date, const QTime& time);
};
