// The HUD scroll view: scroller visibility and bands, knob geometry and value mapping, the
// show threshold, page clicks and knob drags, line steps, the hover fade; the arrow scroll
// view's bars.
#include "controls/hud/GXArrowScrollView.h"
#include "controls/hud/GXArrowScrollerSideBar.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDScrollView.h"
#include "controls/hud/GXHUDScrollerArrowButton.h"
#include "controls/hud/GXHUDScrollerKnob.h"
#include "controls/hud/GXHUDScrollerView.h"

#include <QElapsedTimer>
#include <QWheelEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The view is 200 by 150 and the document 400 by 1000, so both scrollers are needed; the expected
// numbers in the tests below derive from these sizes.
struct Scroll : testing::Test {
    GXHUDScrollView view;
    QWidget* document = new QWidget;
    void SetUp() override
    {
        view.resize(200, 150);
        document->resize(400, 1000);
        view.setDocumentView(document);
        view.show();
        // A fatal assertion in SetUp() keeps the test body from running against a window that
        // never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    GXHUDScrollerView* vertical() const { return view.hudVerticalScroller(); }
};

TEST_F(Scroll, ScrollersShowOnlyForADocumentLargerThanTheClipView)
{
    EXPECT_TRUE(vertical()->isVisible());
    EXPECT_TRUE(view.hudHorizontalScroller()->isVisible());
    // Both scrollers show: the content is 15 points narrower and lower than the view.
    EXPECT_EQ(view.clipFrame(), QRect(0, 0, 185, 135));
    EXPECT_EQ(vertical()->geometry(), QRect(185, 0, 15, 135));
    EXPECT_EQ(view.hudHorizontalScroller()->geometry(), QRect(0, 135, 185, 15));

    // A document exactly as large as the clip view counts as fitting. One point more in height,
    // 136 against 135, brings the vertical scroller back.
    document->resize(185, 135);
    EXPECT_FALSE(vertical()->isVisible());
    EXPECT_FALSE(view.hudHorizontalScroller()->isVisible());
    document->resize(185, 136);
    EXPECT_TRUE(vertical()->isVisible());
}

TEST_F(Scroll, TheBandStaysReservedUnlessScrollersAutohide)
{
    // The document now fits both ways, yet the clip view stays 185 by 135, so hidden scrollers
    // still take their 15 points. With autohiding on, 10 points are kept instead, which gives 190
    // by 140.
    document->resize(100, 100);
    EXPECT_EQ(view.clipFrame().size(), QSize(185, 135));
    view.setAutohidesScrollers(true);
    EXPECT_EQ(view.clipFrame().size(), QSize(190, 140));
    EXPECT_EQ(view.verticalMargin(), 10.0f);
}

TEST_F(Scroll, KnobGeometryAndValues)
{
    GXHUDScrollerKnob* knob = vertical()->largeKnob();
    const QRectF slot = knob->cell()->rectForPart(GXHUDScrollerKnobCell::KnobSlotPart);
    // The slot is the scroller's height of 135 less 24, so 111 points; the knob figures below are
    // fractions of that.
    ASSERT_EQ(slot.height(), 135.0 - 24);
    QRectF k = knob->cell()->rectForPart(GXHUDScrollerKnobCell::KnobPart);
    EXPECT_EQ(k.y(), 0.0) << "value 0 puts the knob at the top";
    // The knob covers the visible share of the slot: 111 * 135 / 1000 is 14.985, rounded up to 15.
    EXPECT_EQ(k.height(), std::ceil(111.0 * 135 / 1000));
    view.scrollPoint(QPointF(0, 1000 - 135));
    EXPECT_DOUBLE_EQ(view.verticalScrollerValue(), 1.0);
    k = knob->cell()->rectForPart(GXHUDScrollerKnobCell::KnobPart);
    // At the end the origin is 111 - 14.985 = 96.015, rounded down to 96. With the height rounded
    // up to 15 the knob ends exactly at the slot's end, 111.
    EXPECT_EQ(k.y(), std::floor(111 - 111.0 * 135 / 1000));
    view.scrollPoint(QPointF(0, 433));
    EXPECT_NEAR(view.verticalScrollerValue(), 433.0 / 865, 1e-9);

    // A tiny visible part still gives a 12-point knob.
    document->resize(400, 100000);
    // By proportion the knob would be about 0.15 points high, so the minimum takes over.
    k = knob->cell()->rectForPart(GXHUDScrollerKnobCell::KnobPart);
    EXPECT_EQ(k.height(), 12.0);
    // With the minimum knob the travel is 111 - 12 = 99 points, and an origin of 49.5 is half of
    // it. The way back from value to document uses the document's own travel, 100000 - 135.
    EXPECT_EQ(knob->cell()->valueForKnobOrigin(QPointF(0, (111 - 12) / 2.0)), 0.5);
    EXPECT_EQ(knob->cell()->documentOriginForValue(0.5).y(), 0.5 * (100000 - 135));
}

TEST_F(Scroll, AScrollerOf22PointsNeverShows)
{
    // The horizontal scroller takes 15 points of the height, which leaves the vertical one exactly
    // the height under test: 22 stays hidden, 23 shows.
    view.resize(200, 22 + 15);
    document->resize(400, 1000);
    EXPECT_EQ(vertical()->height(), 22);
    EXPECT_FALSE(vertical()->isVisible());
    view.resize(200, 23 + 15);
    EXPECT_EQ(vertical()->height(), 23);
    EXPECT_TRUE(vertical()->isVisible());
    EXPECT_EQ(vertical()->arrowButtonDisplayNeedsSize(), 23.0);
}

TEST_F(Scroll, LockScrollAndTheFullHeightScroller)
{
    // While scrolling is locked a resize does not lay the scrollers out again, so the geometry is
    // still that of the 200 by 150 view.
    view.setLockScroll(true);
    view.resize(300, 200);
    EXPECT_EQ(vertical()->geometry(), QRect(185, 0, 15, 135));
    view.setLockScroll(false);
    view.setTopMargin(20);
    view.setContentFrameYChanged(true);
    view.tile();
    // The scroller spans the full 200 points of the view from the top, while the clip view alone
    // moves down by the top margin.
    EXPECT_EQ(vertical()->geometry().y(), 0);
    EXPECT_EQ(vertical()->geometry().height(), 200);
    EXPECT_EQ(view.clipFrame().y(), 20);
}

TEST_F(Scroll, APressInTheSlotPagesAndADragMovesTheDocument)
{
    GXHUDScrollerKnob* knob = vertical()->largeKnob();
    const QRectF k = knob->cell()->rectForPart(GXHUDScrollerKnobCell::KnobPart);
    // The knob is 15 points high and starts at 0, so 20 points below its bottom edge is the free
    // slot. A page is 125 points, ten less than the clip height of 135.
    QTest::mouseClick(knob, Qt::LeftButton, {}, QPoint(7, int(k.bottom()) + 20));
    EXPECT_EQ(view.clipBounds().y(), 125.0) << "one page down";
    EXPECT_FALSE(knob->cell()->knobTracking());
    // The knob has moved with the page, so its rectangle is read again; the old one would put the
    // second click in the wrong place.
    const QRectF k2 = knob->cell()->rectForPart(GXHUDScrollerKnobCell::KnobPart);
    QTest::mouseClick(knob, Qt::LeftButton, {}, QPoint(7, int(k2.top()) - 2));
    EXPECT_EQ(view.clipBounds().y(), 0.0) << "one page up";

    // Dragging by d moves the document by d (document - clip) / (slot - knob).
    const QRectF start = knob->cell()->rectForPart(GXHUDScrollerKnobCell::KnobPart);
    const QPoint grip(7, int(start.center().y()));
    QTest::mousePress(knob, Qt::LeftButton, {}, grip);
    EXPECT_TRUE(knob->cell()->knobTracking());
    EXPECT_EQ(knob->cell()->mouseState(), 2);
    // The event is built by hand so that it reports the left button as held during the move, with
    // no button as its cause.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(0, 30)), knob->mapToGlobal(QPointF(grip + QPoint(0, 30))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(knob, &move);
    EXPECT_EQ(knob->cell()->mouseState(), 3);
    // The knob can travel 111 - 15 = 96 points for 865 points of document, so 30 points of drag
    // give about 270. The tolerance of one point leaves room for rounding.
    EXPECT_NEAR(view.clipBounds().y(), 30.0 * (1000 - 135) / (111 - start.height()), 1.0);
    QTest::mouseRelease(knob, Qt::LeftButton, {}, grip + QPoint(0, 30));
    EXPECT_FALSE(knob->cell()->knobTracking());
}

TEST_F(Scroll, ArrowButtonsStepByALine)
{
    // Starting away from both edges leaves room for a full step of 10 points either way: down from
    // 100 to 110, and left from 50 to 40.
    view.scrollPoint(QPointF(50, 100));
    QTest::mouseClick(vertical()->incArrowButton(), Qt::LeftButton);
    EXPECT_EQ(view.clipBounds().y(), 110.0);
    QTest::mouseClick(view.hudHorizontalScroller()->decArrowButton(), Qt::LeftButton);
    EXPECT_EQ(view.clipBounds().x(), 40.0);
    EXPECT_TRUE(vertical()->incArrowButton()->autoRepeat());
    // The wheel scrolls although the platform scrollers never show.
    QWheelEvent wheel(QPointF(50, 50), view.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only the direction is checked, since the distance of one wheel notch is not part of what
    // this test fixes.
    QApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_GT(view.clipBounds().y(), 110.0);
}

TEST_F(Scroll, EnteringFadesTheLargeKnobInAndLeavingDropsItAtOnce)
{
    GXHUDScrollerView* scroller = vertical();
    ASSERT_TRUE(scroller->usesAnimation());
    EXPECT_EQ(scroller->largeKnob()->alphaValue(), 0.0);
    EXPECT_EQ(scroller->knob()->alphaValue(), 1.0);
    EXPECT_FALSE(scroller->knob()->drawsBackground()) << "the thin knob is a passive bar";
    // updateMouseEntered() takes no position, so the real cursor is placed over the scroller
    // before the call.
    QCursor::setPos(scroller->mapToGlobal(QPoint(7, 60)));
    QElapsedTimer clock;
    clock.start();
    scroller->updateMouseEntered();
    EXPECT_TRUE(scroller->mouseEntered());
    EXPECT_EQ(scroller->mouseOverAnimation()->duration(), 375);
    QTest::qWait(120);
    const double midway = scroller->largeKnob()->alphaValue();
    EXPECT_GT(midway, 0.0);
    // Part-way in, unless the machine held the test up past the fade's end.
    if (clock.elapsed() < 300) {
        EXPECT_LT(midway, 1.0);
    }
    // Together with the first wait this makes at least 520 ms, well past the 375 ms of the fade.
    QTest::qWait(400);
    EXPECT_NEAR(scroller->largeKnob()->alphaValue(), 1.0, 1e-6);
    EXPECT_NEAR(scroller->knob()->alphaValue(), 0.0, 1e-6);
    EXPECT_NEAR(scroller->largeKnob()->leftMargin(), 5.0 - 2.0, 1e-6) << "the large knob grows to 9 points";
    EXPECT_NEAR(scroller->decArrowButton()->alphaValue(), 1.0, 1e-6);

    // Thirty points to the left lies outside the scroller. No wait follows, because the values
    // must be back right after the call.
    QCursor::setPos(scroller->mapToGlobal(QPoint(-30, 60)));
    scroller->updateMouseEntered();
    EXPECT_FALSE(scroller->mouseEntered());
    EXPECT_EQ(scroller->largeKnob()->alphaValue(), 0.0) << "gone at once";
    EXPECT_EQ(scroller->knob()->alphaValue(), 1.0);
    EXPECT_EQ(scroller->decArrowButton()->alphaValue(), 0.0);
}

TEST_F(Scroll, WithoutTheFadeTheThinKnobAndArrowsDoTheWork)
{
    view.setUsesAnimation(false);
    GXHUDScrollerView* scroller = vertical();
    EXPECT_TRUE(scroller->knob()->drawsBackground());
    EXPECT_TRUE(scroller->knob()->acceptsTracking());
    EXPECT_EQ(scroller->decArrowButton()->alphaValue(), 1.0);
    EXPECT_FALSE(scroller->largeKnob()->isVisible());
    // The document is at its start, so the knob sits at the top and a press at 100 lands in the
    // slot below it. The thin knob pages by the same 125 points as the large one.
    QTest::mouseClick(scroller->knob(), Qt::LeftButton, {}, QPoint(7, 100));
    EXPECT_EQ(view.clipBounds().y(), 125.0);
}

struct ArrowScroll : testing::Test {
    GXArrowScrollView view;
    QWidget* document = new QWidget;
    void SetUp() override
    {
        // The document is wider than the view but low enough to fit, so there is something to
        // reach only to the sides.
        view.resize(300, 120);
        document->resize(1000, 100);
        view.setDocumentView(document);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
};

TEST_F(ArrowScroll, BarsShowTowardsTheEdgesThatCanStillBeReached)
{
    EXPECT_FALSE(view.leftBar()->isVisible());
    EXPECT_TRUE(view.rightBar()->isVisible());
    EXPECT_FALSE(view.topBar()->isVisible());
    EXPECT_FALSE(view.bottomBar()->isVisible());
    EXPECT_EQ(view.rightBar()->width(), 35);
    EXPECT_EQ(view.rightBar()->geometry().right(), view.clipFrame().right());
    view.scrollPoint(QPointF(300, 0));
    EXPECT_TRUE(view.leftBar()->isVisible());
    EXPECT_TRUE(view.rightBar()->isVisible());
    // The point lies far past the end, so the scroll stops at the last position and nothing is
    // left to the right.
    view.scrollPoint(QPointF(5000, 0));
    EXPECT_TRUE(view.leftBar()->isVisible());
    EXPECT_FALSE(view.rightBar()->isVisible());

    // The document still stands at its right end, so the left bar would show if arrows were
    // accepted.
    view.setAcceptsArrow(false);
    EXPECT_FALSE(view.leftBar()->isVisible());
    view.setAcceptsArrow(true);
    document->resize(100, 50);
    EXPECT_FALSE(view.leftBar()->isVisible());
    EXPECT_FALSE(view.rightBar()->isVisible());
}

TEST_F(ArrowScroll, StepsLandOnTheEndAndNeverPassIt)
{
    const double end = 1000 - view.clipBounds().width();
    // Only 4 points remain, and the step must stop on the end exactly. The left side is checked
    // the same way with 3 points, through real button events.
    view.scrollPoint(QPointF(end - 4, 0));
    view.rightBar()->scrollStep();
    EXPECT_EQ(view.clipBounds().x(), end);
    view.scrollPoint(QPointF(3, 0));
    QTest::mousePress(view.leftBar()->button(), Qt::LeftButton);
    QTest::mouseRelease(view.leftBar()->button(), Qt::LeftButton);
    EXPECT_EQ(view.clipBounds().x(), 0.0);
}

TEST_F(ArrowScroll, WithoutScrollersTheBarsStillFollowTheDocument)
{
    view.setNeedsScroller(false);
    view.tile();
    EXPECT_FALSE(view.hudHorizontalScroller()->isVisible());
    EXPECT_TRUE(view.rightBar()->isVisible());
}

TEST(GXArrowScrollerSideBar, TheGradientIsOpaqueAtTheOuterEdge)
{
    // Judged by the sample points below, the positions 0 to 3 are left, top, right and bottom; odd
    // ones are wide and low, even ones narrow and high.
    for (int position = 0; position < 4; ++position) {
        GXArrowScrollerSideBar bar(position, nullptr);
        bar.resize(position % 2 ? QSize(100, 35) : QSize(35, 100));
        // The button is hidden so that the sampled pixels show the gradient alone.
        bar.button()->hide();
        QImage image(bar.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Without the DrawWindowBackground flag the widget's background is not painted, so the
        // image's transparency survives where the gradient fades out.
        bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QPoint outer[] = {{0, 50}, {50, 0}, {34, 50}, {50, 34}};
        const QPoint inner[] = {{34, 50}, {50, 34}, {0, 50}, {50, 0}};
        EXPECT_GT(qAlpha(image.pixel(outer[position])), 240) << position;
        EXPECT_LT(qAlpha(image.pixel(inner[position])), 20) << position;
        // The angles run counterclockwise from the right, so each points at the bar's outer edge.
        const float angles[] = {180, 90, 0, 270};
        EXPECT_EQ(GXArrowScrollerSideBar::gradientAngleAt(position), angles[position]);
    }
}

} // namespace
