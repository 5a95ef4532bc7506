// The centering view and the crop frame on the offscreen platform: placement at every
// quarter turn, the kept centre through zooms, fitting with a limit, hand dragging within
// the document, the wheel and the owner, showing the crop frame; the crop frame's mapping
// between crop and frame at 0, 90, 180 and 270 degrees, its handles and bands, moves,
// limits, the minimum size and keep-aspect, and one real drag through mouse events.
#include "controls/preview/GXCenteringTargetView.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "controls/preview/IGXCenteringViewDelegate.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A recording owner: the methods it overrides note their names in order, so tests can check counts
// and sequence. takesWheel is the answer of both wheel methods. centeringViewShouldSetCursor is
// not overridden and keeps answering true.
struct Owner : IGXCenteringViewDelegate {
    bool takesWheel = false;
    std::vector<std::string> calls;
    void centeringViewDidCentering(GXCenteringView*) override { calls.push_back("centering"); }
    void centeringViewDidDoubleClick(GXCenteringView*, QMouseEvent*) override { calls.push_back("double"); }
    void centeringViewWillMouseUp(GXCenteringView*, QMouseEvent*) override { calls.push_back("willUp"); }
    void centeringViewDidMouseUp(GXCenteringView*, QMouseEvent*) override { calls.push_back("didUp"); }
    void centeringViewDidHandScroll(GXCenteringView*) override { calls.push_back("hand"); }
    void centeringViewKeyDown(GXCenteringView*, QKeyEvent*) override { calls.push_back("key"); }
    bool centeringViewDidWheelUp(GXCenteringView*, QWheelEvent*) override
    {
        calls.push_back("wheelUp");
        return takesWheel;
    }
    bool centeringViewDidWheelDown(GXCenteringView*, QWheelEvent*) override
    {
        calls.push_back("wheelDown");
        return takesWheel;
    }
    int count(const std::string& what) const { return int(std::count(calls.begin(), calls.end(), what)); }
};

// A 400 x 300 picture in a 500 x 400 visible area without scrollers or frame.
class Preview : public ::testing::Test {
protected:
    // The view is shown and its events are processed first, so the visible area already has its
    // final 500 x 400 when the target is placed. The target is a child of the view, which deletes
    // it; the pointer kept here does not own it.
    void SetUp() override
    {
        view = std::make_unique<GXCenteringView>();
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->resize(500, 400);
        view->show();
        QCoreApplication::processEvents();
        target = new GXCenteringTargetView(view.get());
        view->setActualSize(QSizeF(400, 300));
        view->setTargetView(target);
    }
    void TearDown() override
    {
        // An Owner is a local of the test body and is gone when TearDown runs, while the view
        // holds it by a plain pointer. It is detached first so that nothing during the view's
        // destruction can call it.
        view->setDelegate(nullptr);
        view.reset();
    }
    std::unique_ptr<GXCenteringView> view;
    GXCenteringTargetView* target = nullptr;
};

} // namespace

TEST_F(Preview, PlacesTheTargetAtEveryQuarterTurn)
{
    ASSERT_EQ(view->visibleSize(), QSizeF(500, 400));
    struct Case {
        double scale;
        int angle;
        int margin;
        QRectF frame;
        QSizeF document;
    };
    const Case cases[] = {
        {0.5, 0, 0, {150, 125, 200, 150}, {500, 400}},
        {0.5, 180, 0, {150, 125, 200, 150}, {500, 400}},
        {1.0, 90, 0, {100, 0, 300, 400}, {500, 400}},
        {0.5, 270, 0, {175, 100, 150, 200}, {500, 400}},
        {0.5, -90, 0, {175, 100, 150, 200}, {500, 400}},
        {2.0, 0, 0, {0, 0, 800, 600}, {800, 600}},
        {2.0, 90, 0, {0, 0, 600, 800}, {600, 800}},
        {1.2, 0, 10, {10, 20, 480, 360}, {500, 400}},
        {1.0, 0, 60, {60, 60, 400, 300}, {520, 420}},
        // Sizes floored, offsets cut to whole points.
        {0.333, 0, 0, {183, 150, 133, 99}, {500, 400}},
    };
    for (const Case& c : cases) {
        view->setMargin(c.margin);
        view->setCenterLocation(QPointF(0.5, 0.5));
        view->setAngle(c.angle);
        view->setScale(c.scale);
        const std::string what = "scale " + std::to_string(c.scale) + " angle " + std::to_string(c.angle);
        EXPECT_EQ(target->frame(), c.frame) << what;
        EXPECT_EQ(view->documentSize(), c.document) << what;
        // The rotation is passed on as given: -90 stays -90, although its frame equals that of
        // 270.
        EXPECT_EQ(target->boundsRotation(), c.angle) << what;
    }
    // Larger than the view: the centre of the document is in the middle of the view.
    view->setMargin(0);
    view->setAngle(0);
    view->setScale(2.0);
    EXPECT_EQ(view->clipOrigin(), QPointF(800 * 0.5 - 250, 600 * 0.5 - 200));
}

// The centre is the origin plus half the visible area, as a fraction of the document: 500 / 800 is
// 0.625 and 350 / 600 about 0.583. At scale 4 this gives the origin (750, 500). After the turn the
// same fractions apply to the 1200 x 1600 document, so x becomes 0.625 x 1200 - 250 = 500.
TEST_F(Preview, ZoomAndTurnKeepTheVisibleCentre)
{
    view->setScale(2.0);
    view->setClipOrigin(QPointF(250, 150));
    const QPointF centre((250 + 250) / 800.0, (150 + 200) / 600.0);
    EXPECT_EQ(view->centerLocation(), centre);
    view->setScale(4.0);
    EXPECT_EQ(view->documentSize(), QSizeF(1600, 1200));
    EXPECT_DOUBLE_EQ(view->clipOrigin().x(), centre.x() * 1600 - 250);
    EXPECT_DOUBLE_EQ(view->clipOrigin().y(), centre.y() * 1200 - 200);
    EXPECT_DOUBLE_EQ(view->centerLocation().x(), centre.x());
    EXPECT_DOUBLE_EQ(view->centerLocation().y(), centre.y());
    // A turn keeps the centre fractions of the turned document.
    view->setAngle(90);
    EXPECT_EQ(view->documentSize(), QSizeF(1200, 1600));
    EXPECT_DOUBLE_EQ(view->clipOrigin().x(), centre.x() * 1200 - 250);
    EXPECT_DOUBLE_EQ(view->centerLocation().y(), centre.y());
}

// The fit is the smaller of two ratios: 500 / 400 = 1.25 against 400 / 300 = 1.33. The height 375
// leaves 25 points, halved and cut to 12. At 250 x 200 the scale is 0.625, the height 187.5 is
// floored to 187, and the offset 6.5 is cut to 6.
TEST_F(Preview, FitWithLimitAndResize)
{
    Owner owner;
    view->setDelegate(&owner);
    view->setFit(true);
    EXPECT_DOUBLE_EQ(view->scale(), 1.25);
    EXPECT_EQ(target->frame(), QRectF(0, 12, 500, 375));
    EXPECT_GE(owner.count("centering"), 1);
    // With fit on, the resize alone has to rescale; setFit is not called again.
    view->resize(250, 200);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(view->scale(), 0.625);
    EXPECT_EQ(target->frame(), QRectF(0, 6, 250, 187));
    // A limit of 1 keeps a small picture at its actual size.
    view->resize(500, 400);
    view->setMaxScale(1.0);
    // setMaxScale merely stores the limit, so the fit is requested again after it.
    view->setFit(true);
    EXPECT_DOUBLE_EQ(view->scale(), 1.0);
    EXPECT_EQ(target->frame(), QRectF(50, 50, 400, 300));
    view->setFit(false);
    // Turned, the fit uses the turned size.
    view->setMaxScale(0);
    view->setAngle(90);
    EXPECT_DOUBLE_EQ(view->scaleToFit(), 1.0);  // 300 x 400 in 500 x 400
    // A zero width or height would mean dividing by zero; scaleToFit has to answer 0 for either.
    view->setActualSize(QSizeF(0, 300));
    EXPECT_EQ(view->scaleToFit(), 0.0);
    view->setActualSize(QSizeF(400, 0));
    EXPECT_EQ(view->scaleToFit(), 0.0);
}

// The origin moves against the pointer: 150 - 10 = 140, and a drag 20 down raises it from 100 to
// 120. The upper limits are the document less the visible area, 800 - 500 = 300 and 600 - 400 =
// 200. The lower limit is 0, and a remainder of 0.5 is snapped to it.
TEST_F(Preview, HandDragStaysInsideTheDocument)
{
    view->setScale(2.0);  // 800 x 600 in 500 x 400, origin (150, 100)
    ASSERT_TRUE(view->isHandVisible());
    const QPointF inside(400, 300);
    struct Case {
        QPointF drag;  // screen distance, y upwards
        QPointF origin;
    };
    const Case cases[] = {
        {{10, 0}, {140, 100}},       // the content follows the pointer
        {{0, -20}, {150, 120}},
        {{149.5, 99.5}, {0, 0}},     // below one point snaps to zero
        {{1000, 1000}, {0, 0}},
        {{-1000, -1000}, {300, 200}},
    };
    for (const Case& c : cases) {
        view->setClipOrigin(QPointF(150, 100));
        // The press is at screen point (0, 0), so the location given to mouseDragged equals the
        // distance dragged. The origin is reset beforehand because the previous case moved it.
        view->mouseDown(inside, QPointF(0, 0));
        EXPECT_TRUE(view->handScrolling());
        view->mouseDragged(c.drag);
        EXPECT_EQ(view->clipOrigin(), c.origin) << c.drag.x() << "," << c.drag.y();
        view->mouseUp(nullptr, 1);
        EXPECT_FALSE(view->handScrolling());
    }
    // A press outside the picture does not start a drag.
    view->setScale(0.5);
    // At 0.5 the document is exactly as large as the visible area and the picture covers (150,
    // 125) to (350, 275), so nothing can scroll and (10, 10) lies outside the picture.
    EXPECT_FALSE(view->isHandVisible());
    view->mouseDown(QPointF(10, 10), QPointF(0, 0));
    EXPECT_FALSE(view->handScrolling());
    // Nothing to scroll: no drag, also with the hand always shown.
    view->setAlwaysHandVisible(true);
    view->mouseDown(QPointF(250, 200), QPointF(0, 0));
    EXPECT_FALSE(view->handScrolling());
    view->mouseDragged(QPointF(50, 50));
    EXPECT_EQ(view->clipOrigin(), QPointF(0, 0));
    // The cursor closes on this press although no drag begins: the hand is forced visible and the
    // press is on the picture.
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ClosedHandCursor);
    view->mouseUp(nullptr, 1);
    // The hand can be switched off.
    view->setScale(2.0);
    // alwaysHandVisible is still true at this point, so the checks show that switching the hand
    // off takes precedence.
    view->setHandScroll(false);
    EXPECT_FALSE(view->isHandVisible());
    view->mouseDown(inside, QPointF(0, 0));
    EXPECT_FALSE(view->handScrolling());
}

// Viewport positions run downwards while the view counts upwards: from (250, 200) to (150, 230) is
// -100 and -30, so the origin rises by 100 and 30 to (250, 130), still within its limits.
TEST_F(Preview, MouseEventsReachTheOwner)
{
    Owner owner;
    view->setDelegate(&owner);
    view->setScale(2.0);
    const QPointF before = view->clipOrigin();
    QWidget* vp = view->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(250, 200));
    QTest::mouseMove(vp, QPoint(150, 230));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(150, 230));
    // 100 left and 30 down on screen: the document moves with the pointer.
    EXPECT_EQ(view->clipOrigin(), before + QPointF(100, 30));
    owner.calls.clear();
    // A double click as the window system delivers it: click, then double-click press and
    // its release.
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(250, 200));
    QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(250, 200));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(250, 200));
    EXPECT_EQ(owner.count("double"), 1);
    // Two releases follow the clearing of the list, one from mouseClick and the explicit one, so
    // the release and hand calls count twice and the double click once. The front and back checks
    // fix the order: willUp comes first, didUp last.
    EXPECT_EQ(owner.count("willUp"), 2);
    EXPECT_EQ(owner.count("hand"), 2);
    ASSERT_FALSE(owner.calls.empty());
    EXPECT_EQ(owner.calls.front(), "willUp");
    EXPECT_EQ(owner.calls.back(), "didUp");
    QTest::keyClick(view.get(), Qt::Key_Plus);
    EXPECT_EQ(owner.count("key"), 1);
}

// The origin starts at 100 in a vertical range of 0 to 200, so a step in either direction has room
// to show. The owner is asked once whichever way it answers; the answer decides whether the view
// scrolls.
TEST_F(Preview, WheelScrollsUnlessTheOwnerTakesIt)
{
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setScale(2.0);
    QCoreApplication::processEvents();
    Owner owner;
    view->setDelegate(&owner);
    auto wheel = [&](int dy) {
        const double y = view->clipOrigin().y();
        QWheelEvent event(QPointF(100, 100), view->viewport()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, dy),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
        return view->clipOrigin().y() != y;
    };
    struct Case {
        bool takes;
        int dy;
        bool scrolls;
        const char* call;
    };
    const Case cases[] = {
        {true, 120, false, "wheelUp"},
        {true, -120, false, "wheelDown"},
        {false, 120, true, "wheelUp"},
        {false, -120, true, "wheelDown"},
    };
    for (const Case& c : cases) {
        owner.takesWheel = c.takes;
        owner.calls.clear();
        EXPECT_EQ(wheel(c.dy), c.scrolls) << c.call << " takes " << c.takes;
        EXPECT_EQ(owner.count(c.call), 1) << c.call;
    }
}

TEST_F(Preview, ShowingTheCropFrame)
{
    // Counts the show and hide hooks, so that a repeated setAcceptsTrimming can be told from a
    // real change.
    struct Frame : GXTrimmingFrame {
        using GXTrimmingFrame::GXTrimmingFrame;
        int shown = 0, hidden = 0;
        void trimmingFrameDidShow(QWidget*) override { ++shown; }
        void trimmingFrameWillHide(QWidget*) override { ++hidden; }
    };
    ASSERT_NE(view->trimmingFrame(), nullptr);
    auto* frame = new Frame(target);
    view->setTrimmingFrame(frame);
    EXPECT_EQ(view->trimmingFrame(), frame);
    EXPECT_FALSE(view->acceptsTrimming());
    view->setScale(1.0);
    view->setAngle(90);  // 300 x 400 at (100, 0)
    view->setAcceptsTrimming(true);
    EXPECT_TRUE(view->acceptsTrimming());
    // The whole picture, in its own unrotated units, also when it is shown turned.
    EXPECT_EQ(frame->trimmingRect(), QRectF(0, 0, 400, 300));
    EXPECT_EQ(frame->zeroAngleTrimmingRect(), QRectF(0, 0, 400, 300));
    EXPECT_EQ(frame->frame(), QRectF(100 - 7, 0 - 6, 300 + 13, 400 + 12));
    frame->setTrimmingRect(QRectF(20, 30, 100, 50));
    view->setAcceptsTrimming(true);  // already shown: keeps the crop
    EXPECT_EQ(frame->trimmingRect(), QRectF(20, 30, 100, 50));
    EXPECT_EQ(frame->shown, 1);
    // The frame follows zooms and turns; the crop stays on the picture.
    view->setAngle(0);
    view->setScale(0.5);
    EXPECT_EQ(frame->frame(), frame->frameOfTrimmingRect(QRectF(20, 30, 100, 50)));
    // The crop halves to (10, 15, 50, 25) and the target starts at (150, 125), which gives (153,
    // 134, 63, 37). In the viewport's downward coordinates the widget's top is 400 - 171 = 229.
    EXPECT_EQ(frame->frame(), QRectF(150 + 10 - 7, 125 + 15 - 6, 50 + 13, 25 + 12));
    // The widget sits where the frame says, in the viewport's downward coordinates.
    EXPECT_EQ(frame->geometry(), QRect(153, 400 - (134 + 37), 63, 37));
    view->setAcceptsTrimming(false);
    view->setAcceptsTrimming(false);
    EXPECT_FALSE(view->acceptsTrimming());
    EXPECT_TRUE(frame->isHidden());
    EXPECT_EQ(frame->hidden, 1);
}

// --- The crop frame on its own ---

namespace {

// A 400 x 300 picture shown at scale 0.5 with its target at (20, 30); quarter turns put the
// target at (20, 30) with the turned size.
struct Crop {
    // Declared before the frame, which keeps a pointer to it: members are destroyed in reverse
    // order, so the frame goes first.
    GXCenteringTargetView target;
    GXTrimmingFrame frame {&target};
    explicit Crop(int angle = 0, const QRectF& rect = QRectF(100, 50, 200, 100))
    {
        // The size comes first because its setter does not update the frame. The frame is hidden,
        // so target.setFrame does not update it either; setAngle and setTrimmingRect do, and the
        // last of them leaves the final frame.
        frame.setActualSize(QSizeF(400, 300));
        target.setFrame(angle % 180 ? QRectF(20, 30, 150, 200) : QRectF(20, 30, 200, 150));
        frame.setAngle(angle);
        frame.setTrimmingRect(rect);
    }
    // A press on a part (its rectangle's centre) and a drag by (dx, dy) points, y upwards.
    QRectF drag(int part, double dx, double dy)
    {
        // Part 0 has no rectangle of its own, so the press goes to the frame's centre, clear of
        // the handles. With y upwards, topLeft() is the frame's lower left corner, which makes the
        // sum below a document point.
        const QRectF r = part == 0 ? QRectF(frame.frame().width() / 2 - 1, frame.frame().height() / 2 - 1, 2, 2)
                                   : frame.thumbRect(part);
        const QPointF at = frame.frame().topLeft() + r.center();
        frame.mouseDown(at);
        EXPECT_EQ(frame.dragThumb(), part);
        frame.mouseDragged(at + QPointF(dx, dy));
        return frame.trimmingRect();
    }
};

} // namespace

// At 90 degrees the turned crop is (150, 100, 100, 200). Halved and moved by (20, 30) it starts at
// (95, 80), and the border brings that to (88, 74) with a size of 50 + 13 by 100 + 12. Negative
// angles match their positive equivalents.
TEST(TrimmingFrame, FrameOfTheCropAtEveryQuarterTurn)
{
    struct Case {
        int angle;
        QRectF frame;
    };
    const Case cases[] = {
        {0, {63, 49, 113, 62}},
        {90, {88, 74, 63, 112}},
        {180, {63, 99, 113, 62}},
        {270, {38, 74, 63, 112}},
        {-90, {38, 74, 63, 112}},
        {-270, {88, 74, 63, 112}},
    };
    for (const Case& c : cases) {
        Crop crop(c.angle);
        EXPECT_EQ(crop.frame.frame(), c.frame) << c.angle;
        // And back to the same crop, in unrotated units.
        EXPECT_EQ(crop.frame.trimmingRectOfFrame(c.frame), QRectF(100, 50, 200, 100)) << c.angle;
        EXPECT_EQ(crop.frame.zeroAngleTrimmingRect(), QRectF(100, 50, 200, 100)) << c.angle;
        EXPECT_EQ(crop.frame.rotatedTrimmingRect(0), QRectF(100, 50, 200, 100)) << c.angle;
    }
    // The turned crop of each angle, as the content is shown turned counterclockwise.
    Crop crop;
    EXPECT_EQ(crop.frame.rotatedTrimmingRect(90), QRectF(150, 100, 100, 200));
    EXPECT_EQ(crop.frame.rotatedTrimmingRect(180), QRectF(100, 150, 200, 100));
    EXPECT_EQ(crop.frame.rotatedTrimmingRect(270), QRectF(50, 100, 100, 200));
}

// The rectangles come from the 113 x 62 frame: 62 - 10 = 52, 113 - 10 = 103, and half of 103 is
// cut to 51. Mode 5 is still set while they are compared, since thumbRect does not look at the
// mode.
TEST(TrimmingFrame, PartsAndTheEdgesTheyMove)
{
    Crop crop;  // frame 113 x 62
    GXTrimmingFrame& f = crop.frame;
    EXPECT_EQ(f.thumbFlagArray(), (std::vector<int> {1, 4, 6, 3}));
    f.setMode(1);
    EXPECT_EQ(f.thumbFlagArray(true), (std::vector<int> {1, 7, 4, 5, 6, 8, 3, 2}));
    f.setAcceptsLineDrag(true);
    EXPECT_EQ(f.thumbFlagArray(true), (std::vector<int> {1, 7, 4, 5, 6, 8, 3, 2, 9, 10, 11, 12}));
    EXPECT_EQ(f.thumbFlagArray(), (std::vector<int> {1, 7, 4, 5, 6, 8, 3, 2}));
    f.setMode(5);
    EXPECT_TRUE(f.thumbFlagArray().empty());

    struct Rect {
        int part;
        QRectF rect;
    };
    const Rect rects[] = {
        {1, {0, 52, 10, 10}},  {2, {0, 26, 10, 10}},  {3, {0, 0, 10, 10}},   {4, {103, 52, 10, 10}},
        {5, {103, 26, 10, 10}}, {6, {103, 0, 10, 10}}, {7, {51, 52, 10, 10}}, {8, {51, 0, 10, 10}},
        {9, {0, 10, 7, 42}},   {10, {107, 10, 6, 42}}, {11, {10, 56, 93, 6}}, {12, {10, 0, 93, 6}},
        {13, {}},
    };
    for (const Rect& r : rects)
        EXPECT_EQ(f.thumbRect(r.part), r.rect) << r.part;
    EXPECT_EQ(f.thumbRectForPart(1, 1), QRectF(1.5, 53.5, 7, 7));
    EXPECT_EQ(f.thumbRectForPart(1, 3), QRectF());
    f.setAcceptsLineDrag(false);
    EXPECT_EQ(f.thumbRect(9), QRectF());

    using TF = GXTrimmingFrame;
    struct Dir {
        int part;
        int angle;
        int edges;
    };
    const Dir dirs[] = {
        {1, 0, TF::kLeft | TF::kTop},     {1, 90, TF::kTop | TF::kRight},   {1, 180, TF::kRight | TF::kBottom},
        {1, 270, TF::kBottom | TF::kLeft}, {1, -90, TF::kBottom | TF::kLeft}, {1, -180, TF::kRight | TF::kBottom},
        {5, 0, TF::kRight},               {5, 90, TF::kBottom},             {5, 270, TF::kTop},
        {8, 90, TF::kLeft},               {12, 0, TF::kBottom},             {0, 90, 0},
        {13, 0, 0},
    };
    for (const Dir& d : dirs)
        EXPECT_EQ(TF::moveDirectionAtThumb(d.part, d.angle), d.edges) << d.part << " at " << d.angle;
}

// At scale 0.5 a point on screen is two content units, so a move by (10, 5) shifts the crop by
// (20, 10). At 90 degrees the screen's x runs against the content's y: 10 points to the right take
// y from 50 to 30.
TEST(TrimmingFrame, MovesAndResizesWithinTheContent)
{
    struct Case {
        const char* what;
        int angle;
        int mode;
        int part;
        double dx, dy;
        QRectF result;
    };
    const Case cases[] = {
        {"move", 0, 0, 0, 10, 5, {120, 60, 200, 100}},
        {"move past the left edge", 0, 0, 0, -200, 0, {0, 50, 200, 100}},
        {"move past the top right", 0, 0, 0, 500, 500, {200, 200, 200, 100}},
        {"left middle to the minimum", 0, 1, 2, 100, 0, {260, 50, 40, 100}},
        {"left middle past the content", 0, 1, 2, -100, 0, {0, 50, 300, 100}},
        {"top right past the top", 0, 0, 4, 0, 200, {100, 50, 200, 250}},
        {"top right past the right", 0, 0, 4, 200, 0, {100, 50, 300, 100}},
        {"bottom left below the content", 0, 0, 3, 0, -100, {100, 0, 200, 150}},
        {"bottom middle to the minimum", 0, 1, 8, 0, 100, {100, 110, 200, 40}},
        {"top middle to the minimum", 0, 1, 7, 0, -100, {100, 50, 200, 40}},
        // Turned: the screen's top-left handle moves the content's top and right at 90.
        {"top left at 90", 90, 0, 1, -10, 0, {100, 50, 200, 120}},
        {"top left at 180", 180, 0, 1, -10, 0, {100, 50, 220, 100}},
        {"top left at 270", 270, 0, 1, -10, 0, {100, 30, 200, 120}},
        {"move at 90", 90, 0, 0, 10, 0, {100, 30, 200, 100}},
        {"move at 270 past the edge", 270, 0, 0, 0, 500, {0, 50, 200, 100}},
        {"right middle at 90 to the minimum", 90, 1, 5, -100, 0, {100, 110, 200, 40}},
    };
    for (const Case& c : cases) {
        Crop crop(c.angle);
        crop.frame.setMode(c.mode);
        EXPECT_EQ(crop.drag(c.part, c.dx, c.dy), c.result) << c.what;
        // The frame follows the new crop.
        const QRectF f = crop.frame.frame();
        const QRectF expected = crop.frame.frameOfTrimmingRect(c.result);
        // A drag holds the edge opposite the pointer at its earlier place, where a fresh
        // computation may round differently, hence the tolerance of one point.
        EXPECT_NEAR(f.x(), expected.x(), 1) << c.what;
        EXPECT_NEAR(f.y() + f.height(), expected.y() + expected.height(), 1) << c.what;
    }
}

// In the last case 100 points widen the crop from 80 to 280, which asks for height 210. Centred,
// that would reach 335, so the height becomes 60 plus twice the 40 units of room above, 140, and
// the width 140 / 0.75 is floored to 186.
TEST(TrimmingFrame, KeepAspect)
{
    struct Case {
        const char* what;
        QRectF start;
        int part;
        double dx, dy;
        QRectF result;
    };
    // Minimum 40 x 30: the crop keeps 4:3.
    const Case cases[] = {
        {"right middle grows evenly up and down", {100, 100, 80, 60}, 5, 20, 0, {100, 85, 120, 90}},
        {"left middle keeps the right edge", {100, 100, 80, 60}, 2, -20, 0, {60, 85, 120, 90}},
        {"bottom middle, symmetric at the left side", {20, 100, 80, 60}, 8, 0, -30, {0, 70, 120, 90}},
        {"top middle, symmetric at the right side", {300, 100, 80, 60}, 7, 0, 30, {280, 100, 120, 90}},
        {"top right corner", {100, 100, 80, 60}, 4, 20, 0, {100, 100, 120, 90}},
        {"bottom right corner keeps the top", {100, 100, 80, 60}, 6, 20, 0, {100, 70, 120, 90}},
        {"never below the minimum", {100, 100, 80, 60}, 5, -100, 0, {100, 115, 40, 30}},
        {"side alone, symmetric at the top", {100, 200, 80, 60}, 5, 100, 0, {100, 160, 186, 140}},
    };
    for (const Case& c : cases) {
        Crop crop(0, c.start);
        crop.frame.setMode(1);
        crop.frame.setKeepAspectRate(true);
        crop.frame.setTrimmingMinSize(QSizeF(40.7, 30.2));
        ASSERT_EQ(crop.frame.trimmingMinSize(), QSizeF(40, 30));
        const QRectF r = crop.drag(c.part, c.dx, c.dy);
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_GE(r.x(), 0) << c.what;
        EXPECT_GE(r.y(), 0) << c.what;
        EXPECT_LE(r.x() + r.width(), 400) << c.what;
        EXPECT_LE(r.y() + r.height(), 300) << c.what;
    }
}

// The point (3, 31) lies in the left border, within band 9, which spans 7 by 42 points from (0,
// 10). Without line dragging it starts a move, although it is outside the crop itself.
TEST(TrimmingFrame, PressesInModeZeroAndWithBands)
{
    Crop crop;
    const QPointF leftMiddle = crop.frame.frame().topLeft() + QPointF(3, 31);
    crop.frame.mouseDown(leftMiddle);
    EXPECT_EQ(crop.frame.dragThumb(), 0);  // no edge handle in mode 0: the press moves
    crop.frame.setAcceptsLineDrag(true);
    crop.frame.mouseDown(leftMiddle);
    EXPECT_EQ(crop.frame.dragThumb(), 9);
    crop.frame.mouseDragged(leftMiddle + QPointF(10, 0));
    EXPECT_EQ(crop.frame.trimmingRect(), QRectF(120, 50, 180, 100));
    // Corners win over the bands.
    crop.frame.mouseDown(crop.frame.frame().topLeft() + QPointF(2, 2));
    EXPECT_EQ(crop.frame.dragThumb(), 3);
}

// The handle point is 5 points in from the widget's right and bottom edges, the centre of part 6.
// Dragging that corner leaves the widget's top left in place, so the local positions of the move
// and the release mean the same screen point.
TEST_F(Preview, DragTheCropFrameWithTheMouse)
{
    view->setScale(1.0);  // the picture at (50, 50)
    view->setAcceptsTrimming(true);
    GXTrimmingFrame* frame = view->trimmingFrame();
    frame->setTrimmingRect(QRectF(100, 100, 100, 100));
    ASSERT_EQ(frame->frame(), QRectF(143, 144, 113, 112));
    ASSERT_EQ(frame->geometry(), QRect(143, 400 - 256, 113, 112));
    // The bottom-right handle, 20 right and 20 down on screen.
    const QPoint handle(113 - 5, 112 - 5);
    QTest::mousePress(frame, Qt::LeftButton, {}, handle);
    EXPECT_EQ(frame->dragThumb(), 6);
    QTest::mouseMove(frame, handle + QPoint(20, 20));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, handle + QPoint(20, 20));
    EXPECT_EQ(frame->trimmingRect(), QRectF(100, 80, 120, 120));
    EXPECT_EQ(frame->geometry(), QRect(143, 400 - 256, 133, 132));
    // Scrolling the view carries the frame with the picture.
    view->setScale(2.0);
    const QRect before = frame->geometry();
    view->scrollPoint(view->clipOrigin() + QPointF(30, 40));
    // Raising the origin by (30, 40) shifts the content 30 left and 40 down in the viewport.
    EXPECT_EQ(frame->geometry(), before.translated(-30, 40));
}
