// Frame access on generated movies whose frames carry their numbers: the frame shown at a
// time is the one asked for, neighbour times keep to the movie and the list rule, labels and
// frame steps follow the movie's time scale.
#include "addons/moviecapture/MovieCaptureAsset.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureUtility.h"

#include "addons/moviecapture/tests/MovieCaptureFixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using mctest::frameNumber;
using mctest::Movies;

std::shared_ptr<MovieCaptureAsset> open(const QString& path)
{
    auto asset = MovieCaptureAsset::assetWithPath(path);
    EXPECT_TRUE(asset) << path.toStdString();
    if (asset) {
        EXPECT_TRUE(asset->waitForFrameTimes(30000)) << path.toStdString();
    }
    return asset;
}

CMTime at(const MovieCaptureAsset& asset, qint64 value)
{
    return {value, asset.duration().timescale, 1, 0};
}

TEST(FrameAccess, FrameStepIsOneFrameInTheDurationsTimeScale)
{
    struct Case {
        QString path;
        double seconds;
        int frames;
    };
    const Case cases[] = {{Movies::shared().h264(), 1.0 / 25, 100}, {Movies::shared().ntsc(), 1001.0 / 30000, 90},
                          {Movies::shared().mjpeg(), 1.0 / 10, 30}};
    for (const Case& c : cases) {
        auto asset = open(c.path);
        ASSERT_TRUE(asset);
        const qint64 step = MovieCaptureUtility::sampleCountPerScaleAtAVAset(asset.get());
        EXPECT_NEAR(double(step) / asset->duration().timescale, c.seconds, 0.5 / asset->duration().timescale)
            << c.path.toStdString();
        // The whole movie is that many steps long.
        EXPECT_EQ(std::llround(double(asset->duration().value) / double(step)), c.frames) << c.path.toStdString();
    }
}

TEST(FrameAccess, TheFrameShownAtATimeIsTheFrameAskedFor)
{
    for (const QString& path : {Movies::shared().h264(), Movies::shared().ntsc(), Movies::shared().mjpeg()}) {
        auto asset = open(path);
        ASSERT_TRUE(asset);
        const qint64 step = MovieCaptureUtility::sampleCountPerScaleAtAVAset(asset.get());
        const int frames = int(std::llround(double(asset->duration().value) / double(step)));
        // Forward, backward, random, and a time inside a frame (which shows that frame).
        QList<int> order {0, 1, 2, 3, frames - 1, frames - 2, 5, 4, 17, 16, 30 % frames};
        QRandomGenerator random(7);
        for (int i = 0; i < 12; ++i)
            order.append(int(random.bounded(frames)));
        for (int n : order) {
            const QImage frame = MovieCaptureUtility::frameImageAtTimeUsingAVAsset(asset.get(), at(*asset, n * step));
            EXPECT_EQ(frameNumber(frame), n) << path.toStdString() << " frame " << n;
            const QImage inside = MovieCaptureUtility::frameImageAtTimeUsingAVAsset(asset.get(), at(*asset, n * step + step / 2));
            EXPECT_EQ(frameNumber(inside), n) << path.toStdString() << " inside frame " << n;
        }
        EXPECT_TRUE(MovieCaptureUtility::frameImageAtTimeUsingAVAsset(asset.get(), at(*asset, -1)).isNull());
        EXPECT_EQ(MovieCaptureUtility::frameImageAtTimeUsingAVAsset(asset.get(), at(*asset, 0)).size(), QSize(320, 240));
    }
}

TEST(FrameAccess, NeighbourTimesKeepToTheMovieAndPastTheList)
{
    auto asset = open(Movies::shared().h264());
    ASSERT_TRUE(asset);
    const qint64 s = MovieCaptureUtility::sampleCountPerScaleAtAVAset(asset.get());
    const qint64 d = asset->duration().value;
    struct Case {
        qint64 t;
        int n;
        QList<qint64> list;
        QList<qint64> expected;
    };
    const qint64 t = 10 * s;
    const Case cases[] = {
        {0, 2, {}, {0, s, 2 * s}},
        // The last frame starts one step before the end: no frame starts at the end itself.
        {d - s, 2, {}, {d - 3 * s, d - 2 * s, d - s}},
        {t, 2, {}, {t - 2 * s, t - s, t, t + s, t + 2 * s}},
        {t, 0, {}, {t}},
        // A list whose last time is exactly t + (n - 1)s leaves t + ns alone; one past it none.
        {t, 2, {t + s}, {t + 2 * s}},
        {t, 2, {t + 2 * s}, {}},
        {t, 2, {0, t - s}, {t, t + s, t + 2 * s}},
    };
    for (const Case& c : cases) {
        const QList<qint64> got
            = MovieCaptureUtility::frontAndRearFrameTimesUsingAVAset(asset.get(), at(*asset, c.t), c.n, &c.list);
        EXPECT_EQ(got, c.expected) << "t " << c.t << " n " << c.n;
    }
    // Without a movie the step is 0: the one time, 2n + 1 times over, as far as it is 0.
    EXPECT_EQ(MovieCaptureUtility::frontAndRearFrameTimesUsingAVAset(nullptr, {0, 600, 1, 0}, 2, nullptr),
              QList<qint64>({0, 0, 0, 0, 0}));
}

// Movies in ticks of 1/600 s, where frames last 20 or 21 (25 or 26) ticks: frames are found
// and walked by the stream's own times, so none repeats and none is skipped where a nominal
// step of 20 (25) ticks falls behind them.
TEST(FrameAccess, FramesAreWalkedByTheStreamsOwnTimes)
{
    for (const auto& c : Movies::shared().oddTimeScaleMovies()) {
        SCOPED_TRACE(c.path.toStdString());
        auto asset = open(c.path);
        ASSERT_TRUE(asset);
        ASSERT_EQ(asset->duration().timescale, 600);
        ASSERT_EQ(asset->frameCount(), c.frames);
        for (int n = 0; n < c.frames; ++n) {
            const qint64 start = c.startOf(n);
            ASSERT_EQ(asset->frameTimeAt(n), start) << n;
            EXPECT_EQ(asset->frameIndexAt(start + 1), n);
            EXPECT_EQ(asset->frameIndexAt(start - 1), std::max(n - 1, 0));
            EXPECT_EQ(frameNumber(MovieCaptureUtility::frameImageAtTimeUsingAVAsset(asset.get(), at(*asset, start))), n);
        }
        // Neighbours by frames, also where the nominal step has fallen a frame behind.
        const qint64 t = asset->frameTimeAt(c.frames - 10);
        QList<qint64> kept;
        const QList<QImage> images = MovieCaptureUtility::frontAndRearFrameImagesUsingAVAset(asset.get(), at(*asset, t), 2, &kept);
        ASSERT_EQ(images.size(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(frameNumber(images[i]), c.frames - 12 + i);
            EXPECT_EQ(kept[i], asset->frameTimeAt(c.frames - 12 + i));
        }
    }
}

// Opening does not wait for the frame times: they are read on a worker, and until they are
// there frames count in nominal lengths. Closing the movie during the reading stops it.
TEST(FrameAccess, FrameTimesAreReadAfterOpeningAndClosingStopsTheReading)
{
    const Movies::OddTimeScaleMovie c = Movies::shared().oddTimeScaleMovies().front();
    std::mutex lock;
    std::condition_variable changed;
    int started = 0;
    bool released = false;
    bool cancelSeen = false;
    MovieCaptureAsset::setFrameTimesReadingHookForTesting([&](const std::atomic<bool>& cancelled) {
        std::unique_lock guard(lock);
        ++started;
        changed.notify_all();
        while (!released && !cancelled)
            changed.wait_for(guard, std::chrono::milliseconds(5));
        cancelSeen = cancelled;
    });
    const auto waitForStart = [&](int n) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(30), [&] { return started == n; });
    };

    auto asset = MovieCaptureAsset::assetWithPath(c.path);
    ASSERT_TRUE(asset);
    ASSERT_TRUE(waitForStart(1));
    EXPECT_FALSE(asset->frameTimesReady());
    const qint64 step = asset->nominalFrameStep();
    ASSERT_EQ(step, 20);
    EXPECT_EQ(asset->frameCount(), (asset->duration().value - 1) / step + 1);
    EXPECT_EQ(asset->frameTimeAt(3), 3 * step);
    EXPECT_EQ(frameNumber(MovieCaptureUtility::frameImageAtTimeUsingAVAsset(asset.get(), at(*asset, 0))), 0);
    {
        std::lock_guard guard(lock);
        released = true;
    }
    changed.notify_all();
    ASSERT_TRUE(asset->waitForFrameTimes(30000));
    EXPECT_FALSE(cancelSeen);
    EXPECT_EQ(asset->frameCount(), c.frames);
    EXPECT_EQ(asset->frameTimeAt(c.frames - 1), c.startOf(c.frames - 1));

    {
        std::lock_guard guard(lock);
        released = false;
    }
    auto closed = MovieCaptureAsset::assetWithPath(c.path);
    ASSERT_TRUE(closed);
    ASSERT_TRUE(waitForStart(2));
    // Gone at once: the reading is told and stops.
    closed.reset();
    EXPECT_TRUE(cancelSeen);
    MovieCaptureAsset::setFrameTimesReadingHookForTesting({});
}

TEST(FrameAccess, NeighbourImagesStayInStepWithTheirTimes)
{
    auto asset = open(Movies::shared().h264());
    ASSERT_TRUE(asset);
    const qint64 s = MovieCaptureUtility::sampleCountPerScaleAtAVAset(asset.get());
    QList<qint64> kept;
    const QList<QImage> images
        = MovieCaptureUtility::frontAndRearFrameImagesUsingAVAset(asset.get(), at(*asset, 40 * s), 2, &kept);
    ASSERT_EQ(images.size(), 5);
    for (int i = 0; i < images.size(); ++i) {
        EXPECT_EQ(frameNumber(images[i]), 38 + i);
        EXPECT_EQ(kept[i], (38 + i) * s);
    }
    // A time past the last frame yields no picture; its time is dropped with it.
    const QList<QImage> tail
        = MovieCaptureUtility::imagesOfTimesUsingAVAsset(asset.get(), {98 * s, 99 * s, 10000 * s}, &kept);
    EXPECT_EQ(tail.size(), 2);
    EXPECT_EQ(kept, QList<qint64>({98 * s, 99 * s}));
}

TEST(FrameAccess, LabelsShowHoursMinutesSecondsAndHundredths)
{
    struct Case {
        CMTime time;
        const char* label;
    };
    const Case cases[] = {
        {{8345, 100, 1, 0}, " 0:01:23.45"},
        {{0, 12800, 1, 0}, " 0:00:00.00"},
        {{25LL * 3600 * 90000, 90000, 1, 0}, " 1:00:00.00"},
        {{(10LL * 3600 + 59 * 60 + 59) * 1000 + 999, 1000, 1, 0}, "10:59:59.99"},
        // Ten hours at a fine time scale: far beyond 32-bit values.
        {{10LL * 3600 * 1000000 + 500000, 1000000, 1, 0}, "10:00:00.50"},
        {{5, 0, 0, 0}, " 0:00:00.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovieCaptureUtility::labelForCurrentTime(c.time).toStdString(), c.label);
    int hour = -1;
    int hundredths = -1;
    MovieCaptureUtility::timeToCMTime({8345, 100, 1, 0}, &hour, nullptr, nullptr, &hundredths);
    EXPECT_EQ(hour, 0);
    EXPECT_EQ(hundredths, 45);
}

TEST(FrameAccess, MoviesWithoutPicturesAreRefused)
{
    EXPECT_FALSE(MovieCaptureAsset::assetWithPath(Movies::shared().soundInMp4()));
    EXPECT_FALSE(MovieCaptureAsset::assetWithPath(Movies::shared().folder() + QStringLiteral("/missing.mp4")));
    const QString junk = Movies::shared().folder() + QStringLiteral("/junk.mp4");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_FALSE(MovieCaptureAsset::assetWithPath(junk));
    EXPECT_EQ(MovieCaptureUtility::sampleCountPerScaleAtAVAset(nullptr), 0);
}

TEST(FrameAccess, FramesOrderByTimeValueAlone)
{
    MovieCaptureThumbnail a;
    MovieCaptureThumbnail b;
    a.setCurrentTime({600, 600, 1, 0});
    b.setCurrentTime({600, 90000, 1, 0});
    EXPECT_EQ(MovieCaptureUtility::compareThumbnailCMTime(&a, &b, nullptr), 0);
    b.setCurrentTime({601, 600, 1, 0});
    EXPECT_EQ(MovieCaptureUtility::compareThumbnailCMTime(&a, &b, nullptr), -1);
    EXPECT_EQ(MovieCaptureUtility::compareThumbnailCMTime(&b, &a, nullptr), 1);
}

TEST(CapturedFrame, OwnsItsCorrectedFileButACopyDoesNot)
{
    QTemporaryDir dir;
    auto write = [&](const char* name) {
        const QString path = dir.filePath(QLatin1String(name));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path, "TIFF");
        return path;
    };
    const QString first = write("correct.tif");
    const QString second = write("correct_0001.tif");
    {
        auto captured = std::make_shared<MovieCaptureThumbnail>();
        captured->setAsset(MovieCaptureAsset::assetWithPath(Movies::shared().h264()));
        captured->setCurrentTime({512 * 7, 12800, 1, 0});
        captured->setCorrectedImagePath(first);
        captured->setCorrectedImagePath(first);
        EXPECT_TRUE(QFile::exists(first)) << "the same path again deletes nothing";
        EXPECT_EQ(captured->detailImage().size(), QSize(8, 8));
        captured->setCorrectedImagePath(second);
        EXPECT_FALSE(QFile::exists(first));
        {
            std::shared_ptr<MovieCaptureThumbnail> copy = captured->copy();
            EXPECT_FALSE(copy->removeCorrectedFile());
            EXPECT_EQ(copy->correctedImagePath(), second);
        }
        EXPECT_TRUE(QFile::exists(second)) << "a copy going leaves the file";
        // Without the corrected file, the movie frame is the detail picture.
        captured->setCorrectedImagePath(QString());
        EXPECT_FALSE(QFile::exists(second));
        EXPECT_EQ(frameNumber(captured->detailImage()), 7);
        const QString third = write("correct_0002.tif");
        captured->setCorrectedImagePath(third);
        QFile::remove(third);
        EXPECT_TRUE(captured->detailImage().isNull()) << "a corrected file deleted from outside is no movie frame";
        const QString fourth = write("correct_0003.tif");
        captured->setCorrectedImagePath(fourth);
        QImage printable(4, 4, QImage::Format_RGB32);
        captured->setPrintableImage(printable);
        EXPECT_EQ(captured->availablePrintableImage().size(), QSize(4, 4));
        EXPECT_EQ(captured->label().toStdString(), " 0:00:00.28");
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("correct_0003.tif")))) << "the captured record going deletes its file";
}

} // namespace
