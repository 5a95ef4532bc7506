// The movie viewer in a window with its remote control: every codec and rotation of the test
// movies, frame steps, the position slider (which pauses a playing movie while it is
// dragged), play at the end, the play-time label, the keys, the files it leaves to the picture
// viewer, and where the remote control is placed and remembered.
#include "ViewerFixture.h"

#include "common/util/CommonFramework.h"
#include "common/util/MovieUtility.h"
#include "controls/preview/GXCenteringTargetView.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"

#include "platform/core/Bundle.h"
#include "platform/core/NotificationCenter.h"

#include <QAbstractButton>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace viewertest;

namespace {

// Set once a test of this program has opened a movie: the remote control's screen test is
// made at the first placement of a process only.
bool g_movieOpened = false;

class MovieTest : public ViewerTest {
protected:
    bool openMovie(Caller& caller, const QString& path, const std::function<void(DetailViewSettings&)>& prepare = {})
    {
        g_movieOpened = true;
        if (!caller.open({path}, 0, prepare))
            return false;
        // The player is made after the open returns; its first picture follows.
        if (!waitFor([&] { return remote(caller) && remote(caller)->isVisible(); }))
            return false;
        QTest::qWait(50);
        return true;
    }
    QWidget* remote(const Caller& caller) { return caller.find<QWidget>("oRemoconWindow"); }
    QString label(const Caller& caller) { return caller.find<QLabel>("playTimeText")->text(); }
    // The label is set at the player's next refresh after a step or a seek, which a loaded
    // machine may hold back: true once it reads `text`.
    bool labelReads(const Caller& caller, const QString& text)
    {
        return waitFor([&] { return label(caller) == text; }, 10000);
    }
    // Likewise the picture drawn, once it shows the pattern's frame `frame`.
    bool showsFrame(const Caller& caller, int frame)
    {
        return waitFor([&] { return patternFrameOf(picture(caller)) == frame; }, 10000);
    }
    void click(const Caller& caller, const char* button)
    {
        caller.find<QAbstractButton>(QLatin1String(button))->click();
    }
    bool shown(const Caller& caller, const char* button)
    {
        return !caller.find<QWidget>(QLatin1String(button))->isHidden();
    }
    // The movie's picture as the viewer draws it.
    QImage picture(const Caller& caller)
    {
        auto* view = caller.find<GXCenteringView>("oMovieCenteringView");
        const QImage whole = view->viewport()->grab().toImage();
        return whole.copy(view->viewportRectOfDocumentRect(view->targetView()->frame()).toAlignedRect());
    }
    // A press at `from` percent, a move to `to` and a release there, on the position slider.
    void drag(const Caller& caller, double from, double to, const std::function<void()>& during = {})
    {
        QWidget* slider = caller.find<QWidget>("oMovieSlider");
        auto at = [slider](double percent) {
            return QPoint(int(std::lround(7.5 + (slider->width() - 15.0) * percent / 100.0)), slider->height() / 2);
        };
        QTest::mousePress(slider, Qt::LeftButton, {}, at(from));
        QTest::mouseMove(slider, at(to));
        if (during)
            during();
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at(to));
    }
};

} // namespace

// First in this file: the first placement of the process checks the screens.
TEST_F(MovieTest, RemoteControlIsPlacedUnderTheViewerAndRemembered)
{
    if (g_movieOpened)
        GTEST_SKIP() << "this process has placed a remote control before";
    // A stored origin off every screen is replaced at the first placement.
    const QString settings = m_home->file(QStringLiteral("data/Lumeno/Common/DetailViewMovie.plist"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).absolutePath()));
    const QByteArray offScreen = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                 "<key>$class</key><string>DetailViewMovieSettings</string>"
                                 "<key>remoconWindowOrigin.x</key><real>-5000</real>"
                                 "<key>remoconWindowOrigin.y</key><real>40</real></dict></plist>\n";
    ASSERT_TRUE(testsupport::writeFile(settings, offScreen));
    QPoint placed;
    {
        Caller caller;
        ASSERT_TRUE(openMovie(caller, patternMovie("h264.mp4"), [](DetailViewSettings& s) {
            s.setAdditionalInformation({{"FrameRect", QRectF(100, 0, 600, 500)}});
        }));
        QWidget* window = remote(caller);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        const QRect owner = caller.window()->frameGeometry();
        EXPECT_EQ(window->frameGeometry().bottom(), owner.bottom()) << "bottom edges level";
        EXPECT_EQ(window->x(), owner.x() + 400 - window->width() / 2) << "centred over the caller's area";
        // The user drags it away and closes the viewer.
        const QPoint grip(window->width() - 30, window->height() - 6);
        QTest::mousePress(window, Qt::LeftButton, {}, grip);
        QTest::mouseMove(window, grip + QPoint(-60, -50));
        QTest::mouseRelease(window, Qt::LeftButton, {}, grip + QPoint(-60, -50));
        placed = window->pos();
        EXPECT_NE(placed, owner.topLeft());
    }
    ASSERT_TRUE(QFileInfo::exists(settings));
    {
        Caller caller;
        ASSERT_TRUE(openMovie(caller, patternMovie("h264.mp4")));
        EXPECT_EQ(remote(caller)->pos(), placed) << "where the user left it";
    }
    // Later placements take the stored origin as it is.
    ASSERT_TRUE(testsupport::writeFile(settings, offScreen));
    {
        Caller caller;
        ASSERT_TRUE(openMovie(caller, patternMovie("h264.mp4")));
        EXPECT_EQ(remote(caller)->pos(), QPoint(-5000, 40));
    }
    // A damaged file: the default place.
    ASSERT_TRUE(testsupport::writeFile(settings, "<plist><dict><key>x"));
    Caller caller;
    ASSERT_TRUE(openMovie(caller, patternMovie("h264.mp4")));
    EXPECT_EQ(remote(caller)->frameGeometry().bottom(), caller.window()->frameGeometry().bottom());
}

TEST_F(MovieTest, EveryCodecAndRotationShowsAndStepsExactFrames)
{
    struct Case {
        const char* file;
        QSizeF natural;
        QPointF red; // a point of the red quadrant, in shares of the picture
    };
    const Case cases[] = {
        {"h264.mp4", {160, 120}, {0.1, 0.1}}, {"hevc.mp4", {160, 120}, {0.1, 0.1}},
        {"mpeg4.mov", {160, 120}, {0.1, 0.1}}, {"mjpeg.mov", {160, 120}, {0.1, 0.1}},
        {"rotated.mov", {120, 160}, {0.1, 0.9}}, {"wide.mp4", {320, 120}, {0.1, 0.1}},
    };
    for (const Case& c : cases) {
        Caller caller;
        ASSERT_TRUE(openMovie(caller, patternMovie(c.file))) << c.file;
        EXPECT_EQ(caller.viewerKind(), QStringLiteral("movie")) << c.file;
        auto* view = caller.find<GXCenteringView>("oMovieCenteringView");
        EXPECT_EQ(view->actualSize(), c.natural) << c.file;
        EXPECT_TRUE(view->fit());
        ASSERT_TRUE(waitFor([&] { return patternFrameOf(picture(caller)) == 0; })) << c.file;
        const QImage first = picture(caller);
        const QColor red = first.pixelColor(int(first.width() * c.red.x()), int(first.height() * c.red.y()));
        EXPECT_GT(red.red(), 180) << c.file << " turned as the file says";
        EXPECT_LT(red.blue(), 80) << c.file;
        for (int i = 0; i < 3; ++i)
            click(caller, "oStepForwardButton");
        EXPECT_TRUE(labelReads(caller, QStringLiteral(" 0:00:00.12"))) << label(caller).toStdString() << c.file;
        EXPECT_TRUE(showsFrame(caller, 3)) << patternFrameOf(picture(caller)) << c.file;
        click(caller, "oStepBackwardButton");
        EXPECT_TRUE(labelReads(caller, QStringLiteral(" 0:00:00.08"))) << label(caller).toStdString() << c.file;
        EXPECT_TRUE(showsFrame(caller, 2)) << patternFrameOf(picture(caller)) << c.file;
        EXPECT_TRUE(shown(caller, "oPlayButton")) << "steps leave it paused";
    }
}

TEST_F(MovieTest, SliderSeeksAndPausesAPlayingMovieWhileDragged)
{
    Caller caller;
    ASSERT_TRUE(openMovie(caller, viewerMovie("sound.mp4")));
    // Paused: a drag seeks and leaves it paused.
    drag(caller, 10, 51);
    EXPECT_TRUE(labelReads(caller, QStringLiteral(" 0:00:01.00"))) << label(caller).toStdString();
    EXPECT_TRUE(showsFrame(caller, 25)) << patternFrameOf(picture(caller));
    EXPECT_TRUE(shown(caller, "oPlayButton"));

    click(caller, "oPlayButton");
    ASSERT_TRUE(waitFor([&] { return shown(caller, "oPauseButton"); }));
    bool pauseShownDuringDrag = false;
    drag(caller, 20, 27, [&] {
        // The knob asks for 0.54 s; the label reads the asked time until the frame under it
        // (0.52 s) is decoded, and a movie still playing would never read 0.52 again.
        EXPECT_TRUE(labelReads(caller, QStringLiteral(" 0:00:00.52"))) << label(caller).toStdString() << ": paused at the knob";
        pauseShownDuringDrag = shown(caller, "oPauseButton");
    });
    EXPECT_TRUE(pauseShownDuringDrag) << "the buttons stay as they were during the drag";
    EXPECT_TRUE(waitFor([&] { return label(caller) > QStringLiteral(" 0:00:00.60"); }, 4000)) << "playing again";
    EXPECT_TRUE(shown(caller, "oPauseButton"));

    // Released at the end: it stays there, paused; play then starts from the beginning.
    drag(caller, 60, 100);
    EXPECT_TRUE(waitFor([&] { return shown(caller, "oPlayButton"); }));
    EXPECT_TRUE(labelReads(caller, QStringLiteral(" 0:00:02.00"))) << label(caller).toStdString();
    click(caller, "oPlayButton");
    EXPECT_TRUE(waitFor([&] { return label(caller) < QStringLiteral(" 0:00:01.00"); }, 10000)) << label(caller).toStdString() << ": back to the beginning";
    click(caller, "oStopButton");
    // The label may still read the start a playing movie left: the buttons follow the stop at
    // the controller's next refresh.
    EXPECT_TRUE(waitFor([&] { return shown(caller, "oPlayButton"); })) << "stopped";
    EXPECT_TRUE(labelReads(caller, QStringLiteral(" 0:00:00.00"))) << label(caller).toStdString();

    // Mute: the buttons swap.
    EXPECT_TRUE(shown(caller, "oMuteOffButton"));
    click(caller, "oMuteOffButton");
    EXPECT_TRUE(waitFor([&] { return shown(caller, "oMuteOnButton") && !shown(caller, "oMuteOffButton"); }));
    click(caller, "oMuteOnButton");
    EXPECT_TRUE(waitFor([&] { return shown(caller, "oMuteOffButton"); }));
}

TEST_F(MovieTest, LabelOfAMovieOverAnHour)
{
    Caller caller;
    ASSERT_TRUE(openMovie(caller, viewerMovie("long.mp4")));
    // The end of 1:02:05, then the last frame (one a second).
    drag(caller, 0, 100);
    EXPECT_TRUE(labelReads(caller, QStringLiteral(" 1:02:05.00"))) << label(caller).toStdString();
    click(caller, "oStepBackwardButton");
    EXPECT_TRUE(labelReads(caller, QStringLiteral(" 1:02:03.00"))) << label(caller).toStdString();
}

TEST_F(MovieTest, WhatIsNoMovieThatPlaysGoesToThePictureViewer)
{
    const QString cut = libraryFile(QStringLiteral("cut.mp4"));
    const QByteArray whole = testsupport::readFile(patternMovie("h264.mp4"));
    ASSERT_TRUE(testsupport::writeFile(cut, whole.left(whole.size() / 2)));
    const QString capitals = libraryFile(QStringLiteral("CLIP.MP4"));
    ASSERT_TRUE(QFile::copy(patternMovie("h264.mp4"), capitals));
    const QString mixed = libraryFile(QStringLiteral("clip.Mov"));
    ASSERT_TRUE(QFile::copy(patternMovie("mjpeg.mov"), mixed));
    struct Case {
        QString path;
        const char* kind;
    };
    const Case cases[] = {
        {cut, "picture"}, {viewerMovie("soundonly.mp4"), "picture"}, {viewerMovie("protected.mp4"), "picture"},
        {viewerMovie("playlist.mov"), "picture"}, {capitals, "movie"}, {mixed, "movie"},
    };
    for (const Case& c : cases) {
        Caller caller;
        g_movieOpened = true;
        ASSERT_TRUE(caller.open({c.path})) << c.path.toStdString();
        EXPECT_EQ(caller.viewerKind(), QLatin1String(c.kind)) << c.path.toStdString();
        const bool remoteShown = remote(caller) && remote(caller)->isVisible();
        EXPECT_EQ(remoteShown, QLatin1String(c.kind) == QLatin1String("movie")) << c.path.toStdString();
    }
}

TEST_F(MovieTest, KeysCloseAndStepThroughTheFiles)
{
    Caller caller;
    g_movieOpened = true;
    ASSERT_TRUE(caller.open({patternMovie("h264.mp4"), patternMovie("mjpeg.mov")}));
    QStringList order;
    const auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("Notification_stoptimer"), caller.settings().get(),
        [&](const platform::Notification&) { order.append(QStringLiteral("stop timer")); });
    caller.settings()->setCloseTarget(caller.window(), [&](QObject*, QObject* argument) {
        order.append(QStringLiteral("closed ") + argument->property("FilePath").toString());
        EXPECT_FALSE(argument->property("AdditionalInformation").isValid());
    });
    caller.pressKey(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(caller.frame()->getSelectedIndex(), 0);
    caller.pressKey(Qt::Key_Right);
    EXPECT_EQ(caller.frame()->getSelectedIndex(), 1);
    EXPECT_EQ(caller.viewerKind(), QStringLiteral("movie"));
    caller.pressKey(Qt::Key_Space, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(order, (QStringList {"stop timer", "closed " + patternMovie("mjpeg.mov")}));
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
}

// In the remote control Space follows the play button, and the arrows step frames.
TEST_F(MovieTest, RemoteControlKeysAndTheOwnersMinimising)
{
    Caller caller;
    ASSERT_TRUE(openMovie(caller, patternMovie("h264.mp4")));
    QWidget* window = remote(caller);
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Right);
    // A loaded machine may take a while to show the frames and to start playing.
    EXPECT_TRUE(waitFor([&] { return label(caller) == QStringLiteral(" 0:00:00.08"); }, 10000)) << label(caller).toStdString();
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_TRUE(waitFor([&] { return label(caller) == QStringLiteral(" 0:00:00.04"); }, 10000)) << label(caller).toStdString();
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(waitFor([&] { return shown(caller, "oPauseButton"); }, 10000)) << "Space played";
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(waitFor([&] { return shown(caller, "oPlayButton"); }, 10000)) << "Space paused";

    caller.window()->showMinimized();
    EXPECT_TRUE(waitFor([&] { return !window->isVisible(); }, 10000)) << "hidden with the owner";
    caller.window()->showNormal();
    EXPECT_TRUE(waitFor([&] { return window->isVisible(); }, 10000)) << "back with it";
}

// The older movie framework's branch plays through the same player.
TEST_F(MovieTest, OlderFrameworkBranch)
{
    const QVariantMap shipped = commonframework::bundle() ? commonframework::bundle()->infoDictionary() : QVariantMap();
    QVariantMap older = shipped;
    older.insert(QStringLiteral("developAVframeworkType"), QStringLiteral("QTKit"));
    MovieUtility::applyInfoDictionary(older);
    ASSERT_FALSE(MovieUtility::isAvailableAVFoundation());
    {
        Caller caller;
        ASSERT_TRUE(openMovie(caller, patternMovie("mpeg4.mov")));
        EXPECT_EQ(caller.find<GXCenteringView>("oMovieCenteringView")->targetView()->objectName(),
                  QStringLiteral("oMovieView"));
        click(caller, "oStepForwardButton");
        EXPECT_TRUE(labelReads(caller, QStringLiteral(" 0:00:00.04"))) << label(caller).toStdString();
        drag(caller, 0, 51);
        EXPECT_TRUE(labelReads(caller, QStringLiteral(" 0:00:01.00"))) << label(caller).toStdString();
        EXPECT_TRUE(showsFrame(caller, 25)) << patternFrameOf(picture(caller));
    }
    MovieUtility::applyInfoDictionary(shipped);
    EXPECT_TRUE(MovieUtility::isAvailableAVFoundation());
}
