/*
 * Checks the text form of points, sizes and rectangles in both directions: writing gives one exact
 * spelling, while reading accepts loose input and puts zero where numbers are missing.
 */
#include "platform/core/GeometryStrings.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(GeometryStrings, WrittenInTheStoredForm)
{
    EXPECT_EQ(stringFromPoint(QPointF(10, 20)), QStringLiteral("{10, 20}"));
    // Negative zero is written without its sign.
    EXPECT_EQ(stringFromPoint(QPointF(-0.0, 0.1)), QStringLiteral("{0, 0.1}"));
    EXPECT_EQ(stringFromSize(QSizeF(30.25, 1e-7)), QStringLiteral("{30.25, 1e-07}"));
    EXPECT_EQ(stringFromRect(QRectF(1, -2, 3.5, 4)), QStringLiteral("{{1, -2}, {3.5, 4}}"));
    // Shortest exact form: a value survives the round trip.
    const QPointF odd(1234.5678901234, -98765.4321);
    EXPECT_EQ(pointFromString(stringFromPoint(odd)), odd);
}

TEST(GeometryStrings, ReadLeniently)
{
    struct Case {
        const char* text;
        QRectF rect;
    };
    // Numbers are taken in order, whatever stands between them: "x1y2" gives x 1 and y 2, and
    // "{1e, 2}" drops the unfinished exponent and gives 1 and 2.
    const Case cases[] = {
        { "{{10, 20}, {30, 40}}", QRectF(10, 20, 30, 40) },
        { "{{-1.5,+2},{3e2, .5}}", QRectF(-1.5, 2, 300, 0.5) },
        { "{{1, 2}, {3}}", QRectF(1, 2, 3, 0) },
        { "x1y2", QRectF(1, 2, 0, 0) },
        { "{e, -}", QRectF() },
        { "", QRectF() },
        { "{1e, 2}", QRectF(1, 2, 0, 0) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(rectFromString(QString::fromLatin1(c.text)), c.rect) << c.text;
    EXPECT_EQ(pointFromString(QStringLiteral("{7, 8}")), QPointF(7, 8));
    EXPECT_EQ(sizeFromString(QStringLiteral("{7}")), QSizeF(7, 0));
}

} // namespace
