/*
 * Checks the geometry helpers and the static functions of CommonEditHelper against tables of
 * inputs and expected values, without a window or project. Angles, rectangles and points are plain
 * calls whose results depend on their arguments. Page scale is different: the setter leaves state
 * that later getter calls read, so the order of calls in that test matters. Exact comparison is
 * used where the result is a definite float value, and a tolerance where sine and cosine leave a
 * small residue.
 */
#include "editor/helper/CommonEditHelper.h"
#include "editor/helper/EditGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(EditGeometry, AnglesTable)
{
    struct Case {
        float x, y;
        double radians;
    };
    // Angles run from 0 up to, but not including, a full turn, so (0, -1) gives 3π/2 and not -π/2.
    // The zero vector has no direction and gives 0.
    const Case angles[] = {
        { 0, 0, 0 },           { 0, 1, kPi / 2 },         { 0, -1, 3 * kPi / 2 }, { -1, 0, kPi },
        { 1, -1, 7 * kPi / 4 }, { 1, 1, kPi / 4 },        { -1, -1, 5 * kPi / 4 }, { 1, 0, 0 },
    };
    for (const Case& c : angles)
        EXPECT_NEAR(GetAngle(c.x, c.y), c.radians, 1e-7) << c.x << "," << c.y;

    // Remainders are kept as floats, so the results are exact float values.
    EXPECT_EQ(CorrectDegrees(-30), 330.0);
    EXPECT_EQ(CorrectDegrees(720), 0.0);
    EXPECT_EQ(CorrectDegrees(359.5), 359.5);
    // One full turn is added in float arithmetic, so the expected value is built from the float
    // 2π; a double 2π - 0.5 would not match exactly.
    EXPECT_EQ(CorrectRadians(-0.5), double(6.2831855f - 0.5f));
    EXPECT_EQ(CorrectRadians(1.0), 1.0);
    EXPECT_EQ(CorrectRadians(0.1), double(0.1f));
    EXPECT_DOUBLE_EQ(GetRadians(180), kPi);
    EXPECT_DOUBLE_EQ(GetDegrees(kPi / 2), 90.0);

    QPointF axis;
    GetAxis(2, kPi / 2, &axis);
    EXPECT_NEAR(axis.x(), 0, 1e-6);
    EXPECT_EQ(axis.y(), 2.0);
    // The signed distance of a point from a line through p.
    EXPECT_FLOAT_EQ(GetDistance(QPointF(0, 0), 0, QPointF(5, 3)), -3.0f);
    // The sign depends on the side of the line: at 0 degrees the point 3 below gives -3, at 90
    // degrees the point 4 - 1 = 3 to the right gives +3.
    EXPECT_FLOAT_EQ(GetDistance(QPointF(1, 1), 90, QPointF(4, 7)), 3.0f);
}

TEST(EditGeometry, PointsAndRectanglesTable)
{
    EXPECT_EQ(NSMakeRectWithTwoPoints(QPointF(10, 40), QPointF(4, 20)), QRectF(4, 20, 6, 20));
    // Equal x values give a rectangle of zero width, which is kept.
    EXPECT_EQ(NSMakeRectWithTwoPoints(QPointF(-1, -1), QPointF(-1, 3)), QRectF(-1, -1, 0, 4));
    // The far edges are rounded, not the size: 10.6 becomes 11.
    EXPECT_EQ(NSRoundRect(QRectF(0.4, 0.4, 10.2, 10.2)), QRectF(0, 0, 11, 11));
    // Halves round away from zero: the edges 0.5 and 1.5 become 1 and 2, while -0.5 and 0.5 become
    // -1 and 1, so the height grows to 2.
    EXPECT_EQ(NSRoundRect(QRectF(0.5, -0.5, 1, 1)), QRectF(1, -1, 1, 2));
    // The amount applies to each side, so the size changes by twice as much: 20 + 2 * 2 = 24. A
    // negative amount shrinks.
    EXPECT_EQ(NSResizeRect(QRectF(10, 10, 20, 30), 2), QRectF(8, 8, 24, 34));
    EXPECT_EQ(CGRectResize(QRectF(10, 10, 20, 30), -5), QRectF(15, 15, 10, 20));
    EXPECT_EQ(NSScaleRect(QRectF(1, 2, 3, 4), 2.5f), QRectF(2.5, 5, 7.5, 10));
    EXPECT_EQ(RoundPoint(QPointF(2.5, -2.5)), QPointF(3, -3));
    EXPECT_EQ(RoundPoint(QPointF(0.49, -0.49)), QPointF(0, 0));
    // Coordinates are float values: a double input is narrowed.
    EXPECT_EQ(NSScaleRect(QRectF(0.1, 0, 0, 0), 1).x(), double(0.1f));

    EXPECT_EQ(GetCenterOfRect(QRectF(0, 0, 10, 20), 0), QPointF(5, 10));
    // The turn is about the rectangle's origin corner, not its centre: (5, 10) goes to (-10, 5).
    const QPointF turned = GetCenterOfRect(QRectF(0, 0, 10, 20), 90);
    EXPECT_NEAR(turned.x(), -10, 1e-5);
    EXPECT_NEAR(turned.y(), 5, 1e-5);

    // Rotations about the origin corner, y downwards.
    QPointF lt, rt, lb, rb;
    // At 90 degrees an offset (x, y) from the corner becomes (-y, x): the right bottom offset (4,
    // 2) becomes (-2, 4), giving (8, 14).
    CommonEditHelper::getRectangleCornersPoint(QRectF(10, 10, 4, 2), 90, &lt, &rt, &lb, &rb);
    EXPECT_EQ(lt, QPointF(10, 10));
    EXPECT_NEAR(rt.x(), 10, 1e-5);
    EXPECT_NEAR(rt.y(), 14, 1e-5);
    EXPECT_NEAR(lb.x(), 8, 1e-5);
    EXPECT_NEAR(lb.y(), 10, 1e-5);
    EXPECT_NEAR(rb.x(), 8, 1e-5);
    EXPECT_NEAR(rb.y(), 14, 1e-5);
}

TEST(CommonEditHelper, ControllerClassesAndNumbers)
{
    struct Case {
        qint32 code;
        const char* byType;
        const char* byMenu;
    };
    // Codes match as whole values, not as bit sets: 3 gives an empty name although 1 and 2 are
    // both known.
    const Case cases[] = {
        { 1, "SlotViewController", "SlotViewController" },
        { 2, "SlotViewController", "TextBoxViewController" },
        { 4, "SlotViewController", "TextBoxViewController" },
        { 8, "SlotViewController", "TextBoxViewController" },
        { 16, "SlotViewController", "TextBoxViewController" },
        { 32, "TextBoxViewController", "" },
        { 0, "", "" },
        { 3, "", "" },
        { 64, "", "" },
        { -16, "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommonEditHelper::controllerClassWithType(c.code), QString::fromLatin1(c.byType)) << c.code;
        EXPECT_EQ(CommonEditHelper::controllerClassWithMenuID(c.code), QString::fromLatin1(c.byMenu)) << c.code;
    }

    struct Number {
        const char* text;
        qint64 value;
    };
    // Leading spaces and a sign are accepted, and reading stops at the first character that is not
    // a digit. Text without a leading number gives 0.
    const Number numbers[] = { { "42", 42 }, { "  -7abc", -7 }, { "+3", 3 }, { "x1", 0 }, { "", 0 }, { "12.9", 12 } };
    for (const Number& n : numbers)
        EXPECT_EQ(CommonEditHelper::integerValueOfString(QString::fromLatin1(n.text)), n.value) << n.text;
}

TEST(CommonEditHelper, PageScaleKeepsTheLastGoodPreviewScale)
{
    CommonEditHelper::setPageScale(0.5f, QSizeF(301, 201));
    EXPECT_EQ(CommonEditHelper::pageScale(), 0.5f);
    // The scaled preview is cut to whole pixels, then divided by the full size: 301 * 0.5 = 150.5
    // becomes 150, giving 150 / 301 across and 100 / 201 down.
    const QSizeF good(std::floor(301.0f * 0.5f) / 301.0f, std::floor(0.5f * 201.0f) / 201.0f);
    EXPECT_EQ(CommonEditHelper::integralPreviewScale(), good);
    // Without a preview there is nothing to divide by: the last good value stays.
    CommonEditHelper::setPageScale(2.0f, QSizeF());
    EXPECT_EQ(CommonEditHelper::pageScale(), 2.0f);
    EXPECT_EQ(CommonEditHelper::integralPreviewScale(), good);
    // One zero side is enough to count as no preview.
    CommonEditHelper::setPageScale(1.0f, QSizeF(0, 100));
    EXPECT_EQ(CommonEditHelper::integralPreviewScale(), good);
}

TEST(CommonEditHelper, RandomNamesAreFreeAndOfTheAlphabet)
{
    const QString name = CommonEditHelper::randomString();
    ASSERT_EQ(name.size(), 8);
    // isLetterOrNumber also accepts letters outside ASCII, hence the second bound.
    for (QChar c : name)
        EXPECT_TRUE(c.isLetterOrNumber() && c.unicode() < 128) << name.toStdString();
}

} // namespace
