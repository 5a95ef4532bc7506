// The date utility in the time zone this program runs in (ctest runs it in several) and in
// several locales: calendar tables, day strings and packed days, month arithmetic, runs of
// days across clock changes, the title formatters and the year-month pattern.
#include "shared/viewsupport/GXDateUtility.h"

#include <QLocale>
#include <QTimeZone>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <optional>

namespace {

class LocaleScope {
public:
    explicit LocaleScope(const char* name) { QLocale::setDefault(QLocale(QLatin1String(name))); }
    ~LocaleScope() { QLocale::setDefault(QLocale::system()); }
};

QDate dayOf(const QDateTime& date)
{
    return date.toLocalTime().date();
}

// A day of the coming years on which this zone's clocks go forward: its midnight and the next
// are less than a day apart. None for a zone without clock changes.
std::optional<QDate> shortDay()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime from(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    for (const QTimeZone::OffsetData& t : zone.transitions(from, to)) {
        const QDateTime before = t.atUtc.addSecs(-1).toLocalTime();
        if (t.offsetFromUtc > before.offsetFromUtc())
            return t.atUtc.toLocalTime().date();
    }
    return std::nullopt;
}

QStringList rangeDays(const QVariantList& ranges)
{
    QStringList out;
    for (const QVariant& r : ranges) {
        const QVariantMap m = r.toMap();
        out << dayOf(m.value(QLatin1String(GXDateUtility::kStartDate)).toDateTime()).toString(Qt::ISODate) + QLatin1Char('/')
                + dayOf(m.value(QLatin1String(GXDateUtility::kEndDate)).toDateTime()).toString(Qt::ISODate);
    }
    return out;
}

} // namespace

TEST(DateUtility, RunsInTheZoneItWasGiven)
{
    // Guards the other tests: a zone that did not take would make them prove nothing.
    const QByteArray wanted = qgetenv("TZ");
    ASSERT_FALSE(wanted.isEmpty());
    EXPECT_EQ(QTimeZone::systemTimeZoneId(), wanted);
}

TEST(DateUtility, CalendarTable)
{
    struct Case {
        quint32 year, month, lastDay, topWeekday;
    };
    const Case cases[] = {
        { 2024, 2, 29, 3 }, // Thursday
        { 2023, 2, 28, 2 }, // Wednesday
        { 2024, 1, 31, 0 }, // Monday
        { 2023, 1, 31, 6 }, // Sunday
        { 1900, 2, 28, 3 }, // not a leap year
        { 2000, 2, 29, 1 },
        { 2024, 13, 31, 2 }, // rolls over into January 2025, a Wednesday
        { 2024, 0, 31, 4 },  // December 2023, a Friday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "/" << c.month);
        EXPECT_EQ(GXDateUtility::lastDayAtYear(c.year, c.month), c.lastDay);
        EXPECT_EQ(GXDateUtility::weekdayOfTopDay(c.year, c.month), c.topWeekday);
    }
}

TEST(DateUtility, DatesFromPartsAndBack)
{
    const QDateTime midnight = GXDateUtility::makeNSDateWithYear(2024, 3, 9);
    ASSERT_TRUE(midnight.isValid());
    EXPECT_EQ(midnight.toLocalTime(), QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
    const QDateTime evening = GXDateUtility::makeNSDateWithYear(2024, 3, 9, 23, 59, 59);
    EXPECT_EQ(evening.toLocalTime(), QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59)));
    EXPECT_EQ(GXDateUtility::timeClearedFromDate(evening), midnight);
    // The birthday of "no birthday".
    EXPECT_EQ(dayOf(GXDateUtility::makeNSDateWithYear(1, 1, 1, 0, 0, 0)), QDate(1, 1, 1));

    // Out of range parts roll over.
    EXPECT_EQ(dayOf(GXDateUtility::makeNSDateWithYear(2023, 13, 1)), QDate(2024, 1, 1));
    EXPECT_EQ(dayOf(GXDateUtility::makeNSDateWithYear(2024, 3, 0)), QDate(2024, 2, 29));
    EXPECT_EQ(dayOf(GXDateUtility::makeNSDateWithYear(2024, 2, 30)), QDate(2024, 3, 1));
    EXPECT_EQ(GXDateUtility::makeNSDateWithYear(2024, 3, 9, 24, 0, 0), GXDateUtility::makeNSDateWithYear(2024, 3, 10));

    quint32 y = 1, m = 1, d = 1;
    GXDateUtility::ymdFromDate(evening, &y, &m, &d);
    EXPECT_EQ((std::array<quint32, 3> { y, m, d }), (std::array<quint32, 3> { 2024, 3, 9 }));
    GXDateUtility::ymdFromDate(QDateTime(), &y, &m, &d);
    EXPECT_EQ((std::array<quint32, 3> { y, m, d }), (std::array<quint32, 3> { 0, 0, 0 }));
    GXDateUtility::ymdFromDate(evening, nullptr, &m, nullptr);
    EXPECT_EQ(m, 3u);

    // An instant is read as the local day it falls on, whatever zone it came in.
    const QDateTime utc = evening.toUTC();
    GXDateUtility::ymdFromDate(utc, &y, &m, &d);
    EXPECT_EQ(d, 9u);
}

TEST(DateUtility, TimesSkippedByAClockChangeComeAfterIt)
{
    const std::optional<QDate> day = shortDay();
    if (!day)
        GTEST_SKIP() << "no clock change in this zone";
    // Find the skipped wall-clock minute, then ask for it.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (int minute = 0; minute < 24 * 60; minute += 15) {
        const QTime t = QTime(0, 0).addSecs(minute * 60);
        if (QDateTime(*day, t).isValid())
            continue;
        const QDateTime made = GXDateUtility::makeNSDateWithYear(quint32(day->year()), quint32(day->month()), quint32(day->day()),
                                                                 quint32(t.hour()), quint32(t.minute()), 0);
        ASSERT_TRUE(made.isValid());
        const QDateTime local = made.toLocalTime();
        EXPECT_EQ(local.date(), *day);
        EXPECT_GT(local.time(), t);
        return;
    }
    FAIL() << "no skipped time found on " << day->toString(Qt::ISODate).toStdString();
}

TEST(DateUtility, DayStringsAndPackedDays)
{
    struct Case {
        const char* text;
        quint32 year, month, day;
    };
    const Case cases[] = {
        { "20240309", 2024, 3, 9 },
        { "00010101", 1, 1, 1 },
        { "2024 3 9", 2024, 3, 9 },   // white space before the digits is passed over
        { "20a40x09", 20, 0, 9 },     // the digits each part begins with
        { "2024", 2024, 0, 0 },       // shorter than eight characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        quint32 y = 99, m = 99, d = 99;
        GXDateUtility::ymdFromYMDString(QLatin1String(c.text), &y, &m, &d);
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
    }
    // Parts without an output are not read.
    quint32 d = 77;
    GXDateUtility::ymdFromYMDString(QStringLiteral("20240309"), nullptr, nullptr, &d);
    EXPECT_EQ(d, 9u);

    EXPECT_EQ(GXDateUtility::makeYMDValueAtYear(2024, 3, 9), 20240309);
    EXPECT_EQ(GXDateUtility::makeYMDValueAtYear(1, 12, 31), 11231);
    // A packed day written as a day string reads back as the same day.
    const qint32 packed = GXDateUtility::makeYMDValueAtYear(2023, 11, 5);
    quint32 y = 0, m = 0;
    GXDateUtility::ymdFromYMDString(QString::asprintf("%08d", packed), &y, &m, &d);
    EXPECT_EQ((std::array<quint32, 3> { y, m, d }), (std::array<quint32, 3> { 2023, 11, 5 }));

    EXPECT_EQ(GXDateUtility::dateFromYMDString(QStringLiteral("20240309")), GXDateUtility::makeNSDateWithYear(2024, 3, 9));
}

TEST(DateUtility, MonthArithmetic)
{
    struct Case {
        qint32 year, month, add, wantYear, wantMonth;
    };
    const Case cases[] = {
        { 2023, 11, 3, 2024, 2 },
        { 2023, 11, -12, 2022, 11 },
        { 2024, 1, -1, 2023, 12 },
        { 2024, 12, 0, 2024, 12 },
        { 2024, 3, 25, 2026, 4 },
        { 2024, 3, -27, 2021, 12 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "/" << c.month << " + " << c.add);
        qint32 y = 0, m = 0;
        GXDateUtility::monthAddedToYear(c.year, c.month, c.add, &y, &m);
        EXPECT_EQ(y, c.wantYear);
        EXPECT_EQ(m, c.wantMonth);
    }
    qint32 m = 0;
    GXDateUtility::monthAddedToYear(2023, 11, 3, nullptr, &m);
    EXPECT_EQ(m, 2);

    quint32 y = 0, mm = 0, d = 0;
    const QDate today = QDate::currentDate();
    GXDateUtility::ymdWithLaterYearSinceNow(1, &y, &mm, &d);
    const QDate later = today.addMonths(12);
    EXPECT_EQ(QDate(int(y), int(mm), int(d)), later);
    GXDateUtility::ymdWithLaterYearSinceNow(-2, &y, &mm, &d);
    EXPECT_EQ(QDate(int(y), int(mm), int(d)), today.addMonths(-24));
}

TEST(DateUtility, RunsOfDays)
{
    auto day = [](int d) { return GXDateUtility::makeNSDateWithYear(2024, 1, quint32(d)); };
    EXPECT_TRUE(GXDateUtility::dateRanges({}).isEmpty());
    EXPECT_EQ(rangeDays(GXDateUtility::dateRanges({ day(1), day(2), day(3), day(5) })),
              (QStringList { "2024-01-01/2024-01-03", "2024-01-05/2024-01-05" }));
    EXPECT_EQ(rangeDays(GXDateUtility::dateRanges({ day(7) })), (QStringList { "2024-01-07/2024-01-07" }));
    // The dates' order is kept, not sorted.
    EXPECT_EQ(rangeDays(GXDateUtility::dateRanges({ day(3), day(4), day(1) })),
              (QStringList { "2024-01-03/2024-01-04", "2024-01-01/2024-01-01" }));
    // A second off is another run.
    EXPECT_EQ(GXDateUtility::dateRanges({ day(1), GXDateUtility::makeNSDateWithYear(2024, 1, 2, 0, 0, 1) }).size(), 2);
    // The ranges hold the very dates given.
    const QVariantMap first = GXDateUtility::dateRanges({ day(1), day(2) }).first().toMap();
    EXPECT_EQ(first.value(QStringLiteral("startDate")).toDateTime(), day(1));
    EXPECT_EQ(first.value(QStringLiteral("endDate")).toDateTime(), day(2));

    EXPECT_EQ(GXDateUtility::dateByAddingDay(day(1), 3), day(1).addSecs(3 * 86400));
    EXPECT_EQ(GXDateUtility::dateByAddingDay(day(5), -4), day(1));
}

TEST(DateUtility, MidnightsAcrossAClockChangeAreTwoRuns)
{
    const std::optional<QDate> d = shortDay();
    if (!d)
        GTEST_SKIP() << "no clock change in this zone";
    auto midnight = [](const QDate& day) {
        return GXDateUtility::makeNSDateWithYear(quint32(day.year()), quint32(day.month()), quint32(day.day()));
    };
    // The short day's midnight and the next are 23 hours or so apart; the days before are not.
    const QDateTime a = midnight(d->addDays(-1)), b = midnight(*d), c = midnight(d->addDays(1));
    EXPECT_LT(b.secsTo(c), 86400);
    EXPECT_EQ(rangeDays(GXDateUtility::dateRanges({ a, b, c })).size(), 2) << d->toString(Qt::ISODate).toStdString();
    EXPECT_EQ(GXDateUtility::dateRanges({ a, b }).size(), a.secsTo(b) == 86400 ? 1 : 2);
}

TEST(DateUtility, YearMonthPatterns)
{
    struct Case {
        const char* pattern;
        const char* yearMonth;
    };
    const Case cases[] = {
        { "MMM d, y", "MMM y" },
        { "y/MM/dd", "y/MM" },
        { "d MMM y", "MMM y" },
        { "dd.MM.y", "MM.y" },
        { "yyyy/MM/dd", "yyyy/MM" },
        { "d MMM y 'г'.", "MMM y" },
        // Quoted text is text: its "d" is no day field and its letters no year.
        { "d 'de' MMM 'de' y", "MMM 'de' y" },
        { "EEEE, MMMM d, y G", "MMMM y G" },
        { "", "" },
        { "dd", "d" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(GXDateUtility::ymFormatString(QString::fromUtf8(c.pattern)), QString::fromUtf8(c.yearMonth));
    }
}

TEST(DateUtility, DeletingUpToASymbol)
{
    const QStringList s { QStringLiteral("G"), QStringLiteral("y"), QStringLiteral("M") };
    struct Case {
        const char* pattern;
        quint32 location;
        bool forward;
        const char* result;
    };
    const Case cases[] = {
        { "ab y", 0, true, "y" },
        { "y ab", 0, true, "y ab" },       // already at a symbol
        { "abc", 0, true, "c" },           // no symbol: up to the last character
        { "y ab", 3, false, "y" },
        { "y ab", 0, false, "y ab" },
        { "abc", 2, false, "a" },          // no symbol: back to the first character
        { "ab", 7, true, "ab" },           // beyond the end
        { "", 0, false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " @" << c.location << (c.forward ? " >" : " <"));
        EXPECT_EQ(GXDateUtility::deleteStringToSymbolsLocation(QLatin1String(c.pattern), c.location, s, c.forward),
                  QLatin1String(c.result));
    }
}

TEST(DateUtility, TitleFormattersInSeveralLocales)
{
    struct Case {
        const char* locale;
        const char* ymd;
        const char* ym;
    };
    const Case cases[] = {
        { "en_US", "Mar 9, 2024", "Mar 2024" },
        { "en_GB", "9 Mar 2024", "Mar 2024" },
        { "de_DE", "09.03.2024", "03.2024" },
        { "ja_JP", "2024/03/09", "2024/03" },
        { "fr_FR", "9 mars 2024", "mars 2024" },
        { "pt_BR", "9 de mar. de 2024", "mar. de 2024" },
        { "ru_RU", "9 мар. 2024\u202Fг.", "мар. 2024" }, // a narrow no-break space
        { "th_TH", "9 มี.ค. 2567", "มี.ค. 2567" }, // the Buddhist era
    };
    // Late in the local day, so that a formatter in another zone would show the 10th.
    const QDateTime date = GXDateUtility::makeNSDateWithYear(2024, 3, 9, 23, 30, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        LocaleScope locale(c.locale);
        const std::unique_ptr<DateFormatter> ymd = GXDateUtility::ymdTitleDateFormatter();
        const std::unique_ptr<DateFormatter> ym = GXDateUtility::ymTitleDateFormatter();
        ASSERT_TRUE(ymd && ym);
        EXPECT_EQ(ymd->stringFromDate(date), QString::fromUtf8(c.ymd));
        EXPECT_EQ(ym->stringFromDate(date), QString::fromUtf8(c.ym));
        // Whatever the user's locale, the fallbacks are the neutral ones.
        EXPECT_EQ(GXDateUtility::ymdTitleDefaultDateFormatter()->stringFromDate(date), QStringLiteral("2024/03/09"));
        EXPECT_EQ(GXDateUtility::ymTitleDefaultDateFormatter()->stringFromDate(date), QStringLiteral("2024/03"));
    }
    {
        // Digits of another script in the locale's style, ASCII in the fallback.
        LocaleScope locale("ar_EG");
        EXPECT_NE(GXDateUtility::ymdTitleDateFormatter()->stringFromDate(date), QStringLiteral("09/03/2024"));
        EXPECT_EQ(GXDateUtility::ymTitleDefaultDateFormatter()->dateFormat(), QStringLiteral("yyyy/MM"));
        EXPECT_EQ(GXDateUtility::ymTitleDefaultDateFormatter()->stringFromDate(date), QStringLiteral("2024/03"));
    }
    EXPECT_TRUE(GXDateUtility::ymdTitleDateFormatter()->stringFromDate(QDateTime()).isEmpty());
}

TEST(DateUtility, TheUsersCalendar)
{
    const QDateTime date = GXDateUtility::makeNSDateWithYear(2024, 3, 9, 23, 30, 0);
    struct Case {
        const char* locale;
        qint32 year;
    };
    for (const Case& c : { Case { "en_US", 2024 }, Case { "th_TH", 2567 }, Case { "ja_JP", 2024 } }) {
        SCOPED_TRACE(c.locale);
        LocaleScope locale(c.locale);
        qint32 y = 0, m = 0, d = 0;
        GXDateUtility::currentCalendarYMDAtNSDate(date, &y, &m, &d);
        EXPECT_EQ((std::array<qint32, 3> { y, m, d }), (std::array<qint32, 3> { c.year, 3, 9 }));
        EXPECT_TRUE(GXDateUtility::isValidYearCurrentCalendarWithDate(date));
    }
    qint32 y = 5, m = 5, d = 5;
    GXDateUtility::currentCalendarYMDAtNSDate(QDateTime(), &y, &m, &d);
    EXPECT_EQ((std::array<qint32, 3> { y, m, d }), (std::array<qint32, 3> { 0, 0, 0 }));
    EXPECT_FALSE(GXDateUtility::isValidYearCurrentCalendarWithDate(QDateTime()));

    const GXDateUtility::DateComponents parts = GXDateUtility::dateComponentsWithYear(2024, 3, 9);
    EXPECT_EQ((std::array<qint32, 3> { parts.year, parts.month, parts.day }), (std::array<qint32, 3> { 2024, 3, 9 }));
}
