// The main window: the frame it restores on each screen arrangement, its panes and their
// sizes, the registration kept out of the way while the user works, input refused while an
// add-on blocks the window, the splash window, and the control bar's layout.
#include "app/tests/FrameFixture.h"

#include "app/leftpane/LeftViewController.h"
#include "app/splitview/SimpleViewController.h"
#include "app/window/MainWindowFrame.h"
#include "app/window/MainWindowNib.h"

#include "common/contract/PlaceHolderView.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXSplitView.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Screen = MainWindowFrame::Screen;

Screen screen(int x, int y, int w, int h, int panel = 0)
{
    return { QRect(x, y, w, h), QRect(x, y + panel, w, h - panel) };
}

TEST(MainWindowFrame, RestoresTheSavedFrameOnlyWhereAScreenStillShowsIt)
{
    const QSize nib(MainWindow::kNibWidth, MainWindow::kNibHeight);
    struct Case {
        const char* what;
        QRect saved;
        QList<Screen> screens;
        QRect frame;
        bool centre;
    };
    const Screen large = screen(0, 0, 1280, 800, 24);
    const Screen small = screen(0, 0, 1024, 600, 24);
    const Screen narrow = screen(0, 0, 1000, 740, 24);
    const Screen second = screen(1280, 0, 1920, 1080);
    const Case cases[] = {
        { "first run, 1280 x 800: the window's own frame, centred", {}, { large }, QRect(QPoint(0, 0), nib), true },
        { "first run, 1024 x 600: the small default, centred", {}, { small }, QRect(0, 0, 1024, 545), true },
        { "first run without a screen", {}, {}, QRect(0, 0, 1024, 545), true },
        { "a frame on the main screen", QRect(40, 60, 900, 600), { large }, QRect(40, 60, 900, 600), false },
        { "a frame on the second screen", QRect(1400, 100, 1200, 800), { large, second }, QRect(1400, 100, 1200, 800), false },
        { "the second screen detached: off every screen", QRect(1400, 100, 1200, 800), { large }, QRect(0, 0, 1024, 713), true },
        { "partly off the main screen", QRect(600, 100, 900, 600), { large }, QRect(0, 0, 1024, 713), true },
        { "detached, and the main screen narrower than 1024", QRect(1400, 100, 900, 600), { narrow },
          QRect(0, 24, 1024, 545), false },
        { "detached, and the main screen lower than 545", QRect(1400, 100, 900, 600), { screen(0, 0, 1280, 560, 24) },
          QRect(0, 24, 1024, 545), false },
        { "a frame that still fits the narrow screen", QRect(10, 40, 900, 600), { narrow }, QRect(10, 40, 900, 600), false },
        { "a damaged frame without a width counts as none", QRect(100, 100, 0, 700), { large }, QRect(QPoint(0, 0), nib), true },
    };
    for (const Case& c : cases) {
        const MainWindowFrame::Result result = MainWindowFrame::frameForSavedRect(c.saved, c.screens, nib);
        EXPECT_EQ(result.frame, c.frame) << c.what;
        EXPECT_EQ(result.centre, c.centre) << c.what;
    }
    EXPECT_EQ(MainWindowFrame::centred(QRect(0, 0, 1024, 545), QRect(0, 24, 1024, 576)), QRect(0, 39, 1024, 545));
}

} // namespace

namespace {

TEST(MainWindow, ShowsTheLeftAndRightPanesWithTheRealAddOnsButtonBar)
{
    frame::Host host(frame::appFolder() + "/AddOn");
    host.show();
    MainWindow* window = host.window();
    ASSERT_NE(window, nullptr);
    const QImage shot = frame::screenshot(window, "main-window");
    SimpleViewController* split = host.controller.simpleViewController();
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->leftViewWidth(), 215);
    MainWindowNib* nib = host.controller.mainWindowNib();
    const QRect info = nib->infoButton->geometry().translated(nib->infoButton->mapTo(window, QPoint(0, 0)) - nib->infoButton->pos());
    EXPECT_GT(frame::colours(shot, info), 2) << "the information switch is drawn";
}

} // namespace
