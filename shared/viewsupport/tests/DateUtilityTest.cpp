// The date utility in the time zone this program runs in (ctest runs it in several): calendar
// tables, dates made from their parts, and times a clock change skips.
#include "shared/viewsupport/GXDateUtility.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <optional>

namespace {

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
    // The birthday of "no birthday".
    EXPECT_EQ(dayOf(GXDateUtility::makeNSDateWithYear(1, 1, 1, 0, 0, 0)), QDate(1, 1, 1));

    // Out of range parts roll over.
    EXPECT_EQ(dayOf(GXDateUtility::makeNSDateWithYear(2023, 13, 1)), QDate(2024, 1, 1));
    EXPECT_EQ(dayOf(GXDateUtility::makeNSDateWithYear(2024, 3, 0)), QDate(2024, 2, 29));
    EXPECT_EQ(dayOf(GXDateUtility::makeNSDateWithYear(2024, 2, 30)), QDate(2024, 3, 1));
    EXPECT_EQ(GXDateUtility::makeNSDateWithYear(2024, 3, 9, 24, 0, 0), GXDateUtility::makeNSDateWithYear(2024, 3, 10));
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
