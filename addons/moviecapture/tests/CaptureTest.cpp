// Captured frames on the screen as the host opens it: single and automatic capture into the
// strip (units, the 150-frame limit, the custom field's corrections), the best-frame choice
// on a movie with one sharp frame, saving with the capture time and the shooting date, the
// print files handed to the host's print dialog and the layout print add-on, and dragging
// frames out. Set MOVIECAPTURE_SHOTS to a folder to keep the screenshots.
#include "addons/moviecapture/MovieCaptureFrameCapture.h"
#include "addons/moviecapture/MovieCaptureFrameDrag.h"
#include "addons/moviecapture/MovieCaptureFrameExport.h"
#include "addons/moviecapture/MovieCaptureMain.h"
#include "addons/moviecapture/MovieCapturePlayerView.h"
#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureRemoconWindow.h"
#include "addons/moviecapture/MovieCaptureSaveWindowController.h"
#include "addons/moviecapture/MovieCaptureSliderCell.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureView.h"
#include "addons/moviecapture/MovieCaptureViewController.h"
#include "addons/moviecapture/MovieCaptureAVPlayerView.h"
#include "addons/moviecapture/MovieCaptureAsset.h"

#include "addons/moviecapture/tests/MovieCaptureFixtures.h"
#include "addons/moviecapture/tests/MovieCaptureScreenFixture.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/objects/CorvexObject.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudePrint.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"
#include "controls/hud/GXHUDButton.h"
#include "platform/core/PropertyList.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/imageio/ImageSource.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using mctest::Movies;

// The host with the print dialog and the liaison to the layout print add-on, recording what
// it is handed and whether the files were there while it had them.
class PrintingHost : public mctest::StubHost, public IDiraVudePrint, public IDiraVudeLiaisonAction {
public:
    // Answers both contract names with this one object and leaves other names to StubHost, so the
    // exporter reaches the recording methods below.
    platform::Object* getInterface(const QString& name) override
    {
        if (name == QLatin1String("IDiraVudePrint") || name == QLatin1String("IDiraVudeLiaisonAction"))
            return this;
        return StubHost::getInterface(name);
    }
    bool filePrintDialog(const QStringList& paths, quint32 focusIndex) override
    {
        printed = paths;
        printFocus = focusIndex;
        // Both checks are made during the call, because the files are deleted afterwards and the
        // tests look for that too. all_of is true for an empty list, so a test has to check the
        // number of paths as well.
        allPrivate = std::all_of(paths.begin(), paths.end(),
                                 [](const QString& p) { return platform::TemporaryFolder::contains(p); });
        allExisted = std::all_of(paths.begin(), paths.end(), [](const QString& p) { return QFile::exists(p); });
        return true;
    }
    bool workshopPrintDialog(platform::Object*) override { return false; }
    StatusCode requestLiaison(const QString& action, const QString& flow, platform::Object*, const QVariantList& params,
                              QVariant*, QWidget*) override
    {
        // Action and flow are joined by a slash, so one comparison covers both. The paths come in
        // a map under "images" as the first parameter; if it is missing, value(0) gives an invalid
        // QVariant and the list is simply empty.
        liaisonAction = action + QLatin1Char('/') + flow;
        liaisonImages = params.value(0).toMap().value(QStringLiteral("images")).toStringList();
        allExisted = std::all_of(liaisonImages.begin(), liaisonImages.end(), [](const QString& p) { return QFile::exists(p); });
        return liaisonAnswer;
    }
    StatusCode notifyLiaisonEnd(platform::Object*, const QVariant&, platform::Object*) override { return 0; }
    StatusCode enumLiaisonAction(QVariantList*) override { return 0; }
    StatusCode enumActionControl(QList<std::shared_ptr<ActionControl>>*) override { return 0x80000001; }
    StatusCode requestDestroyAddOnView(platform::Object*) override
    {
        ++destroyRequests;
        return 0;
    }

    QStringList printed;
    // Starts at a number no test expects, so a focus of 0 shows that filePrintDialog was called.
    quint32 printFocus = 99;
    QString liaisonAction;
    QStringList liaisonImages;
    // What requestLiaison returns; a test sets it before calling the exporter, 0 for taken and
    // 0x80000001 for refused.
    StatusCode liaisonAnswer = 0;
    bool allExisted = false;
    bool allPrivate = false;
    int destroyRequests = 0;
};

// 25 frames a second for 1 s, blurred everywhere except frame 6.
QString oneSharpFrameMovie()
{
    // The static folder lasts until the process ends, so the movie is encoded once and found again
    // by later calls.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("onesharp.mp4"));
    if (!QFile::exists(path)) {
        // Each frame gets the same fine sine pattern, and the blur is switched on for all but
        // frame 6, so 24 of the 25 frames lose their detail. Quantizer 0 makes x264 lossless, so
        // the encoding does not disturb the comparison of sharpness. The backslash keeps the
        // filter parser from taking the comma inside eq() as the end of the filter.
        QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                          {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                           QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("color=c=gray:size=320x240:rate=25:duration=1,format=yuv420p,geq=lum='128+100*sin(X*0.9)*sin(Y*1.1)':cb=128:cr=128,boxblur=4:enable='not(eq(n\\,6))'"),
                           QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
                           QStringLiteral("yuv420p"), QStringLiteral("-qp"), QStringLiteral("0"), path});
    }
    return path;
}

class CaptureTest : public mctest::ScreenFixture<PrintingHost> {
protected:
    // A test that leaves the screen itself must set view to null afterwards, or the screen would
    // be left a second time here.
    void TearDown() override
    {
        if (view)
            leave(view);
        ScreenFixture::TearDown();
    }
    // Takes the host's order: create by name, initialize, hand over the movie, show, then wait for
    // the player. The helpers below reach the remote and the strip through the player, so they are
    // of use only after this.
    void open(const QString& path)
    {
        view = dynamic_cast<MovieCaptureView*>(main.createInterface(QStringLiteral("MovieCaptureView")));
        ASSERT_TRUE(view);
        view->initialize();
        ASSERT_EQ(view->setDataSource({path}, 0), 0);
        ASSERT_EQ(showView(view), 0);
        waitUntilReady();
    }
    MovieCaptureRemoconWindow* remote() { return player()->remoconWindow(); }
    MovieCaptureThumbnailViewController* strip() { return player()->thumbnailViewController(); }
    // Divides each time by the frame step: at 512 ticks a frame, 1536 gives 3. This suits movies
    // with an even step; tests on uneven ones read the number from the picture.
    QList<int> stripFrames()
    {
        QList<int> numbers;
        for (const auto& frame : strip()->thumbnails())
            numbers.append(int(frame->currentTime().value / player()->frameStep()));
        return numbers;
    }
    // The range knobs at frames `from` and `to`.
    void setRange(int from, int to)
    {
        MovieCaptureSliderCell* cell = remote()->movieSliderCell();
        // Slider units per frame, from the share one frame has in the duration. With a slider from
        // 0 to 100 and 100 frames it is 1, so setRange(10, 20) puts the knobs at 10.25 and 20.25.
        // The quarter frame keeps a knob inside its frame when rounding goes slightly down.
        const double perFrame = (cell->maxValue() - cell->minValue()) * double(player()->frameStep())
                                / double(player()->duration().value);
        // Raised to the maximum first so that the new start cannot lie beyond the old end, as it
        // would when going from 0-30 to 40-60.
        cell->setEndValue(cell->maxValue());
        cell->setStartValue(from * perFrame + perFrame / 4);
        cell->setEndValue(to * perFrame + perFrame / 4);
    }
    // The unit is the index in the popup: 0 for a number of pictures, 1 for seconds, 2 for frames.
    // The text is set last, when its unit is already chosen.
    void setCustom(int unit, const QString& value)
    {
        remote()->customFrameRadio()->click();
        remote()->customFramePopupButton()->setCurrentIndex(unit);
        remote()->customFrameText()->setText(value);
    }
    // The window is drawn and checked even without MOVIECAPTURE_SHOTS, so each call also tests
    // that it can be grabbed; the variable decides only about composing and saving.
    void shoot(const char* name, QWidget* extra = nullptr)
    {
        const QString folder = qEnvironmentVariable("MOVIECAPTURE_SHOTS");
        QApplication::processEvents();
        QImage composed = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(composed.isNull());
        if (folder.isEmpty())
            return;
        // The remote and the extra widget are not part of the main window's grab, so they are
        // painted in, the remote centred 20 pixels below the top.
        QPainter painter(&composed);
        const QImage remoteShot = remote()->grab().toImage();
        painter.drawImage(QPoint((composed.width() - remoteShot.width()) / 2, 20), remoteShot);
        if (extra)
            painter.drawImage(QPoint(40, 200), extra->grab().toImage());
        painter.end();
        composed.save(QDir(folder).filePath(QLatin1String(name)));
    }

    MovieCaptureView* view = nullptr;
};

// Three steps from the start lead to frame 3, which is checked by the number in the picture
// itself. The test then follows the strip from empty, with sorting disabled, to full.
TEST_F(CaptureTest, SingleCaptureTakesThePlayPositionUpToTheLimit)
{
    open(Movies::shared().h264());
    MovieCapturePlayerView* screen = player()->playerView();
    EXPECT_FALSE(screen->sortButton()->isEnabled());
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(remote()->stepForwardButton(), Qt::LeftButton);
    QTest::mouseClick(remote()->singleCaptureButton(), Qt::LeftButton);
    ASSERT_TRUE(captured());
    ASSERT_EQ(strip()->count(), 1);
    const auto first = strip()->thumbnails().first();
    EXPECT_EQ(mctest::frameNumber(first->originalImage()), 3);
    // The strip's picture is a reduced one with a longer side of 144, so a frame of 320 by 240
    // becomes 144 by 108; originalImage() gives the full size.
    EXPECT_EQ(std::max(first->captureImage().width(), first->captureImage().height()), 144);
    EXPECT_TRUE(screen->sortButton()->isEnabled());
    EXPECT_TRUE(screen->printButton()->isEnabled());
    // Return on the remote captures too; every new frame is selected with the earlier ones.
    QTest::mouseClick(remote()->stepForwardButton(), Qt::LeftButton);
    QTest::keyClick(remote(), Qt::Key_Return);
    ASSERT_TRUE(captured());
    EXPECT_EQ(stripFrames(), (QList<int> {3, 4}));
    EXPECT_EQ(strip()->selectedThumbnails().size(), 2);
    shoot("strip.png");

    // Up to 150 frames; the 151st is refused, and so is a run that would pass the limit.
    for (int i = 2; i < 149; ++i)
        strip()->addThumbnail(std::make_shared<MovieCaptureThumbnail>(), false, false);
    // The loop has added 147 empty frames to the 2 captured ones. This capture is therefore number
    // 150, the last one allowed, and brings no alert.
    QTest::keyClick(remote(), Qt::Key_Return);
    ASSERT_TRUE(captured());
    EXPECT_EQ(strip()->count(), 150);
    EXPECT_TRUE(alerts.isEmpty());
    QTest::keyClick(remote(), Qt::Key_Return);
    ASSERT_TRUE(captured());
    EXPECT_EQ(strip()->count(), 150);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first(), MovieCaptureUtility::localizedStringFromBundle(QStringLiteral("IDS_MSG_LIMIT_CAPTURE")));
    EXPECT_FALSE(player()->frameCapture()->validateDoCapture(1));
}

// Frame decodes held until the test lets them go (8 s at most), as a large movie's take seconds.
class HeldDecodes {
public:
    // m_released starts as false, so decodes are held from the moment the hook is set, even before
    // hold() is called. The hook runs on the decoding thread and the other methods on the test's,
    // hence the lock around both members.
    HeldDecodes()
    {
        MovieCaptureAsset::setDecodeHookForTesting([this] {
            std::unique_lock guard(m_lock);
            ++m_holding;
            // The condition is tested before waiting, so after release() decodes pass straight
            // through until the next hold(). The time limit lets a failing test end instead of
            // hanging.
            m_changed.wait_for(guard, std::chrono::seconds(8), [this] { return m_released; });
            --m_holding;
        });
    }
    // Waiting decodes are let go first; then the hook is taken away, because it captures this
    // object and must not be called once it is gone.
    ~HeldDecodes()
    {
        release();
        MovieCaptureAsset::setDecodeHookForTesting({});
    }
    void hold()
    {
        std::lock_guard guard(m_lock);
        m_released = false;
    }
    // The lock is given back before the notify, so that a woken decode can take it at once.
    void release()
    {
        {
            std::lock_guard guard(m_lock);
            m_released = true;
        }
        m_changed.notify_all();
    }
    // Decodes under way and held now.
    int holding()
    {
        std::lock_guard guard(m_lock);
        return m_holding;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_released = false;
    int m_holding = 0;
};

// A single capture decodes its frame off the main thread: Return comes back at once, the
// window answers while the frame is decoded, the steps and captures pressed meanwhile are
// each taken once and in their order, and every still is the full-size frame that was shown
// when its capture was asked for, even right after a step whose frame had not come yet.
TEST_F(CaptureTest, ACaptureLeavesTheWindowAnsweringAndTakesTheFrameShown)
{
    open(Movies::shared().h264());
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(remote()->stepForwardButton(), Qt::LeftButton);
    // The held part starts with the player at rest on frame 3.
    ASSERT_TRUE(settled());
    HeldDecodes decodes;
    decodes.hold();
    QTest::keyClick(remote(), Qt::Key_Return);
    // The frame is decoded while the window goes on: Return waited for no decode.
    EXPECT_TRUE(mctest::waitFor([&] { return decodes.holding() == 1; }, 2000));
    bool answered = false;
    // A zero timer fires when the event loop gets to run, so its flag shows that the main thread
    // is not blocked by the held decode.
    QTimer::singleShot(0, &window, [&] { answered = true; });
    EXPECT_TRUE(mctest::waitFor([&] { return answered; }, 1000));
    EXPECT_EQ(remote()->cursor().shape(), Qt::BusyCursor);
    // A step, a capture of its frame before it has come, another step and capture.
    QTest::keyClick(remote(), Qt::Key_Right);
    QTest::keyClick(remote(), Qt::Key_Return);
    QTest::keyClick(remote(), Qt::Key_Right);
    QTest::keyClick(remote(), Qt::Key_Return);
    ASSERT_TRUE(settled());
    EXPECT_EQ(player()->currentTime().value, 5 * player()->frameStep());
    // One decode is under way for three waiting captures, so they are worked off in turn. The
    // player already stands at frame 5 while nothing has reached the strip.
    EXPECT_EQ(decodes.holding(), 1);
    EXPECT_EQ(strip()->count(), 0);
    EXPECT_EQ(player()->frameCapture()->pendingCaptures(), 3);
    decodes.release();
    ASSERT_TRUE(captured());
    EXPECT_EQ(stripFrames(), (QList<int> {3, 4, 5}));
    for (const auto& frame : strip()->thumbnails()) {
        const QImage still = frame->originalImage();
        EXPECT_EQ(still.size(), QSize(320, 240));
        // The number in the picture must match the frame's own time, so a step made after a
        // capture was asked for has not changed what it took.
        EXPECT_EQ(mctest::frameNumber(still), int(frame->currentTime().value / player()->frameStep()));
        EXPECT_EQ(std::max(frame->captureImage().width(), frame->captureImage().height()), 144);
    }
    EXPECT_EQ(strip()->selectedThumbnails().size(), 3);
    EXPECT_NE(remote()->cursor().shape(), Qt::BusyCursor);

    // A frame still not read when the screen is left (a stalled volume): told, and left out
    // even when it comes later.
    decodes.hold();
    QTest::keyClick(remote(), Qt::Key_Return);
    // The decode is held, so the time allowed runs out: the call returns false and drops the
    // capture, and isCapturing() is false although the decode has not ended.
    EXPECT_FALSE(player()->frameCapture()->finishCaptures(200));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(QLatin1String("left out of the strip"))) << alerts.first().toStdString();
    EXPECT_FALSE(player()->frameCapture()->isCapturing());
    decodes.release();
    QTest::keyClick(remote(), Qt::Key_Return);
    ASSERT_TRUE(captured());
    // One 5 is from the first round and one from the Return after the release. A third would mean
    // that the dropped frame had been added after all.
    EXPECT_EQ(stripFrames(), (QList<int> {3, 4, 5, 5}));
    alerts.clear();

    // The limit counts the captures on their way: with 149 frames one more is taken, the
    // next refused.
    for (int i = 4; i < 149; ++i)
        strip()->addThumbnail(std::make_shared<MovieCaptureThumbnail>(), false, false);
    // The loop has added 145 frames to the 4 in the strip. The first Return is on its way as
    // number 150, so the second is refused although the strip itself still holds 149.
    decodes.hold();
    QTest::keyClick(remote(), Qt::Key_Return);
    QTest::keyClick(remote(), Qt::Key_Return);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first(), MovieCaptureUtility::localizedStringFromBundle(QStringLiteral("IDS_MSG_LIMIT_CAPTURE")));
    EXPECT_EQ(player()->frameCapture()->pendingCaptures(), 1);
    decodes.release();
    ASSERT_TRUE(captured());
    EXPECT_EQ(strip()->count(), 150);
}

// An automatic run is over when the click on its button returns, so the strip can be read at once,
// without the wait for captured() that single captures need.
TEST_F(CaptureTest, AutomaticCaptureTakesTheFramesOfEachUnit)
{
    open(Movies::shared().h264());
    struct Case {
        const char* name;
        int unit;  // -1: all frames
        const char* value;
        QList<int> frames;
    };
    // Five pictures over 10 frames lie 2.5 apart: 10, 12.5, 15, 17.5 and 20, cut down to whole
    // frames. At 25 frames a second, 0.2 s is 5 frames. An interval does not take the frame at the
    // end of the range, so 20 is missing there, while a number of pictures and all frames include
    // it.
    const Case cases[] = {
        {"all frames over 10 steps", -1, "", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"5 pictures", 0, "5", {10, 12, 15, 17, 20}},
        {"every 0.2 s", 1, "0.2", {10, 15}},
        {"every 3 frames", 2, "3", {10, 13, 16, 19}},
    };
    remote()->setCaptureMode(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the strip between cases: a run leaves its frames selected, as the last check of
        // each case confirms.
        strip()->removeSelected();
        setRange(10, 20);
        if (c.unit < 0)
            remote()->allFrameRadio()->click();
        else
            setCustom(c.unit, QLatin1String(c.value));
        QTest::mouseClick(remote()->autoCaptureButton(), Qt::LeftButton);
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(stripFrames(), c.frames);
        // Compares the number in the picture with the one computed from the time, so a frame filed
        // under its neighbour's time is noticed.
        for (const auto& frame : strip()->thumbnails())
            EXPECT_EQ(mctest::frameNumber(frame->originalImage()), int(frame->currentTime().value / player()->frameStep()));
        EXPECT_EQ(strip()->selectedThumbnails().size(), c.frames.size());
    }
}

// Movies in ticks of 1/600 s at 29.97 and 23.976 frames a second, where a frame lasts 20 or 21
// (25 or 26) ticks: all frames are every frame once, an interval in frames keeps to the frames,
// and each saved still holds the frame its name and shooting date say.
TEST_F(CaptureTest, RunsAtOddTimeScalesTakeEachFrameOnceAndSaveItUnderItsOwnTime)
{
    for (const auto& c : Movies::shared().oddTimeScaleMovies()) {
        SCOPED_TRACE(c.path.toStdString());
        // A copy, because its modification time is changed below and the expected shooting dates
        // are counted from that.
        const QString movie = home.file(QFileInfo(c.path).fileName());
        ASSERT_TRUE(QFile::copy(c.path, movie));
        const QDateTime date(QDate(2024, 5, 17), QTime(10, 0, 0));
        {
            QFile file(movie);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(date, QFileDevice::FileModificationTime));
        }
        open(movie);
        // The tick arithmetic below relies on this scale. At 29.97 frames a second a frame lasts
        // 600 * 1001 / 30000 = 20.02 ticks, at 23.976 it lasts 25.025, so the whole-tick starts
        // are unevenly spaced.
        ASSERT_EQ(player()->duration().timescale, 600);
        // Reads the numbers from the pictures, as a fixed step would drift: 50 frames of 20.02
        // ticks end at 1001 and not at 1000. Each time is then compared with the start of the
        // frame really seen.
        auto numbers = [&] {
            QList<int> shown;
            for (const auto& frame : strip()->thumbnails()) {
                shown.append(mctest::frameNumber(frame->originalImage()));
                EXPECT_EQ(frame->currentTime().value, c.startOf(shown.last())) << "frame " << shown.last();
            }
            return shown;
        };
        QList<int> every;
        for (int n = 0; n < c.frames; ++n)
            every.append(n);

        // Every third frame over the whole movie.
        remote()->setCaptureMode(1);
        MovieCaptureSliderCell* cell = remote()->movieSliderCell();
        cell->setEndValue(cell->maxValue());
        cell->setStartValue(cell->minValue());
        setCustom(2, QStringLiteral("3"));
        QTest::mouseClick(remote()->autoCaptureButton(), Qt::LeftButton);
        QList<int> thirds;
        // An interval run leaves out the frame at the end of the range, so the last frame,
        // c.frames - 1, is not expected even when 3 divides it.
        for (int n = 0; n < c.frames - 1; n += 3)
            thirds.append(n);
        EXPECT_EQ(numbers(), thirds);
        strip()->removeSelected();

        // All frames: the count says so before the run, and the run takes exactly those.
        remote()->allFrameRadio()->click();
        EXPECT_EQ(remote()->countOfAutoCapture(), c.frames);
        QTest::mouseClick(remote()->autoCaptureButton(), Qt::LeftButton);
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(numbers(), every);

        const QString folder = home.file(QStringLiteral("stills-%1").arg(c.frames));
        // A frame of 20 ticks or more spans over 3 hundredths of a second, so no two frames share
        // a name and no suffix is needed to tell them apart.
        const QStringList saved
            = MovieCaptureViewController::sharedController()->frameExport()->doSave(strip()->thumbnails(), folder);
        ASSERT_EQ(saved.size(), c.frames);
        QList<int> held;
        for (const QString& path : saved) {
            auto source = platform::ImageSource::open(path);
            ASSERT_TRUE(source);
            const int n = mctest::frameNumber(source->decode());
            held.append(n);
            // The name is the frame's start in hundredths of a second, the date that start in
            // whole seconds after the movie's own date.
            const qint64 start = c.startOf(n);
            // Both divisions cut down: a start of 1001 ticks is 166 hundredths, which gives
            // 0000166.jpg, and adds 1 s to the date.
            EXPECT_EQ(QFileInfo(path).fileName(), QString::asprintf("%07lld.jpg", (long long)(start * 100 / 600)));
            const QVariantMap exif = source->properties().value(platform::imageprops::kExifDictionary).toMap();
            EXPECT_EQ(exif.value(platform::imageprops::kExifDateTimeOriginal).toString(),
                      date.addSecs(start / 600).toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")));
        }
        // Equal in order too, so doSave returns its paths in the order of the frames it was given.
        EXPECT_EQ(held, every);
        strip()->selectAll();
        strip()->removeSelected();
        // Left inside the loop so that the next movie opens a new screen; null tells TearDown that
        // nothing is open.
        leave(view);
        view = nullptr;
    }
}

// All frames over the whole of a movie whose edit list ends before its last frames start (a
// variable-rate movie's muxer cutting it to decode times; an edit rounded 9 ms short of the last
// frame, which FFmpeg marks as discarded): every frame, the last ones too, each once.
TEST_F(CaptureTest, AllFramesOfAWholeMovieTakeItsLastFrame)
{
    struct Case {
        QString movie;
        int frames;
    };
    // Each movie comes with the number of frames it really holds, so a run that stopped where the
    // edit list ends would give a shorter list.
    for (const Case& c : {Case {Movies::shared().variableRate(), 90}, Case {Movies::shared().cutEdit(), 120}}) {
        SCOPED_TRACE(c.movie.toStdString());
        ASSERT_TRUE(QFileInfo::exists(c.movie));
        open(c.movie);
        remote()->setCaptureMode(1);
        MovieCaptureSliderCell* cell = remote()->movieSliderCell();
        cell->setEndValue(cell->maxValue());
        cell->setStartValue(cell->minValue());
        remote()->allFrameRadio()->click();
        EXPECT_EQ(remote()->countOfAutoCapture(), c.frames);
        QTest::mouseClick(remote()->autoCaptureButton(), Qt::LeftButton);
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
        // Numbers are read from the pictures and not from the times, so a frame shown twice in
        // place of a missing last one would not pass.
        QList<int> shown, every;
        for (const auto& frame : strip()->thumbnails())
            shown.append(mctest::frameNumber(frame->originalImage()));
        for (int n = 0; n < c.frames; ++n)
            every.append(n);
        EXPECT_EQ(shown, every);
        strip()->selectAll();
        strip()->removeSelected();
        leave(view);
        view = nullptr;
    }
}

TEST_F(CaptureTest, CancellingARunKeepsTheFramesTakenSoFar)
{
    open(Movies::shared().h264());
    remote()->setCaptureMode(1);
    setRange(0, 90);
    remote()->allFrameRadio()->click();
    // The click that starts the run comes back when the run is over, so the cancel has to come
    // from a timer that fires while the run lets events through.
    QTimer watcher;
    bool cancelled = false;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // Waits until there are three frames to keep, and stops acting once the button has been
        // clicked.
        if (cancelled || strip()->count() < 3)
            return;
        // The test holds no pointer to the progress window, so it is found by object name among
        // the visible top-level windows.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("MessageWindow") && widget->isVisible()) {
                if (auto* cancel = widget->findChild<QPushButton*>(QStringLiteral("cancelButton"))) {
                    cancel->click();
                    cancelled = true;
                }
            }
        }
    });
    watcher.start(2);
    QTest::mouseClick(remote()->autoCaptureButton(), Qt::LeftButton);
    watcher.stop();
    ASSERT_TRUE(cancelled);
    const QList<int> frames = stripFrames();
    ASSERT_GE(frames.size(), 3);
    // Frames 0 to 90 would make 91, so fewer show that the run was cut short. The loop then checks
    // that they are the first ones, in order and without a gap.
    EXPECT_LT(frames.size(), 91);
    for (int i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], i);
    EXPECT_EQ(strip()->selectedThumbnails().size(), frames.size());
}

// A value out of bounds is replaced in the field and reported with one alert, and that click
// captures nothing; a further click would run with the corrected value.
TEST_F(CaptureTest, TheCustomFieldIsCorrectedBeforeAnyRun)
{
    open(Movies::shared().ntsc());
    remote()->setCaptureMode(1);
    struct Case {
        int unit;
        const char* value;
        int from, to;
        const char* message;
        const char* corrected;
    };
    // The number of pictures is held to 1 through 150. At 29.97 frames a second a frame lasts
    // about 0.0334 s, so 0.034 is the shortest interval in thousandths that is not below it. The
    // range spans 30 frames, so an interval of 40 comes down to 30.
    const Case cases[] = {
        {0, "0", 0, 30, "IDS_MSG_INVALID_CAPTURENUM", "1"},
        {0, "151", 0, 30, "IDS_MSG_INVALID_CAPTURENUM", "150"},
        {1, "0.0001", 0, 30, "IDS_MSG_INVALID_TIME_SHORT", "0.034"},
        {2, "40", 0, 30, "IDS_MSG_INVALID_FRAME_NUM", "30"},
        {2, "0", 0, 30, "IDS_MSG_INVALID_FRAME_MIN", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        alerts.clear();
        setRange(c.from, c.to);
        setCustom(c.unit, QLatin1String(c.value));
        QTest::mouseClick(remote()->autoCaptureButton(), Qt::LeftButton);
        EXPECT_EQ(strip()->count(), 0);
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts.first(), MovieCaptureUtility::localizedStringFromBundle(QLatin1String(c.message)));
        EXPECT_EQ(remote()->customFrameText()->text(), QLatin1String(c.corrected));
    }
    // The corrected value runs.
    alerts.clear();
    setRange(0, 30);
    setCustom(0, QStringLiteral("150"));
    // Replaces the 150 set just before, so the run takes 3 pictures.
    remote()->customFrameText()->setText(QStringLiteral("3"));
    QTest::mouseClick(remote()->autoCaptureButton(), Qt::LeftButton);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(strip()->count(), 3);
}

// Goes from the inside out: first the search for the sharpest frame, then the number of neighbours
// it may look at, then whole runs with the button on and off.
TEST_F(CaptureTest, BestFrameChoiceKeepsTheSharpNeighbour)
{
    const QString path = oneSharpFrameMovie();
    open(path);
    const qint64 step = player()->frameStep();
    ASSERT_GT(step, 0);
    MovieCaptureAsset* asset = player()->asset().get();
    const CMTime duration = player()->duration();
    // The start of a frame as a time; the third field, 1, is CMTime's flag for a valid time.
    auto at = [&](int frame) { return CMTime {frame * step, duration.timescale, 1, 0}; };
    // Frame 6 is the only sharp one: it wins from 4 and from 8 with two neighbours, not from
    // 3 (its neighbours end at 5), nor after a capture at 6 has been taken.
    EXPECT_EQ(MovieCaptureFrameCapture::bestFrameTimeValue(asset, at(4), 2, {}), 6 * step);
    EXPECT_EQ(MovieCaptureFrameCapture::bestFrameTimeValue(asset, at(8), 2, {}), 6 * step);
    EXPECT_NE(MovieCaptureFrameCapture::bestFrameTimeValue(asset, at(3), 2, {}), 6 * step);
    EXPECT_GT(MovieCaptureFrameCapture::bestFrameTimeValue(asset, at(8), 2, {6 * step}), 6 * step);
    // No neighbours: the nominal frame.
    EXPECT_EQ(MovieCaptureFrameCapture::bestFrameTimeValue(asset, at(4), -1, {}), 4 * step);

    // Neighbour counts: all frames 0, three steps 2, six steps and more 5, a lone frame 5.
    EXPECT_EQ(MovieCaptureFrameCapture::neighbourCount(true, 10, step, step), 0);
    // These results fit the interval in frames less one, held to 5: 3 steps give 2, while 9 steps
    // would give 8 and give 5. A search of that width stops short of the next nominal frame.
    EXPECT_EQ(MovieCaptureFrameCapture::neighbourCount(true, 10, 3 * step, step), 2);
    EXPECT_EQ(MovieCaptureFrameCapture::neighbourCount(true, 10, 9 * step, step), 5);
    EXPECT_EQ(MovieCaptureFrameCapture::neighbourCount(true, 1, 3 * step, step), 5);
    // An interval shorter than a frame gives -1, and so does a step of 0, by which nothing can be
    // divided. With -1 the search above returned the nominal frame.
    EXPECT_EQ(MovieCaptureFrameCapture::neighbourCount(true, 10, step / 2, step), -1);
    EXPECT_EQ(MovieCaptureFrameCapture::neighbourCount(true, 10, 0, 0), -1);

    // A run every 4 frames from 0 with the button on takes frame 6 in place of 4 (or 8);
    // without it, the nominal frames.
    remote()->setCaptureMode(1);
    // The nominal frames are 0 and 4, as 8 is the end of the range. Frame 6 is two frames from 4
    // and so within its reach, but not within that of 0.
    setRange(0, 8);
    setCustom(2, QStringLiteral("4"));
    remote()->bestFrameButton()->setChecked(true);
    QTest::mouseClick(remote()->autoCaptureButton(), Qt::LeftButton);
    const QList<int> assisted = stripFrames();
    ASSERT_EQ(assisted.size(), 2);
    EXPECT_TRUE(assisted.contains(6)) << assisted.first() << " " << assisted.last();
    strip()->removeSelected();
    remote()->bestFrameButton()->setChecked(false);
    QTest::mouseClick(remote()->autoCaptureButton(), Qt::LeftButton);
    EXPECT_EQ(stripFrames(), (QList<int> {0, 4}));
    // A single capture never chooses, whatever the button.
    remote()->bestFrameButton()->setChecked(true);
    remote()->setCaptureMode(0);
    strip()->removeSelected();
    // After stop() the steps count from the start of the movie again, so four of them lead to
    // frame 4. From there a search would find the sharp frame 6, so a result of 4 shows that none
    // was made.
    player()->stop();
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(remote()->stepForwardButton(), Qt::LeftButton);
    QTest::keyClick(remote(), Qt::Key_Return);
    ASSERT_TRUE(captured());
    EXPECT_EQ(stripFrames(), (QList<int> {4}));
}

TEST_F(CaptureTest, SavingNamesFramesByTimeAndDatesThemFromTheMovie)
{
    // A copy of the movie dated 10:00:00 local time.
    const QString movie = home.file(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(QFile::copy(Movies::shared().h264(), movie));
    const QDateTime date(QDate(2024, 5, 17), QTime(10, 0, 0));
    {
        QFile file(movie);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(date, QFileDevice::FileModificationTime));
    }
    open(movie);
    auto asset = player()->asset();
    // Makes a frame without the strip or the remote; the asset and a time are enough for doSave to
    // decode, name and date it.
    auto frameAt = [&](qint64 value) {
        auto frame = std::make_shared<MovieCaptureThumbnail>();
        frame->setAsset(asset);
        frame->setCurrentTime({value, player()->duration().timescale, 1, 0});
        return frame;
    };
    const qint32 scale = player()->duration().timescale;
    // 1.24 s twice (frame 31) and 2 s (frame 50).
    const auto a = frameAt(31 * player()->frameStep());
    const auto b = frameAt(31 * player()->frameStep());
    const auto c = frameAt(50 * player()->frameStep());
    // At 25 frames a second this scale makes a step of 512 ticks, so frame 31 starts at 15872
    // ticks, which is 1.24 s. The names and dates expected below depend on it.
    ASSERT_EQ(scale, 12800);
    // A catalog that manages the folder: the saved frames are in the library at once.
    CORVEXHelper* catalog = CORVEXHelper::instance();
    QDir().mkpath(home.file(QStringLiteral("db")));
    QDir().mkpath(home.file(QStringLiteral("out")));
    catalog->setThumbnailFolderPath(home.file(QStringLiteral("db")));
    catalog->initializeDBWithPath(home.file(QStringLiteral("db/imgdata")));
    ASSERT_TRUE(catalog->isCatalogOpen()) << catalog->catalogOpenError().toStdString();
    PreferenceSettings settings;
    auto viewSettings = std::make_shared<ViewSettings>();
    // The managed folder is out, and the frames go to out/new, which does not exist yet. Finding
    // them in the catalog shows that saving has made the folder and entered the files.
    viewSettings->setManagedFolderArray({home.file(QStringLiteral("out"))});
    viewSettings->setUseFaceDetection(false);
    settings.setViewSettings(viewSettings);
    catalog->setPreferenceSettings(&settings);
    const QString folder = home.file(QStringLiteral("out/new"));
    const QStringList saved = MovieCaptureViewController::sharedController()->frameExport()->doSave({a, b, c}, folder);
    for (const QString& path : saved) {
        CorvexObjectPtr file;
        EXPECT_EQ(catalog->getFileObjectFromPath(path, &file), 0u) << path.toStdString();
        EXPECT_TRUE(file);
    }
    // settings is a local object, so the catalog has to let go of it before the test ends. The
    // catalog is closed ahead of the fatal checks below, so a failure there does not leave it open
    // for the next test.
    catalog->setPreferenceSettings(nullptr);
    catalog->terminateDB();
    CORVEXHelper::terminate();
    ASSERT_EQ(saved.size(), 3);
    // The seven digits are hours, minutes, seconds and hundredths: 1.24 s is 0 00 01 24. The
    // second frame at that time gets _0001 and does not overwrite the first.
    EXPECT_EQ(QFileInfo(saved[0]).fileName(), QStringLiteral("0000124.jpg"));
    EXPECT_EQ(QFileInfo(saved[1]).fileName(), QStringLiteral("0000124_0001.jpg"));
    EXPECT_EQ(QFileInfo(saved[2]).fileName(), QStringLiteral("0000200.jpg"));
    EXPECT_TRUE(MovieCaptureViewController::sharedController()->imageSaved());
    // The EXIF date has whole seconds, so 1.24 s adds 1 to the movie's 10:00:00.
    const char* const expected[] = {"2024:05:17 10:00:01", "2024:05:17 10:00:01", "2024:05:17 10:00:02"};
    for (int i = 0; i < 3; ++i) {
        auto source = platform::ImageSource::open(saved[i]);
        ASSERT_TRUE(source);
        EXPECT_EQ(mctest::frameNumber(source->decode()), i < 2 ? 31 : 50);
        const QVariantMap exif = source->properties().value(platform::imageprops::kExifDictionary).toMap();
        EXPECT_EQ(exif.value(platform::imageprops::kExifDateTimeOriginal).toString(), QLatin1String(expected[i]));
    }

    // Names with a base name and hours.
    auto late = frameAt(0);
    // 3723.04 s is 1 h 2 min 3 s and 4 hundredths, written 1 02 03 04.
    late->setCurrentTime({qint64(3723.04 * 600), 600, 1, 0});
    EXPECT_EQ(MovieCaptureSaveWindowController::saveFileName(QStringLiteral("clip"), *late, true),
              QStringLiteral("clip_1020304"));
    EXPECT_EQ(MovieCaptureSaveWindowController::saveFileName(QStringLiteral("clip"), *late, false), QStringLiteral("clip"));
    // 83.45 s is 1 min 23.45 s, so the digits are 0 01 23 45 and not 0008345; below one minute the
    // two ways of counting agree.
    late->setCurrentTime({qint64(83.45 * 600), 600, 1, 0});
    EXPECT_EQ(MovieCaptureSaveWindowController::saveFileName(QStringLiteral("clip"), *late, true),
              QStringLiteral("clip_0012345"));
    // The date as computed keeps the fraction: 83.45 s are 83450 ms.
    EXPECT_EQ(MovieCaptureSaveWindowController::shootingDate(date, *late), date.addMSecs(83450));
}

TEST_F(CaptureTest, TheSaveDialogShowsTheMovieFolderAndSavesThere)
{
    const QString movie = home.file(QStringLiteral("holiday.mp4"));
    ASSERT_TRUE(QFile::copy(Movies::shared().h264(), movie));
    open(movie);
    QTest::keyClick(remote(), Qt::Key_Return);
    ASSERT_TRUE(captured());
    MovieCaptureSaveWindowController save(strip()->selectedThumbnails(), movie);
    // With these two options the target is a folder named after the movie, beside it, and the file
    // name gets the capture time, seven zeros for the frame at the start.
    save.setAddCaptureTime(true);
    save.setMakeMovieNameDir(true);
    EXPECT_EQ(save.savePathField()->text(), home.file(QStringLiteral("holiday")));
    EXPECT_EQ(save.fileNameField()->text(), QStringLiteral("holiday"));
    EXPECT_TRUE(save.saveButton()->isEnabled());
    // An empty name must turn the save button off. The name is put back so that the click below
    // can work.
    save.fileNameField()->setText(QString());
    EXPECT_FALSE(save.saveButton()->isEnabled());
    save.fileNameField()->setText(QStringLiteral("holiday"));
    // showWindow() returns when the dialog is closed, so the click is scheduled beforehand and
    // runs in the dialog's own event loop.
    QTimer::singleShot(100, [&] {
        shoot("save.png", save.window());
        QTest::mouseClick(save.saveButton(), Qt::LeftButton);
    });
    save.showWindow();
    EXPECT_EQ(save.resultCode(), 1);
    ASSERT_EQ(save.savedPath().size(), 1) << alerts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(save.savedPath().first(), home.file(QStringLiteral("holiday/holiday_0000000.jpg")));
    EXPECT_TRUE(QFile::exists(save.savedPath().first()));
}

TEST_F(CaptureTest, PrintHandsPrivateTiffsToTheDialogAndRemovesThem)
{
    open(Movies::shared().h264());
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(remote(), Qt::Key_Return);
        QTest::mouseClick(remote()->stepForwardButton(), Qt::LeftButton);
    }
    // Captures end in the background, so without this wait the print button could find fewer than
    // three frames.
    ASSERT_TRUE(captured());
    QTest::mouseClick(player()->playerView()->printButton(), Qt::LeftButton);
    ASSERT_EQ(host.printed.size(), 3);
    EXPECT_TRUE(host.allExisted);
    EXPECT_TRUE(host.allPrivate);
    EXPECT_EQ(host.printFocus, 0u);
    // The files are numbered in strip order and gone by now, while allExisted has shown that they
    // were there during the call.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QFileInfo(host.printed[i]).fileName(), QStringLiteral("temp%1.tif").arg(i));
        EXPECT_FALSE(QFile::exists(host.printed[i]));
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(host.printed[0]).path()));
    EXPECT_TRUE(remote()->isVisible());

    // A merged picture prints from itself.
    QImage merged(400, 300, QImage::Format_RGB32);
    merged.fill(Qt::red);
    MovieCaptureViewController::sharedController()->frameExport()->showPrintDialogByImage({merged});
    ASSERT_EQ(host.printed.size(), 1);

    // Nothing selected: the alert, and the remote comes back.
    strip()->collectionView()->layoutManager()->clearSelection();
    alerts.clear();
    player()->print();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(remote()->isVisible());
}

TEST_F(CaptureTest, LayoutPrintHandsTheFilesToTheAddOnAndClosesTheScreen)
{
    open(Movies::shared().h264());
    QTest::keyClick(remote(), Qt::Key_Return);
    ASSERT_TRUE(captured());
    // The exporter is called directly with the selected frames; what the host answers decides
    // which of the two endings follows.
    MovieCaptureFrameExport* exporter = MovieCaptureViewController::sharedController()->frameExport();
    // Refused: the remote comes back, the screen stays.
    host.liaisonAnswer = 0x80000001;
    EXPECT_FALSE(exporter->showLayoutPrint(strip()->selectedThumbnails()));
    EXPECT_EQ(host.liaisonAction, QStringLiteral("MovieLayoutPrint/Move"));
    EXPECT_TRUE(remote()->isVisible());
    EXPECT_EQ(host.destroyRequests, 0);
    // Taken: the files go, the tree is shown and the screen asked to close.
    host.liaisonAnswer = 0;
    // The counter may already have moved while the screen was opened, so the test looks for an
    // increase and not for a fixed number.
    const int leftShown = host.leftViewShown;
    EXPECT_TRUE(exporter->showLayoutPrint(strip()->selectedThumbnails()));
    ASSERT_EQ(host.liaisonImages.size(), 1);
    EXPECT_TRUE(host.allExisted);
    EXPECT_FALSE(QFile::exists(host.liaisonImages.first()));
    EXPECT_EQ(host.destroyRequests, 1);
    EXPECT_GT(host.leftViewShown, leftShown);
}

TEST_F(CaptureTest, DraggingOutWritesJpegsAndRemovesOnlyItsOwnFolder)
{
    open(Movies::shared().h264());
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(remote(), Qt::Key_Return);
        QTest::mouseClick(remote()->stepForwardButton(), Qt::LeftButton);
    }
    ASSERT_TRUE(captured());
    GXCollectionView* grid = strip()->collectionView();
    QMimeData data;
    // At the start of a drag the payload carries one placeholder name for each of the three
    // selected frames; the real paths are put in by draggingViewWillDrop.
    ASSERT_EQ(strip()->draggingViewWillDrag(grid, &data), 0u);
    // Decoded anew at each call, because the drop replaces the payload that the drag has put into
    // the mime data.
    auto payload = [&] {
        return platform::PropertyList::fromData(data.data(GXCollectionView::kPasteboardTypeGMenu))->toMap();
    };
    auto content = [&] {
        return payload().value(QStringLiteral("TypeInfoList")).toList().value(0).toMap().value(QStringLiteral("Content")).toStringList();
    };
    EXPECT_EQ(payload().value(QStringLiteral("Source")).toString(), QStringLiteral("MOVIECAPTURE"));
    EXPECT_EQ(content(), QStringList(3, QStringLiteral("dummy.jpg")));

    ASSERT_EQ(strip()->draggingViewWillDrop(grid, &data, {}), 0u);
    const QStringList written = content();
    ASSERT_EQ(written.size(), 3);
    // A set drops duplicates, so a size of 3 means that no frame was written over another.
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()).size(), 3);
    const QString folder = QFileInfo(written.first()).path();
    for (const QString& path : written) {
        EXPECT_EQ(QFileInfo(path).path(), folder);
        EXPECT_TRUE(path.endsWith(QLatin1String(".jpg")));
        EXPECT_TRUE(platform::ImageSource::open(path));
    }
    EXPECT_TRUE(platform::TemporaryFolder::contains(folder));

    // A payload rewritten to name another folder removes nothing but ours.
    const QString other = home.file(QStringLiteral("keep"));
    ASSERT_TRUE(QDir().mkpath(other));
    QVariantMap changed = payload();
    changed.insert(QStringLiteral("TypeInfoList"),
                   QVariantList {QVariantMap {{QStringLiteral("Content"), QStringList {other + QStringLiteral("/a.jpg")}}}});
    data.setData(GXCollectionView::kPasteboardTypeGMenu, *platform::PropertyList::toData(changed));
    // The payload now points into keep, so a removal that went by the payload would hit that
    // folder. The checks show that the strip goes by the folder it made itself.
    EXPECT_EQ(strip()->draggingViewDidDrop(grid, &data, {}, true), 0u);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(other));

    // Nothing selected: no payload.
    grid->layoutManager()->clearSelection();
    QMimeData empty;
    // Without a selection the call returns an error code and adds no format to the mime data, so
    // there is no empty payload to be dropped.
    EXPECT_EQ(strip()->draggingViewWillDrag(grid, &empty), 0x8000ffffu);
    EXPECT_FALSE(empty.hasFormat(GXCollectionView::kPasteboardTypeGMenu));
}


} // namespace
