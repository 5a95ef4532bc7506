// The image screens over the player's strip: the detail screen walking and deleting frames,
// the correct screen (noise reduction and double resolution through the correction library,
// the before/after compare view with linked scrolling, the space estimate), the mix screen
// (merging frames, its count rule, saving the merged picture dated by the earliest frame),
// the strips' context menus, and the detail screen coming back after leaving. Set
// MOVIECAPTURE_SHOTS to a folder to keep the screenshots.
#include "addons/moviecapture/DQZManager.h"
#include "addons/moviecapture/MergeFrameMessageWindowController.h"
#include "addons/moviecapture/MovieCaptureAVPlayerView.h"
#include "addons/moviecapture/MovieCaptureCompareView.h"
#include "addons/moviecapture/MovieCaptureControlViewController.h"
#include "addons/moviecapture/MovieCaptureCorrectViewController.h"
#include "addons/moviecapture/MovieCaptureDetailViewController.h"
#include "addons/moviecapture/MovieCaptureImageViewController.h"
#include "addons/moviecapture/MovieCaptureMain.h"
#include "addons/moviecapture/MovieCaptureMixViewController.h"
#include "addons/moviecapture/MovieCapturePlayerView.h"
#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureRemoconWindow.h"
#include "addons/moviecapture/MovieCaptureSettings.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureView.h"
#include "addons/moviecapture/MovieCaptureViewController.h"

#include "addons/moviecapture/tests/MovieCaptureFixtures.h"
#include "addons/moviecapture/tests/MovieCaptureScreenFixture.h"

#include "controls/collection/GXCollectionView.h"
#include "controls/stack/GXSelectionViewLayer.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/imageio/ImageSource.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using mctest::Movies;
using Frames = QList<std::shared_ptr<MovieCaptureThumbnail>>;

GXIndexSet firstIndexes(int n)
{
    GXIndexSet set;
    for (int i = 0; i < n; ++i)
        set.insert(i);
    return set;
}

class ImageScreensTest : public mctest::ScreenFixture<> {
protected:
    ImageScreensTest() { windowSize = QSize(1100, 760); }
    MovieCaptureView* enter(const char* className, const QString& path)
    {
        auto* view = dynamic_cast<MovieCaptureView*>(main.createInterface(QLatin1String(className)));
        EXPECT_TRUE(view);
        view->initialize();
        EXPECT_EQ(view->setDataSource({path}, 0), 0);
        EXPECT_EQ(showView(view), 0) << alerts.join(QLatin1Char('\n')).toStdString();
        waitUntilReady();
        return view;
    }
    MovieCaptureViewController* shared() { return MovieCaptureViewController::sharedController(); }
    MovieCaptureThumbnailViewController* strip() { return player()->thumbnailViewController(); }
    MovieCaptureControlViewController* bar() { return shared()->controlViewController(); }
    // Captures the frames 1..n, one frame step apart.
    void captureFrames(int n, bool fromStart = false)
    {
        if (fromStart)
            QTest::keyClick(player()->remoconWindow(), Qt::Key_Return);
        for (int i = fromStart ? 1 : 0; i < n; ++i) {
            QTest::mouseClick(player()->remoconWindow()->stepForwardButton(), Qt::LeftButton);
            QTest::keyClick(player()->remoconWindow(), Qt::Key_Return);
        }
        EXPECT_TRUE(captured());
    }
    void selectAllFrames()
    {
        strip()->collectionView()->layoutManager()->selectOfIndexSet(firstIndexes(strip()->count()), false);
    }
    std::shared_ptr<MovieCaptureThumbnail> frameAt(qint64 step)
    {
        auto frame = std::make_shared<MovieCaptureThumbnail>();
        frame->setAsset(player()->asset());
        frame->setCurrentTime({step * player()->frameStep(), player()->duration().timescale, 1, 0});
        return frame;
    }
    int shownNumber(const MovieCaptureImageViewController* image) { return mctest::frameNumber(image->image()); }
    void shoot(const char* name)
    {
        QApplication::processEvents();
        const QImage shot = window.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        const QString folder = qEnvironmentVariable("MOVIECAPTURE_SHOTS");
        if (!folder.isEmpty())
            shot.save(QDir(folder).filePath(QLatin1String(name)));
    }
    // Clicks the named button of the next modal window of that name once it shows; a button
    // that cannot be clicked fails the test and the window is closed.
    void answerWindow(const char* objectName, const char* buttonName, const std::function<void(QWidget*)>& fill = {})
    {
        const QString name = QLatin1String(objectName);
        const QString buttonObject = QLatin1String(buttonName);
        QTimer::singleShot(100, [name, buttonObject, fill] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() != name || !widget->isVisible())
                    continue;
                if (fill)
                    fill(widget);
                auto* button = widget->findChild<QPushButton*>(buttonObject);
                if (button && button->isEnabled()) {
                    button->click();
                } else {
                    ADD_FAILURE() << buttonObject.toStdString() << " cannot be clicked";
                    widget->close();
                }
            }
        });
    }

};

TEST_F(ImageScreensTest, DetailScreenWalksTheStripAndGoesBackWithSpace)
{
    MovieCaptureView* view = enter("MovieCaptureView", Movies::shared().h264());
    captureFrames(3);
    // Space on the strip opens the active frame (the last one captured).
    QTest::keyClick(strip()->collectionView(), Qt::Key_Space);
    ASSERT_EQ(shared()->movieCaptureMode(), 1);
    MovieCaptureDetailViewController* detail = shared()->detailViewController();
    EXPECT_EQ(shownNumber(detail->imageViewController()), 3);
    EXPECT_TRUE(detail->previousButton()->isEnabled());
    EXPECT_FALSE(detail->nextButton()->isEnabled());
    EXPECT_FALSE(player()->remoconWindow()->isVisible());
    EXPECT_TRUE(detail->imageViewController()->centeringView()->fit());
    // Fitted 320 x 240 frame: the zoom slider shows the fitted scale.
    EXPECT_NEAR(bar()->sliderValue(), detail->imageViewController()->centeringView()->scale() * 100, 1);
    shoot("detail.png");

    GXCenteringView* image = detail->imageViewController()->centeringView();
    QTest::keyClick(image, Qt::Key_Left);
    QTest::keyClick(image, Qt::Key_Left);
    EXPECT_EQ(shownNumber(detail->imageViewController()), 1);
    EXPECT_FALSE(detail->previousButton()->isEnabled());
    EXPECT_TRUE(detail->nextButton()->isEnabled());
    EXPECT_EQ(strip()->selectedThumbnails(), Frames {strip()->thumbnails().first()});
    QTest::mouseClick(detail->nextButton(), Qt::LeftButton);
    EXPECT_EQ(shownNumber(detail->imageViewController()), 2);

    // Zoom from the control bar leaves fitting; fit returns to it.
    bar()->setSliderValue(250);
    EXPECT_FALSE(image->fit());
    EXPECT_DOUBLE_EQ(image->scale(), 2.5);
    shared()->doFit();
    EXPECT_TRUE(image->fit());

    QTest::keyClick(image, Qt::Key_Space);
    EXPECT_EQ(shared()->movieCaptureMode(), 0);
    EXPECT_TRUE(player()->remoconWindow()->isVisible());
    leave(view);
}

TEST_F(ImageScreensTest, DeletingOnTheDetailScreenShowsTheNeighbour)
{
    struct Case {
        int frames;
        int shown;     // position of the frame shown, from 0
        int expected;  // frame number shown afterwards; 0: back on the player
        bool previous;
        bool next;
    };
    const Case cases[] = {
        {1, 0, 0, false, false},  // the only frame: back to the player
        {3, 0, 2, false, true},   // the first of three: the former second, next stays
        {3, 2, 2, true, false},   // the last of three: the second, next stays off
        {2, 1, 1, false, false},  // the second of two: the first, previous goes off
    };
    MovieCaptureView* view = enter("MovieCaptureView", Movies::shared().h264());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, deleting " << c.shown);
        strip()->removeAll();
        QTest::mouseClick(player()->remoconWindow()->stopButton(), Qt::LeftButton);
        captureFrames(c.frames);
        shared()->showDetailView(strip()->thumbnails().at(c.shown));
        shared()->detailViewController()->deleteAt();
        if (c.expected == 0) {
            EXPECT_EQ(shared()->movieCaptureMode(), 0);
            continue;
        }
        MovieCaptureDetailViewController* detail = shared()->detailViewController();
        ASSERT_EQ(shared()->movieCaptureMode(), 1);
        EXPECT_EQ(strip()->count(), c.frames - 1);
        EXPECT_EQ(shownNumber(detail->imageViewController()), c.expected);
        EXPECT_EQ(detail->previousButton()->isEnabled(), c.previous);
        EXPECT_EQ(detail->nextButton()->isEnabled(), c.next);
        shared()->showPlayerView();
    }
    leave(view);
}

TEST_F(ImageScreensTest, CorrectingTwoFramesAtDoubleResolutionShowsThemSideBySide)
{
    MovieCaptureView* view = enter("MovieCaptureView", Movies::shared().h264());
    // The first frame sits at the very start: it is corrected from itself and the two after it.
    captureFrames(2, true);
    selectAllFrames();
    QTest::mouseClick(player()->playerView()->mendraButton(), Qt::LeftButton);
    ASSERT_EQ(shared()->movieCaptureMode(), 2);
    MovieCaptureCorrectViewController* correct = shared()->correctViewController();
    ASSERT_EQ(correct->thumbnails().size(), 2);
    EXPECT_EQ(correct->thumbnails().first()->source(), strip()->thumbnails().first());
    EXPECT_FALSE(correct->isCompareViewShown());
    EXPECT_TRUE(correct->noiseReductionButton()->isEnabled());
    EXPECT_FALSE(correct->noiseReductionButton()->isChecked());

    // Both frames of the strip, double resolution.
    correct->thumbnailViewController()->selectAll();
    QTest::mouseClick(correct->superResolutionButton(), Qt::LeftButton);
    ASSERT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(correct->superResolutionButton()->isChecked());
    EXPECT_FALSE(correct->noiseReductionButton()->isChecked());
    QStringList doubled;
    for (const auto& frame : correct->thumbnails()) {
        EXPECT_EQ(frame->correctedState(), 4u);
        EXPECT_EQ(frame->source()->correctedState(), 4u);
        EXPECT_EQ(frame->source()->correctedImagePath(), frame->correctedImagePath());
        QImageReader reader(frame->correctedImagePath());
        EXPECT_EQ(reader.format(), QByteArray("tiff"));
        EXPECT_EQ(reader.size(), QSize(640, 480));
        doubled.append(frame->correctedImagePath());
    }
    shoot("correct.png");

    // The compare view: the uncorrected frame left, the corrected one right at the frame's size.
    shared()->doRightSeesaw();
    ASSERT_TRUE(correct->isCompareViewShown());
    MovieCaptureCompareView* compare = correct->compareView();
    EXPECT_FALSE(compare->showsPlaceholder());
    EXPECT_EQ(compare->beforeImageViewController()->image().size(), QSize(320, 240));
    EXPECT_EQ(compare->afterImageViewController()->image().size(), QSize(640, 480));
    GXCenteringView* left = compare->beforeImageViewController()->centeringView();
    GXCenteringView* right = compare->afterImageViewController()->centeringView();
    EXPECT_EQ(right->actualSize(), QSizeF(320, 240));
    shoot("compare-fit.png");
    // Zoomed together; scrolling the left pane scrolls the right one to the same place.
    bar()->setSliderValue(400);
    EXPECT_DOUBLE_EQ(left->scale(), 4);
    EXPECT_DOUBLE_EQ(right->scale(), 4);
    left->horizontalScrollBar()->setValue(120);
    left->verticalScrollBar()->setValue(90);
    EXPECT_EQ(right->clipOrigin(), left->clipOrigin());
    right->horizontalScrollBar()->setValue(300);
    EXPECT_EQ(left->clipOrigin().x(), 300);
    shoot("compare.png");

    // Noise reduction replaces double resolution: the doubled files go.
    const QDir folder = QFileInfo(doubled.first()).dir();
    QTest::mouseClick(correct->noiseReductionButton(), Qt::LeftButton);
    EXPECT_TRUE(correct->noiseReductionButton()->isChecked());
    EXPECT_FALSE(correct->superResolutionButton()->isChecked());
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 2);
    for (const auto& frame : correct->thumbnails()) {
        EXPECT_EQ(frame->correctedState(), 1u);
        EXPECT_EQ(QImageReader(frame->correctedImagePath()).size(), QSize(320, 240));
    }
    // A selection mixing a corrected and an uncorrected frame shows both toggles off.
    correct->thumbnailViewController()->collectionView()->layoutManager()->selectAtIndex(1, false, false);
    QTest::mouseClick(correct->noiseReductionButton(), Qt::LeftButton);
    EXPECT_EQ(correct->thumbnails().at(1)->correctedState(), 0u);
    EXPECT_TRUE(correct->thumbnails().at(1)->source()->correctedImagePath().isEmpty());
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 1);
    correct->thumbnailViewController()->selectAll();
    EXPECT_FALSE(correct->noiseReductionButton()->isChecked());
    EXPECT_FALSE(correct->superResolutionButton()->isChecked());
    // An uncorrected frame compares against the placeholder, and nothing follows its scrolling.
    correct->thumbnailViewController()->collectionView()->layoutManager()->selectAtIndex(1, false, false);
    EXPECT_TRUE(compare->showsPlaceholder());
    compare->setScale(4);
    const QPointF before = right->clipOrigin();
    left->horizontalScrollBar()->setValue(200);
    EXPECT_EQ(right->clipOrigin(), before);
    shoot("compare-uncorrected.png");

    // Closing keeps the corrections on the player's frames; they survive leaving and coming back.
    QTest::mouseClick(correct->closeButton(), Qt::LeftButton);
    EXPECT_EQ(shared()->movieCaptureMode(), 0);
    const QString kept = strip()->thumbnails().first()->correctedImagePath();
    ASSERT_TRUE(QFile::exists(kept));
    leave(view);
    view = enter("MovieCaptureRestoreView", QString());
    ASSERT_EQ(strip()->count(), 2);
    EXPECT_EQ(strip()->thumbnails().first()->correctedImagePath(), kept);
    EXPECT_EQ(strip()->thumbnails().first()->correctedState(), 1u);
    EXPECT_EQ(strip()->thumbnails().at(1)->correctedState(), 0u);
    EXPECT_EQ(QImageReader(kept).size(), QSize(320, 240));
    leave(view);
}

TEST_F(ImageScreensTest, FramesOfASmallMovieCannotBeCorrected)
{
    MovieCaptureView* view = enter("MovieCaptureView", Movies::shared().wide180());
    captureFrames(1, true);
    selectAllFrames();
    QTest::mouseClick(player()->playerView()->mendraButton(), Qt::LeftButton);
    EXPECT_EQ(shared()->movieCaptureMode(), 0);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(QLatin1String("240")));
    // The detail screen's correct action refuses them the same way.
    shared()->showDetailView(strip()->thumbnails().first());
    QTest::mouseClick(shared()->detailViewController()->correctButton(), Qt::LeftButton);
    EXPECT_EQ(shared()->movieCaptureMode(), 1);
    EXPECT_EQ(alerts.size(), 2);
    leave(view);
}

TEST_F(ImageScreensTest, SpaceEstimateAndToggleStates)
{
    struct Size {
        QList<QSize> sizes;
        quint32 mode;
        quint64 bytes;
    };
    const Size sizes[] = {
        {{QSize(1920, 1080), QSize(1920, 1080)}, 4, 49766400},
        {{QSize(1920, 1080), QSize(1920, 1080)}, 1, 12441600},
        // 150 frames of 4K at double resolution pass 4 GiB many times over.
        {QList<QSize>(150, QSize(3840, 2160)), 4, 14929920000ull},
        {{QSize(320, 240), QSize()}, 1, 230400},
    };
    for (const Size& s : sizes)
        EXPECT_EQ(MovieCaptureCorrectViewController::correctedFileSize(s.sizes, s.mode), s.bytes) << s.sizes.size();

    struct Space {
        quint64 estimate;
        qint64 free;
        bool available;
    };
    const Space spaces[] = {
        {49766400, 550000000, false},
        {49766400, 600000000, true},
        {49766400, 49766400 + 524288000, false},  // exactly the estimate and the spare room
        {14929920000ull, 4000000000, false},      // would pass if the estimate wrapped at 32 bits
        {0, -1, true},                            // unknown free space: let the correction try
    };
    for (const Space& s : spaces)
        EXPECT_EQ(MovieCaptureCorrectViewController::isDiskSpaceAvailable(s.estimate, s.free), s.available)
            << s.estimate << " in " << s.free;

    MovieCaptureView* view = enter("MovieCaptureView", Movies::shared().h264());
    auto withState = [&](quint32 state) {
        auto frame = frameAt(1);
        frame->setCorrectedState(state);
        return frame;
    };
    struct Toggle {
        QList<quint32> states;
        quint32 shown;
    };
    const Toggle toggles[] = {
        {{1, 1, 1}, 1}, {{4, 4}, 4}, {{1, 1, 0}, 0}, {{1, 4}, 0}, {{}, 0}, {{0}, 0},
    };
    for (const Toggle& t : toggles) {
        Frames frames;
        for (quint32 state : t.states)
            frames.append(withState(state));
        EXPECT_EQ(MovieCaptureCorrectViewController::commonCorrectedState(frames), t.shown) << t.states.size();
    }
    // The estimate of real frames reads the movie's size.
    EXPECT_EQ(MovieCaptureCorrectViewController::calcCorrectedFileSize({frameAt(0), frameAt(1)}, 4), 2ull * 640 * 3 * 480);
    leave(view);
}

TEST_F(ImageScreensTest, MixMergesTheFramesInTimeOrderAndSavesWithTheFirstDate)
{
    const QString movie = home.file(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(QFile::copy(Movies::shared().h264(), movie));
    {
        QFile file(movie);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 5, 17), QTime(10, 0, 0)), QFileDevice::FileModificationTime));
    }
    MovieCaptureView* view = enter("MovieCaptureView", movie);
    // Frames 26..30 first, then 25 and 1..3: out of time order.
    player()->setMoviePositionByCMTime({25 * player()->frameStep(), player()->duration().timescale, 1, 0});
    captureFrames(5);
    player()->setMoviePositionByCMTime({0, player()->duration().timescale, 1, 0});
    captureFrames(3);
    player()->setMoviePositionByCMTime({25 * player()->frameStep(), player()->duration().timescale, 1, 0});
    QTest::keyClick(player()->remoconWindow(), Qt::Key_Return);
    ASSERT_TRUE(captured());
    ASSERT_EQ(strip()->count(), 9);
    selectAllFrames();
    // The explanation comes first, telling what the merge does (a moving subject is shown at
    // each of its places, as in the merged image below, not one sharper picture); ticking its
    // box keeps it away next time.
    QString explanation;
    answerWindow("MergeFrameMessageWindow", "okButton", [this, &explanation](QWidget* window) {
        for (const QLabel* label : window->findChildren<QLabel*>())
            explanation += label->text();
        const QString shots = qEnvironmentVariable("MOVIECAPTURE_SHOTS");
        if (!shots.isEmpty())
            window->grab().save(QDir(shots).filePath(QStringLiteral("merge-explanation.png")));
        window->findChild<QCheckBox*>(QStringLiteral("showAgainCheck"))->setChecked(true);
    });
    QTest::mouseClick(player()->playerView()->mixButton(), Qt::LeftButton);
    ASSERT_EQ(shared()->movieCaptureMode(), 3);
    EXPECT_TRUE(explanation.contains(QLatin1String("each of its places"))) << explanation.toStdString();
    EXPECT_FALSE(explanation.contains(QLatin1String("sharper"))) << explanation.toStdString();
    MovieCaptureSettings settings;
    ASSERT_TRUE(settings.loadSettings());
    EXPECT_TRUE(settings.neverShowMergeFrameExplanationMsg());

    MovieCaptureMixViewController* mix = shared()->mixViewController();
    QList<int> order;
    for (const auto& frame : mix->thumbnails())
        order.append(mctest::frameNumber(frame->originalImage()));
    EXPECT_EQ(order, (QList<int> {1, 2, 3, 25, 26, 27, 28, 29, 30}));
    // Merged at once around the latest frame, at its size.
    ASSERT_FALSE(mix->mixedImage().isNull());
    EXPECT_EQ(mix->mixedImage().size(), QSize(320, 240));
    // The frames go to the library in time order with the latest as the main shot; in
    // capture order the merge comes out otherwise.
    QList<QImage> timeOrder;
    for (const auto& frame : mix->thumbnails())
        timeOrder.append(frame->originalImage());
    QList<QImage> captureOrder;
    for (const auto& frame : strip()->thumbnails())
        captureOrder.append(frame->originalImage());
    EXPECT_EQ(mix->mixedImage(), DQZManager::dqzCorrect(timeOrder, 8, 16));
    EXPECT_NE(mix->mixedImage(), DQZManager::dqzCorrect(captureOrder, 8, 16));
    EXPECT_EQ(mix->imageViewController()->image().size(), QSize(320, 240));
    shoot("mix.png");
    // Nine frames overflow the strip: its right arrow scrolls it, and the left one appears.
    MovieCaptureThumbnailViewController* mixStrip = mix->thumbnailViewController();
    QScrollBar* scroll = mixStrip->collectionView()->horizontalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    EXPECT_FALSE(mixStrip->leftArrowButton()->isVisible());
    EXPECT_TRUE(mixStrip->rightArrowButton()->isVisible());
    QTest::mouseClick(mixStrip->rightArrowButton(), Qt::LeftButton);
    EXPECT_GT(scroll->value(), 0);
    EXPECT_TRUE(mixStrip->leftArrowButton()->isVisible());
    scroll->setValue(scroll->maximum());
    EXPECT_FALSE(mixStrip->rightArrowButton()->isVisible());
    shoot("mix-scrolled.png");
    scroll->setValue(0);

    // Four frames are too few: the message names both limits and the picture stays.
    const QImage merged = mix->mixedImage();
    mix->thumbnailViewController()->collectionView()->layoutManager()->selectOfIndexSet(firstIndexes(4), false);
    QTest::mouseClick(mix->remixButton(), Qt::LeftButton);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(QLatin1String("5")) && alerts.first().contains(QLatin1String("30")));
    EXPECT_EQ(mix->mixedImage(), merged);
    // Five of them merge around the latest of the five.
    mix->thumbnailViewController()->collectionView()->layoutManager()->selectOfIndexSet(firstIndexes(5), false);
    QTest::mouseClick(mix->remixButton(), Qt::LeftButton);
    EXPECT_NE(mix->mixedImage(), merged);
    EXPECT_EQ(mix->mixedImage(), DQZManager::dqzCorrect(timeOrder.mid(0, 5), 4, 16));

    // Saved through the save window, beside the movie in a folder of its name, dated by the
    // earliest frame (frame 1 at 0.04 s).
    const QString out = home.file(QStringLiteral("clip"));
    answerWindow("MovieCaptureSaveWindow", "saveButton", [](QWidget* window) {
        EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("fileName"))->text(), QStringLiteral("clip"));
    });
    mix->saveAs();
    QStringList saved;
    for (QDirIterator it(out, {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        saved.append(it.next());
    ASSERT_EQ(saved.size(), 1) << alerts.join(QLatin1Char('\n')).toStdString();
    auto source = platform::ImageSource::open(saved.first());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->decode().size(), QSize(320, 240));
    const QVariantMap exif = source->properties().value(platform::imageprops::kExifDictionary).toMap();
    EXPECT_EQ(exif.value(platform::imageprops::kExifDateTimeOriginal).toString(), QStringLiteral("2024:05:17 10:00:00"));
    EXPECT_TRUE(shared()->imageSaved());

    // Closing goes back to the player with the captured frames untouched.
    QTest::mouseClick(mix->closeButton(), Qt::LeftButton);
    EXPECT_EQ(shared()->movieCaptureMode(), 0);
    EXPECT_EQ(strip()->count(), 9);
    leave(view);
}

TEST_F(ImageScreensTest, AFrameIsCorrectedAroundItselfFromTheNeighboursThatExist)
{
    MovieCaptureView* view = enter("MovieCaptureView", Movies::shared().h264());
    auto pictures = [&](std::initializer_list<int> steps) {
        QList<QImage> images;
        for (int n : steps)
            images.append(frameAt(n)->originalImage());
        return images;
    };
    // At the very start: itself and the two after it, itself the main shot.
    const QImage first = MovieCaptureCorrectViewController::correctedImageOfFrame(*frameAt(0), 1);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first, DQZManager::dqzCorrect(pictures({0, 1, 2}), 0, 1));
    EXPECT_NE(first, DQZManager::dqzCorrect(pictures({0, 1, 2}), 1, 1));
    // Inside the movie: two on each side around it; double resolution doubles both sides.
    const QImage inner = MovieCaptureCorrectViewController::correctedImageOfFrame(*frameAt(40), 4);
    EXPECT_EQ(inner, DQZManager::dqzCorrect(pictures({38, 39, 40, 41, 42}), 2, 4));
    EXPECT_EQ(inner.size(), QSize(640, 480));
    // A frame past the end gives nothing to correct.
    EXPECT_TRUE(MovieCaptureCorrectViewController::correctedImageOfFrame(*frameAt(100000), 1).isNull());
    leave(view);
}

TEST_F(ImageScreensTest, MixCountRuleAndFramesThatDoNotDecode)
{
    MovieCaptureView* view = enter("MovieCaptureView", Movies::shared().h264());
    struct Count {
        int frames;
        bool valid;
    };
    for (const Count c : {Count {4, false}, Count {5, true}, Count {30, true}, Count {31, false}, Count {0, false}}) {
        alerts.clear();
        Frames frames;
        for (int i = 0; i < c.frames; ++i)
            frames.append(frameAt(i));
        EXPECT_EQ(MovieCaptureMixViewController::validateThumbnails(frames), c.valid) << c.frames;
        EXPECT_EQ(alerts.size(), c.valid ? 0 : 1) << c.frames;
    }
    // Thirty-one frames handed over make no picture and no message.
    alerts.clear();
    Frames many;
    for (int i = 0; i < 31; ++i)
        many.append(frameAt(i));
    EXPECT_TRUE(MovieCaptureMixViewController::createMixedImage(many).isNull());
    EXPECT_TRUE(alerts.isEmpty());
    // A frame past the movie's end gives no picture and is left out: five others still merge,
    // around the latest that decodes.
    Frames withBroken;
    for (int i = 10; i < 15; ++i)
        withBroken.append(frameAt(i));
    withBroken.append(frameAt(100000));
    const QImage merged = MovieCaptureMixViewController::createMixedImage(withBroken);
    ASSERT_FALSE(merged.isNull());
    QList<QImage> decoded;
    for (int i = 0; i < 5; ++i)
        decoded.append(withBroken.at(i)->originalImage());
    EXPECT_EQ(merged, DQZManager::dqzCorrect(decoded, 4, 16));
    leave(view);
}

TEST_F(ImageScreensTest, ContextMenusFollowTheSelection)
{
    MovieCaptureView* view = enter("MovieCaptureView", Movies::shared().h264());
    captureFrames(2);
    QMenu* menu = shared()->thumbnailContextMenu();
    auto item = [](QMenu* m, int tag) {
        for (QAction* action : m->actions()) {
            if (action->data().toInt() == tag)
                return action;
        }
        return static_cast<QAction*>(nullptr);
    };
    using VC = MovieCaptureViewController;
    // A right click on a frame opens the strip's menu, brought up to date.
    GXCollectionView* collection = strip()->collectionView();
    const QRectF cell = collection->layoutManager()->frameOfIndex(0);
    const QPoint at = collection->viewportPointFromDocument(cell.center()).toPoint();
    QTest::mouseClick(collection->selectionLayer(), Qt::LeftButton, {}, at);
    QTest::mousePress(collection->selectionLayer(), Qt::RightButton, {}, at);
    EXPECT_TRUE(mctest::waitFor([menu] { return menu->isVisible(); }, 5000));
    shoot("strip-menu.png");
    if (!qEnvironmentVariable("MOVIECAPTURE_SHOTS").isEmpty())
        menu->grab().save(QDir(qEnvironmentVariable("MOVIECAPTURE_SHOTS")).filePath(QStringLiteral("strip-menu-popup.png")));
    EXPECT_TRUE(item(menu, VC::kTagOpen)->isEnabled());
    EXPECT_TRUE(item(menu, VC::kTagTrackTo)->isEnabled());
    EXPECT_TRUE(item(menu, VC::kTagDelete)->isEnabled());
    EXPECT_FALSE(item(menu, VC::kTagSelectAll)->isEnabled());
    menu->hide();
    // Jump to the frame: the player shows frame 1 (the first captured).
    item(menu, VC::kTagTrackTo)->trigger();
    int shown = -1;
    EXPECT_TRUE(mctest::waitFor(
        [&] {
            shown = mctest::frameNumber(player()->playerView()->avPlayerView()->player()->currentImage());
            return shown == 1;
        },
        5000))
        << shown;

    collection->layoutManager()->selectOfIndexSet(GXIndexSet(), false);
    shared()->validateContextMenu(menu);
    EXPECT_FALSE(item(menu, VC::kTagOpen)->isEnabled());
    EXPECT_FALSE(item(menu, VC::kTagTrackTo)->isEnabled());
    EXPECT_FALSE(item(menu, VC::kTagDelete)->isEnabled());
    EXPECT_TRUE(item(menu, VC::kTagSelectAll)->isEnabled());
    item(menu, VC::kTagSelectAll)->trigger();
    EXPECT_EQ(strip()->selectedThumbnails().size(), 2);

    // The correct screen: select all only without a selection; save and print never.
    shared()->showCorrectView(strip()->thumbnails());
    QMenu* correctMenu = shared()->correctViewController()->correctModeMenu();
    shared()->validateContextMenu(correctMenu);
    EXPECT_FALSE(item(correctMenu, VC::kTagSelectAll)->isEnabled());
    shared()->correctViewController()->thumbnailViewController()->collectionView()->layoutManager()->selectOfIndexSet(
        GXIndexSet(), false);
    shared()->validateContextMenu(correctMenu);
    EXPECT_TRUE(item(correctMenu, VC::kTagSelectAll)->isEnabled());
    EXPECT_FALSE(shared()->validateMenuItem(shared()->menuItem(VC::kTagSave)));
    EXPECT_FALSE(shared()->validateMenuItem(shared()->menuItem(VC::kTagPrint)));
    // The detail screen has no strip: select all is off, delete on.
    shared()->showDetailView(strip()->thumbnails().first());
    EXPECT_FALSE(shared()->validateMenuItem(shared()->menuItem(VC::kTagSelectAll)));
    EXPECT_TRUE(shared()->validateMenuItem(shared()->menuItem(VC::kTagDelete)));
    leave(view);
}

TEST_F(ImageScreensTest, TheDetailScreenComesBackAsItWasLeft)
{
    MovieCaptureView* view = enter("MovieCaptureView", Movies::shared().h264());
    captureFrames(3);
    shared()->showDetailView(strip()->thumbnails().at(1));
    bar()->setSliderValue(300);
    leave(view);

    view = enter("MovieCaptureRestoreView", QString());
    ASSERT_EQ(shared()->movieCaptureMode(), 1);
    MovieCaptureDetailViewController* detail = shared()->detailViewController();
    ASSERT_TRUE(detail->thumbnail());
    EXPECT_EQ(detail->thumbnail(), strip()->thumbnails().at(1));
    EXPECT_EQ(shownNumber(detail->imageViewController()), 2);
    EXPECT_FALSE(detail->imageViewController()->centeringView()->fit());
    EXPECT_DOUBLE_EQ(detail->imageViewController()->centeringView()->scale(), 3);
    EXPECT_DOUBLE_EQ(bar()->sliderValue(), 300);
    EXPECT_TRUE(detail->previousButton()->isEnabled());
    EXPECT_TRUE(detail->nextButton()->isEnabled());
    shoot("detail-restored.png");
    leave(view);
}

} // namespace
