// Two measurements of the thumbnail engine, each beside its reference in the same run:
//  1. Thumbnails (288 pixels) of 1,000 real-size JPEGs made from the wallpaper photographs:
//     our pipeline (reduced decode, orientation, JPEG entry in the thumbnail cache) on the
//     grid's load queue with one worker per core, against vipsthumbnail at the same size,
//     one process per core. Prints both times and the ratio (target: ours <= 1.5 x).
//  2. A grid of 10,000 items whose thumbnails are cached, scrolled in a 60 Hz loop on the
//     offscreen platform: each frame's main-thread time (the scroll step, the pictures read
//     back in the background that arrived since the last frame, the repaint), median and
//     worst (targets: 8 and 16 ms), and how long cells coming into view show their
//     placeholder; beside it the same run with cells that read their pictures back on the
//     main thread, as the grid did before.
//
//   thumbnail_bench [--files N] [--steps N]
#include "bench/BenchTargets.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXOperationQueue.h"
#include "controls/collection/GXThumbnailCollectionViewItem.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/imageio/ImageProperties.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#ifndef LUMENO_SAMPLES_TOOL
#define LUMENO_SAMPLES_TOOL ""
#endif

namespace {

QStringList jpegsIn(const QString& folder)
{
    QStringList files;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        files.append(QDir(folder).filePath(name));
    return files;
}

QStringList ensureCorpus(const QString& folder, const QString& mode, int count)
{
    QStringList files = jpegsIn(folder);
    if (files.size() >= count)
        return files.mid(0, count);
    std::printf("making %d %s JPEGs in %s ...\n", count, qPrintable(mode), qPrintable(folder));
    std::fflush(stdout);
    const int rc = QProcess::execute(QStringLiteral(LUMENO_SAMPLES_TOOL), {mode, folder, QString::number(count)});
    if (rc != 0)
        return {};
    return jpegsIn(folder).mid(0, count);
}

struct ThumbnailOp : GXOperation {
    QString path;
    GXThumbnailCacheManager* cache;
    std::atomic<int>* made;
    void main() override
    {
        const QImage thumbnail = GXThumbnailCollectionViewItemObject::thumbnailOfImageFile(path);
        if (!thumbnail.isNull() && cache->addImage(thumbnail, platform::imageprops::kTypeJPEG) >= 0)
            ++*made;
    }
};

double ourPipeline(const QStringList& files, int workers, int* made)
{
    GXThumbnailCacheManager cache(platform::TemporaryFolder::createFolder(QStringLiteral("bench")), qint64(64) << 20);
    GXOperationQueue queue;
    queue.setSuspended(true);
    queue.setMaxConcurrentOperationCount(workers);
    std::atomic<int> count {0};
    for (const QString& path : files) {
        auto op = std::make_shared<ThumbnailOp>();
        op->path = path;
        op->cache = &cache;
        op->made = &count;
        queue.addOperation(op);
    }
    QElapsedTimer timer;
    timer.start();
    queue.setSuspended(false);
    queue.waitUntilAllOperationsAreFinished();
    const double seconds = timer.nsecsElapsed() / 1e9;
    *made = count;
    return seconds;
}

double vipsPipeline(const QString& vips, const QStringList& files, int workers, int* made)
{
    const QString out = platform::TemporaryFolder::createFolder(QStringLiteral("vips"));
    std::vector<QStringList> chunks(static_cast<size_t>(workers));
    for (int i = 0; i < files.size(); ++i)
        chunks[size_t(i % workers)].append(files[i]);
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList& chunk : chunks) {
        if (chunk.isEmpty())
            continue;
        auto process = std::make_unique<QProcess>();
        QStringList args {QStringLiteral("--size"), QStringLiteral("288x288"), QStringLiteral("-o"),
                          out + QStringLiteral("/%s.jpg")};
        args += chunk;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));
        process->setProcessEnvironment(env);
        process->start(vips, args);
        processes.push_back(std::move(process));
    }
    for (auto& process : processes)
        process->waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    *made = int(QDir(out).entryList({QStringLiteral("*.jpg")}, QDir::Files).size());
    return seconds;
}

// The reference: a cell that reads its picture back from the cache on the main thread when
// it is placed, and lets the paint scale it.
class MainThreadReadBackItem : public GXThumbnailCollectionViewItem {
public:
    using GXThumbnailCollectionViewItem::GXThumbnailCollectionViewItem;
    std::unique_ptr<GXCollectionViewItem> copy() const override
    {
        return std::make_unique<MainThreadReadBackItem>(viewSize());
    }
    void collectionViewItemDidAddSubview(GXCollectionView* view) override
    {
        auto* object = dynamic_cast<GXThumbnailCollectionViewItemObject*>(representedObject().get());
        if (!object || object->cacheId() == -1 || !object->image().isNull() || !view->cacheManager())
            return;
        object->setImageOnMainThread(view->cacheManager()->imageByCacheId(object->cacheId()),
                                     GXThumbnailCollectionViewItemObject::ScalingToFit);
    }
};

// Counts the repaints of the grid's viewport, to show that the frames did paint.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(int* count)
        : m_count(count)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++*m_count;
        return false;
    }

private:
    int* m_count;
};

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}


// A grid of 10,000 items with cached thumbnails, scrolled and jumped in a 60 Hz loop; prints
// its figures and answers the worst frame.
double scrollRun(const char* label, const QStringList& small, int steps, int workers, bool reference)
{
    GXCollectionView grid;
    if (reference)
        grid.setItemPrototype(std::make_unique<MainThreadReadBackItem>(QSizeF(150, 136)));
    else
        grid.setItemPrototype(std::make_unique<GXThumbnailCollectionViewItem>(QSizeF(150, 136)));
    grid.setOperationCount(workers);
    grid.resize(1200, 800);
    grid.show();
    GXObjectList objects;
    for (int i = 0; i < 10000; ++i)
        objects.push_back(std::make_shared<GXThumbnailCollectionViewItemObject>(small[i % small.size()]));
    grid.addObjects(objects);
    QElapsedTimer loading;
    loading.start();
    grid.arrangeObjects();
    auto done = [&] {
        for (const auto& o : objects) {
            if (!o->completed())
                return false;
        }
        return true;
    };
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    QCoreApplication::processEvents();
    GXThumbnailCacheManager* cache = grid.cacheManager();
    std::printf("grid of 10,000 items, %s: loaded in %.1f s, %d entries, %d in memory\n", label,
                loading.elapsed() / 1000.0, cache->count(),
                cache->overflowIndex() == -1 ? cache->count() : cache->overflowIndex());

    QScrollBar* bar = grid.verticalScrollBar();
    auto pendingCells = [&] {
        int pending = 0;
        for (const auto& o : objects) {
            auto* thumb = static_cast<GXThumbnailCollectionViewItemObject*>(o.get());
            if (thumb->isImagePending() && grid.isVisibleObject(thumb))
                ++pending;
        }
        return pending;
    };
    // One frame: the scroll step, what reached the main thread since the last frame and the
    // repaint, all on the clock; then the rest of the 16.7 ms of a 60 Hz frame.
    int paints = 0;
    PaintCounter counter(&paints);
    grid.viewport()->installEventFilter(&counter);
    auto frame = [&](int value) {
        QElapsedTimer timer;
        timer.start();
        if (value >= 0)
            bar->setValue(value);
        // The event loop's turn: answers from the readers, then the repaint of what changed.
        QCoreApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (ms < 16.7)
            std::this_thread::sleep_for(std::chrono::microseconds(qint64((16.7 - ms) * 1000)));
        return ms;
    };
    const int step = 60;  // one wheel notch: three lines of 20
    std::vector<double> times;
    int direction = 1;
    int framesWithPlaceholders = 0;
    for (int i = 0; i < steps; ++i) {
        if (bar->value() + step * direction > bar->maximum() || bar->value() + step * direction < 0)
            direction = -direction;
        times.push_back(frame(bar->value() + step * direction));
        framesWithPlaceholders += pendingCells() > 0 ? 1 : 0;
    }
    // Far jumps: rows whose pictures are not decoded yet; frames run on until every cell on
    // screen shows its picture.
    std::vector<double> jumps;
    std::vector<double> fills;
    for (int i = 0; i < 40; ++i) {
        QElapsedTimer fill;
        fill.start();
        jumps.push_back(frame(int((i * 7919LL) % std::max(1, bar->maximum()))));
        while (pendingCells() > 0 && fill.elapsed() < 5000)
            jumps.push_back(frame(-1));
        fills.push_back(fill.nsecsElapsed() / 1e6);
    }
    const double stepMedian = percentile(times, 0.5), stepWorst = *std::max_element(times.begin(), times.end());
    std::printf("  scroll step of %d px, %d frames: median %.2f ms, worst %.2f ms (targets 8 and 16%s); "
                "%d frames showed placeholders\n",
                step, steps, stepMedian, stepWorst,
                reference ? ", not judged for the reference"
                          : (std::string(": ") + bench::target("thumbnail grid scroll step median <= 8 ms", stepMedian <= 8) + ", "
                             + bench::target("thumbnail grid scroll step worst <= 16 ms", stepWorst <= 16))
                                .c_str(),
                framesWithPlaceholders);
    std::printf("  jump to an unseen place, 40 jumps: frames median %.2f ms, worst %.2f ms; screen filled "
                "after median %.0f ms, worst %.0f ms; %d repaints in %zu frames\n",
                percentile(jumps, 0.5), *std::max_element(jumps.begin(), jumps.end()), percentile(fills, 0.5),
                *std::max_element(fills.begin(), fills.end()), paints, times.size() + jumps.size());
    std::fflush(stdout);
    return std::max(*std::max_element(times.begin(), times.end()), *std::max_element(jumps.begin(), jumps.end()));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int files = 1000;
    int steps = 800;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--files"))
            files = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--steps"))
            steps = args[i + 1].toInt();
    }
    const int workers = std::max(1, QThread::idealThreadCount());
    const QString data = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("thumbnail-data"));

    // --- 1. Thumbnails of real-size photographs ---
    const QStringList corpus = ensureCorpus(data + QStringLiteral("/photos"), QStringLiteral("--corpus"), files);
    if (corpus.size() < files) {
        std::fprintf(stderr, "no corpus (plasma-workspace-wallpapers and %s needed)\n", LUMENO_SAMPLES_TOOL);
        return 1;
    }
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    std::printf("thumbnails of %d JPEGs (288 px), %d workers\n", files, workers);
    int ours = 0;
    const double oursSeconds = ourPipeline(corpus, workers, &ours);
    std::printf("  ours          %7.2f s  %6.1f files/s  (%d made)\n", oursSeconds, ours / oursSeconds, ours);
    if (!vips.isEmpty()) {
        int theirs = 0;
        const double vipsSeconds = vipsPipeline(vips, corpus, workers, &theirs);
        std::printf("  vipsthumbnail %7.2f s  %6.1f files/s  (%d made)\n", vipsSeconds, theirs / vipsSeconds, theirs);
        std::printf("  ratio ours / vipsthumbnail = %.2f (target <= 1.5): %s\n", oursSeconds / vipsSeconds,
                    bench::target("thumbnails <= 1.5 x vipsthumbnail", oursSeconds <= 1.5 * vipsSeconds));
    } else {
        std::printf("  vipsthumbnail not found (libvips-tools): no reference\n");
    }
    std::fflush(stdout);

    // --- 2. Scrolling a grid of 10,000 cached thumbnails ---
    const QStringList small = ensureCorpus(data + QStringLiteral("/small"), QStringLiteral("--small"), 200);
    if (small.isEmpty())
        return 1;
    GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), qint64(64) << 20);
    const double reference = scrollRun("main-thread read-back (before)", small, steps, workers, true);
    const double oursWorst = scrollRun("read-back on the cache's readers", small, steps, workers, false);
    std::printf("  worst frame: ours %.2f ms, main-thread read-back %.2f ms: target 16 ms %s\n", oursWorst, reference,
                bench::target("thumbnail grid every frame <= 16 ms", oursWorst <= 16.0));
    GXThumbnailCacheManager::uninitialize();
    return bench::targetsExitCode();
}
