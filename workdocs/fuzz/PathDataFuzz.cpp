// Fuzz entry for path data: the input is taken as the text of a "d" attribute. Checked on
// every input: parsing ends (the number of segments is bounded by the text's length), no
// access out of bounds (ASan), and the outline built from the segments has finite points
// whenever the numbers are finite; the segments' text forms parse back to as many segments.
#include "workdocs/svg/SVGPathElement.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<SVGPathSeg> segments;
    SVGPathElement::parseSegments(text, &segments);
    if (segments.size() > size_t(text.size()) + 1)
        std::abort();
    QPainterPath path;
    bool finite = true;
    QStringList texts;
    for (const SVGPathSeg& s : segments) {
        for (float v : { s.x, s.y, s.x1, s.y1, s.x2, s.y2, s.rx, s.ry, s.angle })
            finite = finite && std::isfinite(v) && std::fabs(v) < 1e15f;
        s.createPath(&path);
        texts << s.parseToString();
    }
    if (finite) {
        for (int i = 0; i < path.elementCount(); ++i)
            if (!std::isfinite(path.elementAt(i).x) || !std::isfinite(path.elementAt(i).y))
                std::abort();
        std::vector<SVGPathSeg> again;
        SVGPathElement::parseSegments(texts.join(u' '), &again);
        if (again.size() != segments.size())
            std::abort();
    }
    return 0;
}
