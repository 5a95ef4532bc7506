// Movie times of the movie capture add-on: the media time of the movie layer (a value counted
// in 1 / timescale seconds), and the two conversions the add-on needs, to another time scale
// and from seconds. Values are 64-bit everywhere, so long movies with fine time scales never
// wrap.
#pragma once

#include <QtGlobal>

struct CMTime {
    qint64 value = 0;
    qint32 timescale = 0;
    quint32 flags = 0;
    qint64 epoch = 0;
};

namespace MovieCaptureTime {

constexpr quint32 kValid = 1;

// The time in `timescale`, rounded half away from zero (the "QuickTime rounding"). A time
// without a time scale, or a target scale that is not positive, leaves the time as it is.
CMTime convertScale(const CMTime& time, qint32 timescale);
// `seconds` in the preferred scale, rounded to the nearest unit.
CMTime makeWithSeconds(double seconds, qint32 preferredTimescale);
double seconds(const CMTime& time);

} // namespace MovieCaptureTime
