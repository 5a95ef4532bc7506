// The background tip's timing and placement, with the pointer, the screen and the
// application's state given by the test.
#include "editor/view/BackgroundToolTipController.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class TestToolTip : public BackgroundToolTipController {
public:
    bool active = true;
    QPoint mouse { 100, 100 };
    QRect screen { 0, 0, 1400, 900 };

protected:
    bool isApplicationActive() const override { return active; }
    QPoint mousePosition() const override { return mouse; }
    QRect screenFrame() const override { return screen; }
};

const int a = 1, b = 2;

TEST(BackgroundToolTip, ShowsAfterTheDelayAndAgainOnlyForAnotherObject)
{
    TestToolTip tip;
    tip.showToolTipAfterDelayed(&a);
    ASSERT_TRUE(tip.isShowPending());
    EXPECT_EQ(tip.pendingShowInterval(), BackgroundToolTipController::kShowDelayMs);
    EXPECT_FALSE(tip.isVisible());
    // A second request while one is pending changes nothing.
    tip.showToolTipAfterDelayed(&b);
    EXPECT_EQ(tip.pendingShowInterval(), BackgroundToolTipController::kShowDelayMs);
    tip.showToolTip();
    EXPECT_TRUE(tip.isVisible());
    EXPECT_TRUE(tip.isFadeOutPending());
    EXPECT_EQ(tip.targetView(), &a);

    // Shown: the same object asks in vain, another object re-shows sooner.
    tip.showToolTipAfterDelayed(&a);
    EXPECT_FALSE(tip.isShowPending());
    tip.showToolTipAfterDelayed(&b);
    ASSERT_TRUE(tip.isShowPending());
    EXPECT_EQ(tip.pendingShowInterval(), BackgroundToolTipController::kReshowDelayMs);

    tip.showToolTip();
    EXPECT_EQ(tip.targetView(), &b);

    // Hidden at once: the target is kept, so its requests still do nothing.
    tip.hideToolTipImmediately();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.isFadeOutPending());
    tip.showToolTipAfterDelayed(&b);
    tip.showToolTipAfterDelayed(&b);
    EXPECT_FALSE(tip.isShowPending());
    // Faded out, the target is forgotten and the same object shows the tip again.
    tip.hideToolTipWithFadeOut();
    EXPECT_EQ(tip.targetView(), nullptr);
    tip.showToolTipAfterDelayed(&b);
    EXPECT_TRUE(tip.isShowPending());
}

TEST(BackgroundToolTip, FadesOutAndNeverShowsWhileTheApplicationIsInactive)
{
    TestToolTip tip;
    tip.showToolTipAfterDelayed(&a);
    tip.showToolTip();
    ASSERT_TRUE(tip.isVisible());
    tip.fadeOutToolTip();
    EXPECT_TRUE(tip.isFading());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tip.isVisible(); }, 3000));
    EXPECT_FALSE(tip.isFading());

    tip.active = false;
    tip.hideToolTipWithFadeOut();
    tip.showToolTipAfterDelayed(&a);
    tip.showToolTip();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.isShowPending()) << "the request is used up";
}

TEST(BackgroundToolTip, PlacedBesideThePointerWithinTheScreen)
{
    const QRect screen(0, 0, 1400, 900);
    const QSize size(245, 40);
    struct Case {
        QPoint mouse, origin;
    };
    const Case cases[] = {
        { { 100, 100 }, { 100, 120 } },
        // 10 points above the bottom: above the pointer.
        { { 100, 890 }, { 100, 890 - 60 } },
        // Near the right edge: its right edge on the screen's.
        { { 1300, 100 }, { 1400 - 245, 120 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackgroundToolTipController::toolTipOrigin(c.mouse, size, screen), c.origin) << c.mouse.x() << "," << c.mouse.y();

    TestToolTip tip;
    tip.mouse = { 1390, 895 };
    tip.showToolTipAfterDelayed(&a);
    tip.showToolTip();
    const QRect frame = tip.window()->geometry();
    EXPECT_EQ(frame.right(), 1399);
    EXPECT_LT(frame.bottom(), 895);
    EXPECT_LE(frame.width(), BackgroundToolTipController::kTextWidth);
}

} // namespace
