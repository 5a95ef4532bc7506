// Date helpers of the calendar and person views: year/month/day to dates and back, month and
// day arithmetic, packed day keys, the title formatters with their fallbacks, and runs of
// consecutive days. Dates are local: the Gregorian calendar in the local time zone, except
// where an operation says it uses the user's current calendar (which may count years by era).
// Class functions only; every object answered is new and belongs to the caller.
#pragma once

#include "shared/viewsupport/DateFormatter.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class GXDateUtility {
public:
    GXDateUtility() = delete;

    // Keys of a date range of dateRanges().
    static constexpr const char* kStartDate = "startDate";
    static constexpr const char* kEndDate = "endDate";

    struct DateComponents {
        qint32 year = 0;
        qint32 month = 0;
        qint32 day = 0;
    };

    // Values outside their usual ranges roll over as the calendar counts (month 13 is January
    // of the next year, day 0 the last day of the month before).
    static QDateTime makeNSDateWithYear(quint32 year, quint32 month, quint32 day);
    static QDateTime makeNSDateWithYear(quint32 year, quint32 month, quint32 day, quint32 hour, quint32 minute,
                                        quint32 second);
    static quint32 lastDayAtYear(quint32 year, quint32 month);
    // The column of the month's first day: 0 Monday ... 6 Sunday.
    static quint32 weekdayOfTopDay(quint32 year, quint32 month);
    // 0, 0, 0 for an invalid date; each output is optional.
    static void ymdFromDate(const QDateTime& date, quint32* resultYear, quint32* resultMonth, quint32* resultDay);
    static QDateTime timeClearedFromDate(const QDateTime& date);
    // A day string "YYYYMMDD": characters 1-4, 5-6 and 7-8 read as decimal numbers (the digits
    // they begin with; 0 for none). A shorter string reads the characters it has.
    static QDateTime dateFromYMDString(const QString& text);
    static void ymdFromYMDString(const QString& text, quint32* resultYear, quint32* resultMonth, quint32* resultDay);
    static void monthAddedToYear(qint32 year, qint32 month, qint32 addMonths, qint32* resultYear, qint32* resultMonth);
    static void ymdWithLaterYearSinceNow(qint32 years, quint32* resultYear, quint32* resultMonth, quint32* resultDay);
    // year * 10000 + month * 100 + day.
    static qint32 makeYMDValueAtYear(qint32 year, qint32 month, qint32 day);
    // The date plus days * 86,400 seconds (not calendar days).
    static QDateTime dateByAddingDay(const QDateTime& date, qint32 days);

    // Title formatters: the locale's medium date style, and its form without the day; the
    // neutral "yyyy/MM/dd" and "yyyy/MM" for dates whose year the user's calendar cannot show.
    static std::unique_ptr<DateFormatter> ymdTitleDateFormatter();
    static std::unique_ptr<DateFormatter> ymTitleDateFormatter();
    static std::unique_ptr<DateFormatter> ymdTitleDefaultDateFormatter();
    static std::unique_ptr<DateFormatter> ymTitleDefaultDateFormatter();

    // In the user's current calendar.
    static bool isValidYearCurrentCalendarWithDate(const QDateTime& date);
    static void currentCalendarYMDAtNSDate(const QDateTime& date, qint32* resultYear, qint32* resultMonth,
                                           qint32* resultDay);

    static DateComponents dateComponentsWithYear(qint32 year, qint32 month, qint32 day);
    // The pattern without its day field and without the text before the first and after the
    // last era, year or month field ("MMM d, y" -> "MMM y").
    static QString ymFormatString(const QString& pattern);
    // Deletes from `location` up to the next field in `symbols` (forward) or back to the
    // previous one (backward). Quoted literal text ('de') is text, never a field.
    static QString deleteStringToSymbolsLocation(const QString& pattern, quint32 location, const QStringList& symbols,
                                                 bool isForward);
    // Runs of consecutive days, in the dates' order: a list of maps {"startDate", "endDate"}.
    // A date continues a run only when it is exactly 86,400 seconds after the one before.
    static QVariantList dateRanges(const QList<QDateTime>& dates);
};
