// The movie times both movie screens count in: converting between time scales (rounded half
// away from zero, held at the 64-bit range) and making a time from seconds.
#include "platform/media/MovieTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(MovieTime, ConvertsWithRoundingHalfAwayFromZero)
{
    struct Case {
        qint64 value;
        qint32 from;
        qint32 to;
        qint64 expected;
    };
    const Case cases[] = {
        {1500, 1000, 12800, 19200}, {1, 3, 2, 1},      {1, 4, 2, 1},      {1, 5, 2, 0},
        {-1, 4, 2, -1},             {-1, 5, 2, 0},     {7, 1000, 1000, 7}, {3723000, 1000, 1, 3723},
        // No overflow for long movies at fine timescales.
        {std::numeric_limits<qint64>::max() / 2, 1000, 90000, std::numeric_limits<qint64>::max()},
    };
    for (const Case& c : cases) {
        const CMTime converted = MovieTime::convertScale({c.value, c.from, 1, 0}, c.to);
        EXPECT_EQ(converted.value, c.expected) << c.value << "/" << c.from << " -> " << c.to;
        EXPECT_EQ(converted.timescale, c.to);
    }
    EXPECT_EQ(MovieTime::convertScale({5, 0, 0, 0}, 100).timescale, 0) << "a time without a timescale stays";
}

TEST(MovieTime, MakesTimesFromSecondsRoundedToTheNearestUnit)
{
    struct Case {
        double seconds;
        qint32 scale;
        qint64 expected;
    };
    const Case cases[] = {
        {1.5, 600, 900}, {0.0005, 1000, 1}, {-0.0005, 1000, -1}, {0.0004, 1000, 0}, {3723.456, 1000, 3723456},
        // Beyond the 64-bit range: held at its ends.
        {1e300, 90000, std::numeric_limits<qint64>::max()}, {-1e300, 90000, std::numeric_limits<qint64>::min()},
    };
    for (const Case& c : cases) {
        const CMTime time = MovieTime::makeWithSeconds(c.seconds, c.scale);
        EXPECT_EQ(time.value, c.expected) << c.seconds << " s at " << c.scale;
        EXPECT_EQ(time.timescale, c.scale);
        EXPECT_EQ(time.flags, MovieTime::kValid);
    }
    for (const CMTime& none : {MovieTime::makeWithSeconds(std::nan(""), 600), MovieTime::makeWithSeconds(1.0, 0),
                               MovieTime::makeWithSeconds(INFINITY, 600)}) {
        EXPECT_EQ(none.flags, 0u) << "no time";
        EXPECT_EQ(none.timescale, 0);
    }
    EXPECT_DOUBLE_EQ(MovieTime::seconds({900, 600, MovieTime::kValid, 0}), 1.5);
    EXPECT_EQ(MovieTime::seconds({900, 0, 0, 0}), 0.0) << "no time scale";
}
