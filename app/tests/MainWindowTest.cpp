// The main window: the frame it restores on each screen arrangement, its panes and their
// sizes, the registration kept out of the way while the user works, input refused while an
// add-on blocks the window, the splash window, and the control bar's layout.
#include "app/tests/FrameFixture.h"

#include "app/common/HostBundle.h"
#include "app/leftpane/LeftViewController.h"
#include "app/splitview/SimpleViewController.h"
#include "app/window/MainWindowFrame.h"
#include "app/window/MainWindowNib.h"
#include "app/window/SplashWindow.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/contract/PlaceHolderView.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXSplitView.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Screen = MainWindowFrame::Screen;

// Pairs the full screen with the area left under a panel at the top. With 0, 0, 1280, 800 and a
// panel of 24 the usable area starts at y 24 and is 776 high. Without a panel the two are equal.
Screen screen(int x, int y, int w, int h, int panel = 0)
{
    return { QRect(x, y, w, h), QRect(x, y + panel, w, h - panel) };
}

// The saved frame is kept when a screen still holds it and replaced by a default otherwise. For
// example, x 600 plus width 900 is 1500, beyond the 1280 of the main screen, so that frame is
// given up. The centre flag tells the caller whether the position still has to be worked out.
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
    // Narrower than the default width of 1024. A replaced frame is therefore put at the top left
    // of the usable area, at 0, 24, and not centred, while a saved frame that fits is still kept.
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
    // The area is 576 high and the frame 545, which leaves 31. Half of that, rounded down, is 15,
    // and 24 + 15 gives the y of 39. The widths are equal, so x stays 0.
    EXPECT_EQ(MainWindowFrame::centred(QRect(0, 0, 1024, 545), QRect(0, 24, 1024, 576)), QRect(0, 39, 1024, 545));
}

// A frame is first cut to the size of the area and then moved just far enough to lie inside it.
// The low one ends at 24 + 426 - 300 = 150, and the one on the second screen at 1400 + 1920 - 900
// = 2420. An empty area changes nothing.
TEST(MainWindowFrame, FittedIntoASmallerScreen)
{
    const QRect small(0, 24, 700, 426);
    const struct {
        const char* what;
        QRect frame;
        QRect area;
        QRect fitted;
    } cases[] = {
        { "larger both ways, centred off the top left", QRect(-162, -36, 1024, 545), small, QRect(0, 24, 700, 426) },
        { "narrower but too low", QRect(100, 300, 400, 300), small, QRect(100, 150, 400, 300) },
        { "fits: unchanged", QRect(10, 40, 600, 300), small, QRect(10, 40, 600, 300) },
        { "past the right edge of a second screen", QRect(2500, 100, 900, 600), QRect(1400, 0, 1920, 1080),
          QRect(2420, 100, 900, 600) },
        { "no screen: unchanged", QRect(-162, -36, 1024, 545), QRect(), QRect(-162, -36, 1024, 545) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainWindowFrame::fitted(c.frame, c.area), c.fitted) << c.what;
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
    // geometry is relative to the button's parent, but the screenshot is of the whole window. A
    // button at 10, 5 in its parent and at 300, 700 in the window gives an offset of 290, 695,
    // which moves the rectangle to 300, 700.
    const QRect info = nib->infoButton->geometry().translated(nib->infoButton->mapTo(window, QPoint(0, 0)) - nib->infoButton->pos());
    // A flat area would show one or two colours, so more than two means that the button's picture
    // is there and not just its background.
    EXPECT_GT(frame::colours(shot, info), 2) << "the information switch is drawn";
}

} // namespace

namespace {

// Shows a real window tied to the shared catalog, so that input events sent to its main view can
// be followed in the catalog's delay and pause count.
class MainWindowInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_catalog = CORVEXHelper::instance();
        m_host.show();
        // The window must exist and know the catalog before any input is sent, since it is the
        // window that turns input into calls on the catalog.
        m_host.window()->setCatalog(m_catalog);
        m_target = m_host.controller.mainView();
    }
    // The catalog is one shared instance. Ending it after each test keeps the delay and the pause
    // count of one test out of the next.
    void TearDown() override { CORVEXHelper::terminate(); }
    void drag(QWidget* w)
    {
        // For a move, the first button argument is empty because no button changed, and the second
        // says which are held. The held left button is what makes this a drag. sendEvent delivers
        // at once, so the effect can be checked on the next line.
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), w->mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    qint32 delay() const { return m_catalog->backgroundProcStartDelayTime(); }

    frame::Host m_host;
    CORVEXHelper* m_catalog = nullptr;
    QWidget* m_target = nullptr;
};

// The delay has two meanings: a positive value is a number of ticks still to wait, and -1 blocks
// the start until the drag is over. Keys and the left button's release set it to 5, but a key may
// not overwrite the -1.
TEST_F(MainWindowInput, TheRegistrationWaitsFiveTicksAfterInputAndNeverRunsDuringADrag)
{
    // 77 is neither 5 nor -1, so a value that is still 77 after the middle click proves that the
    // click changed nothing.
    m_catalog->forceStopRegisteringEntrustIntervalTimer(77);
    QTest::mouseClick(m_target, Qt::MiddleButton);
    EXPECT_EQ(delay(), 77) << "other buttons leave it alone";
    QTest::keyClick(m_target, Qt::Key_A);
    EXPECT_EQ(delay(), 5);
    EXPECT_TRUE(m_catalog->backgroundProcessStartRequest());

    drag(m_target);
    EXPECT_EQ(delay(), -1);
    EXPECT_FALSE(m_catalog->backgroundProcessStartRequest());
    EXPECT_TRUE(m_host.window()->stopBackgroundRegistering());
    QTest::keyClick(m_target, Qt::Key_B);
    EXPECT_EQ(delay(), -1) << "a key during the drag does not restart it";
    QTest::mouseRelease(m_target, Qt::LeftButton);
    EXPECT_EQ(delay(), 5) << "the drag's end does";
    EXPECT_FALSE(m_host.window()->stopBackgroundRegistering());
}

TEST_F(MainWindowInput, EditingATextFieldHoldsOnePauseUntilTheWindowEndsIt)
{
    // Both fields are placed inside the main window, so that a change of focus between them is
    // seen by that window. Widgets added to a window already showing stay hidden until show is
    // called, and a hidden field cannot take the focus.
    auto* first = new QLineEdit(m_host.controller.mainWindowNib()->placeControlView);
    auto* second = new QLineEdit(m_host.controller.mainWindowNib()->placeControlView);
    first->show();
    second->show();
    m_host.window()->activateWindow();
    first->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(m_host.window()->fieldEditing());
    EXPECT_EQ(m_catalog->stopNestCount(), 1);
    second->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(m_catalog->stopNestCount(), 1) << "one editing period, one pause";
    // The window losing main status ends the editing and resumes the registration.
    QEvent deactivate(QEvent::WindowDeactivate);
    // Sends the event straight to the window, so the test does not need the window system to take
    // the activation away. The pause count must then return to 0, and not stay at 1 for the field
    // that had the focus last.
    QApplication::sendEvent(m_host.window(), &deactivate);
    EXPECT_FALSE(m_host.window()->fieldEditing());
    EXPECT_EQ(m_catalog->stopNestCount(), 0);
    EXPECT_FALSE(second->hasFocus());
}

// The same click is made twice, first while the window is blocked and then after it is freed. The
// second one must change the switch, which shows that the first was refused and not simply aimed
// at nothing.
TEST_F(MainWindowInput, ABlockedWindowTakesNoInputAndItsMenusStayOff)
{
    GXHUDButton* info = m_host.controller.mainWindowNib()->infoButton;
    auto* field = new QLineEdit(m_host.controller.mainWindowNib()->placeControlView);
    field->show();
    const bool before = info->isChecked();
    m_host.controller.setEnabledMainWindow(false);
    EXPECT_TRUE(m_host.window()->isIgnoreMouseEvent());
    QTest::mouseClick(info, Qt::LeftButton);
    QTest::keyClicks(field, "abc");
    EXPECT_EQ(info->isChecked(), before);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(m_host.controller.mainWindowNib()->preferencesItem->isEnabled());
    m_host.controller.setEnabledMainWindow(true);
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_NE(info->isChecked(), before);
    EXPECT_TRUE(m_host.controller.mainWindowNib()->preferencesItem->isEnabled());
}

TEST(MainWindowSplash, TheSplashWindowShowsOnceAndDisablesTheMenusMeanwhile)
{
    frame::Host host;
    host.controller.showSplashWindow();
    // An ASSERT, because the next line uses the splash window itself and there would be nothing to
    // take a picture of.
    ASSERT_TRUE(host.controller.isSplashWindowVisible());
    frame::screenshot(host.controller.mainWindowNib()->splashWindow.data(), "splash-window");
    EXPECT_FALSE(host.controller.mainWindowNib()->manualItem->isEnabled());
    EXPECT_FALSE(host.controller.mainWindowObject()->isMovable());
    host.show();
    host.controller.hideSplashWindow();
    EXPECT_FALSE(host.controller.isSplashWindowVisible());
    EXPECT_TRUE(host.controller.mainWindowNib()->manualItem->isEnabled());
    EXPECT_TRUE(host.controller.mainWindowObject()->isMovable());
    // The second request is made after the first splash window was hidden, and it must do nothing.
    host.controller.showSplashWindow();
    EXPECT_FALSE(host.controller.isSplashWindowVisible()) << "never again in this process";

    // The manual opens at its top page; the navigation menu sits before Help.
    EXPECT_TRUE(host.controller.displayApplicationManual());
    // The address is taken from the list below, so the test has to stop here if nothing was
    // opened.
    ASSERT_EQ(host.openedUrls.size(), 1);
    EXPECT_TRUE(host.openedUrls.first().toString().contains("Top.html")) << host.openedUrls.first().toString().toStdString();
    const QList<QAction*> menus = host.controller.mainMenu()->actions();
    EXPECT_EQ(menus.at(menus.size() - 2), host.controller.mainWindowNib()->navigationMenu->menuAction());
    // The starting value is read and not assumed, since it is a setting. One trigger must turn it
    // round, and the check mark of the menu item must follow the new value.
    const bool shown = host.controller.isNavigationWindowShowAtStarted();
    host.controller.mainWindowNib()->showNavigationAtLaunchItem->trigger();
    EXPECT_NE(host.controller.isNavigationWindowShowAtStarted(), shown);
    EXPECT_EQ(host.controller.mainWindowNib()->showNavigationAtLaunchItem->isChecked(), !shown);
}

} // namespace

namespace {

TEST(ApplicationImages, EveryControlOfTheFrameHasItsFiveStatesAndEveryTextItsEnglish)
{
    for (const char* base : { "BottomView_InformationViewDisplaySwitch", "ActionButton_Person", "NavigationButton_Folder" }) {
        const auto parts = HostBundle::partsImage(QLatin1String(base));
        // The order matters: index 0 is the normal picture and index 4 the grayed one, which are
        // the two compared below.
        const QList<QImage> states { parts->normal(), parts->select(), parts->click(), parts->hold(), parts->grayout() };
        for (int i = 0; i < states.size(); ++i)
            EXPECT_FALSE(states.at(i).isNull()) << base << " state " << i;
        EXPECT_NE(states.at(0), states.at(4)) << base << ": the disabled state looks different";
    }
    for (const char* single : { "SelectMenu_Back_N", "Splash_Logo", "InformationView_Rating_Star_Enable_N" })
        EXPECT_FALSE(HostBundle::image(QLatin1String(single)).isNull()) << single;
    // A text that is not in the table comes back as its own key, so a result that differs from the
    // key shows that the entry exists.
    for (const char* key : { "DiraVude_00184", "NavigateWindowButtonText", "FileMenuShowNavigateWindow", "DiraVude_00173",
                             "DiraVude_00147", "DiraVude_00060", "FolderUnit_00053" })
        EXPECT_NE(HostBundle::text(key), QLatin1String(key)) << key;
}

// The table of texts is kept between calls, yet it must belong to the folder in force at the time.
// The test changes the folder, reads, and changes back. A table kept without regard to its folder
// would give the old text inside the block or the other one after it.
TEST(ApplicationTexts, FollowTheApplicationFolderWhileTheTableIsKept)
{
    const QString shipped = HostBundle::text("DiraVude_00184");
    ASSERT_NE(shipped, QStringLiteral("DiraVude_00184"));
    EXPECT_EQ(HostBundle::text("Splash_Starting"), HostBundle::text("Splash_Starting")) << "the same table asked twice";
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    QDir().mkpath(other.path() + "/Resources/en.lproj");
    // The other table has just this one entry. That is why "Splash_Starting" comes back as its own
    // key below: the shipped table must not fill the gap.
    testsupport::writeFile(other.path() + "/Resources/en.lproj/Localizable.strings", "\"DiraVude_00184\" = \"Other Name\";\n");
    {
        // The variable is set for this block only. When env goes out of scope the earlier value
        // returns, and the last check of the test relies on that.
        testsupport::ScopedEnv env;
        env.set("LUMENO_APP_DIR", other.path());
        EXPECT_EQ(HostBundle::text("DiraVude_00184"), QStringLiteral("Other Name"));
        EXPECT_EQ(HostBundle::text("Splash_Starting"), QStringLiteral("Splash_Starting")) << "no text of the other folder's";
    }
    EXPECT_EQ(HostBundle::text("DiraVude_00184"), shipped) << "back to the shipped table";
}

} // namespace
