/*
 * Works on holiday records as plain maps and keeps no state. The date fields of a record are read
 * through field(), which gives 0 for a missing key, so an absent field and a stored 0 count as the
 * same in comparing, sorting and display. Comparing two lists ignores their order; the table's
 * order comes from compareHoliday alone.
 */
#include "addons/calendarprint/main/CalendarHolidayRules.h"

#include "workdocs/foundation/NaturalOrder.h"

namespace {

int field(const QVariantMap& components, const char* name)
{
    return components.value(QLatin1String(name)).toInt();
}

QVariantMap componentsOf(const QVariantMap& holiday)
{
    return holiday.value(QStringLiteral("holidayDateComp")).toMap();
}

const char* const kOrdinals[] = { "SettingDialog_Holiday_Ordinal_First", "SettingDialog_Holiday_Ordinal_Second",
                                  "SettingDialog_Holiday_Ordinal_Third", "SettingDialog_Holiday_Ordinal_Fourth",
                                  "SettingDialog_Holiday_Ordinal_Fifth" };
const char* const kWeekdays[] = { "SettingDialog_Holiday_Week_Sunday",   "SettingDialog_Holiday_Week_Monday",
                                  "SettingDialog_Holiday_Week_Tuesday",  "SettingDialog_Holiday_Week_Wednesday",
                                  "SettingDialog_Holiday_Week_Thursday", "SettingDialog_Holiday_Week_Friday",
                                  "SettingDialog_Holiday_Week_Saturday" };

} // namespace

std::span<const char* const> CalendarHolidayRules::ordinalKeys()
{
    return kOrdinals;
}

std::span<const char* const> CalendarHolidayRules::weekdayKeys()
{
    return kWeekdays;
}

bool CalendarHolidayRules::isDateIncludedPeriod(int year, int month, int baseYear, int baseMonth, int period)
{
    if (year == 0 || month == 0)
        return true;
    // e counts the last month from January of the base year: a start in April with period 12 gives
    // 12 + 4 - 1 = 15, so the period ends in month 3 of the next year. One turn of the year is
    // covered, which holds while e is at most 24.
    const int e = period + baseMonth - 1;
    const int end = e <= 12 ? e : e - 12;
    if (e <= 12 && year == baseYear)
        return baseMonth <= month && month <= end;
    // From April 2024 with 12 months, March 2025 passes here, March 2024 fails on the year, and
    // May 2024 falls through to true.
    if (year != baseYear || month < baseMonth)
        return month <= end && year == baseYear + (e > 12 ? 1 : 0);
    return true;
}

int CalendarHolidayRules::compareHoliday(const QVariantMap& a, const QVariantMap& b)
{
    const QVariantMap ca = componentsOf(a), cb = componentsOf(b);
    auto group = [](const QVariantMap& c) { return field(c, "year") == 0 && field(c, "month") == 0 ? 1 : 2; };
    auto kind = [](const QVariantMap& c) { return field(c, "day") != 0 ? 1 : 2; };
    // Packs the date into one number: 3 May 2024 gives 20240503, the second Monday of May 2024
    // gives 20240500 + 2 * 10 + 2 = 20240522. The two forms are not compared with each other,
    // since kind() has already separated them.
    auto key = [](const QVariantMap& c) {
        const qint64 base = qint64(field(c, "year")) * 10000 + field(c, "month") * 100;
        return field(c, "day") != 0 ? base + field(c, "day") : base + field(c, "weekdayOrdinal") * 10 + field(c, "weekday");
    };
    if (const int d = group(ca) - group(cb))
        return d;
    if (const int d = kind(ca) - kind(cb))
        return d;
    if (const qint64 ka = key(ca), kb = key(cb); ka != kb)
        return ka < kb ? -1 : 1;
    return NaturalOrder::compare(a.value(QStringLiteral("holidayName")).toString(), b.value(QStringLiteral("holidayName")).toString(),
                                 Qt::CaseInsensitive);
}

bool CalendarHolidayRules::isChangedHolidayList(const QVariantList& now, const QVariantList& before)
{
    if (now.size() != before.size())
        return true;
    // Each match is taken out of the copy, so duplicates count: [A, A] against [A, B] leaves the
    // second A without a partner. As the sizes are equal, a partner for each record of now means
    // nothing in before is left over.
    QVariantList rest = before;
    for (const QVariant& record : now) {
        const QVariantMap h = record.toMap();
        const QVariantMap c = componentsOf(h);
        bool found = false;
        for (qsizetype i = 0; i < rest.size(); ++i) {
            const QVariantMap o = rest[i].toMap();
            const QVariantMap oc = componentsOf(o);
            if (o.value(QStringLiteral("holidayName")).toString() == h.value(QStringLiteral("holidayName")).toString()
                && field(oc, "year") == field(c, "year") && field(oc, "month") == field(c, "month")
                && field(oc, "day") == field(c, "day") && field(oc, "weekday") == field(c, "weekday")
                && field(oc, "weekdayOrdinal") == field(c, "weekdayOrdinal")) {
                rest.removeAt(i);
                found = true;
                break;
            }
        }
        if (!found)
            return true;
    }
    return false;
}

QString CalendarHolidayRules::displayText(const QVariantMap& c, const std::function<QString(const QString&)>& text)
{
    const int year = field(c, "year"), month = field(c, "month"), day = field(c, "day");
    const int ordinal = field(c, "weekdayOrdinal"), weekday = field(c, "weekday");
    // Stored numbers start at 1 and the tables at 0: weekday 2 takes kWeekdays[1], Monday.
    const QString ordinalText = ordinal >= 1 && ordinal <= 5 ? text(QLatin1String(kOrdinals[ordinal - 1])) : QStringLiteral("?");
    const QString weekdayText = weekday >= 1 && weekday <= 7 ? text(QLatin1String(kWeekdays[weekday - 1])) : QStringLiteral("?");
    const QString everyMonth = text(QStringLiteral("HolidayPeriod_EveryMonth"));
    if (year != 0 && day != 0)
        return text(QStringLiteral("Display_DateFormat_Holiday_YearMonthDay")).arg(year).arg(month).arg(day);
    // The texts go in with a single arg call, so a percent sign inside one of them is not taken
    // for a marker of the next.
    if (year != 0)
        return text(QStringLiteral("Display_DateFormat_Holiday_WithWeekdayOrdinal"))
            .arg(text(QStringLiteral("Display_DateFormat_YearMonth")).arg(year).arg(month), ordinalText, weekdayText);
    if (day != 0)
        return text(QStringLiteral("Display_DateFormat_Holiday_EveryMonthDay"))
            .arg(everyMonth, text(QStringLiteral("Display_DateFormat_Day")).arg(day));
    return text(QStringLiteral("Display_DateFormat_Holiday_WithWeekdayOrdinal")).arg(everyMonth, ordinalText, weekdayText);
}
