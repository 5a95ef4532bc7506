/*
 * Checks GregorianCalendar against fixed dates: the rolling over of days and months with the
 * weekday and ordinal that result, the lengths of months, and the Japanese era year of 1 January.
 */
#include "platform/calendar/GregorianCalendar.h"

#include <gtest/gtest.h>

using platform::DateComponents;
using platform::GregorianCalendar;

TEST(GregorianCalendar, NormalisesOutOfRangeDatesAsTheCalendarRollsThem)
{
    struct Case {
        int y, m, d;
        DateComponents expected;
    };
    // Month 0 is December of the year before, so month -12 of 2013 is December 2011. The ordinal
    // follows from the rolled day: 26 August gives (26 - 1) / 7 + 1 = 4.
    const Case cases[] = {
        { 2013, 9, 1, { 2013, 9, 1, 1, 1 } },     // a Sunday
        { 2013, 9, -5, { 2013, 8, 26, 2, 4 } },   // six days before 1 September
        { 2013, 4, 31, { 2013, 5, 1, 4, 1 } },    // no 31 April
        { 2012, 2, 29, { 2012, 2, 29, 4, 5 } },   // leap year
        { 2013, 2, 29, { 2013, 3, 1, 6, 1 } },
        { 2100, 2, 29, { 2100, 3, 1, 2, 1 } },    // century, not a leap year
        { 2013, 14, 1, { 2014, 2, 1, 7, 1 } },
        { 2013, 0, 1, { 2012, 12, 1, 7, 1 } },
        { 2013, -12, 1, { 2011, 12, 1, 5, 1 } },
        { 2040, 1, 1, { 2040, 1, 1, 1, 1 } },
        { 1500, 3, 1, { 1500, 3, 1, 5, 1 } },     // proleptic, not Julian
    };
    for (const Case& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the trace names the input date of
        // each failing case.
        SCOPED_TRACE(testing::Message() << c.y << '-' << c.m << '-' << c.d);
        EXPECT_EQ(GregorianCalendar::normalized(c.y, c.m, c.d), c.expected);
    }
    EXPECT_EQ(GregorianCalendar::daysInMonth(2013, 2), 28);
    EXPECT_EQ(GregorianCalendar::daysInMonth(2012, 2), 29);
    EXPECT_EQ(GregorianCalendar::daysInMonth(2013, 4), 30);
    EXPECT_EQ(GregorianCalendar::daysInMonth(2013, 13), 31) << "January of the next year";
}

TEST(GregorianCalendar, EraYearOfTheFirstOfJanuary)
{
    // 1 January 2019 still lies in Heisei; 2020 is Reiwa 2.
    EXPECT_EQ(GregorianCalendar::japaneseEraYear(2019), QString::fromUtf8("平成31"));
    EXPECT_EQ(GregorianCalendar::japaneseEraYear(2020), QString::fromUtf8("令和2"));
    EXPECT_EQ(GregorianCalendar::japaneseEraYear(2012), QString::fromUtf8("平成24"));
}
