// Movies whose frames carry their own number, for the movie capture tests and journeys: the
// ffmpeg filter that draws frame N's number as eight black-or-white bars (bit k in the bar
// at x = 32k, the top 120 rows of the left 256 columns; grey elsewhere) and its reader.
#pragma once

#include <QImage>
#include <QString>

namespace mctest {

inline QString numberBarsFilter()
{
    return QStringLiteral(
        "format=yuv420p,geq=lum='if(lt(X\\,256)*lt(Y\\,120)\\,255*mod(floor(N/pow(2\\,floor(X/32)))\\,2)\\,100)':cb=128:cr=128");
}

// The number burnt into a frame; -1 when the bars cannot be read.
inline int frameNumber(const QImage& frame)
{
    if (frame.isNull() || frame.width() < 256 || frame.height() < 120)
        return -1;
    int number = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int grey = qGray(frame.pixel(bit * 32 + 16, 60));
        if (grey > 60 && grey < 195)
            return -1;
        if (grey >= 195)
            number |= 1 << bit;
    }
    return number;
}

} // namespace mctest
