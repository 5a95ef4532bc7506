// Exact frames of the movie capture add-on, each beside FFmpeg's own libraries decoding the
// same frames to RGB in the same run (4 decoding threads, FFmpeg's own choice of their kind):
//  1. Frame step: the frames one after another by their own times, as a capture of all frames
//     asks for them; the mean time a frame. Targets: ours <= 1.5 x the reference, and at most
//     50 ms a frame.
//  2. Random seek: frames at spread times, each found from its key frame. Target: <= 1.5 x.
//  3. Steps through the screen: the player screen as the host shows it, its remote's step
//     button clicked 20 times, each click timed until the new frame is shown and what the
//     program marked for painting is painted, in turns with its engine, the movie player
//     alone at the size the screen paints, stepping to the same frames; then a seek by a click
//     on the remote's slider and the Left key held for 90 steps at a held key's pace (30 a
//     second), then the Right key, on 1080p H.264, 4K H.264 and 1080p H.265 movies with
//     ffmpeg's default key frame spacing (250), each step timed from its key press until its
//     frame is painted, beside the movie player held the same way from the same frame.
//     Targets: every step within one frame's duration (40 ms), and the median within 1.3 x
//     the engine's or, where the engine's step is a fraction of a millisecond, at most 1 ms
//     over it.
//  4. A single capture on the same screens: Return on the remote at the frame the held keys
//     came back to, deep in its group of pictures; the longest the window's event loop does
//     not turn from the press until the frame is in the strip, beside the movie layer's own
//     decode of that frame. Target: at most 100 ms, and the still is the frame shown.
//
//   moviecapture_bench [--steps N] [--seeks N] [--movie FILE]
// Without --movie, ffmpeg makes the movies a camera or a phone gives, most in ticks of
// 1/600 s, where frame times are no multiples of one frame length: the opencv-doc movies
// Megamind.avi (720 x 528, 23.976 frames a second) and vtest.avi (768 x 576, timed at 29.97)
// as H.264 with a key frame every 2 s, Megamind also in its own MPEG-4 Part 2 (DivX), 10 s of
// 1920 x 1080 H.264 at 29.97 (a key frame every 2 s) and at 25 frames a second (ffmpeg's
// default spacing), and for the screen 10 s of 4K H.264 and of 1080p H.265 at 25.
#include "bench/BenchTargets.h"
#include "addons/moviecapture/MovieCaptureAVPlayerView.h"
#include "addons/moviecapture/MovieCaptureAsset.h"
#include "addons/moviecapture/MovieCaptureMain.h"
#include "addons/moviecapture/MovieCapturePlayerView.h"
#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureRemoconWindow.h"
#include "addons/moviecapture/MovieCaptureSlider.h"
#include "addons/moviecapture/MovieCaptureSliderCell.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureView.h"
#include "addons/moviecapture/MovieCaptureViewController.h"
#include "addons/moviecapture/tests/MovieCaptureFixtures.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"

#include "platform/core/TemporaryFolder.h"
#include "platform/media/MovieFile.h"
#include "platform/media/MoviePlayer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Spread over the movie and out of order, so that no seek finds its frame just decoded.
std::vector<qint64> seekFrames(qint64 frames, int count)
{
    std::vector<qint64> result;
    for (int i = 0; i < count; ++i)
        result.push_back(qint64(double(frames) * (0.05 + 0.9 * double((i * 7) % count) / double(count))));
    return result;
}

struct Reference {
    AVFormatContext* format = nullptr;
    AVCodecContext* context = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int index = -1;
    AVRational base {1, 1};
    QImage picture;

    bool open(const QString& path)
    {
        if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0
            || avformat_find_stream_info(format, nullptr) < 0)
            return false;
        index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index < 0)
            return false;
        const AVCodec* codec = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
        context = avcodec_alloc_context3(codec);
        base = format->streams[index]->time_base;
        if (!context)
            return false;
        context->thread_count = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
        return avcodec_parameters_to_context(context, format->streams[index]->codecpar) >= 0
            && avcodec_open2(context, codec, nullptr) >= 0;
    }
    ~Reference()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
        avformat_close_input(&format);
    }
    // The next frame converted to RGB, as any player of frames would.
    bool next()
    {
        for (;;) {
            if (avcodec_receive_frame(context, frame) >= 0) {
                convert();
                return true;
            }
            if (av_read_frame(format, packet) < 0)
                return false;
            if (packet->stream_index == index)
                avcodec_send_packet(context, packet);
            av_packet_unref(packet);
        }
    }
    void convert()
    {
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                      frame->height, AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr);
        const int* coefficients = sws_getCoefficients(frame->height >= 720 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
        sws_setColorspaceDetails(scaler, coefficients, 0, coefficients, 1, 0, 1 << 16, 1 << 16);
        // A new picture for each frame, as a caller keeping the frames would need.
        picture = QImage(frame->width, frame->height, QImage::Format_RGB32);
        uint8_t* planes[1] = {picture.bits()};
        const int strides[1] = {int(picture.bytesPerLine())};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    }
    // `value` in ticks of 1/timescale from the stream's start.
    bool seek(qint64 value, qint32 timescale)
    {
        const AVStream* stream = format->streams[index];
        const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        const int64_t target = start + av_rescale_q(value, AVRational {1, timescale}, base);
        av_seek_frame(format, index, target, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(context);
        for (;;) {
            if (avcodec_receive_frame(context, frame) >= 0) {
                if (frame->best_effort_timestamp >= target) {
                    convert();
                    return true;
                }
                continue;
            }
            if (av_read_frame(format, packet) < 0)
                return false;
            if (packet->stream_index == index)
                avcodec_send_packet(context, packet);
            av_packet_unref(packet);
        }
    }
};

bool report(const char* what, double ours, double reference, double limitMs, const QString& movie)
{
    const double ratio = reference > 0 ? ours / reference : 0;
    const bool met = ratio > 0 && ratio <= 1.5 && (limitMs <= 0 || ours <= limitMs);
    std::printf("  %-12s ours %8.2f ms  ffmpeg %8.2f ms  ratio %.2f  target %s\n", what, ours, reference, ratio,
                bench::target(QStringLiteral("movie %1 %2 <= 1.5 x FFmpeg").arg(QFileInfo(movie).fileName(), QLatin1String(what))
                                  .toStdString(),
                              met));
    return met;
}

// Steps and seeks on one movie; false when a target is missed, -1 when it cannot be read.
int measure(const QString& movie, int steps, int seeks)
{
    auto asset = MovieCaptureAsset::assetWithPath(movie);
    Reference reference;
    if (!asset || !asset->waitForFrameTimes(60000) || !reference.open(movie)) {
        std::fprintf(stderr, "moviecapture_bench: %s cannot be opened\n", qPrintable(movie));
        return -1;
    }
    const CMTime duration = asset->duration();
    const qint64 frames = asset->frameCount();
    steps = int(std::min<qint64>(steps, frames - 1));
    if (steps < 2) {
        std::fprintf(stderr, "moviecapture_bench: %s has too few frames\n", qPrintable(movie));
        return -1;
    }
    auto frameAt = [&](qint64 n) {
        return MovieCaptureUtility::frameImageAtTimeUsingAVAsset(asset.get(),
                                                                 {asset->frameTimeAt(n), duration.timescale, 1, 0});
    };
    std::printf("%s: %lldx%lld, %lld frames in ticks of 1/%d s, %s:\n", qPrintable(QDir(movie).dirName()),
                qlonglong(asset->naturalSize().width()), qlonglong(asset->naturalSize().height()), qlonglong(frames),
                duration.timescale, reference.context->codec->name);

    // Frame step: frames 0 .. steps - 1 in order, timed as a whole (frame threads decode
    // ahead, so one frame's wait says little), in turns of ours and the reference's so that
    // both meet the same load on a shared machine; the median turn counts.
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int round = 0; round < 3; ++round) {
        // Back to the start, untimed.
        if (frameAt(0).isNull() || !reference.seek(0, duration.timescale))
            return -1;
        QElapsedTimer timer;
        timer.start();
        for (int k = 1; k <= steps; ++k) {
            if (frameAt(k).isNull()) {
                std::fprintf(stderr, "moviecapture_bench: frame %d did not decode\n", k);
                return -1;
            }
        }
        ours.push_back(timer.nsecsElapsed() / 1e6 / steps);
        timer.restart();
        for (int k = 1; k <= steps; ++k) {
            if (!reference.next())
                return -1;
        }
        theirs.push_back(timer.nsecsElapsed() / 1e6 / steps);
    }
    bool met = report("frame step", median(ours), median(theirs), 50, movie);

    ours.clear();
    theirs.clear();
    for (qint64 n : seekFrames(frames, seeks)) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = frameAt(n);
        ours.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        const bool found = reference.seek(asset->frameTimeAt(n), duration.timescale);
        theirs.push_back(timer.nsecsElapsed() / 1e6);
        if (image.isNull() || !found)
            return -1;
    }
    met = report("random seek", median(ours), median(theirs), 0, movie) && met;
    return met ? 1 : 0;
}

// Runs the event loop until `done` answers true; false after `ms`.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// A screen takes at most 1.3 times what its engine takes for the same frames, or, where the
// engine's step is a fraction of a millisecond (a frame it keeps, turned into RGB), at most a
// millisecond more: the window's own part of a step, the key or click, the hand-over from the
// engine's thread and the paint of the picture, its time and both sliders, which the engine
// alone does not have.
constexpr double kScreenRatio = 1.3;
constexpr double kScreenAllowanceMs = 1.0;
bool withinEngine(double ours, double engine)
{
    return engine > 0 && ours > 0 && (ours <= kScreenRatio * engine || ours <= engine + kScreenAllowanceMs);
}

double slowestOf(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// What a held key did: each step's time from its key press until its frame (or one past it)
// was shown and painted, and the frame shown at the end.
struct HeldSteps {
    std::vector<double> ms;
    int reached = -1;
    double slowest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Paints what the program has marked for painting in all its windows, as the window's loop
// would next.
void paintPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// Steps asked one every `paceMs`, as a held key repeats: each press goes when its time comes,
// whether or not the frames of the earlier ones are there yet; between presses the loop sleeps
// until `watched` shows a picture or the next press is due, as the window's loop does.
// `frameShown` tells the frame shown (negative: none yet), `paint` paints it. Each step is timed
// from its press until its frame (or one past it) is shown and painted; a step whose frame never
// comes counts as the time until the hold gave up (10 s after the last press).
HeldSteps holdSteps(const std::function<void(bool repeat)>& press, const std::function<void()>& paint,
                    platform::MoviePlayer* watched, int direction, int count, double paceMs, int from,
                    const std::function<int()>& frameShown)
{
    HeldSteps held;
    std::vector<qint64> pressed(size_t(count), 0);
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    int done = 0;
    while (done < count) {
        if (sent < count && clock.nsecsElapsed() >= qint64(double(sent) * paceMs * 1e6)) {
            pressed[size_t(sent)] = clock.nsecsElapsed();
            press(sent > 0);
            ++sent;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const int shown = frameShown();
        bool painted = false;
        while (shown >= 0 && done < sent && (shown - (from + direction * (done + 1))) * direction >= 0) {
            if (!painted) {
                paint();
                painted = true;
            }
            held.ms.push_back(double(clock.nsecsElapsed() - pressed[size_t(done)]) / 1e6);
            ++done;
        }
        if (sent == count && done < count && clock.nsecsElapsed() - pressed.back() > qint64(10e9)) {
            for (; done < count; ++done)
                held.ms.push_back(double(clock.nsecsElapsed() - pressed[size_t(done)]) / 1e6);
            break;
        }
        if (done == count)
            break;
        // A picture can come only while the loop turns, so none is missed between the check
        // above and the wait.
        const qint64 due = sent < count ? qint64(double(sent) * paceMs * 1e6) - clock.nsecsElapsed() : qint64(100e6);
        if (due > 0) {
            QEventLoop loop;
            QObject::connect(watched, &platform::MoviePlayer::imageChanged, &loop, &QEventLoop::quit);
            QTimer::singleShot(int((due + 999999) / 1000000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    held.reached = frameShown();
    return held;
}

// `key` held on the remote: holdSteps by its key presses, and let go.
HeldSteps holdKey(QWidget* remote, platform::MoviePlayer* watched, Qt::Key key, int count,
                  double paceMs, int from, const std::function<int()>& frameShown)
{
    const HeldSteps held = holdSteps(
        [&](bool repeat) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
            QApplication::sendEvent(remote, &press);
        },
        [] { paintPending(); }, watched, key == Qt::Key_Left ? -1 : 1, count, paceMs, from, frameShown);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(remote, &release);
    return held;
}

// The engine under the player screen: the movie layer's player, made as the screen makes it,
// its pictures at `bound` (the size the screen paints them at), at the first frame.
std::unique_ptr<platform::MoviePlayer> enginePlayer(const QString& movie, const QSize& bound)
{
    platform::MoviePlayer::Info info;
    auto engine = platform::MoviePlayer::open(movie, &info);
    if (!engine)
        return nullptr;
    engine->setUp();
    engine->setPictureBound(bound);
    engine->seek({0, info.timeScale});
    if (!engine->waitForAskedFrame(30000))
        return nullptr;
    return engine;
}

// The frame `engine` shows, counted from 0; negative while a step or seek is on its way.
int engineFrame(const platform::MoviePlayer& engine)
{
    if (engine.isBusy())
        return -1;
    const platform::MoviePlayer::Time now = engine.currentTime();
    return int(std::llround(double(now.value) / double(std::max(1, now.timeScale)) * engine.info().frameRate));
}

// A single capture by Return on the remote of `player`: the longest the event loop does not
// turn from the press until the frame is in the strip, beside the movie layer's own decode of
// the frame shown. False when the target is missed, -1 when it cannot be run.
int measureCaptureStall(const QString& movie, MovieCapturePlayerViewController* player)
{
    constexpr double kStallLimitMs = 100;
    MovieCaptureThumbnailViewController* strip = player->thumbnailViewController();
    const qsizetype before = strip->count();
    const CMTime shown = player->currentTime();
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(player->remoconWindow(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(player->remoconWindow(), &release);
    qint64 longest = clock.nsecsElapsed();
    qint64 last = longest;
    while (strip->count() == before && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        QThread::usleep(200);
    }
    const double tookMs = clock.nsecsElapsed() / 1e6;
    if (strip->count() != before + 1) {
        std::fprintf(stderr, "moviecapture_bench: the capture on %s did not reach the strip\n", qPrintable(movie));
        return -1;
    }
    auto asset = MovieCaptureAsset::assetWithPath(movie);
    if (!asset || !asset->waitForFrameTimes(60000))
        return -1;
    const CMTime start {asset->frameStartAt(shown.value), shown.timescale, shown.flags, shown.epoch};
    QElapsedTimer decode;
    decode.start();
    const QImage frame = MovieCaptureUtility::frameImageAtTimeUsingAVAsset(asset.get(), start);
    const double decodeMs = decode.nsecsElapsed() / 1e6;
    const bool same = !frame.isNull() && strip->thumbnails().last()->currentTime().value == start.value;
    const double stallMs = longest / 1e6;
    const bool met = same && stallMs <= kStallLimitMs;
    std::printf("  %-12s window held %8.2f ms (in the strip after %.0f ms, the frame shown: %s)  movie layer's decode "
                "%8.2f ms  %s\n",
                "capture", stallMs, tookMs, same ? "yes" : "NO", decodeMs,
                bench::target(QStringLiteral("movie %1 single capture holds the window <= 100 ms")
                                  .arg(QFileInfo(movie).fileName())
                                  .toStdString(),
                              met));
    return met ? 1 : 0;
}

// The player screen as the host shows it, on `movie`. With `clicks`, 20 clicks on the remote's
// step button, each timed until its frame is painted, in turns with the engine's own 20 steps
// (enginePlayer). Then a seek by a click on the remote's slider at 80 % (deep in a group of 250
// pictures, the key frame spacing ffmpeg gives by default), and the Left key held for 90 steps
// at a held key's pace (30 a second), then the Right key for 90 steps, each step timed until its
// frame is painted; beside the engine held the same way from the same frame. Targets: every
// step within one frame's duration, the medians withinEngine. Then a single capture there
// (measureCaptureStall). False when a target is missed, -1 when it cannot be run.
int measureScreenStep(const QString& movie, bool clicks)
{
    constexpr int kSteps = 20;
    constexpr int kHeldSteps = 90;
    constexpr double kRepeatMs = 1000.0 / 30.0;
    const QString root = platform::TemporaryFolder::createFolder(QStringLiteral("moviecapture-screen"));
    mctest::StubHost host;
    host.dataRoot = QDir(root).filePath(QStringLiteral("data"));
    host.temporaryRoot = QDir(root).filePath(QStringLiteral("tmp"));
    MovieCaptureUtility::setMessageHandlerForTesting([](const QString& text, bool) {
        std::fprintf(stderr, "moviecapture_bench: alert: %s\n", qPrintable(text));
        return 1;
    });
    MovieCaptureMain main;
    main.initialize(&host);
    int result = -1;
    {
        QWidget window;
        window.resize(1000, 720);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = dynamic_cast<MovieCaptureView*>(main.createInterface(QStringLiteral("MovieCaptureView")));
        QWidget* screen = nullptr;
        QWidget* bar = nullptr;
        QMenu* menu = nullptr;
        if (view) {
            view->initialize();
            if (view->setDataSource({movie}, 0) == 0 && view->createView(&window, &screen, &bar, &menu) == 0) {
                layout->addWidget(screen);
                layout->addWidget(bar);
                window.show();
                view->notifyViewAdded();
            }
        }
        MovieCapturePlayerViewController* player =
            MovieCaptureViewController::isInitializedSharedController()
                ? MovieCaptureViewController::sharedController()->playerViewController()
                : nullptr;
        MovieCaptureAVPlayerView* movieView = player ? player->playerView()->avPlayerView() : nullptr;
        if (screen && movieView
            && waitFor([&] { return movieView->isReadyForDisplay() && movieView->player()->isSetUp(); }, 30000)) {
            // Whatever the player does once it is made (loading, prerolling) happens first.
            QTest::qWait(2000);
            const qint64 frame = player->frameStep();
            const auto frameShown = [&] {
                return movieView->player()->isBusy() ? -1 : int(std::llround(double(player->currentTime().value) / double(frame)));
            };
            const auto shownNow = [&] { return int(std::llround(double(player->currentTime().value) / double(frame))); };
            const double frameMs = 1000.0 / std::max(1.0, double(movieView->asset()->nominalFrameRate()));
            const QString name = QFileInfo(movie).fileName();
            bool met = true;
            const QSize bound = movieView->pictureBound();
            if (clicks) {
                QWidget* button = player->remoconWindow()->stepForwardButton();
                // The engine under the screen, at the size the screen paints; stepped in turns
                // with the clicks, so that both meet the same load, and waited for as the
                // window's loop waits.
                auto engine = enginePlayer(movie, bound);
                std::vector<double> ours;
                std::vector<double> layer;
                double worst = 0;
                const auto sleepUntilShown = [](platform::MoviePlayer* watched, const std::function<bool()>& shown,
                                                const QElapsedTimer& since) {
                    while (!shown() && since.elapsed() < 10000) {
                        QEventLoop loop;
                        QObject::connect(watched, &platform::MoviePlayer::imageChanged, &loop, &QEventLoop::quit);
                        QTimer::singleShot(100, &loop, &QEventLoop::quit);
                        loop.exec();
                    }
                };
                for (int i = 0; i < kSteps && engine; ++i) {
                    QElapsedTimer timer;
                    timer.start();
                    QTest::mouseClick(button, Qt::LeftButton);
                    sleepUntilShown(movieView->player(), [&] { return frameShown() == i + 1; }, timer);
                    paintPending();
                    const double ms = timer.nsecsElapsed() / 1e6;
                    ours.push_back(ms);
                    worst = std::max(worst, ms);
                    timer.restart();
                    engine->step(1);
                    sleepUntilShown(engine.get(), [&] { return engineFrame(*engine) == i + 1; }, timer);
                    if (engineFrame(*engine) != i + 1)
                        break;
                    layer.push_back(timer.nsecsElapsed() / 1e6);
                }
                const int shown = shownNow();
                const double ratio = median(layer) > 0 ? median(ours) / median(layer) : 0;
                const bool clicksMet = shown == kSteps && layer.size() == size_t(kSteps) && worst <= frameMs
                                       && withinEngine(median(ours), median(layer));
                std::printf("  %-12s ours %8.2f ms (slowest %.2f, frame %d after %d clicks)  movie player at %dx%d %8.2f ms  "
                            "ratio %.2f  frame %.1f ms  %s\n",
                            "screen step", median(ours), worst, shown, kSteps, bound.width(), bound.height(), median(layer),
                            ratio, frameMs,
                            bench::target(QStringLiteral("movie %1 screen step <= 1.3 x (or 1 ms over) the movie player and within one frame")
                                              .arg(name)
                                              .toStdString(),
                                          clicksMet));
                met = clicksMet;
            }

            // The seek: a click on the remote's slider, then the frame it shows.
            MovieCaptureSlider* slider = player->remoconWindow()->movieSlider();
            const QPoint at(int(std::lround(slider->cell()->locationFromSliderValue(80))), slider->height() / 2);
            QTest::mouseClick(slider, Qt::LeftButton, {}, at);
            QElapsedTimer sought;
            sought.start();
            waitFor([&] { return !movieView->player()->isBusy(); }, 30000);
            const double seekMs = sought.nsecsElapsed() / 1e6;
            const int from = shownNow();
            platform::MoviePlayer* shownBy = movieView->player();
            const HeldSteps back =
                holdKey(player->remoconWindow(), shownBy, Qt::Key_Left, kHeldSteps, kRepeatMs, from, shownNow);
            const HeldSteps forward = holdKey(player->remoconWindow(), shownBy, Qt::Key_Right, kHeldSteps,
                                              kRepeatMs, back.reached, shownNow);

            // The engine under the screen, from the same frame at the same pace.
            std::vector<double> layerBack;
            std::vector<double> layerForward;
            if (auto engine = enginePlayer(movie, bound)) {
                engine->seek({qint64(from) * frame, player->currentTime().timescale});
                if (engine->waitForAskedFrame(30000)) {
                    const auto shown = [&] { return engineFrame(*engine); };
                    const auto step = [&](int direction) {
                        return holdSteps([&](bool) { engine->step(direction); }, [] {}, engine.get(), direction,
                                         kHeldSteps, kRepeatMs, direction < 0 ? from : from - kHeldSteps, shown);
                    };
                    layerBack = step(-1).ms;
                    layerForward = step(1).ms;
                }
            }
            const double backRatio = median(layerBack) > 0 ? median(back.ms) / median(layerBack) : 0;
            const double forwardRatio = median(layerForward) > 0 ? median(forward.ms) / median(layerForward) : 0;
            const bool backMet = back.reached == from - kHeldSteps && back.slowest() <= frameMs
                                 && withinEngine(median(back.ms), median(layerBack));
            const bool forwardMet = forward.reached == from && forward.slowest() <= frameMs
                                    && withinEngine(median(forward.ms), median(layerForward));
            std::printf("  held keys on %s after a seek to frame %d (%.0f ms), %d steps each way at %.0f a second, "
                        "frame %.1f ms:\n",
                        qPrintable(name), from, seekMs, kHeldSteps, 1000.0 / kRepeatMs, frameMs);
            std::printf("  %-12s ours %8.2f ms (slowest %.2f, frame %d)  movie player %8.2f ms (slowest %.2f)  ratio %.2f  %s\n",
                        "held back", median(back.ms), back.slowest(), back.reached, median(layerBack), slowestOf(layerBack),
                        backRatio,
                        bench::target(QStringLiteral("movie %1 held step back <= 1.3 x (or 1 ms over) the movie player and within one frame")
                                          .arg(name)
                                          .toStdString(),
                                      backMet));
            std::printf("  %-12s ours %8.2f ms (slowest %.2f, frame %d)  movie player %8.2f ms (slowest %.2f)  ratio %.2f  %s\n",
                        "held forward", median(forward.ms), forward.slowest(), forward.reached, median(layerForward),
                        slowestOf(layerForward), forwardRatio,
                        bench::target(QStringLiteral("movie %1 held step forward <= 1.3 x (or 1 ms over) the movie player and within one frame")
                                          .arg(name)
                                          .toStdString(),
                                      forwardMet));
            const int captureMet = measureCaptureStall(movie, player);
            result = captureMet < 0 ? -1 : met && backMet && forwardMet && captureMet == 1 ? 1 : 0;
        } else {
            std::fprintf(stderr, "moviecapture_bench: the player screen did not show %s\n", qPrintable(movie));
        }
        if (view) {
            view->canDestroyView();
            view->destroyView();
            view->unInitialize();
            main.releaseInterface(view);
        }
    }
    main.unInitialize();
    MovieCaptureUtility::setMessageHandlerForTesting({});
    MovieCaptureUtility::setDiraVudeIF(nullptr);
    return result;
}

// Movies of the screen's steps, with ffmpeg's own defaults but for the size (libx264 and libx265:
// a key frame every 250 frames): 10 s of 1920 x 1080 H.264 (the last of makeMovies), and of
// 3840 x 2160 H.264 and 1920 x 1080 H.265 at 25 frames a second.
QStringList makeScreenMovies(const QString& folder)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QStringList movies {QDir(folder).filePath(QStringLiteral("hd-25.mp4"))};
    const std::pair<const char*, const char*> made[] = {{"uhd-25.mp4", "3840x2160"}, {"hevc-25.mp4", "1920x1080"}};
    for (const auto& [name, size] : made) {
        const QString path = QDir(folder).filePath(QLatin1String(name));
        const bool hevc = QLatin1String(name).startsWith(QLatin1String("hevc"));
        QProcess::execute(ffmpeg, {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                   QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                   QStringLiteral("testsrc2=size=%1:rate=25:duration=10").arg(QLatin1String(size)),
                                   QStringLiteral("-c:v"), hevc ? QStringLiteral("libx265") : QStringLiteral("libx264"),
                                   QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-an"), path});
        if (QFile::exists(path))
            movies.append(path);
        else
            std::fprintf(stderr, "moviecapture_bench: %s could not be made (ffmpeg)\n", name);
    }
    return movies;
}

QStringList makeMovies()
{
    const QString folder = platform::TemporaryFolder::createFolder(QStringLiteral("moviecapture-bench"));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString samples = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/");
    const QStringList h264 {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
                            QStringLiteral("yuv420p"), QStringLiteral("-an")};
    const QStringList tick600 {QStringLiteral("-video_track_timescale"), QStringLiteral("600")};
    struct Made {
        const char* name;
        QStringList input;
        QStringList output;
    };
    const QString hd = QStringLiteral("testsrc2=size=1920x1080:rate=%1:duration=10");
    const Made made[] = {
        {"megamind-600.mp4", {QStringLiteral("-i"), samples + QStringLiteral("Megamind.avi")},
         h264 + tick600 + QStringList {QStringLiteral("-g"), QStringLiteral("48")}},
        {"megamind-divx.mp4", {QStringLiteral("-i"), samples + QStringLiteral("Megamind.avi")},
         {QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-an")}},
        {"vtest-600.mp4", {QStringLiteral("-i"), samples + QStringLiteral("vtest.avi")},
         QStringList {QStringLiteral("-vf"), QStringLiteral("setpts=N/(30000/1001)/TB"), QStringLiteral("-r"),
                      QStringLiteral("30000/1001"), QStringLiteral("-g"), QStringLiteral("60")}
             + h264 + tick600},
        {"hd-600.mp4", {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), hd.arg(QStringLiteral("30000/1001"))},
         h264 + tick600 + QStringList {QStringLiteral("-g"), QStringLiteral("60")}},
        {"hd-25.mp4", {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), hd.arg(25)}, h264},
    };
    QStringList movies;
    for (const Made& m : made) {
        const QString path = QDir(folder).filePath(QLatin1String(m.name));
        QProcess::execute(ffmpeg, QStringList {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                                               QStringLiteral("error"), QStringLiteral("-y")}
                                      + m.input + m.output + QStringList {path});
        if (QFile::exists(path))
            movies.append(path);
        else
            std::fprintf(stderr, "moviecapture_bench: %s could not be made (opencv-doc, ffmpeg)\n", m.name);
    }
    return movies;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int steps = 100;
    int seeks = 30;
    QString movie;
    QStringList args = app.arguments().mid(1);
    while (args.size() >= 2) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        if (option == QLatin1String("--steps"))
            steps = std::max(2, value.toInt());
        else if (option == QLatin1String("--seeks"))
            seeks = std::max(1, value.toInt());
        else if (option == QLatin1String("--movie"))
            movie = value;
    }
    const QStringList movies = movie.isEmpty() ? makeMovies() : QStringList {movie};
    if (movies.isEmpty())
        return 1;
    bool allMet = true;
    int status = 0;
    for (const QString& path : movies) {
        const int result = measure(path, steps, seeks);
        if (result < 0) {
            status = 1;
            break;
        }
        allMet = allMet && result == 1;
    }
    // The screen on the movies of ffmpeg's default key frame spacing (or the one given); the
    // clicks on the first.
    if (status == 0) {
        const QStringList screens = movie.isEmpty() ? makeScreenMovies(QFileInfo(movies.last()).path()) : QStringList {movie};
        for (const QString& path : screens) {
            const int result = QFile::exists(path) ? measureScreenStep(path, path == screens.first()) : -1;
            if (result < 0) {
                status = 1;
                break;
            }
            allMet = allMet && result == 1;
        }
    }
    platform::TemporaryFolder::remove();
    if (status == 0)
        std::printf("movie step and seek: %s\n", allMet ? "all targets met" : "targets NOT met");
    return bench::targetsExitCode(status);
}
