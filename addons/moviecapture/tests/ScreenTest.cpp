// The movie capture screen as the host opens it: the add-on's main object makes the view,
// which takes the movie from the selection and hands over its views and menu; playback,
// steps and mute from the remote control; the two sliders in step; refusals of files that
// are no playable movies. Set MOVIECAPTURE_SHOTS to a folder to keep the screenshots.
#include "addons/moviecapture/MovieCaptureAVPlayerView.h"
#include "addons/moviecapture/MovieCaptureControlViewController.h"
#include "addons/moviecapture/MovieCaptureMain.h"
#include "addons/moviecapture/MovieCapturePlayerView.h"
#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureRemoconWindow.h"
#include "addons/moviecapture/MovieCaptureSeesawSwitch.h"
#include "addons/moviecapture/MovieCaptureSettings.h"
#include "addons/moviecapture/MovieCaptureSlider.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureView.h"
#include "addons/moviecapture/MovieCaptureViewController.h"

#include "addons/moviecapture/tests/MovieCaptureFixtures.h"
#include "addons/moviecapture/tests/MovieCaptureScreenFixture.h"

#include "controls/hud/GXHUDButton.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

using mctest::Movies;

class ScreenTest : public mctest::ScreenFixture<> {
protected:
    MovieCaptureView* newView()
    {
        auto* view = dynamic_cast<MovieCaptureView*>(main.createInterface(QStringLiteral("MovieCaptureView")));
        EXPECT_TRUE(view);
        if (view)
            view->initialize();
        return view;
    }
    // The host's calls for a new movie, up to the view being shown.
    StatusCode open(MovieCaptureView* view, const QString& path)
    {
        const StatusCode status = view->setDataSource({path}, 0);
        return status != 0 ? status : showView(view);
    }
    int shownFrame() { return mctest::frameNumber(player()->playerView()->avPlayerView()->player()->currentImage()); }
    void shoot(const char* name)
    {
        const QString folder = qEnvironmentVariable("MOVIECAPTURE_SHOTS");
        QApplication::processEvents();
        const QImage shot = window.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        if (folder.isEmpty())
            return;
        QImage composed = shot.convertToFormat(QImage::Format_RGB32);
        const QImage remote = player()->remoconWindow()->grab().toImage();
        QPainter painter(&composed);
        const QPoint at((composed.width() - remote.width()) / 2, composed.height() - remote.height() - 60);
        painter.drawImage(at, remote);
        painter.end();
        composed.save(QDir(folder).filePath(QLatin1String(name)));
    }

};

TEST_F(ScreenTest, OpensTheMoviePlaysStepsAndMutesFromTheRemote)
{
    MovieCaptureView* view = newView();
    ASSERT_TRUE(view);
    ASSERT_EQ(open(view, Movies::shared().h264()), 0) << alerts.join(QLatin1Char('\n')).toStdString();
    MovieCaptureViewController* controller = MovieCaptureViewController::sharedController();
    EXPECT_EQ(controller->movieCaptureMode(), 0);
    EXPECT_EQ(host.selectedNodes, 1);
    ASSERT_EQ(host.infoRows.size(), 1);
    EXPECT_EQ(host.infoRows[0].toMap().value(QStringLiteral("Value")).toString(), QStringLiteral("numbered.mp4"));
    EXPECT_TRUE(view->canAcceptLaunchRequest());
    MovieCaptureRemoconWindow* remote = player()->remoconWindow();
    EXPECT_TRUE(remote->isVisible());
    ASSERT_TRUE(waitUntilReady());
    EXPECT_EQ(shownFrame(), 0);

    const qint64 step = player()->frameStep();
    ASSERT_EQ(step, 512);
    for (int i = 1; i <= 3; ++i) {
        QTest::mouseClick(remote->stepForwardButton(), Qt::LeftButton);
        ASSERT_TRUE(settled());
        EXPECT_EQ(player()->currentTime().value, i * step);
        EXPECT_EQ(shownFrame(), i);
    }
    QTest::mouseClick(remote->stepBackwardButton(), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_EQ(shownFrame(), 2);
    // The labels and sliders came with the frame, before the next refresh.
    EXPECT_EQ(remote->playTimeText()->text(), QStringLiteral(" 0:00:00.08"));
    EXPECT_EQ(player()->playerView()->playTimeText()->text(), QStringLiteral(" 0:00:00.08"));
    EXPECT_NEAR(remote->movieSliderCell()->doubleValue(), 2.0, 1e-9);
    shoot("player.png");

    QTest::mouseClick(remote->muteOffButton(), Qt::LeftButton);
    EXPECT_TRUE(player()->playerView()->avPlayerView()->isMuted());
    EXPECT_TRUE(remote->isMuted());
    QTest::mouseClick(remote->muteOnButton(), Qt::LeftButton);
    EXPECT_FALSE(remote->isMuted());

    const CMTime before = player()->currentTime();
    QTest::mouseClick(remote->playButton(), Qt::LeftButton);
    EXPECT_TRUE(remote->isPlaying());
    ASSERT_TRUE(mctest::waitFor([&] { return player()->currentTime().value > before.value + 4 * step; }, 5000));
    QTest::mouseClick(remote->pauseButton(), Qt::LeftButton);
    EXPECT_FALSE(player()->playerView()->avPlayerView()->isPlaying());
    EXPECT_FALSE(remote->isPlaying());
    QTest::mouseClick(remote->stopButton(), Qt::LeftButton);
    EXPECT_EQ(player()->currentTime().value, 0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(shownFrame(), 0);

    // Space and the arrows on the remote.
    QTest::keyClick(remote, Qt::Key_Right);
    ASSERT_TRUE(settled());
    EXPECT_EQ(shownFrame(), 1);
    QTest::keyClick(remote, Qt::Key_Left);
    ASSERT_TRUE(settled());
    EXPECT_EQ(shownFrame(), 0);
    leave(view);
    EXPECT_FALSE(MovieCaptureViewController::isInitializedSharedController());
    EXPECT_GE(host.leftViewShown, 1);
}

// The remote taking the keyboard again keeps it for its own keys: the interval field that had
// it before takes it back only when clicked or reached by Tab, so the arrows step the movie.
TEST_F(ScreenTest, TheRemoteTakesTheKeyboardBackForItsOwnKeys)
{
    MovieCaptureView* view = newView();
    ASSERT_TRUE(view);
    ASSERT_EQ(open(view, Movies::shared().h264()), 0);
    ASSERT_TRUE(waitUntilReady());
    MovieCaptureRemoconWindow* remote = player()->remoconWindow();
    remote->setCaptureMode(1);
    remote->setCaptureFrameMode(1);
    remote->activateWindow();
    ASSERT_TRUE(mctest::waitFor([&] { return remote->isActiveWindow(); }));
    remote->customFrameText()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(mctest::waitFor([&] { return remote->customFrameText()->hasFocus(); }));

    window.activateWindow();
    ASSERT_TRUE(mctest::waitFor([&] { return window.isActiveWindow(); }));
    remote->activateWindow();
    ASSERT_TRUE(mctest::waitFor([&] { return remote->isActiveWindow() && QApplication::focusWidget() == remote; }))
        << "the keyboard went to " << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_TRUE(settled());
    EXPECT_EQ(shownFrame(), 1);
    EXPECT_EQ(remote->customFrameText()->cursorPosition(), remote->customFrameText()->text().size());
    leave(view);
}

TEST_F(ScreenTest, TheTwoSlidersStayInStep)
{
    MovieCaptureView* view = newView();
    ASSERT_TRUE(view);
    ASSERT_EQ(open(view, Movies::shared().h264()), 0);
    ASSERT_TRUE(waitUntilReady());
    MovieCaptureRemoconWindow* remote = player()->remoconWindow();
    MovieCaptureSlider* slider = player()->playerView()->movieSlider();
    // A click at half the player's slider: the movie and the remote's knob follow.
    const QPoint half(int(std::lround(slider->cell()->locationFromSliderValue(50))), 10);
    QTest::mouseClick(slider, Qt::LeftButton, {}, half);
    ASSERT_TRUE(settled());
    EXPECT_NEAR(remote->movieSliderCell()->doubleValue(), slider->cell()->doubleValue(), 1e-9);
    EXPECT_NEAR(mctest::frameNumber(player()->playerView()->avPlayerView()->player()->currentImage()), 50, 1);

    // Automatic mode by the seesaw: both sliders ranged; a range knob dragged on the remote
    // moves on the player's slider, and the count follows.
    QTest::mouseClick(remote->modeSwitch(), Qt::LeftButton, {}, QPoint(50, 11));
    EXPECT_EQ(remote->captureMode(), 1);
    EXPECT_TRUE(slider->cell()->ranged());
    MovieCaptureSlider* remoteSlider = remote->movieSlider();
    const QPoint grab = remoteSlider->cell()->rightKnobFrame().center().toPoint();
    const int dx = int(std::lround(remoteSlider->cell()->locationFromSliderValue(60) - remoteSlider->cell()->locationFromSliderValue(100)));
    QTest::mousePress(remoteSlider, Qt::LeftButton, {}, grab);
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(dx, 0)), remoteSlider->mapToGlobal(QPointF(grab + QPoint(dx, 0))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(remoteSlider, &move);
    EXPECT_NEAR(slider->cell()->endValue(), remoteSlider->cell()->endValue(), 1e-9);
    EXPECT_FALSE(player()->getTooltipText(remoteSlider->cell(), 3).isEmpty());
    QTest::mouseRelease(remoteSlider, Qt::LeftButton, {}, grab + QPoint(dx, 0));
    EXPECT_NEAR(remoteSlider->cell()->endValue(), 60, 0.5);
    // All frames from 0 to 60 % of 100 frames: 61 pictures.
    EXPECT_EQ(remote->countOfAutoCapture(), remote->captureEndTime() / 512 + 1);
    EXPECT_NEAR(double(remote->countOfAutoCapture()), 61, 1);
    shoot("automatic.png");

    // The range start takes the play position from the remote's button.
    player()->setMoviePositionAt(25);
    ASSERT_TRUE(settled());
    player()->updatePlayTime();
    QTest::mouseClick(remote->captureStartPosButton(), Qt::LeftButton);
    EXPECT_NEAR(slider->cell()->startValue(), 25, 0.1);
    EXPECT_NEAR(remoteSlider->cell()->startValue(), 25, 0.1);
    leave(view);
}

TEST_F(ScreenTest, ANewMovieOpenedOverTheScreenKeepsItWhenTheOldViewGoes)
{
    // The host makes the new view before it lets the shown one go.
    MovieCaptureView* first = newView();
    ASSERT_EQ(open(first, Movies::shared().h264()), 0);
    MovieCaptureView* second = newView();
    ASSERT_EQ(open(second, Movies::shared().ntsc()), 0);
    leave(first);
    ASSERT_TRUE(MovieCaptureViewController::isInitializedSharedController());
    EXPECT_EQ(player()->movieFilePath(), Movies::shared().ntsc());
    EXPECT_EQ(player()->frameStep(), 1001 * player()->duration().timescale / 30000);
    leave(second);
    EXPECT_FALSE(MovieCaptureViewController::isInitializedSharedController());
}

TEST_F(ScreenTest, FilesThatAreNoPlayableMoviesAreRefused)
{
    MovieCaptureView* view = newView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->setDataSource({}, 0), StatusCode(0x80000001));
    EXPECT_EQ(view->setDataSource({Movies::shared().h264()}, 1), StatusCode(0x80000001));
    EXPECT_EQ(view->setDataSource({Movies::shared().h264()}, -1), StatusCode(0x80000001));
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(view->setDataSource({Movies::shared().folder() + QStringLiteral("/gone.mp4")}, 0), StatusCode(0x80000001));
    EXPECT_EQ(alerts.size(), 1);
    struct Case {
        QString path;
        const char* why;
    };
    const Case cases[] = {{Movies::shared().soundInMp4(), "sound only"},
                          {Movies::shared().mjpeg(), "not a supported movie type"}};
    for (const Case& c : cases) {
        alerts.clear();
        EXPECT_EQ(open(view, c.path), StatusCode(0x80000001)) << c.why;
        ASSERT_EQ(alerts.size(), 1) << c.why;
        EXPECT_EQ(alerts[0], MovieCaptureUtility::localizedStringFromBundle(QStringLiteral("IDS_ERROR_MSG_INVALID_MOVIE")));
    }
    leave(view);
}

// The remote's first place: off the main window where the screen has room (below, then beside,
// then above), else where it covers least of the movie and the strip, always on the screen.
TEST(RemotePlacement, LeavesTheMovieAndTheStripInSight)
{
    const QSize remote(440, 132);
    struct Case {
        const char* what;
        QRect window, screen;
        QPoint expected;
    } const cases[] = {
        {"room below", {100, 50, 1000, 700}, {0, 0, 1920, 1200}, {480, 750}},
        {"room on the right only", {100, 0, 1000, 800}, {0, 0, 1920, 800}, {1100, 668}},
        {"room on the left only", {800, 0, 1000, 800}, {0, 0, 1920, 800}, {360, 668}},
        {"room above only", {100, 300, 1000, 600}, {0, 0, 1100, 900}, {480, 168}},
        // The window fills the screen: over the corner of the tree beside the strip.
        {"no room", {0, 0, 1200, 800}, {0, 0, 1200, 800}, {0, 668}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // As the player screen lies in the window: the tree on the left, the movie, then the
        // strip above the control bar.
        const QRect& w = c.window;
        const QRect movie(QPoint(w.left() + 200, w.top() + 40), QPoint(w.right(), w.bottom() - 260));
        const QRect strip(w.left() + 200, w.bottom() - 250, w.width() - 200, 150);
        const int left = w.left() + 200 + (w.width() - 200 - remote.width()) / 2;
        const QPoint placed = MovieCaptureRemoconWindow::defaultPlacement(remote, w, c.screen, {movie, strip}, left);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(c.screen.contains(QRect(placed, remote)));
    }
    // A 1400 x 900 screen the window nearly fills, with the buttons under the movie, the first
    // frame of the strip, the control bar and the menus to keep clear: the remote, short or
    // tall, covers none of them, and of the movie only its edge by the tree.
    const QRect screen(0, 0, 1400, 900);
    const QRect window(188, 75, 1020, 735);
    const QRect movie(410, 110, 790, 460);
    const QRect strip(408, 632, 800, 130);
    const QList<QRect> clear {{420, 596, 500, 24}, {1000, 596, 200, 24}, {408, 632, 160, 120}, {400, 770, 808, 40},
                              {188, 75, 1020, 35}};
    for (const QSize size : {QSize(440, 132), QSize(440, 200)}) {
        SCOPED_TRACE(size.height());
        const QRect placed(MovieCaptureRemoconWindow::defaultPlacement(size, window, screen, {movie, strip},
                                                                       window.center().x() - 220, clear),
                           size);
        EXPECT_TRUE(screen.contains(placed));
        for (const QRect& rect : clear)
            EXPECT_FALSE(placed.intersects(rect)) << rect.x() << "," << rect.y();
        EXPECT_LE(placed.intersected(movie).width(), 440 - 410);
    }
}

TEST_F(ScreenTest, TheRemotePlacesItselfAndRemembersWhereItStood)
{
    // Room below the main window on the screen.
    window.resize(1000, 500);
    MovieCaptureView* view = newView();
    ASSERT_TRUE(view);
    ASSERT_EQ(open(view, Movies::shared().h264()), 0);
    MovieCaptureRemoconWindow* remote = player()->remoconWindow();
    // The first start's origin (-1, -1) is on no screen: the default place, centred under
    // the screen's view just below the main window, where it hides neither movie nor strip.
    ASSERT_LT(window.frameGeometry().bottom() + remote->height(), window.screen()->availableGeometry().bottom());
    const QWidget* screen = MovieCaptureViewController::sharedController();
    const int expectedX = screen->mapToGlobal(QPoint(0, 0)).x() + (screen->width() - remote->width()) / 2;
    EXPECT_EQ(remote->x(), expectedX);
    EXPECT_EQ(remote->frameGeometry().top(), window.frameGeometry().bottom() + 1);
    remote->move(40, 50);
    leave(view);
    MovieCaptureView* again = newView();
    ASSERT_EQ(open(again, Movies::shared().h264()), 0);
    EXPECT_EQ(player()->remoconWindow()->pos(), QPoint(40, 50));
    // An origin partly off the screen is refused by the first placement of a run and taken by
    // the later ones.
    {
        MovieCaptureSettings settings;
        ASSERT_TRUE(settings.loadSettings());
        settings.setRemoconWindowOrigin(QPointF(-100, 60));
        settings.saveSettings();
    }
    MovieCaptureRemoconWindow::resetPlacementForTesting();
    player()->remoconWindow()->setRemoconPosition();
    const QWidget* shown = MovieCaptureViewController::sharedController();
    EXPECT_EQ(player()->remoconWindow()->x(),
              shown->mapToGlobal(QPoint(0, 0)).x() + (shown->width() - player()->remoconWindow()->width()) / 2);
    player()->remoconWindow()->setRemoconPosition();
    EXPECT_EQ(player()->remoconWindow()->pos(), QPoint(-100, 60));

    // While the remote has the keyboard the menu's items wait; without it the table rules
    // (no frames are selected on the player screen).
    MovieCaptureViewController* controller = MovieCaptureViewController::sharedController();
    QApplication::processEvents();
    ASSERT_TRUE(controller->remoconHasKeyboard() || window.isActiveWindow());
    if (controller->remoconHasKeyboard()) {
        for (int tag : {110, 130, 140, 150, 240})
            EXPECT_FALSE(controller->menuItem(tag)->isEnabled()) << tag;
    }
    // Off the player screen the remote hides; miniaturising hides it too.
    controller->didMiniaturize();
    EXPECT_FALSE(player()->remoconWindow()->isVisible());
    QApplication::processEvents();
    EXPECT_FALSE(controller->menuItem(110)->isEnabled());
    EXPECT_FALSE(controller->menuItem(130)->isEnabled());
    EXPECT_TRUE(controller->menuItem(140)->isEnabled());
    EXPECT_FALSE(controller->menuItem(150)->isEnabled());
    EXPECT_TRUE(controller->menuItem(240)->isEnabled());
    MovieCaptureViewController::sharedController()->didDeminiaturize();
    EXPECT_TRUE(player()->remoconWindow()->isVisible());
    leave(again);
}

} // namespace
