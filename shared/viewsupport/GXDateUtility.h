// Date helpers of the calendar and person views: a year, month and day (and a time) to a local
// date, the last day of a month and the weekday its first day falls on. Dates are local: the
// Gregorian calendar in the local time zone. Class functions only.
#pragma once

#include <QDateTime>

class GXDateUtility {
public:
    GXDateUtility() = delete;

    // Values outside their usual ranges roll over as the calendar counts (month 13 is January
    // of the next year, day 0 the last day of the month before).
    static QDateTime makeNSDateWithYear(quint32 year, quint32 month, quint32 day);
    static QDateTime makeNSDateWithYear(quint32 year, quint32 month, quint32 day, quint32 hour, quint32 minute,
                                        quint32 second);
    static quint32 lastDayAtYear(quint32 year, quint32 month);
    // The column of the month's first day: 0 Monday ... 6 Sunday.
    static quint32 weekdayOfTopDay(quint32 year, quint32 month);
};
