// Day arithmetic of the calendar. Days are calendar days of the local time zone: a day is
// stepped by the calendar, never by 86,400 seconds, so that the 23- and 25-hour days of
// daylight-saving changes (and zones that skip midnight) give each day exactly once. A day's
// date value is the first moment of that day in local time.
//
// Keys: a month is "%04d%02d", a day "%04d%02d%02d".
#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <QVariantList>

#include <optional>

class CalendarDays {
public:
    CalendarDays() = delete;

    // Keys of the range dictionaries of dateRanges().
    static constexpr const char* kStartDate = "startDate";
    static constexpr const char* kEndDate = "endDate";

    // Today in local time, or the day fixed by setFixedToday().
    static QDate today();
    // Fixes what today() answers (tests and demos of other dates); an invalid day returns it
    // to the clock.
    static void setFixedToday(const QDate& day);

    // The first moment of the day in local time; invalid for an invalid day.
    static QDateTime dayStart(const QDate& day);
    // The local day of `date` as its first moment.
    static QDateTime timeCleared(const QDateTime& date);
    // The day `days` calendar days after (before, for negative numbers) the day of `date`.
    static QDateTime addDays(const QDateTime& date, qint64 days);
    // The local calendar day of a date; invalid for an invalid date.
    static QDate localDay(const QDateTime& date);
    // A day as the information panel writes dates: the locale's long form without the weekday,
    // the month's name shortened ("14 Oct 2023").
    static QString mediumDate(const QDate& day, const QLocale& locale = QLocale());

    static QString monthKey(int year, int month);
    static QString dayKey(int year, int month, int day);
    static QString dayKey(const QDate& day);
    // The day of a "%04d%02d%02d" key; invalid for anything else.
    static QDate dayOfKey(const QString& key);

    // Runs of consecutive days in the dates' order: a date continues a run when it is the
    // calendar day after the one before. A list of {"startDate", "endDate"} with the first
    // moments of the first and last day of each run.
    static QVariantList dateRanges(const QList<QDateTime>& dates);
    // A range dictionary's two days; false when it is not one.
    static bool rangeDays(const QVariant& range, QDate* start, QDate* end);
    static QVariantMap range(const QDate& start, const QDate& end);

    // The local days of stored shooting times (wall-clock fields in a UTC value) over one
    // load: a stored time's own date, unless the zone's offset changes on that date (then the
    // time is made local, as a time in a skipped hour may move to the next day). Each date's
    // offsets are asked once per load, of the C library only for the days near one of the
    // zone's changes of each year (for every day where the zone cannot list them).
    class WallClockDays {
    public:
        WallClockDays();
        // `steady` (when given) tells whether the offset stays the same all that day.
        QDate dayOf(const QDateTime& stored, bool* steady = nullptr);

    private:
        bool isSteady(const QDate& day);
        // The offset at a day's first moment, each day asked once (neighbours share one).
        std::optional<int> midnightOffset(const QDate& day);

        QTimeZone m_zone;
        QSet<int> m_yearsListed;
        // The days of the listed years on which an offset change falls (with the day before):
        // only these ask the C library.
        QSet<qint64> m_changeDays;
        QHash<qint64, bool> m_steady;
        QHash<qint64, std::optional<int>> m_midnights;
    };
};
