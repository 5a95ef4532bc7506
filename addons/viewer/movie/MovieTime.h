// The two time records of the movie viewer: QTTime of the older movie framework's branch and
// CMTime of the newer one's, each a value counted in 1 / timescale seconds.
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

// The time in `timescale`: the value scaled and rounded half away from zero (the rounding the
// viewer uses wherever two timescales meet). A time without a timescale stays as it is.
CMTime convertScale(const CMTime& time, qint32 timescale);
double seconds(const CMTime& time);

} // namespace MovieTime
