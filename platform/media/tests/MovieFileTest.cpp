#include "platform/media/MovieFile.h"

#include "platform/testsupport/TestSupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <cmath>
#include <cstdlib>

using platform::MovieFile;

namespace {

QString moviesDir()
{
    return QString::fromLocal8Bit(qgetenv("LUMENO_TEST_MOVIES"));
}

QString sampleDir()
{
    return QString::fromLocal8Bit(qgetenv("LUMENO_OPENCV_SAMPLES"));
}

// Mean absolute difference per channel of two pictures of one size; 255 for different sizes.
double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                + std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}

struct PatternMovie {
    const char* file;
    const char* codec;
    QSize natural;
    QPoint redCorner;  // a point inside the red quadrant as the movie is shown
};

void PrintTo(const PatternMovie& movie, std::ostream* os)
{
    *os << movie.file;
}

class PatternMovies : public ::testing::TestWithParam<PatternMovie> {};

} // namespace

// Every codec and container: size, duration, the frames ffmpeg itself shows at 0 and 1 s,
// stepping through all 50 frames, and a seek landing on exactly the frame stepping reaches.
TEST_P(PatternMovies, FramesMatchFfmpegAndStepping)
{
    const PatternMovie m = GetParam();
    const QString path = moviesDir() + QLatin1Char('/') + QLatin1String(m.file);
    QString error;
    auto movie = MovieFile::open(path, &error);
    ASSERT_TRUE(movie) << m.file << ": " << error.toStdString();
    EXPECT_EQ(movie->codecName(), QLatin1String(m.codec));
    EXPECT_EQ(movie->naturalSize(), m.natural);
    EXPECT_NEAR(movie->duration(), 2.0, 0.05);
    EXPECT_NEAR(movie->frameRate(), 25.0, 0.01);
    EXPECT_LT(movie->currentTime(), 0);

    const QImage first = movie->currentFrame();
    ASSERT_EQ(first.size(), m.natural);
    EXPECT_EQ(movie->currentTime(), 0.0);
    const QColor red = first.pixelColor(m.redCorner);
    EXPECT_GT(red.red(), 200) << m.file;
    EXPECT_LT(red.blue(), 60) << m.file;
    const QString base = path.left(path.lastIndexOf(QLatin1Char('.')));
    EXPECT_LT(meanDifference(first, QImage(base + QLatin1String(".frame0.png"))), 3.0) << m.file;

    QImage stepped25;
    int frames = 1;
    double last = movie->currentTime();
    while (movie->stepForward()) {
        EXPECT_GT(movie->currentTime(), last);
        last = movie->currentTime();
        if (frames == 25)
            stepped25 = movie->currentFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 50);
    EXPECT_NEAR(last, 49 / 25.0, 1e-6);
    EXPECT_FALSE(movie->stepForward());

    // Backwards from the end, to the middle of frame 25's display time.
    ASSERT_TRUE(movie->seek(1.01));
    EXPECT_NEAR(movie->currentTime(), 1.0, 1e-6);
    const QImage seeked = movie->currentFrame();
    EXPECT_EQ(seeked, stepped25) << "the seek decoded another frame than stepping reached";
    EXPECT_LT(meanDifference(seeked, QImage(base + QLatin1String(".frame25.png"))), 3.0);
    EXPECT_NEAR(qGreen(seeked.pixel(m.natural.width() - 2, m.natural.height() - 2)), 100, 6);
    // The frame after a seek is the next one, not the one decoded while seeking.
    ASSERT_TRUE(movie->stepForward());
    EXPECT_NEAR(movie->currentTime(), 1.04, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Codecs, PatternMovies,
                         ::testing::Values(PatternMovie {"h264.mp4", "h264", {160, 120}, {10, 10}},
                                           PatternMovie {"hevc.mp4", "hevc", {160, 120}, {10, 10}},
                                           PatternMovie {"mpeg4.mov", "mpeg4", {160, 120}, {10, 10}},
                                           PatternMovie {"mjpeg.mov", "mjpeg", {160, 120}, {10, 10}},
                                           PatternMovie {"rotated.mov", "h264", {120, 160}, {10, 150}},
                                           PatternMovie {"wide.mp4", "h264", {320, 120}, {150, 10}}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// Widths whose rows end inside one of the colour converter's 16-pixel blocks, which writes its
// blocks whole: every frame is the one ffmpeg shows, and nothing is written past the picture
// (the memory checker's run of this test, platform_media_memcheck, tells).
TEST(MovieFile, FramesOfEveryWidth)
{
    for (const QSize size : {QSize(426, 240), QSize(360, 264), QSize(718, 576)}) {
        const QString base = moviesDir() + QStringLiteral("/sizes/%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(base.toStdString());
        auto movie = MovieFile::open(base + QLatin1String(".mp4"));
        ASSERT_TRUE(movie);
        EXPECT_EQ(movie->naturalSize(), size);
        int frames = 0;
        while (movie->stepForward()) {
            const QImage frame = movie->currentFrame();
            ASSERT_EQ(frame.size(), size);
            EXPECT_NEAR(qGreen(frame.pixel(size.width() - 1, size.height() - 1)), 4 * frames, 6) << frames;
            if (frames == 2) {
                EXPECT_LT(meanDifference(frame, QImage(base + QLatin1String(".frame2.png"))), 3.0);
            }
            ++frames;
        }
        EXPECT_EQ(frames, 5);
        EXPECT_EQ(movie->frameAtTime(0.04).size(), size);
    }
}

// A variable-rate movie whose edit list ends before its last frame starts: the movie lasts
// until that frame's end, so that the frame lies inside it.
TEST(MovieFile, TheLastFrameLiesInsideTheMovie)
{
    auto movie = MovieFile::openQuickTime(moviesDir() + QLatin1String("/vfr-edit.mp4"));
    ASSERT_TRUE(movie);
    const std::vector<qint64> times = movie->frameTimes();
    ASSERT_EQ(times.size(), 90u);
    ASSERT_EQ(movie->timeScale(), 600);
    // It ends as far after the last start as the last two frames lie apart.
    const qint64 spacing = times[89] - times[88];
    EXPECT_GT(spacing, 20);
    EXPECT_EQ(movie->durationValue(), times.back() + spacing);
    EXPECT_DOUBLE_EQ(movie->duration(), double(times.back() + spacing) / 600);
    ASSERT_TRUE(movie->seek(movie->duration() - 0.001));
    EXPECT_EQ(std::llround(movie->currentTime() * 600), times.back());
    EXPECT_FALSE(movie->seek(movie->duration() + 0.1));

    // Movies that end where their last frame does keep their length.
    auto h264 = MovieFile::openQuickTime(moviesDir() + QLatin1String("/h264.mp4"));
    ASSERT_TRUE(h264);
    EXPECT_EQ(h264->durationValue(), 2 * h264->timeScale());
}

// An edit list that ends 9 ms before the last frame starts (a muxer's rounding) makes FFmpeg
// mark that frame as one to discard; it is the movie's all the same, which lasts until its end.
// An edit that ends where a frame starts (a trim) leaves the frames after it out.
TEST(MovieFile, AnEditCutShortOfTheLastFrameKeepsIt)
{
    struct Case {
        const char* file;
        size_t frames;
    };
    for (const Case& c : {Case {"cut-edit.mp4", 120}, Case {"cut-at-frame.mp4", 117}}) {
        SCOPED_TRACE(c.file);
        auto movie = MovieFile::openQuickTime(moviesDir() + QLatin1Char('/') + QLatin1String(c.file));
        ASSERT_TRUE(movie);
        ASSERT_EQ(movie->timeScale(), 600);
        const std::vector<qint64> times = movie->frameTimes();
        ASSERT_EQ(times.size(), c.frames);
        EXPECT_EQ(times.back(), qint64(c.frames - 1) * 20);
        EXPECT_EQ(movie->durationValue(), qint64(c.frames) * 20);
        size_t stepped = 0;
        while (movie->stepForward()) {
            EXPECT_NEAR(qGreen(movie->currentFrame().pixel(159, 119)), 2 * int(stepped), 6) << stepped;
            ++stepped;
        }
        EXPECT_EQ(stepped, c.frames);
        ASSERT_TRUE(movie->seek(movie->duration() - 0.001));
        EXPECT_EQ(std::llround(movie->currentTime() * 600), times.back());
        EXPECT_NEAR(qGreen(movie->currentFrame().pixel(159, 119)), 2 * int(c.frames - 1), 6);
    }
}

// Steps back and forth over frames kept for steps are the very frames decoded one after another,
// across key frames (each 12 frames) and whatever the limit: with room for every frame, and with
// room for 10 (the frames before are decoded on the fill's thread, those ahead let go and found
// again by a seek).
TEST(MovieFile, StepsOverKeptFramesShowTheDecodedFrames)
{
    const QString path = moviesDir() + QLatin1String("/h264.mp4");
    auto plain = MovieFile::open(path);
    ASSERT_TRUE(plain);
    std::vector<QImage> frames;
    std::vector<double> times;
    while (plain->stepForward()) {
        frames.push_back(plain->currentFrame());
        times.push_back(plain->currentTime());
    }
    ASSERT_EQ(frames.size(), 50u);
    const qint64 frameBytes = 160 * 120 * 3 / 2;
    for (const qint64 budget : {MovieFile::kKeptFrameBytes, 10 * frameBytes}) {
        SCOPED_TRACE(budget);
        auto movie = MovieFile::open(path);
        ASSERT_TRUE(movie);
        movie->keepFramesForSteps(true, budget);
        int at = 45;
        ASSERT_TRUE(movie->seek(times[at]));
        const auto expectAt = [&](int n) {
            ASSERT_NEAR(movie->currentTime(), times[n], 1e-6) << n;
            ASSERT_EQ(movie->currentFrame(), frames[n]) << n;
        };
        // Back to the first frame, forward to the last, back part of the way, forward again.
        for (const int to : {0, 49, 20, 33, 2}) {
            while (at != to) {
                ASSERT_TRUE(to < at ? movie->stepBackward() : movie->stepForward()) << at << " to " << to;
                at += to < at ? -1 : 1;
                expectAt(at);
            }
        }
        EXPECT_TRUE(movie->stepBackward());
        EXPECT_TRUE(movie->stepBackward());
        expectAt(0);
        EXPECT_FALSE(movie->stepBackward());
        expectAt(0);
        // Turned off, the steps go on from where they are.
        movie->keepFramesForSteps(false);
        ASSERT_TRUE(movie->stepForward());
        expectAt(1);
    }
}

// Between requests (prepareSteps) a movie kept for steps decodes what a held key's steps need
// next: after a seek deep into a group of pictures of ffmpeg's default spacing, the frames before
// it up to the limit, and after steps back past half the limit, the frames ahead that they let
// go; each step then shows the frame decoded one after another.
TEST(MovieFile, WorkBetweenRequestsReadiesTheNextStepsEitherWay)
{
    const QString path = moviesDir() + QLatin1String("/longgop.mp4");
    auto plain = MovieFile::open(path);
    ASSERT_TRUE(plain);
    std::vector<double> times;
    while (plain->stepForward())
        times.push_back(plain->currentTime());
    ASSERT_EQ(times.size(), 250u);

    auto movie = MovieFile::open(path);
    ASSERT_TRUE(movie);
    movie->keepFramesForSteps(true, 100 * (160 * 120 * 3 / 2));
    ASSERT_EQ(movie->keptFrameLimit(), 100);
    const auto prepared = [&](const std::function<bool()>& ready) {
        // The fill's thread ends by itself; this bounds a broken one.
        for (int i = 0; i < 2000 && !ready(); ++i) {
            if (!movie->prepareSteps())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return ready();
    };
    int at = 220;
    ASSERT_TRUE(movie->seek(times[at]));
    EXPECT_LT(movie->framesKeptBefore(), 100) << "a seek keeps only the last frames on its way";
    EXPECT_TRUE(prepared([&] { return movie->framesKeptBefore() == 100; })) << movie->framesKeptBefore();
    const auto stepTo = [&](int to) {
        while (at != to) {
            ASSERT_TRUE(to < at ? movie->stepBackward() : movie->stepForward()) << at << " to " << to;
            at += to < at ? -1 : 1;
            ASSERT_NEAR(movie->currentTime(), times[at], 1e-6) << at;
            ASSERT_NEAR(qGreen(movie->currentFrame().pixel(150, 110)), at, 6) << at;
        }
    };
    stepTo(120);
    // Half the limit is kept ahead; the frames beyond were let go on the way back.
    EXPECT_EQ(movie->framesKeptAfter(), 50);
    stepTo(160);
    EXPECT_EQ(movie->framesKeptAfter(), 10);
    EXPECT_TRUE(prepared([&] { return movie->framesKeptAfter() == 50; })) << movie->framesKeptAfter();
    stepTo(221);
}

// A movie kept for steps at a bound shows its frames at the bound's size, each the frame decoded
// there scaled down: stepping forward from the decoder, back over kept frames and after a seek,
// with an odd number of rows (converted with a spare one) and an even one, down to the last row.
// A real movie's detail shows a picture stretched or shifted by a row.
TEST(MovieFile, FramesAtABoundAreTheDecodedFramesScaled)
{
    const QString path = sampleDir() + QLatin1String("/vtest.avi");
    auto plain = MovieFile::open(path);
    ASSERT_TRUE(plain) << "opencv-doc is in scripts/deps/common-image.txt";
    std::vector<QImage> frames;
    std::vector<double> times;
    while (frames.size() < 40 && plain->stepForward()) {
        frames.push_back(plain->currentFrame());
        times.push_back(plain->currentTime());
    }
    ASSERT_EQ(frames.size(), 40u);
    for (const QSize bound : {QSize(400, 299), QSize(400, 300), QSize(787, 443)}) {
        SCOPED_TRACE(bound.height());
        auto movie = MovieFile::open(path);
        ASSERT_TRUE(movie);
        movie->keepFramesForSteps(true);
        movie->setPictureBound(bound);
        const auto expectAt = [&](int n) {
            const QImage shown = movie->currentFrame();
            ASSERT_EQ(shown.size(), frames[size_t(n)].size().scaled(bound, Qt::KeepAspectRatio)) << n;
            const QImage expected = frames[size_t(n)].scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_LT(meanDifference(shown, expected), 4.0) << n;
            const QRect bottom(0, shown.height() - 4, shown.width(), 4);
            EXPECT_LT(meanDifference(shown.copy(bottom), expected.copy(bottom)), 6.0) << "the last rows of frame " << n;
        };
        int at = -1;
        for (; at < 30; ++at) {
            ASSERT_TRUE(movie->stepForward());
            expectAt(at + 1);
        }
        for (; at > 20; --at) {
            ASSERT_TRUE(movie->stepBackward());
            expectAt(at - 1);
        }
        ASSERT_TRUE(movie->seek(times[35]));
        expectAt(35);
        ASSERT_TRUE(movie->stepBackward());
        expectAt(34);
    }

    // A movie turned a quarter by its display matrix is shrunk as stored and turned after.
    auto turned = MovieFile::open(moviesDir() + QLatin1String("/rotated.mov"));
    auto turnedPlain = MovieFile::open(moviesDir() + QLatin1String("/rotated.mov"));
    ASSERT_TRUE(turned && turnedPlain);
    turned->keepFramesForSteps(true);
    turned->setPictureBound(QSize(61, 81));
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(turned->stepForward() && turnedPlain->stepForward());
        const QImage shown = turned->currentFrame();
        // Upright, fitted into the bound (to the pixel as the stored picture rounds).
        ASSERT_TRUE(shown.height() == 81 && std::abs(shown.width() - 60) <= 1) << shown.width() << "x" << shown.height();
        const QImage expected = turnedPlain->currentFrame().scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(meanDifference(shown, expected), 4.0) << n;
    }
}

TEST(MovieFile, SeekEdges)
{
    auto movie = MovieFile::open(moviesDir() + QLatin1String("/h264.mp4"));
    ASSERT_TRUE(movie);
    // The last frame starts at 1.96 s and is shown until 2.0 s.
    EXPECT_TRUE(movie->seek(1.99));
    EXPECT_NEAR(movie->currentTime(), 1.96, 1e-6);
    EXPECT_FALSE(movie->seek(2.5));
    EXPECT_TRUE(movie->seek(-3));
    EXPECT_EQ(movie->currentTime(), 0.0);
    EXPECT_FALSE(movie->seek(std::nan("")));
    const QImage a = movie->frameAtTime(0.5);
    const QImage b = movie->frameAtTime(0.52);
    const QImage c = movie->frameAtTime(0.5);
    EXPECT_FALSE(a.isNull());
    EXPECT_NE(a, b);
    EXPECT_EQ(a, c);
}

// Real movies of opencv-doc: an MPEG-4 v3 AVI without sound and an MPEG-4 AVI with sound.
TEST(MovieFile, OpenCvSampleMovies)
{
    auto vtest = MovieFile::open(sampleDir() + QLatin1String("/vtest.avi"));
    ASSERT_TRUE(vtest) << "opencv-doc is in scripts/deps/common-image.txt";
    EXPECT_EQ(vtest->naturalSize(), QSize(768, 576));
    EXPECT_NEAR(vtest->duration(), 79.5, 0.1);
    QImage stepped;
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(vtest->stepForward());
    stepped = vtest->currentFrame();  // frame 399 at 10 frames per second
    EXPECT_NEAR(vtest->currentTime(), 39.9, 1e-6);
    ASSERT_TRUE(vtest->seek(39.95));
    EXPECT_EQ(vtest->currentFrame(), stepped);

    auto megamind = MovieFile::open(sampleDir() + QLatin1String("/Megamind.avi"));
    ASSERT_TRUE(megamind);
    EXPECT_EQ(megamind->naturalSize(), QSize(720, 528));
    EXPECT_NEAR(megamind->duration(), 11.26, 0.05);
    const QImage frame = megamind->frameAtTime(5.0);
    ASSERT_EQ(frame.size(), QSize(720, 528));
    EXPECT_NEAR(megamind->currentTime(), 5.0, 1.0 / 23.976);
}

TEST(MovieFile, RefusesWhatIsNoMovie)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.mov"));
    ASSERT_TRUE(testsupport::writeFile(text, QByteArray(4096, 'x')));
    QString error;
    EXPECT_FALSE(MovieFile::open(text, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(MovieFile::open(dir.filePath(QStringLiteral("missing.mp4"))));
    EXPECT_FALSE(MovieFile::open(QString()));
    // A FIFO under a movie's name: refused without waiting at it for a writer.
    {
        testsupport::FifoTrap fifo(dir.filePath(QStringLiteral("clip.mp4")));
        ASSERT_TRUE(fifo.made());
        EXPECT_FALSE(MovieFile::openQuickTime(dir.filePath(QStringLiteral("clip.mp4")), &error, 0));
        EXPECT_FALSE(fifo.readerWaited());
    }

    // A cut-off movie: refused, or frames up to the cut at most; never a crash.
    const QByteArray whole = testsupport::readFile(moviesDir() + QLatin1String("/mpeg4.mov"));
    ASSERT_GT(whole.size(), 8000);
    const QString cut = dir.filePath(QStringLiteral("cut.mov"));
    ASSERT_TRUE(testsupport::writeFile(cut, whole.left(whole.size() / 2)));
    if (auto movie = MovieFile::open(cut)) {
        int frames = 0;
        while (movie->stepForward() && frames < 100)
            ++frames;
        EXPECT_LT(frames, 100);
    }
}

// A name is a file name, never a protocol: "concat:" would otherwise join two files.
TEST(MovieFile, NamesAreNeverProtocols)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString name = QStringLiteral("concat:h264.mp4|h264.mp4");
    ASSERT_TRUE(QFile::copy(moviesDir() + QLatin1String("/h264.mp4"), dir.filePath(name)));
    ASSERT_TRUE(QFile::copy(moviesDir() + QLatin1String("/h264.mp4"), dir.filePath(QStringLiteral("h264.mp4"))));
    auto movie = MovieFile::open(dir.filePath(name));
    ASSERT_TRUE(movie);
    EXPECT_NEAR(movie->duration(), 2.0, 0.05);
}

namespace {

QString viewerMovie(const char* name)
{
    return QString::fromLocal8Bit(qgetenv("LUMENO_VIEWER_MOVIES")) + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

// The viewer's open: only the QuickTime/MPEG-4 reader, whatever the contents look like. A play
// list under a movie's name would otherwise open the movie it names.
TEST(MovieFile, QuickTimeOpenReadsOnlyMovies)
{
    ASSERT_TRUE(MovieFile::open(viewerMovie("playlist.mov"))) << "the guessing open follows the list";
    QString error;
    EXPECT_FALSE(MovieFile::openQuickTime(viewerMovie("playlist.mov"), &error));
    EXPECT_FALSE(error.isEmpty());

    struct Case {
        const char* folder;
        const char* file;
        bool audio;
        bool protectedContent;
    };
    const Case cases[] = {
        {"common", "h264.mp4", false, false}, {"common", "mjpeg.mov", false, false},
        {"viewer", "sound.mp4", true, false}, {"viewer", "protected.mp4", false, true},
    };
    for (const Case& c : cases) {
        const QString path = QLatin1String(c.folder) == QLatin1String("common")
            ? moviesDir() + QLatin1Char('/') + QLatin1String(c.file)
            : viewerMovie(c.file);
        auto movie = MovieFile::openQuickTime(path, &error, 5000);
        ASSERT_TRUE(movie) << c.file << ": " << error.toStdString();
        EXPECT_EQ(movie->hasAudio(), c.audio) << c.file;
        EXPECT_EQ(movie->isProtected(), c.protectedContent) << c.file;
        // The duration in the picture track's ticks is the duration in seconds.
        EXPECT_NEAR(double(movie->durationValue()) / movie->timeScale(), movie->duration(), 1e-9) << c.file;
        EXPECT_NEAR(movie->duration(), 2.0, 0.05) << c.file;
        // Reading for the check left the first frame first (an encrypted one need not decode).
        if (!c.protectedContent) {
            EXPECT_FALSE(movie->currentFrame().isNull()) << c.file;
            EXPECT_EQ(movie->currentTime(), 0.0) << c.file;
        }
    }
    EXPECT_FALSE(MovieFile::openQuickTime(viewerMovie("soundonly.mp4"))) << "no picture track";
}

TEST(MovieFile, StepsBackOneFrameAtATime)
{
    auto movie = MovieFile::openQuickTime(moviesDir() + QLatin1String("/h264.mp4"));
    ASSERT_TRUE(movie);
    EXPECT_FALSE(movie->stepBackward()) << "nothing decoded yet";
    ASSERT_TRUE(movie->seek(1.0));
    const QImage at25 = movie->currentFrame();
    ASSERT_TRUE(movie->stepForward());
    ASSERT_TRUE(movie->stepBackward());
    EXPECT_NEAR(movie->currentTime(), 1.0, 1e-6);
    EXPECT_EQ(movie->currentFrame(), at25);
    // Across the key frame at 0.96 s (one every 12 frames) and on to the first frame.
    for (int i = 24; i >= 0; --i) {
        ASSERT_TRUE(movie->stepBackward()) << i;
        EXPECT_NEAR(movie->currentTime(), i / 25.0, 1e-6);
        EXPECT_NEAR(qGreen(movie->currentFrame().pixel(150, 110)), 4 * i, 6) << i;
    }
    EXPECT_FALSE(movie->stepBackward());
    EXPECT_EQ(movie->currentTime(), 0.0);
}

// The listed frame times are the times of the frames the decoder gives, frame for frame,
// whatever the codec's reordering; at 29.97 frames per second in ticks of 1/600 s they are
// the stream's own (round(N × 20.02)), not multiples of a nominal frame length. An AVI of
// packed B-frames, whose packets carry no presentation times, lists none.
TEST(MovieFile, FrameTimesAreTheDecodedFramesOwn)
{
    struct Case {
        QString path;
        int frames;
        bool listed;
    };
    const Case cases[] = {
        {moviesDir() + QLatin1String("/h264.mp4"), 50, true},
        {moviesDir() + QLatin1String("/hevc.mp4"), 50, true},
        {moviesDir() + QLatin1String("/mpeg4.mov"), 50, true},
        {moviesDir() + QLatin1String("/mjpeg.mov"), 50, true},
        {moviesDir() + QLatin1String("/ntsc600.mp4"), 60, true},
        {sampleDir() + QLatin1String("/vtest.avi"), 795, true},
        {sampleDir() + QLatin1String("/Megamind.avi"), 270, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        auto movie = MovieFile::open(c.path);
        ASSERT_TRUE(movie);
        // Asked for midway: the decoder keeps its place.
        ASSERT_TRUE(movie->seek(1.0));
        const double before = movie->currentTime();
        const std::vector<qint64> times = movie->frameTimes();
        ASSERT_TRUE(movie->stepForward());
        EXPECT_GT(movie->currentTime(), before);
        EXPECT_LT(movie->currentTime(), before + 0.2);

        std::vector<qint64> decoded;
        ASSERT_TRUE(movie->seek(0));
        do
            decoded.push_back(std::llround(movie->currentTime() * movie->timeScale()));
        while (movie->stepForward());
        EXPECT_EQ(int(decoded.size()), c.frames);
        EXPECT_EQ(times, c.listed ? decoded : std::vector<qint64>());
    }
    auto ntsc = MovieFile::openQuickTime(moviesDir() + QLatin1String("/ntsc600.mp4"));
    ASSERT_TRUE(ntsc);
    ASSERT_EQ(ntsc->timeScale(), 600);
    // The same reading as a task on another thread while this one decodes, and once the movie
    // has gone; a cancelled task reads nothing.
    MovieFile::FrameTimesTask task = ntsc->frameTimesTask();
    std::vector<qint64> aside;
    std::thread reader([&] { aside = task(std::atomic<bool>(false)); });
    for (int n = 0; n < 30 && ntsc->stepForward(); ++n) {
    }
    reader.join();
    EXPECT_EQ(aside, ntsc->frameTimes());
    {
        auto gone = MovieFile::openQuickTime(moviesDir() + QLatin1String("/ntsc600.mp4"));
        ASSERT_TRUE(gone);
        task = gone->frameTimesTask();
    }
    EXPECT_EQ(task(std::atomic<bool>(false)), ntsc->frameTimes());
    EXPECT_TRUE(task(std::atomic<bool>(true)).empty());
    const std::vector<qint64>& times = ntsc->frameTimes();
    ASSERT_EQ(times.size(), 60u);
    for (int n = 0; n < 60; ++n) {
        EXPECT_EQ(times[n], std::llround(n * 600 * 1001 / 30000.0)) << n;
        // The frame at each listed time is that frame (green 4 N), also just before the next.
        EXPECT_NEAR(qGreen(ntsc->frameAtTime(double(times[n]) / 600).pixel(150, 110)), 4 * n, 6) << n;
        if (n < 59) {
            EXPECT_NEAR(qGreen(ntsc->frameAtTime(double(times[n + 1] - 1) / 600).pixel(150, 110)), 4 * n, 6) << n;
        }
    }
}
