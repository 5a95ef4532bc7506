/*
 * Rescales tick counts in integer arithmetic alone, and goes to and from seconds through floating
 * point; a tick count too large for 64 bits ends at the limit instead of wrapping.
 */
#include "platform/media/MovieTime.h"

#include <cmath>
#include <limits>

namespace MovieTime {

namespace {

qint64 clampToInt64(__int128 value)
{
    if (value > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    if (value < std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

} // namespace

CMTime convertScale(const CMTime& time, qint32 timescale)
{
    if (time.timescale <= 0 || timescale <= 0 || time.timescale == timescale)
        return time;
    // A 64-bit value times a 32-bit scale can pass 64 bits, so the product stays in 128 until the
    // final clamp.
    const __int128 scaled = __int128(time.value) * timescale;
    const __int128 from = time.timescale;
    __int128 quotient = scaled / from;
    // The remainder takes the sign of the value: -3 at scale 2 brought to scale 1 gives quotient
    // -1, remainder -1, and so -2.
    const __int128 remainder = scaled % from;
    // Half away from zero.
    if (remainder * 2 >= from)
        ++quotient;
    else if (-remainder * 2 >= from)
        --quotient;
    // Copying keeps the flags and epoch.
    CMTime result = time;
    result.timescale = timescale;
    result.value = clampToInt64(quotient);
    return result;
}

CMTime makeWithSeconds(double seconds, qint32 preferredTimescale)
{
    if (!std::isfinite(seconds) || preferredTimescale <= 0)
        return {};
    const long double units = std::round((long double)seconds * preferredTimescale);
    // The bound lies just under 2^63, so the cast below cannot overflow.
    if (units >= 9.2e18L || units <= -9.2e18L)
        return { units > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min(),
                 preferredTimescale, kValid, 0 };
    return { qint64(units), preferredTimescale, kValid, 0 };
}

double seconds(const CMTime& time)
{
    return time.timescale > 0 ? double(time.value) / double(time.timescale) : 0.0;
}

} // namespace MovieTime
