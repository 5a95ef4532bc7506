/*
 * Converts a time between timescales in whole numbers and gives its length in seconds.
 */
#include "addons/viewer/movie/MovieTime.h"

#include <limits>

namespace MovieTime {

CMTime convertScale(const CMTime& time, qint32 timescale)
{
    if (time.timescale <= 0 || timescale <= 0 || time.timescale == timescale)
        return time;
    // 128 bits hold any product of a 64-bit value and a 32-bit timescale.
    const __int128 scaled = __int128(time.value) * timescale;
    const __int128 from = time.timescale;
    __int128 quotient = scaled / from;
    // The remainder has the value's sign. 5 at timescale 600 taken to 100 is 500 / 600: quotient
    // 0, remainder 500, and 1000 >= 600 makes it 1; -5 gives -1 in the same way.
    const __int128 remainder = scaled % from;
    // Half away from zero.
    if (remainder * 2 >= from)
        ++quotient;
    else if (-remainder * 2 >= from)
        --quotient;
    CMTime result = time;
    result.timescale = timescale;
    // A result too large for 64 bits stays at the nearest limit.
    if (quotient > std::numeric_limits<qint64>::max())
        result.value = std::numeric_limits<qint64>::max();
    else if (quotient < std::numeric_limits<qint64>::min())
        result.value = std::numeric_limits<qint64>::min();
    else
        result.value = qint64(quotient);
    return result;
}

double seconds(const CMTime& time)
{
    return time.timescale > 0 ? double(time.value) / double(time.timescale) : 0.0;
}

} // namespace MovieTime
