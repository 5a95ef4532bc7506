// The time records of the movie frameworks the viewer and the movie capture add-on were
// written against, each a value counted in 1 / timescale seconds: QTTime of the older
// framework, CMTime of the newer one; and the conversions both need. Values are 64-bit
// everywhere, so long movies with fine time scales never wrap.
#pragma once

#include <QtGlobal>

struct QTTime {
    qint64 timeValue = 0;
    qint32 timeScale = 0;
    qint32 flags = 0;
};

struct CMTime {
    qint64 value = 0;
    qint32 timescale = 0;
    quint32 flags = 0;
    qint64 epoch = 0;
};

namespace MovieTime {

// The flag of a time that holds a value.
constexpr quint32 kValid = 1;

// The time in `timescale`: the value scaled and rounded half away from zero (the rounding used
// wherever two timescales meet), held at the 64-bit range. A time without a timescale, or a
// target scale that is not positive, stays as it is.
CMTime convertScale(const CMTime& time, qint32 timescale);
// `seconds` in the preferred scale, rounded to the nearest unit; none for a value that is not
// finite or a scale that is not positive.
CMTime makeWithSeconds(double seconds, qint32 preferredTimescale);
// 0 without a timescale.
double seconds(const CMTime& time);

} // namespace MovieTime
