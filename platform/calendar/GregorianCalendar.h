// Date arithmetic of the proleptic Gregorian calendar as the calendar works need it: a date of
// year, month and day (any of them out of range) is normalised the way the calendar rolls it
// over (day 0 is the last day of the month before, day 32 of January is 1 February), and
// weekdays are numbered 1 Sunday to 7 Saturday with the ordinal "n-th such weekday of the
// month". Also the year written on the Japanese imperial-era calendar. Thread-safe: each
// thread keeps its own ICU calendar.
#pragma once

#include <QString>

namespace platform {

struct DateComponents {
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = 0;        // 1 Sunday ... 7 Saturday; 0 not given
    int weekdayOrdinal = 0; // 1 for days 1-7, 2 for 8-14, ...; 0 not given

    bool operator==(const DateComponents&) const = default;
};

class GregorianCalendar {
public:
    GregorianCalendar() = delete;

    // The date rolled into range, with its weekday and ordinal.
    static DateComponents normalized(int year, int month, int day);
    static int weekday(int year, int month, int day) { return normalized(year, month, day).weekday; }
    static int daysInMonth(int year, int month);
    // "GGy" of 1 January of `year` on the Japanese calendar (era name and year of the era),
    // in the era names of `locale` ("ja_JP" gives the kanji names); empty when ICU cannot.
    static QString japaneseEraYear(int year, const QString& locale = QStringLiteral("ja_JP"));
};

} // namespace platform
