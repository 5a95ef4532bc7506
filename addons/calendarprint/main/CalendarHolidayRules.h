// The rules of the holiday list: which holidays fall into the months being edited, the order
// of the holiday table, the text that shows a holiday's date, and whether two lists hold the
// same holidays. Holidays are records {"holidayName", "holidayDateComp": {year, month, day,
// weekdayOrdinal, weekday}}; year and month 0 mean every month, day 0 an ordinal weekday.
#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <span>

class CalendarHolidayRules {
public:
    CalendarHolidayRules() = delete;

    // Whether a holiday of (year, month) lies in the `period` months from (baseYear,
    // baseMonth); every-month holidays always do.
    static bool isDateIncludedPeriod(int year, int month, int baseYear, int baseMonth, int period);
    // The table's order: every-month holidays first, day holidays before weekday ones, then by
    // date, then by name with digit runs compared by value. Answers < 0, 0, > 0.
    static int compareHoliday(const QVariantMap& a, const QVariantMap& b);
    // Same holidays, each record of `now` matched by a partner of its own in `before`.
    static bool isChangedHolidayList(const QVariantList& now, const QVariantList& before);

    // The display text of a holiday's date; `text` looks up a localised string by key.
    // Ordinals outside 1..5 and weekdays outside 1..7 show as "?".
    static QString displayText(const QVariantMap& components, const std::function<QString(const QString&)>& text);

    // The text keys of the ordinals first..fifth and of the weekdays Sunday..Saturday, in the
    // order of the components' weekdayOrdinal and weekday (1-based).
    static std::span<const char* const> ordinalKeys();
    static std::span<const char* const> weekdayKeys();
};
