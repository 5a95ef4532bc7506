#include "workdocs/svg/SVGPathElement.h"

#include <gtest/gtest.h>

namespace {

std::vector<SVGPathSeg> parse(const char* d)
{
    std::vector<SVGPathSeg> s;
    SVGPathElement::parseSegments(QString::fromLatin1(d), &s);
    return s;
}

QString texts(const std::vector<SVGPathSeg>& segs)
{
    QStringList out;
    for (const auto& s : segs)
        out << s.parseToString();
    return out.join(u'|');
}

QPainterPath pathOf(const char* d)
{
    QPainterPath p;
    for (const auto& s : parse(d))
        s.createPath(&p);
    return p;
}

TEST(PathData, SegmentsOfCommandsAndRepetitions)
{
    struct Case {
        const char* d;
        const char* segments;
    } cases[] = {
        { "M0 0 10 10 20 20 30 30", "M 0 0|L 10 10|L 20 20|L 30 30" },
        { "m10 20 30 40", "m 10 20|l 30 40" },
        { "L5", "L 0 0" },
        { "M1,2C3,4 5,6 7,8Q1 2 3 4z", "M 1 2|C 3 4 5 6 7 8|Q 1 2 3 4|z" },
        { "M0 0A5 5 30 1 0 10 10", "M 0 0|A 5 5 30 1 0 10 10" },
        { "H10V20h-5v-5", "H 10|V 20|h -5|v -5" },
        { "M1e5 2", "M 100000 2" },
        { "M-.5-.5l2E1-1e-1", "M -0.5 -0.5|l 20 -0.1" },
        { "M0.5.5", "M 0.5 0.5" },
        { "M 1234567 0.0000001", "M 1.23457e+06 1e-07" },
        // Valid data with commands that make no segment, numbers after a close and before
        // the first command: all passed over, reading reaches the end.
        { "M0 0 S10 10 20 20", "M 0 0" },
        { "M0 0 T10 10 S1 2 3 4 5 6 7 8 L1 1", "M 0 0|L 1 1" },
        { "M0 0z 5 5 L1 1", "M 0 0|z|L 1 1" },
        { "5 5 M1 1", "M 1 1" },
        { "M-. -", "M 0 0" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts(parse(c.d)), QString::fromLatin1(c.segments)) << c.d;
}

TEST(PathData, RelativeCommandsStartFromTheCurrentPoint)
{
    const QPainterPath p = pathOf("m10 20 30 40");
    EXPECT_EQ(p.currentPosition(), QPointF(40, 60));
    EXPECT_EQ(pathOf("M10 10 h5 v5 z l1 1").currentPosition(), QPointF(11, 11));
}

TEST(PathData, ArcsConvertToTheSvgEllipse)
{
    // Zero-length arc adds nothing; zero radius a line.
    EXPECT_EQ(pathOf("M5 5 A10 10 0 0 1 5 5").elementCount(), 1);
    EXPECT_EQ(pathOf("M0 0 A0 10 0 0 1 10 0").elementCount(), 2);
    // A half circle of radius 10 from (0,0) to (20,0): with the sweep flag it turns clockwise
    // on the y-down page, over the top; without, under the bottom.
    const QRectF half = pathOf("M0 0 A10 10 0 0 1 20 0").boundingRect();
    EXPECT_NEAR(half.top(), -10, 0.05);
    EXPECT_NEAR(half.bottom(), 0, 0.05);
    const QRectF other = pathOf("M0 0 A10 10 0 0 0 20 0").boundingRect();
    EXPECT_NEAR(other.bottom(), 10, 0.05);
    // Radii too small for the chord are enlarged so that the chord is a diameter.
    const QRectF grown = pathOf("M0 0 A1 1 0 0 1 20 0").boundingRect();
    EXPECT_NEAR(grown.height(), 10, 0.05);
    // Large-arc flag: three quarters of the circle.
    const QRectF large = pathOf("M0 0 A10 10 0 1 1 10 10").boundingRect();
    EXPECT_NEAR(large.width(), 20, 0.05);
    EXPECT_NEAR(large.height(), 20, 0.05);
    // Rounding at the ends of the cosine's range gives no NaN.
    const QPainterPath tight = pathOf("M0 0 A0.5 0.5 0 0 1 1 0.0000001");
    for (int i = 0; i < tight.elementCount(); ++i)
        ASSERT_TRUE(std::isfinite(tight.elementAt(i).x) && std::isfinite(tight.elementAt(i).y));
}

TEST(PathData, LongDataWithSkippedCommands)
{
    QString d = QStringLiteral("M0 0");
    for (int i = 0; i < 20000; ++i)
        d += QStringLiteral(" S1 2 3 4 z 5 T6 7 L%1 %2").arg(i).arg(i);
    std::vector<SVGPathSeg> segs;
    SVGPathElement::parseSegments(d, &segs);
    EXPECT_EQ(segs.size(), 1u + 20000 * 2);
}

} // namespace
