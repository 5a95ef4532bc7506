// The arithmetic behind the canvas's handles: moving with the centre kept on the page,
// resizing from each handle within the size limits (and its correction for turned objects),
// turning with the 15-degree snap, the handles' hit order and the resize cursors.
#include "editor/helper/CommonEditHelper.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/model/PageObjectViewBase.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using A = PageObjectControllerBase;

// A page object with a plain view on a 600 x 400 page.
class Box : public PageObjectControllerBase {
public:
    explicit Box(const QRectF& frame, float rotation = 0, const QSizeF& page = QSizeF(600, 400))
        : m_view(this)
    {
        initWithFrame(frame, QRectF(QPointF(), page), nullptr, 32);
        setControlRotation(rotation);
    }
    PageObjectViewBase* controlView() const override { return &m_view; }
    bool isEditable() const override { return editable; }
    bool editable = true;

private:
    mutable PageObjectViewBase m_view;
};

class PageObjectGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        CommonEditHelper::setPageScale(1.0f, QSizeF(600, 400));
        A::setCurrentModifiers({});
    }
    void TearDown() override { A::setCurrentModifiers({}); }
};

// The page point at (u, v) of a frame turned about its origin (y downwards).
QPointF pointOf(const QRectF& f, float degrees, double u, double v)
{
    const double r = degrees * std::numbers::pi / 180;
    return f.topLeft() + QPointF(std::cos(r) * u - std::sin(r) * v, std::sin(r) * u + std::cos(r) * v);
}

QPointF centerOf(const QRectF& f, float degrees)
{
    return pointOf(f, degrees, f.width() / 2, f.height() / 2);
}

void expectRect(const QRectF& got, const QRectF& want, const char* what)
{
    EXPECT_NEAR(got.x(), want.x(), 1e-3) << what;
    EXPECT_NEAR(got.y(), want.y(), 1e-3) << what;
    EXPECT_NEAR(got.width(), want.width(), 1e-3) << what;
    EXPECT_NEAR(got.height(), want.height(), 1e-3) << what;
}

TEST_F(PageObjectGeometry, DraggingEachHandleMovesOnlyItsEdges)
{
    // A drag of (+10, +8) page points from each handle of a 100 x 80 box at (100, 100).
    struct Case {
        int anchor;
        QRectF frame;
    };
    const Case cases[] = {
        { A::kAnchorBottom, { 100, 100, 100, 88 } },     { A::kAnchorTop, { 100, 108, 100, 72 } },
        { A::kAnchorRight, { 100, 100, 110, 80 } },      { A::kAnchorLeft, { 110, 100, 90, 80 } },
        { A::kAnchorBottomRight, { 100, 100, 110, 88 } }, { A::kAnchorBottomLeft, { 110, 100, 90, 88 } },
        { A::kAnchorTopRight, { 100, 108, 110, 72 } },   { A::kAnchorTopLeft, { 110, 108, 90, 72 } },
        { A::kAnchorBody, { 110, 108, 100, 80 } },
    };
    for (const Case& c : cases) {
        Box box({ 100, 100, 100, 80 });
        const auto result = box.anchorOperationResult(c.anchor, { 150, 140 }, { 160, 148 });
        ASSERT_TRUE(result) << c.anchor;
        box.anchorOperationDidEnd(c.anchor, *result);
        expectRect(box.controlFrame(), c.frame, std::to_string(c.anchor).c_str());
        EXPECT_EQ(box.controlRotation(), 0.0f);
    }

    // Turned by 90 degrees the object's right edge faces down the page: a drag downwards
    // widens it and keeps its left edge (the top on the page) in place.
    Box turned({ 300, 100, 100, 80 }, 90);
    const auto result = turned.anchorOperationResult(A::kAnchorRight, { 260, 200 }, { 260, 210 });
    ASSERT_TRUE(result);
    turned.anchorOperationDidEnd(A::kAnchorRight, *result);
    expectRect(turned.controlFrame(), { 300, 100, 110, 80 }, "turned right edge");

    // Anchor types without an operation give no result; a result without the key an anchor
    // needs changes nothing.
    Box box({ 100, 100, 100, 80 });
    EXPECT_FALSE(box.anchorOperationResult(0, { 0, 0 }, { 5, 5 }));
    EXPECT_FALSE(box.anchorOperationResult(11, { 0, 0 }, { 5, 5 }));
    A::OperationResult moveOnly;
    moveOnly.translate = QSizeF(50, 50);
    box.anchorOperationDidEnd(A::kAnchorTopLeft, moveOnly);
    box.anchorOperationDidEnd(A::kAnchorRotation, moveOnly);
    expectRect(box.controlFrame(), { 100, 100, 100, 80 }, "mismatched result");
}

TEST_F(PageObjectGeometry, ResizeLimitsTable)
{
    // Page 600 x 400: every side between 20 and 800, the centre on the page.
    struct Case {
        int anchor;
        QSizeF factors;
        QRectF frame;
    };
    const Case cases[] = {
        { A::kAnchorBottomRight, { 0.01, 0.01 }, { 100, 100, 20, 20 } },
        { A::kAnchorTopLeft, { 0.01, 0.01 }, { 180, 160, 20, 20 } },
        { A::kAnchorLeft, { 0.01, 5 }, { 180, 100, 20, 80 } },
        { A::kAnchorRight, { 10, 3 }, { 100, 100, 800, 80 } },
        { A::kAnchorTop, { 3, 2 }, { 100, 20, 100, 160 } },
        { A::kAnchorBottom, { 1, 0.5 }, { 100, 100, 100, 40 } },
        // Its centre would fall below the page: it stops on the bottom edge.
        { A::kAnchorBottomRight, { 10, 10 }, { 100, 100, 800, 600 } },
        { A::kAnchorBottomLeft, { 2, 2 }, { 0, 100, 200, 160 } },
        { A::kAnchorTopRight, { 2, 2 }, { 100, 20, 200, 160 } },
    };
    for (const Case& c : cases) {
        Box box({ 100, 100, 100, 80 });
        expectRect(box.calculateResizedFrame(c.factors, c.anchor), c.frame, std::to_string(c.anchor).c_str());
    }
    // An object with a side of no length, or on a page of no size, is left as it is.
    Box flat({ 100, 100, 0, 80 });
    expectRect(flat.calculateResizedFrame({ 2, 2 }, A::kAnchorBottomRight), { 100, 100, 0, 80 }, "flat");
    Box nowhere({ 100, 100, 100, 80 }, 0, QSizeF());
    expectRect(nowhere.calculateResizedFrame({ 2, 2 }, A::kAnchorBottomRight), { 100, 100, 100, 80 }, "no page");
    EXPECT_EQ(nowhere.calculateMovedOrigin({ 1000, 5 }), QPointF(1100, 105));
}

TEST_F(PageObjectGeometry, ResizingATurnedObjectPastThePageKeepsItsCentreOnTheEdge)
{
    // Corner handle: the fixed corner (the origin for bottom-right) stays, the centre ends
    // on the right page edge, and no side falls below the smallest size.
    Box corner({ 500, 100, 80, 60 }, 30);
    const QRectF big = corner.calculateResizedFrame({ 6, 6 }, A::kAnchorBottomRight);
    EXPECT_NEAR(big.x(), 500, 1e-3);
    EXPECT_NEAR(big.y(), 100, 1e-3);
    const QPointF c = centerOf(big, 30);
    EXPECT_NEAR(c.x(), 600, 0.05);
    EXPECT_LE(c.y(), 400);
    EXPECT_GE(big.width(), 20 - 1e-3);
    EXPECT_GE(big.height(), 20 - 1e-3);

    // Top-left corner dragged out over the top edge: the bottom-right corner stays put.
    Box other({ 100, 30, 80, 60 }, 20);
    const auto corners = [](const QRectF& f, float degrees) { return pointOf(f, degrees, f.width(), f.height()); };
    const QRectF up = other.calculateResizedFrame({ 6, 6 }, A::kAnchorTopLeft);
    const QPointF fixedBefore = corners(other.controlFrame(), 20), fixedAfter = corners(up, 20);
    EXPECT_NEAR(fixedAfter.x(), fixedBefore.x(), 1e-3);
    EXPECT_NEAR(fixedAfter.y(), fixedBefore.y(), 1e-3);
    const QPointF cu = centerOf(up, 20);
    EXPECT_GE(cu.x(), -0.05);
    EXPECT_GE(cu.y(), -0.05);
    EXPECT_LT(std::min(cu.x(), cu.y()), 0.05) << "the centre ends on a page edge";

    // Edge handle: pulled back along its own axis, so the other side keeps its length.
    Box edge({ 500, 100, 80, 60 }, 30);
    const QRectF wide = edge.calculateResizedFrame({ 5, 1 }, A::kAnchorRight);
    EXPECT_NEAR(wide.x(), 500, 1e-3);
    EXPECT_NEAR(wide.y(), 100, 1e-3);
    EXPECT_NEAR(wide.height(), 60, 1e-3);
    EXPECT_NEAR(centerOf(wide, 30).x(), 600, 0.05);

    // At a multiple of 90 degrees the centre is clamped straight onto the edge.
    Box square({ 550, 100, 80, 60 });
    expectRect(square.calculateResizedFrame({ 2, 1 }, A::kAnchorRight), { 550, 100, 100, 60 }, "upright");
}

TEST_F(PageObjectGeometry, MovesKeepTheCentreOnThePage)
{
    struct Case {
        QRectF frame;
        float rotation;
        QSizeF delta;
        QPointF origin;
    };
    const Case cases[] = {
        { { 100, 100, 100, 80 }, 0, { 10, 10 }, { 110, 110 } },
        { { 100, 100, 100, 80 }, 0, { 1000, 0 }, { 550, 100 } },
        { { 100, 100, 100, 80 }, 0, { -1000, -1000 }, { -50, -40 } },
        { { 100, 100, 100, 80 }, 0, { 0, 1000 }, { 100, 360 } },
        // Turned by 90 degrees the centre lies 40 to the left of the origin.
        { { 100, 100, 100, 80 }, 90, { -100, 0 }, { 40, 100 } },
    };
    for (const Case& c : cases) {
        Box box(c.frame, c.rotation);
        const QPointF got = box.calculateMovedOrigin(c.delta);
        EXPECT_NEAR(got.x(), c.origin.x(), 1e-3) << c.delta.width() << "," << c.delta.height();
        EXPECT_NEAR(got.y(), c.origin.y(), 1e-3) << c.delta.width() << "," << c.delta.height();
    }
}

TEST_F(PageObjectGeometry, RotationSnapsWithShiftAndKeepsTheCentre)
{
    struct Case {
        float a, b;
        bool shift;
        float result;
    };
    const Case cases[] = {
        { 10, -20, false, 350 },  { 355, 10, false, 5 },  { 0, 7.4f, true, 0 },   { 0, 7.5f, true, 15 },
        { 350, 2.5f, true, 360 }, { 355, 10, true, 0 },   { 100, 22, true, 120 }, { 0, -7.6f, true, 345 },
        { 0, 720, false, 0 },
    };
    for (const Case& c : cases) {
        A::setCurrentModifiers(c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_FLOAT_EQ(A::calculateRotation(c.a, c.b), c.result) << c.a << "+" << c.b << (c.shift ? " shift" : "");
    }
    A::setCurrentModifiers({});

    // A drag on the turn zone from the right of the centre to below it turns by 90 degrees
    // about the centre.
    Box box({ 100, 100, 100, 80 });
    const QPointF centre = centerOf(box.controlFrame(), 0);
    const auto result = box.anchorOperationResult(A::kAnchorRotation, centre + QPointF(100, 0), centre + QPointF(0, 100));
    ASSERT_TRUE(result && result->rotate);
    EXPECT_NEAR(*result->rotate, 90, 1e-4);
    box.anchorOperationDidEnd(A::kAnchorRotation, *result);
    EXPECT_NEAR(box.controlRotation(), 90, 1e-4);
    const QPointF after = centerOf(box.controlFrame(), box.controlRotation());
    EXPECT_NEAR(after.x(), centre.x(), 1e-3);
    EXPECT_NEAR(after.y(), centre.y(), 1e-3);

    // Four quarter turns bring the frame back.
    Box turning({ 120, 90, 70, 30 }, 12);
    for (int i = 0; i < 4; ++i)
        turning.rotate90();
    expectRect(turning.controlFrame(), { 120, 90, 70, 30 }, "four quarter turns");
    EXPECT_NEAR(turning.controlRotation(), 12, 1e-4);
}

TEST_F(PageObjectGeometry, HitOrderOfHandlesRotationZoneAndBand)
{
    // A 100 x 80 box at (100, 100), page scale 1.
    struct Case {
        QPointF point;
        int selected;
        int unselected;
    };
    const Case cases[] = {
        { { 100, 100 }, A::kAnchorTopLeft, A::kAnchorBody },   // corner handle over the turn zone
        { { 85, 85 }, A::kAnchorRotation, A::kAnchorNone },    // beyond the handle, in the turn zone
        { { 150, 100 }, A::kAnchorTop, A::kAnchorBody },       // edge handle
        { { 120, 100 }, A::kAnchorBody, A::kAnchorBody },      // the border band between handles
        { { 150, 140 }, A::kAnchorNone, A::kAnchorNone },      // inside, away from the border
        { { 207, 187 }, A::kAnchorBottomRight, A::kAnchorNone },
        { { 215, 195 }, A::kAnchorRotation, A::kAnchorNone },
        { { 100, 140 }, A::kAnchorLeft, A::kAnchorBody },
        { { 230, 230 }, A::kAnchorNone, A::kAnchorNone },
    };
    Box box({ 100, 100, 100, 80 });
    for (const Case& c : cases)
        EXPECT_EQ(box.hitTestToAnchor(c.point), c.unselected) << c.point.x() << "," << c.point.y();
    box.setPageObjectSelected(true);
    for (const Case& c : cases)
        EXPECT_EQ(box.hitTestToAnchor(c.point), c.selected) << c.point.x() << "," << c.point.y();

    // At scale 2 the shapes are twice as far out in scaled units, the handles the same size.
    CommonEditHelper::setPageScale(2.0f, QSizeF(600, 400));
    EXPECT_EQ(box.hitTestToAnchor({ 200, 200 }), A::kAnchorTopLeft);
    EXPECT_EQ(box.hitTestToAnchor({ 400, 360 }), A::kAnchorBottomRight);
    EXPECT_EQ(box.hitTestToAnchor({ 300, 280 }), A::kAnchorNone);
    CommonEditHelper::setPageScale(1.0f, QSizeF(600, 400));

    // An object that is not editable takes no tracking at all; a Ctrl press inside a tracked
    // one moves it.
    EXPECT_EQ(box.checkAnchorType(0, Qt::ControlModifier), A::kAnchorBody);
    EXPECT_EQ(box.checkAnchorType(0, Qt::NoModifier), A::kAnchorNone);
    box.editable = false;
    EXPECT_EQ(box.hitTestToAnchor({ 100, 100 }), A::kAnchorNone);
    EXPECT_EQ(box.checkAnchorType(0, Qt::ControlModifier), A::kAnchorNone);

    // An object 10 across has no inner outline: its band is the outer outline alone.
    Box thin({ 300, 100, 10, 80 });
    EXPECT_TRUE(thin.controlView()->stickInPath(5, 1).isEmpty());
    EXPECT_EQ(thin.hitTestToAnchor({ 305, 140 }), A::kAnchorBody);
}

TEST_F(PageObjectGeometry, ResizeCursorsTurnWithTheObject)
{
    struct Case {
        float rotation;
        int anchor;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        { 0, A::kAnchorBottom, Qt::SizeVerCursor },       { 0, A::kAnchorLeft, Qt::SizeHorCursor },
        { 0, A::kAnchorBottomRight, Qt::SizeFDiagCursor }, { 0, A::kAnchorBottomLeft, Qt::SizeBDiagCursor },
        { 0, A::kAnchorTopLeft, Qt::SizeFDiagCursor },     { 45, A::kAnchorTop, Qt::SizeBDiagCursor },
        { 90, A::kAnchorTop, Qt::SizeHorCursor },          { 135, A::kAnchorRight, Qt::SizeBDiagCursor },
        { 350, A::kAnchorRight, Qt::SizeHorCursor },       { 0, A::kAnchorBody, Qt::SizeAllCursor },
        { 0, A::kAnchorNone, Qt::ArrowCursor },            { 0, 11, Qt::ArrowCursor },
    };
    for (const Case& c : cases) {
        Box box({ 100, 100, 100, 80 }, c.rotation);
        EXPECT_EQ(box.cursorWithAnchor(c.anchor).shape(), c.shape) << c.rotation << " " << c.anchor;
    }
    Box box({ 100, 100, 100, 80 });
    EXPECT_EQ(box.cursorWithAnchor(A::kAnchorRotation).shape(), Qt::BitmapCursor);
}

} // namespace
