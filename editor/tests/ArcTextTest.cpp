// Arc text: box and ring sector conversions, the sector outlines and handles, the cursors of
// the handles, what each drag does to a ring, rings drawn in add mode and pasted copies.
#include "editor/helper/EditGeometry.h"
#include "editor/model/EditDataKeys.h"
#include "editor/objects/ArcTextBoxOperations.h"
#include "editor/objects/ArcTextView.h"
#include "editor/objects/TextBoxViewController.h"

#include "platform/core/GeometryStrings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace editkeys;
constexpr double kPi = 3.141592653589793;
const QSizeF kPage(600, 800);
const QPointF kCenter(300, 400);
using Ops = ArcTextBoxOperations;

std::unique_ptr<TextBoxViewController> ring(const QRectF& box, float rotation, bool reverse)
{
    auto b = std::make_unique<TextBoxViewController>();
    b->initWithFrame(box, QRectF(QPointF(), kPage), nullptr, TextBoxViewController::kObjType);
    b->setControlRotation(rotation);
    b->setIsCircular(true);
    b->setIsReverse(reverse);
    b->setUserText(QStringLiteral("Happy birthday"));
    b->prepareDrawing();
    return b;
}

// A box whose centre line is a chord of the ring of radius `R` about the page centre, centred
// on the angle `middle` (radians), of half angle `half` and thickness `t`.
std::unique_ptr<TextBoxViewController> ringAt(double R, double middle, double half, double t, bool reverse = false)
{
    ArcSector s { float(R), float(R - t), float(middle - half), float(middle + half) };
    QRectF box;
    float rotation = 0;
    EXPECT_TRUE(ArcTextView::getRectParameter(kCenter, reverse, s, &box, &rotation));
    return ring(box, rotation, reverse);
}

TEST(ArcGeometry, BoxToSector)
{
    // An unrotated box above the centre: half-width 60 at distance 80 from the centre.
    const QRectF above(240, 400 - 80 - 20, 120, 40);
    const auto up = ArcTextView::getArchParameter(kCenter, above, 0, false);
    ASSERT_TRUE(up);
    EXPECT_NEAR(up->outsideRadius, 100, 1e-3);
    EXPECT_NEAR(up->insideRadius, 60, 1e-3);
    EXPECT_NEAR((up->startAngle + up->endAngle) / 2, 3 * kPi / 2, 1e-5);
    EXPECT_NEAR((up->endAngle - up->startAngle) / 2, std::atan(60.0 / 80.0), 1e-5);

    // Reversed and below the centre: centred straight down.
    const QRectF below(240, 400 + 80 - 20, 120, 40);
    const auto down = ArcTextView::getArchParameter(kCenter, below, 0, true);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->outsideRadius, 100, 1e-3);
    EXPECT_NEAR((down->startAngle + down->endAngle) / 2, kPi / 2, 1e-5);
    EXPECT_NEAR((down->endAngle - down->startAngle) / 2, std::atan(60.0 / 80.0), 1e-5);

    // Limited to half the shorter page side; a box higher than its radius has inner radius 0.
    const auto big = ArcTextView::getArchParameter(kCenter, QRectF(0, 0, 600, 40), 0, false);
    ASSERT_TRUE(big);
    EXPECT_FLOAT_EQ(big->outsideRadius, 300);
    const auto thick = ArcTextView::getArchParameter(kCenter, QRectF(280, 300, 40, 200), 0, false);
    ASSERT_TRUE(thick);
    EXPECT_FLOAT_EQ(thick->insideRadius, 0);
    EXPECT_FALSE(ArcTextView::getArchParameter(kCenter, QRectF(10, 10, 0, 30), 0, false));
}

TEST(ArcGeometry, SectorToBoxRoundTrips)
{
    for (const double middle : { 3 * kPi / 2, 0.3, 2.0, 4.0 })
        for (const bool reverse : { false, true }) {
            SCOPED_TRACE(testing::Message() << middle << (reverse ? " reversed" : ""));
            const ArcSector sector { 143, 113, float(middle - 0.45), float(middle + 0.45) };
            QRectF box;
            float turn = 0;
            ASSERT_TRUE(ArcTextView::getRectParameter(kCenter, reverse, sector, &box, &turn));
            EXPECT_NEAR(box.height(), 30, 1e-3);
            EXPECT_NEAR(box.width(), 2 * 143 * std::sin(0.45), 1e-3);
            const auto s = ArcTextView::getArchParameter(kCenter, box, turn, reverse);
            ASSERT_TRUE(s);
            EXPECT_NEAR(s->outsideRadius, 143, 1e-3);
            EXPECT_NEAR(s->insideRadius, 113, 1e-3);
            EXPECT_NEAR(CorrectRadians((s->startAngle + s->endAngle) / 2), CorrectRadians(middle), 1e-4);
            EXPECT_NEAR(s->endAngle - s->startAngle, 0.9, 1e-4);
            QRectF back;
            float backTurn = 0;
            ASSERT_TRUE(ArcTextView::getRectParameter(kCenter, reverse, *s, &back, &backTurn));
            EXPECT_NEAR(back.x(), box.x(), 0.01);
            EXPECT_NEAR(back.y(), box.y(), 0.01);
            EXPECT_NEAR(back.width(), box.width(), 0.01);
            EXPECT_NEAR(CorrectDegrees(backTurn), CorrectDegrees(turn), 0.01);
        }
    QRectF unused;
    EXPECT_FALSE(ArcTextView::getRectParameter(kCenter, false, { 50, 50, 0, 1 }, &unused, nullptr));
    EXPECT_FALSE(ArcTextView::getRectParameter(kCenter, false, { 50, 10, 1, 0 }, &unused, nullptr));
}

TEST(ArcGeometry, TwoPointsGiveSectorAndDirection)
{
    ArcSector s;
    // Left to right over the top runs clockwise: ordinary text.
    EXPECT_FALSE(ArcTextView::getArchParameter(kCenter, { 200, 300 }, { 400, 300 }, &s));
    EXPECT_NEAR(s.startAngle, 5 * kPi / 4, 1e-5);
    EXPECT_NEAR(s.endAngle, 7 * kPi / 4, 1e-5);
    // Left to right under the centre runs backwards: reversed text.
    EXPECT_TRUE(ArcTextView::getArchParameter(kCenter, { 200, 500 }, { 450, 400 }, &s));
    EXPECT_NEAR(s.outsideRadius, 150, 1e-3);
    EXPECT_NEAR(s.insideRadius, std::hypot(100, 100), 1e-3);
    EXPECT_NEAR(s.endAngle, 3 * kPi / 4, 1e-5);
    EXPECT_NEAR(s.startAngle, 0, 1e-5);
}

TEST(ArcGeometry, PathFunctionsHaveTheirExtents)
{
    const auto arrow = CreateDoubleHeadArrowPath(21, 3, 7);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->boundingRect(), QRectF(QPointF(-4, -10), QPointF(3, 11)));
    // The shaft: the narrowest horizontal cut is from -2 to 1.
    EXPECT_TRUE(arrow->contains(QPointF(-1.5, 0)));
    EXPECT_TRUE(arrow->contains(QPointF(0.5, 0)));
    EXPECT_FALSE(arrow->contains(QPointF(-2.5, 0)));
    EXPECT_FALSE(arrow->contains(QPointF(1.5, 0)));
    const auto rhombus = CreateRhombusPath(7, 3);
    ASSERT_TRUE(rhombus);
    EXPECT_EQ(rhombus->boundingRect(), QRectF(QPointF(-4, -3), QPointF(3, 4)));
    const auto square = CreateRhombusPath(3, 3);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->boundingRect().size(), QSizeF(3, 3));
    EXPECT_FALSE(CreateRhombusPath(1, 3));
    EXPECT_FALSE(CreateDoubleHeadArrowPath(2, 1, 7));
}

TEST(ArcGeometry, OutlinesAndHitTest)
{
    const auto box = ringAt(200, 3 * kPi / 2, 0.5, 40);
    const ArcTextView& view = *box->arcTextView();
    // Inside the ring on the middle angle, beside the sector, and inside the hole.
    EXPECT_TRUE(box->hitTest(kCenter + QPointF(0, -180)));
    EXPECT_FALSE(box->hitTest(kCenter + QPointF(0, 180)));
    EXPECT_FALSE(box->hitTest(kCenter + QPointF(0, -100)));
    EXPECT_TRUE(view.stickOutPath(5, 1).contains(kCenter + QPointF(0, -203)));
    EXPECT_FALSE(view.path(1).contains(kCenter + QPointF(0, -203)));
    EXPECT_FALSE(view.stickInPath(5, 1).isEmpty());
    EXPECT_TRUE(view.stickInPath(25, 1).isEmpty());
    // The band around the outline is hit as the body; the middle of the ring is not.
    EXPECT_EQ(Ops::hitTestToAnchor(view, 1, kCenter + QPointF(200 * std::sin(0.3), -200 * std::cos(0.3) - 2)),
              Ops::kAnchorBody);
    EXPECT_EQ(Ops::hitTestToAnchor(view, 1, kCenter + QPointF(0, -180)), Ops::kAnchorCenter);
    EXPECT_EQ(Ops::hitTestToAnchor(view, 1, kCenter + QPointF(0, -160)), Ops::kAnchorBottom);
    EXPECT_EQ(Ops::hitTestToAnchor(view, 1, kCenter + QPointF(0, -80)), Ops::kAnchorNone);
}

TEST(ArcOperations, CursorsFollowTheRadiusOrTheTangent)
{
    struct Case {
        double middle;
        int type;
        int cursor;
    };
    const Case cases[] = {
        { 3 * kPi / 2, Ops::kAnchorTop, 0 },    { 3 * kPi / 2, Ops::kAnchorBottom, 0 },
        { 3 * kPi / 2, Ops::kAnchorCenter, 0 }, { 0.001, Ops::kAnchorTop, 2 },
        { 0.001, Ops::kAnchorCenter, 2 },       { 3 * kPi / 2, Ops::kAnchorBody, 4 },
        { 3 * kPi / 2, Ops::kAnchorNone, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto box = ringAt(200, c.middle, 0.4, 40);
        EXPECT_EQ(Ops::cursorIndex(*box->arcTextView(), c.type), c.cursor);
    }
    // A right-side handle at an end angle of 0: the tangent there is vertical.
    const auto side = ringAt(200, -0.4, 0.4, 40);
    EXPECT_EQ(Ops::cursorIndex(*side->arcTextView(), Ops::kAnchorRight), 0);
}

TEST(ArcOperations, SideHandleChangesTheSpanSymmetrically)
{
    auto box = ringAt(200, 3 * kPi / 2, 0.3, 40);
    const ArcTextView& view = *box->arcTextView();
    const QPointF end = kCenter + QPointF(190 * std::cos(3 * kPi / 2 + 0.6), 190 * std::sin(3 * kPi / 2 + 0.6));
    const QVariantMap result = Ops::anchorOperationResult(*box, Ops::kAnchorRight, {}, end);
    ASSERT_TRUE(result.contains(Ops::kRadialResize));
    ASSERT_TRUE(Ops::doAnchorOperation(*box, Ops::kAnchorRight, result));
    EXPECT_NEAR(view.middleAngle(), 3 * kPi / 2, 1e-4);
    EXPECT_NEAR(view.centralAngle(), 1.2, 1e-4);
    EXPECT_NEAR(view.outsideRadius(), 200, 1e-2);
    EXPECT_NEAR(view.insideRadius(), 160, 1e-2);

    // A span past half a turn skips the width check and still applies.
    const QPointF far = kCenter + QPointF(190 * std::cos(3 * kPi / 2 + 2.0), 190 * std::sin(3 * kPi / 2 + 2.0));
    ASSERT_TRUE(Ops::doAnchorOperation(*box, Ops::kAnchorRight, Ops::anchorOperationResult(*box, 5, {}, far)));
    EXPECT_NEAR(view.centralAngle(), 4.0, 1e-3);
}

TEST(ArcOperations, RadialHandlesKeepTheLimits)
{
    auto box = ringAt(200, 3 * kPi / 2, 0.3, 40);
    const ArcTextView& view = *box->arcTextView();
    // The top handle pulled outwards past the page limit stops at half the shorter side.
    ASSERT_TRUE(Ops::doAnchorOperation(*box, Ops::kAnchorTop,
                                       Ops::anchorOperationResult(*box, Ops::kAnchorTop, {}, kCenter + QPointF(0, -390))));
    EXPECT_NEAR(view.outsideRadius(), 300, 1e-2);
    EXPECT_NEAR(view.insideRadius(), 160, 1e-2);
    // The bottom handle pushed onto the outer edge keeps a twentieth of the shorter side.
    ASSERT_TRUE(Ops::doAnchorOperation(*box, Ops::kAnchorBottom,
                                       Ops::anchorOperationResult(*box, Ops::kAnchorBottom, {}, kCenter + QPointF(0, -299))));
    EXPECT_NEAR(view.outsideRadius() - view.insideRadius(), 30, 1e-2);

    // The top handle of a very short arc enlarges the radius instead of the span.
    auto shortArc = ringAt(100, 3 * kPi / 2, 0.1, 40);
    const ArcTextView& s = *shortArc->arcTextView();
    ASSERT_TRUE(Ops::doAnchorOperation(
        *shortArc, Ops::kAnchorTop, Ops::anchorOperationResult(*shortArc, Ops::kAnchorTop, {}, kCenter + QPointF(0, -110))));
    QRectF rect;
    ASSERT_TRUE(ArcTextView::getRectParameter(kCenter, false, s.sector(), &rect, nullptr));
    EXPECT_NEAR(rect.width(), 30, 0.05);
    EXPECT_GT(s.outsideRadius(), 140);
    EXPECT_NEAR(s.centralAngle(), 0.2, 1e-4);
}

TEST(ArcOperations, CentreHandleMovesTheRingAndFlipsItAcrossTheCentre)
{
    auto box = ringAt(200, 3 * kPi / 2, 0.4, 40);
    const ArcTextView& view = *box->arcTextView();
    const QVariantMap nearer = Ops::anchorOperationResult(*box, Ops::kAnchorCenter, {}, kCenter + QPointF(0, -120));
    EXPECT_NEAR(nearer.value(Ops::kRadialTranslate).toDouble(), 120, 1e-3);
    ASSERT_TRUE(Ops::doAnchorOperation(*box, Ops::kAnchorCenter, nearer));
    EXPECT_NEAR((view.outsideRadius() + view.insideRadius()) / 2, 120, 1e-2);
    EXPECT_NEAR(view.outsideRadius() - view.insideRadius(), 40, 1e-2);
    EXPECT_FALSE(box->isReverse());

    // Through the centre: the arc jumps to the other side and reads the other way.
    const QVariantMap across = Ops::anchorOperationResult(*box, Ops::kAnchorCenter, {}, kCenter + QPointF(0, 150));
    EXPECT_LT(across.value(Ops::kRadialTranslate).toDouble(), 0);
    ASSERT_TRUE(Ops::doAnchorOperation(*box, Ops::kAnchorCenter, across));
    EXPECT_TRUE(box->isReverse());
    EXPECT_NEAR(CorrectRadians(view.middleAngle()), kPi / 2, 1e-3);
    EXPECT_NEAR((view.outsideRadius() + view.insideRadius()) / 2, 150, 0.05);
    EXPECT_FLOAT_EQ(box->validIsReverse(), true);
}

TEST(ArcOperations, BodyTurnsAboutThePageCentreWithSnap)
{
    auto box = ringAt(200, 3 * kPi / 2, 0.4, 40);
    const ArcTextView& view = *box->arcTextView();
    const QVariantMap turn
        = Ops::anchorOperationResult(*box, Ops::kAnchorBody, kCenter + QPointF(0, -200), kCenter + QPointF(200, -200));
    EXPECT_NEAR(turn.value(Ops::kRotate).toDouble(), kPi / 4, 1e-5);
    auto snapped = ringAt(200, 3 * kPi / 2, 0.4, 40);
    // 50 degrees, snapped to 45.
    const QVariantMap fifty { { Ops::kRotate, GetRadians(50) } };
    ASSERT_TRUE(Ops::doAnchorOperation(*box, Ops::kAnchorBody, fifty));
    EXPECT_NEAR(GetDegrees(CorrectRadians(view.middleAngle())), 320, 1e-2);
    PageObjectControllerBase::setCurrentModifiers(Qt::ShiftModifier);
    ASSERT_TRUE(Ops::doAnchorOperation(*snapped, Ops::kAnchorBody, fifty));
    PageObjectControllerBase::setCurrentModifiers(Qt::NoModifier);
    EXPECT_NEAR(GetDegrees(CorrectRadians(snapped->arcTextView()->middleAngle())), 315, 1e-2);
    EXPECT_NEAR(snapped->arcTextView()->outsideRadius(), 200, 1e-2);

    auto quarter = ringAt(200, 3 * kPi / 2, 0.4, 40);
    ASSERT_TRUE(Ops::rotate90(*quarter));
    EXPECT_NEAR(CorrectRadians(quarter->arcTextView()->middleAngle()), 0, 1e-3);
    EXPECT_FALSE(Ops::doAnchorOperation(*quarter, Ops::kAnchorBody, {}));
}

TEST(ArcOperations, DrawnRings)
{
    bool reverse = true;
    // A thin drag gives a 40 mm ring with an outside radius of at least 40 mm.
    const auto thin = Ops::createArcInfo(kCenter + QPointF(-50, -50), kCenter + QPointF(50, -50), kPage, &reverse);
    ASSERT_TRUE(thin);
    EXPECT_FALSE(reverse);
    const QRectF box(platform::pointFromString(thin->value(kObjectOrigin).toString()),
                     platform::sizeFromString(thin->value(kObjectSize).toString()));
    EXPECT_NEAR(box.height(), 40 * 72 / 25.4, 0.01);
    const auto s = ArcTextView::getArchParameter(kCenter, box, thin->value(kObjectRotate).toFloat(), false);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->outsideRadius, 40 * 72 / 25.4, 0.01);

    // A short drag gets the span of a 40 mm chord.
    const auto shortDrag = Ops::createArcInfo(kCenter + QPointF(-2, -200), kCenter + QPointF(2, -150), kPage, &reverse);
    ASSERT_TRUE(shortDrag);
    EXPECT_NEAR(platform::sizeFromString(shortDrag->value(kObjectSize).toString()).width(), 40 * 72 / 25.4, 0.05);

    // Past half the shorter side nothing is made.
    EXPECT_FALSE(Ops::createArcInfo(kCenter + QPointF(-250, -250), kCenter + QPointF(250, -250), kPage, &reverse));

    // On a small paper the 40 mm ring stays inside the page.
    const QSizeF small(150, 150);
    const auto tiny = Ops::createArcInfo({ 40, 40 }, { 110, 40 }, small, &reverse);
    ASSERT_TRUE(tiny);
    const auto ts = ArcTextView::getArchParameter({ 75, 75 },
                                                  QRectF(platform::pointFromString(tiny->value(kObjectOrigin).toString()),
                                                         platform::sizeFromString(tiny->value(kObjectSize).toString())),
                                                  tiny->value(kObjectRotate).toFloat(), false);
    ASSERT_TRUE(ts);
    EXPECT_LE(ts->outsideRadius, 75.001);
}

TEST(ArcOperations, PastedCopiesTurnByTenDegrees)
{
    const auto original = ringAt(200, 3 * kPi / 2, 0.4, 40);
    QVariantMap copied = original->controlInfo();
    QList<QVariantMap> onPage { copied };
    QList<double> middles;
    for (int i = 0; i < 3; ++i) {
        const auto pasted = Ops::shiftedArcInfo(copied, onPage, kPage);
        ASSERT_TRUE(pasted);
        onPage.append(*pasted);
        const auto box = ring(QRectF(platform::pointFromString(pasted->value(kObjectOrigin).toString()),
                                     platform::sizeFromString(pasted->value(kObjectSize).toString())),
                              pasted->value(kObjectRotate).toFloat(), false);
        middles.append(GetDegrees(CorrectRadians(box->arcTextView()->middleAngle())));
        EXPECT_NEAR(box->arcTextView()->outsideRadius(), 200, 0.01);
    }
    ASSERT_EQ(middles.size(), 3);
    EXPECT_NEAR(middles[0], 280, 0.01);
    EXPECT_NEAR(middles[1], 290, 0.01);
    EXPECT_NEAR(middles[2], 300, 0.01);

    // The same ring elsewhere on the page causes no turn.
    const auto elsewhere = ringAt(200, kPi / 3, 0.4, 40);
    const auto pasted = Ops::shiftedArcInfo(copied, { elsewhere->controlInfo() }, kPage);
    ASSERT_TRUE(pasted);
    const QPointF at = platform::pointFromString(pasted->value(kObjectOrigin).toString());
    const QPointF was = platform::pointFromString(copied.value(kObjectOrigin).toString());
    EXPECT_NEAR(at.x(), was.x(), 0.01);
    EXPECT_NEAR(at.y(), was.y(), 0.01);
}

} // namespace
