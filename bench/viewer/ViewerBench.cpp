// Two latencies of the detail viewer, each beside its reference in the same run:
//  1. Next photo: the viewer, loaded as its callers load it, steps through 12-megapixel JPEGs
//     made from the wallpaper photographs in a 1280 x 800 window (the step, the decode at
//     screen size and the repaint); beside it Qt decoding the same files at the window's size
//     (QImageReader with a scaled size). Target: ours <= 1.5 x.
//  2. Movie seek: the viewer showing a movie in the same window, paused, a click on its
//     remote's slider at spread places, each timed until the exact frame there is shown and
//     painted; in turns with it, the movie player the viewer drives (the engine), at the size
//     the viewer paints, seeking to the same places of the movie. Target: the window <= 1.3 x
//     the player. Beside them FFmpeg's libraries, the file opened once, seeking to the same
//     places and decoding the frame there. Target: the player <= 1.5 x FFmpeg.
//
//   viewer_bench [--photos N] [--seeks N] [--movie FILE] [--shot PNG]
// --shot saves a picture of the viewer's window after the last step, to look at.
#include "bench/BenchClock.h"
#include "bench/BenchTargets.h"
#include "common/contract/DetailViewSettings.h"
#include "common/contract/GXDetailViewHelper.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/media/MoviePlayer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QPainter>
#include <QVBoxLayout>
#include <QTest>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#ifndef LUMENO_APP_BUNDLE
#define LUMENO_APP_BUNDLE ""
#endif
#ifndef LUMENO_BENCH_MOVIE
#define LUMENO_BENCH_MOVIE ""
#endif

namespace {

const QSize kWindow(1280, 800);

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// 4000 x 3000 crops of the wallpaper photographs, each a different picture.
QStringList makePhotos(const QString& folder, int count)
{
    QStringList sources;
    QDirIterator it(QStringLiteral("/usr/share/wallpapers"), {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        sources.append(it.next());
    sources.sort();
    QStringList made;
    for (int i = 0; i < sources.size() && made.size() < count; ++i) {
        const QImage photo(sources.at(i));
        if (photo.isNull() || photo.width() < 1600)
            continue;
        const QImage big = photo.scaled(QSize(4000, 3000), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QImage crop = big.copy(QRect(QPoint((big.width() - 4000) / 2, (big.height() - 3000) / 2), QSize(4000, 3000)));
        const QString path = QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(made.size()));
        if (crop.save(path, "JPEG", 92))
            made.append(path);
    }
    return made;
}

struct Viewer {
    std::unique_ptr<IDetailViewFrame> frame;
    std::shared_ptr<DetailViewSettings> settings;
    QWidget window;
    QObject target;

    bool open(const QStringList& paths)
    {
        GXDetailViewHelper::detailViewFrameClassInstance(&frame);
        if (!frame)
            return false;
        window.resize(kWindow);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        settings = std::make_shared<DetailViewSettings>();
        settings->setPathList(paths);
        settings->setSelectedIndex(0);
        settings->setOwnerWindow(&window);
        settings->setCloseTarget(&target, [](QObject*, QObject*) {});
        const QVariantMap views = frame->createDetailViewWithSettings(settings);
        auto* detail = views.value(QLatin1String(IDetailViewFrame::kDetailViewKey)).value<QWidget*>();
        auto* control = views.value(QLatin1String(IDetailViewFrame::kControlViewKey)).value<QWidget*>();
        if (!detail || !control)
            return false;
        layout->addWidget(detail, 1);
        layout->addWidget(control);
        window.show();
        QApplication::processEvents();
        return true;
    }
    ~Viewer()
    {
        if (frame)
            GXDetailViewHelper::releaseDetailViewFrame(std::move(frame));
    }
};

// Milliseconds from a click on the next or previous button to the repainted window.
std::vector<double> viewerSteps(const QStringList& files, const QString& shot)
{
    std::vector<double> steps;
    Viewer viewer;
    if (!viewer.open(files))
        return steps;
    auto* next = viewer.window.findChild<QAbstractButton*>(QStringLiteral("nextButton"));
    auto* previous = viewer.window.findChild<QAbstractButton*>(QStringLiteral("previousButton"));
    if (!next || !previous)
        return steps;
    for (QAbstractButton* button : {next, previous}) {
        for (int i = 1; i < files.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            button->click();
            viewer.window.repaint();
            QApplication::processEvents();
            steps.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    if (!shot.isEmpty() && !viewer.window.grab().save(shot))
        std::fprintf(stderr, "viewer_bench: could not save %s\n", qPrintable(shot));
    return steps;
}

// Milliseconds for Qt to decode each file to the window's size, as often as the viewer did.
std::vector<double> qtDecodes(const QStringList& files)
{
    std::vector<double> times;
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i < files.size(); ++i) {
            const QString& path = files.at(round == 0 ? i : files.size() - 1 - i);
            QElapsedTimer timer;
            timer.start();
            QImageReader reader(path);
            reader.setScaledSize(reader.size().scaled(kWindow, Qt::KeepAspectRatio));
            const QImage image = reader.read();
            if (image.isNull())
                return {};
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    return times;
}

std::vector<double> positionsOf(double duration, int count)
{
    // Spread, and not in order, so that no seek finds its frame just decoded.
    std::vector<double> seconds;
    for (int i = 0; i < count; ++i)
        seconds.push_back(duration * (0.05 + 0.9 * double((i * 7) % count) / double(count)));
    return seconds;
}

// Paints what the program has marked for painting in all its windows, as the window's loop
// would next.
void paintPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// Wakes a loop when a widget's dynamic property changes (the movie view's "busy").
class PropertyWatch : public QObject {
public:
    std::function<void()> changed;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange && changed)
            changed();
        return QObject::eventFilter(watched, event);
    }
};

// Runs the event loop until `done`, sleeping until `view`'s properties change or 100 ms pass;
// false after `ms`.
bool sleepUntil(QWidget* view, const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    PropertyWatch watch;
    view->installEventFilter(&watch);
    while (!done() && timer.elapsed() < ms) {
        QEventLoop loop;
        watch.changed = [&loop] { loop.quit(); };
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    watch.changed = nullptr;
    view->removeEventFilter(&watch);
    return done();
}

// FFmpeg's libraries on one thread, the file opened once: a seek to a time and the decode of the
// frame there, as a program outside Lumeno would.
struct FFmpegSeeker {
    AVFormatContext* format = nullptr;
    AVCodecContext* context = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int index = -1;

    bool open(const QString& movie)
    {
        if (avformat_open_input(&format, movie.toLocal8Bit().constData(), nullptr, nullptr) < 0)
            return false;
        avformat_find_stream_info(format, nullptr);
        const AVCodec* codec = nullptr;
        index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        context = index >= 0 ? avcodec_alloc_context3(codec) : nullptr;
        return context && avcodec_parameters_to_context(context, format->streams[index]->codecpar) >= 0
               && avcodec_open2(context, codec, nullptr) >= 0;
    }
    ~FFmpegSeeker()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
        avformat_close_input(&format);
    }
    // Milliseconds, and this thread's CPU milliseconds in `cpu`; negative when no frame came.
    double seek(double at, double* cpu)
    {
        const double cpuBefore = 1e3 * bench::threadCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        const AVRational base = format->streams[index]->time_base;
        const qint64 target = qint64(at * base.den / base.num);
        av_seek_frame(format, index, target, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(context);
        bool found = false;
        while (!found && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index && avcodec_send_packet(context, packet) >= 0) {
                while (!found && avcodec_receive_frame(context, frame) >= 0)
                    found = frame->best_effort_timestamp >= target;
            }
            av_packet_unref(packet);
        }
        *cpu = 1e3 * bench::threadCpuSeconds() - cpuBefore;
        return found ? timer.nsecsElapsed() / 1e6 : -1;
    }
};

// The movie seeks, at the fractions `at` of the movie: by a click on the viewer's slider in its
// window (`window`), and in turns by the movie player alone at the size the viewer paints
// (`player`), and by FFmpeg's libraries to the same times; milliseconds and CPU milliseconds
// of each (the whole process's for the viewer and the player, whose threads decode). Empty
// when one cannot be run.
struct Seeks {
    std::vector<double> window, windowCpu, player, playerCpu, ffmpeg, ffmpegCpu;
    double duration = 0;
};
Seeks movieSeeks(const QString& movie, const std::vector<double>& at)
{
    Seeks seeks;
    Viewer viewer;
    if (!viewer.open({movie}))
        return {};
    QWidget* view = viewer.window.findChild<QWidget*>(QStringLiteral("oMovieCenteringView"));
    QWidget* slider = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == QLatin1String("oMovieSlider") && widget->isVisible())
            slider = widget;
    }
    const auto settled = [&] { return view && view->property("busy").isValid() && !view->property("busy").toBool(); };
    if (!view || !slider || !sleepUntil(view, settled, 30000)) {
        std::fprintf(stderr, "viewer_bench: the viewer did not show %s with its slider\n", qPrintable(movie));
        return {};
    }
    // Whatever the player does once it is made happens first.
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    platform::MoviePlayer::Info info;
    std::unique_ptr<platform::MoviePlayer> player = platform::MoviePlayer::open(movie, &info);
    if (!player || !info.hasVideo)
        return {};
    player->setUp();
    FFmpegSeeker reference;
    if (!reference.open(movie))
        return {};
    // The size the viewer paints the movie at: fitted into its view, inside its margin.
    const QSize inside = view->size() - QSize(20, 20);
    player->setPictureBound(info.naturalSize.scaled(inside, Qt::KeepAspectRatio));
    seeks.duration = double(info.durationValue) / double(std::max(1, info.timeScale));
    const auto shownBy = [](platform::MoviePlayer* movie) {
        QElapsedTimer timer;
        timer.start();
        // The window's loop sleeps until the frame comes, as it does for a person.
        while (movie->isBusy() && timer.elapsed() < 30000) {
            QEventLoop loop;
            QObject::connect(movie, &platform::MoviePlayer::imageChanged, &loop, &QEventLoop::quit);
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
            if (movie->isBusy())
                loop.exec();
        }
        return !movie->isBusy();
    };
    // The work a player does between requests (the frames before this one, for steps back) is
    // not its seek's: it is let run before the next seek of either, as while a person looks.
    const auto look = [&pause] {
        pause.restart();
        while (pause.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    for (double fraction : at) {
        const QPoint click(int(std::lround(fraction * (slider->width() - 1))), slider->height() / 2);
        bool asked = false;
        PropertyWatch watch;
        watch.changed = [&] { asked = asked || view->property("busy").toBool(); };
        view->installEventFilter(&watch);
        double cpuBefore = 1e3 * bench::processCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(slider, Qt::LeftButton, {}, click);
        const bool shown = sleepUntil(view, [&] { return asked && settled(); }, 30000);
        paintPending();
        seeks.window.push_back(timer.nsecsElapsed() / 1e6);
        seeks.windowCpu.push_back(1e3 * bench::processCpuSeconds() - cpuBefore);
        view->removeEventFilter(&watch);
        if (!shown) {
            std::fprintf(stderr, "viewer_bench: the click at %.0f %% of the slider showed no frame\n", 100 * fraction);
            return {};
        }
        look();

        const qint64 before = player->currentImage().cacheKey();
        cpuBefore = 1e3 * bench::processCpuSeconds();
        timer.restart();
        player->seek({qint64(fraction * double(info.durationValue)), info.timeScale});
        if (!shownBy(player.get()) || player->currentImage().cacheKey() == before)
            return {};
        seeks.player.push_back(timer.nsecsElapsed() / 1e6);
        seeks.playerCpu.push_back(1e3 * bench::processCpuSeconds() - cpuBefore);
        look();

        double cpu = 0;
        const double ms = reference.seek(fraction * seeks.duration, &cpu);
        if (ms < 0)
            return {};
        seeks.ffmpeg.push_back(ms);
        seeks.ffmpegCpu.push_back(cpu);
    }
    return seeks;
}

void report(const char* what, double ours, double reference)
{
    const double ratio = reference > 0 ? ours / reference : 0;
    std::printf("%-12s ours %8.2f ms  reference %8.2f ms  ratio %.2f  target %s\n", what, ours, reference, ratio,
                bench::target(std::string("viewer ") + what + " <= 1.5 x the reference", ratio > 0 && ratio <= 1.5));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("LUMENO_APP_DIR"))
        qputenv("LUMENO_APP_DIR", LUMENO_APP_BUNDLE);
    // The window sits on a screen larger than itself, as on a desktop: the offscreen
    // platform's own 800 x 600 screen is smaller than the window, so the viewer, which
    // decodes for the screen, would fetch the whole picture at every step.
    QTemporaryDir screenFolder;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QString config = screenFolder.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        if (!screenFolder.isValid() || !file.open(QIODevice::WriteOnly)
            || file.write(R"({"screens":[{"name":"bench","x":0,"y":0,"width":1920,"height":1200,)"
                          R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                < 0) {
            std::fprintf(stderr, "viewer_bench: cannot write the screen's settings in %s\n", qPrintable(config));
            return 1;
        }
        file.close();
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    }
    QApplication app(argc, argv);
    if (QGuiApplication::primaryScreen()->size().width() < kWindow.width()) {
        std::fprintf(stderr, "viewer_bench: the screen is smaller than the %dx%d window\n", kWindow.width(),
                     kWindow.height());
        return 1;
    }
    int photos = 8;
    int seeks = 30;
    QString movie = QStringLiteral(LUMENO_BENCH_MOVIE);
    QString shot;
    QStringList args = app.arguments().mid(1);
    while (args.size() >= 2) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        if (option == QLatin1String("--photos"))
            photos = std::max(2, value.toInt());
        else if (option == QLatin1String("--seeks"))
            seeks = std::max(1, value.toInt());
        else if (option == QLatin1String("--movie"))
            movie = value;
        else if (option == QLatin1String("--shot"))
            shot = value;
    }

    const QString folder = platform::TemporaryFolder::createFolder(QStringLiteral("viewer-bench"));
    const QStringList files = makePhotos(folder, photos);
    if (files.size() < 2) {
        std::fprintf(stderr, "viewer_bench: no wallpaper photographs to make the JPEGs from\n");
        return 1;
    }
    qtDecodes(files); // the files in the page cache for both
    const std::vector<double> steps = viewerSteps(files, shot);
    const std::vector<double> decodes = qtDecodes(files);
    if (steps.empty() || decodes.empty()) {
        std::fprintf(stderr, "viewer_bench: the viewer or Qt could not show the photos\n");
        return 1;
    }
    std::printf("next photo over %lld 12-megapixel JPEGs, %lld steps, medians:\n", qlonglong(files.size()),
                qlonglong(steps.size()));
    report("next photo", median(steps), median(decodes));

    const Seeks ours = movieSeeks(movie, positionsOf(1.0, seeks));
    const std::vector<double>& theirs = ours.ffmpeg;
    const std::vector<double>& theirsCpu = ours.ffmpegCpu;
    if (ours.window.empty() || theirs.empty()) {
        std::fprintf(stderr, "viewer_bench: %s could not be seeked\n", qPrintable(movie));
        return 1;
    }
    std::printf("movie seek in %s (%.1f s), %d seeks, medians:\n", qPrintable(QDir(movie).dirName()), ours.duration, seeks);
    const double ratio = median(ours.player) > 0 ? median(ours.window) / median(ours.player) : 0;
    std::printf("%-12s window %8.2f ms  movie player %8.2f ms  ratio %.2f (CPU %.2f / %.2f ms)  target %s\n", "movie seek",
                median(ours.window), median(ours.player), ratio, median(ours.windowCpu), median(ours.playerCpu),
                bench::target("viewer movie seek in the window <= 1.3 x the movie player", ratio > 0 && ratio <= 1.3));
    report("player seek", median(ours.player), median(theirs));
    std::printf("movie player seek's CPU time (the whole process: the player decodes on a thread of its own), medians: ours %.2f ms  "
                "reference %.2f ms  ratio %.2f\n",
                median(ours.playerCpu), median(theirsCpu),
                median(theirsCpu) > 0 ? median(ours.playerCpu) / median(theirsCpu) : 0.0);
    return bench::targetsExitCode();
}
