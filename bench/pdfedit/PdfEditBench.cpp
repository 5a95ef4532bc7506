// PDF edit on real PDFs, as a person meets it: the screen (PDFEditView over a stand-in host, in
// a shown window on a real X display) from the hand-over of the file until every page has its
// 288-pixel picture and every page in view shows it, beside pdftoppm making 288-pixel pictures
// of the same pages (-scale-to 288); the two take turns in one run so that a busy machine slows
// both alike. The files: a manual of 36 pages (libtasn1-doc) and one of 216 pages that qpdf
// makes of six copies of it. Printed for each: when the first thumbnail was on screen, when all
// were, and the longest time the main thread stayed away from its event loop from the hand-over
// on (a 1 ms timer's longest interval). Then the preview: Space and eight clicks on the
// next-page button, each waiting for its page, with the main thread's longest gap meanwhile.
// Beside them the engine itself making the same 288-pixel pictures in this process, page after
// page on a thread of its own as the screen's one worker does, and drawing each page the preview
// went to as the preview asks for it. Each time is the median of the runs; the gaps are the
// worst run's. Targets: every thumbnail within 2 times pdftoppm and 1.3 times the engine, the
// next preview page within 1.3 times the engine's drawing of it, and no gap over 50 ms (one
// frame or two), for the thumbnails and for the preview alike.
// Then the Save window of PDF edit: from Save All until the window is up, for every page of
// the file beside one page of it, and the main thread's longest time away from its loop
// meanwhile. Targets: every page within 2 times one page plus 50 ms, and no gap over 100 ms.
// Without a display the program runs itself again under xvfb-run.
//
//   pdfedit_bench [file.pdf] [--runs n] [--shot file.png] [--gaps]
#include "bench/UnderXvfb.h"
#include "bench/BenchClock.h"
#include "bench/BenchTargets.h"
#include "addons/pdfedit/PDFEditDetailViewController.h"
#include "addons/pdfedit/PDFEditThumbnailViewItemInfo.h"
#include "addons/pdfedit/PDFEditView.h"
#include "addons/pdfedit/PDFEditViewController.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/settings/PreferenceSettings.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCacheManager.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"
#include "controls/hud/GXHUDButton.h"

#include "pdfutility/reading/VWNWUtility.h"
#include "platform/pdf/DRTIMG.h"
#include "platform/core/TemporaryFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {


class BenchHost : public platform::Object,
                  public IDiraVudeInterface,
                  public IDiraVudePreferences,
                  public IDiraVudeViewController {
public:
    explicit BenchHost(QString root)
        : m_root(std::move(root))
    {
    }
    platform::Object* getInterface(const QString& name) override
    {
        return name == QLatin1String("IDiraVudePreferences") || name == QLatin1String("IDiraVudeViewController") ? this
                                                                                                                  : nullptr;
    }
    StatusCode getPreferences(std::unique_ptr<PreferenceSettings>* out) override
    {
        auto settings = std::make_unique<PreferenceSettings>();
        settings->setAddOnDataRoot(m_root + QStringLiteral("/data"));
        settings->setAddOnTempDataRoot(m_root + QStringLiteral("/temp"));
        *out = std::move(settings);
        return kStatusOK;
    }
    void showLeftView() override { }
    void hideLeftView() override { }
    StatusCode requestDestroyAddOnView(platform::Object*) override { return kStatusOK; }
    void requestDisplayMode(int) override { }
    void setEnabledMainWindow(bool) override { }
    bool displayApplicationManual() override { return false; }
    bool lockViewManagerIfNeeded() override { return false; }
    void unlockViewManager() override { }

private:
    QString m_root;
};

// The main thread's event loop watched by a 1 ms timer: the longest interval between two ticks
// is the longest time the thread was away from its loop (drawing, reading, waiting). The timer
// fires in nested loops too (a modal window's, a wait's), which keep the window alive.
class LoopWatch {
public:
    explicit LoopWatch(const QElapsedTimer& clock, bool verbose)
        : m_clock(clock)
        , m_verbose(verbose)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    // From now on; `onTick` is called at each tick with the clock's time.
    void start(std::function<void(qint64)> onTick)
    {
        m_onTick = std::move(onTick);
        m_last = m_clock.nsecsElapsed();
        m_lastCpu = bench::threadCpuSeconds();
        m_longest = 0;
        m_longestWork = 0;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    double longest() const { return double(m_longest) / 1e9; }
    // The main thread's largest processor time within one gap: its own work, without the
    // waits for a core that a busy machine adds.
    double longestWork() const { return m_longestWork; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 gap = now - m_last;
        const double cpu = bench::threadCpuSeconds();
        // The main thread's own processor time over the gap tells work from a wait for a core.
        if (m_verbose && gap > 5'000'000)
            std::fprintf(stderr, "    gap %.0f ms (main thread's processor %.1f ms) at %.0f ms (monotonic clock %.4f s)\n",
                         gap / 1e6, (cpu - m_lastCpu) * 1e3, m_last / 1e6,
                         double(m_clock.msecsSinceReference()) / 1e3 + double(m_last) / 1e9);
        m_longestWork = std::max(m_longestWork, cpu - m_lastCpu);
        m_lastCpu = cpu;
        m_longest = std::max(m_longest, gap);
        m_last = now;
        if (m_onTick)
            m_onTick(now);
    }

    const QElapsedTimer& m_clock;
    bool m_verbose = false;
    QTimer m_timer;
    std::function<void(qint64)> m_onTick;
    qint64 m_last = 0;
    double m_lastCpu = 0;
    qint64 m_longest = 0;
    double m_longestWork = 0;
};

struct Opening {
    double first = 0;      // seconds from the hand-over to the first thumbnail shown
    double all = 0;        // ... to every page's picture made and every page in view showing it
    double longestGap = 0; // the main thread's longest time away from its loop meanwhile
    double longestWork = 0; // the main thread's largest processor time within one gap
    double mainCpu = 0;    // the main thread's processor time meanwhile, seconds
    double previewStep = 0;       // seconds from a click on the next-page button to its page shown
    double previewLongestGap = 0; // the main thread's longest gap over the clicks
    double previewLongestWork = 0;
    std::vector<int> previewPages; // the pages of the file the clicks went to
    int pages = 0;
    bool complete = false;
    bool previewComplete = false;
};

// Pages whose picture is made, and pages in view still without one.
std::pair<int, int> thumbnailState(GXCollectionView* list, int* shown)
{
    int made = 0, waiting = 0;
    *shown = 0;
    for (const auto& object : list->objects()) {
        auto* page = dynamic_cast<GXThumbnailCollectionViewItemObject*>(object.get());
        if (!page)
            continue;
        made += page->completed() ? 1 : 0;
        const bool has = !page->image().isNull();
        *shown += has ? 1 : 0;
        waiting += !has && list->isVisibleObject(page) ? 1 : 0;
    }
    return { made, waiting };
}

// Runs the loop until `done` answers true at a tick (or `limit` seconds pass); false then.
bool runUntil(LoopWatch& watch, const QElapsedTimer& clock, double limit, const std::function<bool(qint64)>& done)
{
    QEventLoop loop;
    bool met = false;
    const qint64 end = clock.nsecsElapsed() + qint64(limit * 1e9);
    watch.start([&](qint64 now) {
        if (done(now)) {
            met = true;
            loop.quit();
        } else if (now > end) {
            loop.quit();
        }
    });
    loop.exec();
    watch.stop();
    return met;
}

// What the program's window shows before PDF edit opens, as its folder view does: the file's
// name and a picture read from a JPEG file, so that, as there, text has been drawn and pictures
// read in this process before the hand-over.
QWidget* hostContent(const QString& pdf, const QString& scratch)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    const QString photo = scratch + QStringLiteral("/photo.jpg");
    if (!QFileInfo::exists(photo)) {
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 150));
        picture.save(photo, "JPEG");
    }
    QImageReader reader(photo);
    reader.setScaledSize(QSize(160, 120));
    auto* thumbnail = new QLabel;
    thumbnail->setPixmap(QPixmap::fromImage(reader.read()));
    row->addWidget(thumbnail);
    row->addWidget(new QLabel(QFileInfo(pdf).fileName()), 1);
    return content;
}

// The host's window is up when the user asks for PDF edit; the hand-over (the view made, the
// file handed to it, the view put into the window in place of the folder's) runs in one event,
// as the host's does. Then the loop runs until every page has its picture; then the preview
// takes eight steps.
Opening openInPDFEdit(BenchHost* host, const QString& pdf, const QString& scratch, const QString& shot, bool verbose)
{
    Opening result;
    QWidget window;
    window.resize(1200, 760);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget* folder = hostContent(pdf, scratch);
    column->addWidget(folder, 1);
    window.show();
    QElapsedTimer clock;
    clock.start();
    LoopWatch watch(clock, verbose);
    runUntil(watch, clock, 5, [&](qint64) { return window.windowHandle() && window.windowHandle()->isExposed(); });

    PDFEditView view;
    bool handedOver = false, failed = false;
    GXCollectionView* list = nullptr;
    qint64 start = 0;
    double startCpu = 0;
    QTimer::singleShot(0, [&] {
        start = clock.nsecsElapsed();
        startCpu = bench::threadCpuSeconds();
        // With --gaps, the main thread's processor time of each step of the hand-over.
        double mark = bench::threadCpuSeconds();
        const auto step = [&](const char* what) {
            const double now = bench::threadCpuSeconds();
            if (verbose)
                std::fprintf(stderr, "    hand-over: %s %.1f ms\n", what, (now - mark) * 1e3);
            mark = now;
        };
        view.setDiraVudeIF(host);
        view.initialize();
        step("initialize");
        QWidget* addOnView = nullptr;
        QWidget* controlView = nullptr;
        QMenu* menu = nullptr;
        if (view.setDataSource({ pdf }, 0) != kStatusOK) {
            failed = true;
            return;
        }
        step("setDataSource");
        if (view.createView(&window, &addOnView, &controlView, &menu) != kStatusOK) {
            failed = true;
            return;
        }
        step("createView");
        folder->hide();
        column->addWidget(addOnView, 1);
        column->addWidget(controlView);
        view.notifyViewAdded();
        step("notifyViewAdded");
        list = PDFEditViewController::sharedController()->collectionView();
        result.pages = list->count();
        handedOver = true;
    });
    // The pages are looked through every 4 ms, not at every tick: the look at hundreds of pages
    // costs the main thread time of its own, which is left out of the screen's.
    qint64 looked = 0;
    double lookingCpu = 0;
    result.complete = runUntil(watch, clock, 120, [&](qint64 now) {
        if (failed)
            return true;
        if (!handedOver || now - looked < 4'000'000)
            return false;
        looked = now;
        const double before = bench::threadCpuSeconds();
        int shown = 0;
        const auto [made, waiting] = thumbnailState(list, &shown);
        lookingCpu += bench::threadCpuSeconds() - before;
        if (shown > 0 && result.first == 0)
            result.first = double(now - start) / 1e9;
        if (made < result.pages || waiting > 0)
            return false;
        result.all = double(now - start) / 1e9;
        result.mainCpu = bench::threadCpuSeconds() - startCpu - lookingCpu;
        return true;
    }) && !failed;
    result.longestGap = watch.longest();
    result.longestWork = watch.longestWork();
    if (!shot.isEmpty())
        window.grab().save(shot);

    if (result.complete) {
        // Space in the list opens the preview; then the next-page button, page by page.
        PDFEditViewController* controller = PDFEditViewController::sharedController();
        PDFEditDetailViewController* preview = controller->detailViewController();
        const auto pageShown = [&] { return !preview->isRendering() && !preview->image().isNull(); };
        bool pressed = false;
        QTimer::singleShot(0, [&] {
            QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(list, &space);
            pressed = true;
        });
        result.previewComplete = runUntil(watch, clock, 30, [&](qint64) { return pressed && pageShown(); })
            && controller->displayMode() == 2;
        std::vector<double> steps;
        double longest = watch.longest();
        double longestWork = watch.longestWork();
        for (int step = 0; step < 8 && result.previewComplete; ++step) {
            qint64 clicked = 0;
            QTimer::singleShot(0, [&] {
                clicked = clock.nsecsElapsed();
                preview->nextPageButton()->click();
            });
            result.previewComplete = runUntil(watch, clock, 30, [&](qint64 now) {
                if (clicked == 0 || !pageShown())
                    return false;
                steps.push_back(double(now - clicked) / 1e9);
                return true;
            });
            longest = std::max(longest, watch.longest());
            longestWork = std::max(longestWork, watch.longestWork());
            if (auto* page = dynamic_cast<PDFEditThumbnailViewItemInfo*>(list->activeObject().get()))
                result.previewPages.push_back(page->pdfPageNum());
        }
        if (result.previewComplete) {
            std::sort(steps.begin(), steps.end());
            result.previewStep = steps[steps.size() / 2];
            result.previewLongestGap = longest;
            result.previewLongestWork = longestWork;
        }
    }
    view.destroyView();
    view.unInitialize();
    PDFEditViewController::sharedRelease();
    return result;
}

struct SaveOpening {
    double shown = 0;      // seconds from the request to the window up
    double longestGap = 0; // the main thread's longest time away from its loop
    bool complete = false;
};

// Opens the file in PDF edit and asks to save all its pages, or its first page alone; the
// time until the Save window is shown, then Cancel.
SaveOpening openSaveWindow(BenchHost* host, const QString& pdf, bool allPages)
{
    SaveOpening result;
    QWidget window;
    window.resize(1200, 760);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    PDFEditView view;
    view.setDiraVudeIF(host);
    view.initialize();
    if (view.setDataSource({ pdf }, 0) != kStatusOK)
        return result;
    QWidget* addOnView = nullptr;
    QWidget* controlView = nullptr;
    QMenu* menu = nullptr;
    if (view.createView(&window, &addOnView, &controlView, &menu) != kStatusOK)
        return result;
    column->addWidget(addOnView, 1);
    column->addWidget(controlView);
    window.show();
    view.notifyViewAdded();
    PDFEditViewController* controller = PDFEditViewController::sharedController();
    QElapsedTimer clock;
    QTimer tick;
    tick.setInterval(1);
    qint64 last = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        result.longestGap = std::max(result.longestGap, double(now - last) / 1e9);
        last = now;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QLatin1String("PDFSaveWindow") && modal->isVisible()) {
            result.shown = double(now) / 1e9;
            result.complete = true;
            tick.stop();
            if (auto* cancel = modal->findChild<QPushButton*>(QStringLiteral("cancelButton")))
                cancel->click();
        } else if (now > 60'000'000'000LL) {
            tick.stop();
        }
    });
    clock.start();
    tick.start();
    if (allPages) {
        controller->saveAllPages();
    } else {
        controller->selectFirst();
        controller->saveSelectedPages();
    }
    tick.stop();
    view.destroyView();
    view.unInitialize();
    PDFEditViewController::sharedRelease();
    return result;
}

// The engine's own drawing of each page the preview went to, as the preview asks for it on its
// worker (the file opened, the page drawn at the library's resolution, the file let go), one
// page after another on a thread of its own: the median, in seconds.
double enginePreviewPages(const QString& pdf, const std::vector<int>& pages)
{
    std::vector<double> each;
    std::thread worker([&] {
        for (const int page : pages) {
            QElapsedTimer clock;
            clock.start();
            const QImage picture = PDFEditDetailViewController::renderPage(pdf, page, true);
            VWNWUtility::closeThreadReader();
            if (picture.isNull())
                return;
            each.push_back(double(clock.nsecsElapsed()) / 1e9);
        }
    });
    worker.join();
    if (each.size() != pages.size() || each.empty())
        return -1;
    std::sort(each.begin(), each.end());
    return each[each.size() / 2];
}

// The number of pages pdfinfo finds in `pdf`, 0 when it finds none.
int pdfPageCount(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf });
    info.waitForFinished(60'000);
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// The engine making every page's 288-pixel picture in this process, one page after another on a
// thread of its own, as the screen's one worker asks for them (the picture taken out of the
// engine's record); seconds, or -1 when a page was not drawn.
double engineThumbnails(const QString& pdf, int pages)
{
    double seconds = -1;
    std::thread worker([&] {
        QElapsedTimer clock;
        clock.start();
        for (int page = 1; page <= pages; ++page) {
            DRTIMG* record = VWNWUtility::newDRTIMGFromPDF(pdf, page, GXThumbnailCollectionViewItemObject::kThumbnailPixel);
            const QImage picture = record ? VWNWUtility::newCGImageFromDRTIMG(record) : QImage();
            VWNWUtility::releaseNativeDRTIMG(record);
            if (picture.isNull())
                return;
        }
        seconds = double(clock.nsecsElapsed()) / 1e9;
        VWNWUtility::closeThreadReader();
    });
    worker.join();
    return seconds;
}

double pdftoppm(const QString& pdf, const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), { QStringLiteral("-scale-to"), QStringLiteral("288"), pdf, folder + QStringLiteral("/p") });
    if (!process.waitForFinished(120'000) || process.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The 216-page file: six copies of the manual, one after the other, written by qpdf.
QString longerFile(const QString& manual, const QString& folder)
{
    const QString path = folder + QStringLiteral("/manual-216.pdf");
    QStringList arguments { QStringLiteral("--empty"), QStringLiteral("--pages") };
    for (int i = 0; i < 6; ++i)
        arguments << manual;
    arguments << QStringLiteral("--") << path;
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), arguments);
    if (!qpdf.waitForFinished(60'000) || qpdf.exitCode() != 0)
        return {};
    return path;
}

// One file opened `runs` times in PDF edit beside pdftoppm; the figures and the targets.
bool measureFile(BenchHost* host, const QString& pdf, int runs, const QString& shot, bool verbose, const QString& scratch)
{
    std::vector<double> firsts, alls, gaps, works, references, engineThumbs, steps, previewGaps, previewWorks, enginePages, mainCpus;
    int pages = 0;
    for (int run = 0; run < runs; ++run) {
        // The engine's pass goes first in every other run: whichever goes second finds the
        // engine's caches (its fonts) warm.
        const int pageCount = run % 2 ? 0 : pdfPageCount(pdf);
        const double engineFirst = run % 2 ? 0 : engineThumbnails(pdf, pageCount);
        const Opening opening = openInPDFEdit(host, pdf, scratch, run == runs - 1 ? shot : QString(), verbose);
        if (!opening.complete || !opening.previewComplete) {
            std::fprintf(stderr, "pdfedit_bench: %s, %d pages: %s\n", qPrintable(QFileInfo(pdf).fileName()), opening.pages,
                         opening.complete ? "the preview did not show its pages" : "not every thumbnail was shown");
            return false;
        }
        pages = opening.pages;
        firsts.push_back(opening.first);
        alls.push_back(opening.all);
        gaps.push_back(opening.longestGap);
        works.push_back(opening.longestWork);
        mainCpus.push_back(opening.mainCpu);
        steps.push_back(opening.previewStep);
        previewGaps.push_back(opening.previewLongestGap);
        previewWorks.push_back(opening.previewLongestWork);
        const double engine = enginePreviewPages(pdf, opening.previewPages);
        if (engine < 0) {
            std::fprintf(stderr, "pdfedit_bench: the engine did not draw the preview's pages\n");
            return false;
        }
        enginePages.push_back(engine);
        const double reference = pdftoppm(pdf, scratch + QStringLiteral("/ppm"));
        if (reference < 0) {
            std::fprintf(stderr, "pdfedit_bench: pdftoppm failed (poppler-utils)\n");
            return false;
        }
        references.push_back(reference);
        const double thumbnailsByEngine = run % 2 ? engineThumbnails(pdf, opening.pages) : engineFirst;
        if (thumbnailsByEngine < 0) {
            std::fprintf(stderr, "pdfedit_bench: the engine did not draw every page's thumbnail\n");
            return false;
        }
        engineThumbs.push_back(thumbnailsByEngine);
    }
    // The main thread is never to be held past 50 ms: the worst run is judged, the first of the
    // process (which loads the screen's pictures and fonts) too.
    const auto worst = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    const double all = median(alls), reference = median(references), gap = worst(gaps), previewGap = worst(previewGaps);
    const double ratio = all / reference;
    const double step = median(steps), engine = median(enginePages), stepRatio = step / engine;
    const std::string name = QFileInfo(pdf).fileName().toStdString() + " (" + std::to_string(pages) + " pages)";
    std::printf("PDF edit, thumbnails of %s, median of %d runs\n", name.c_str(), runs);
    std::printf("  every thumbnail shown %.3f s  pdftoppm -scale-to 288 %.3f s  ratio %.2f (target <= 2: %s)\n", all,
                reference, ratio, bench::target("PDF edit thumbnails of " + name + " <= 2 x pdftoppm", ratio <= 2));
    const double engineRatio = all / median(engineThumbs);
    std::printf("  the engine making the same pictures in this process, one after another %.3f s; ratio %.2f (target <= 1.3: "
                "%s)\n",
                median(engineThumbs), engineRatio,
                bench::target("PDF edit thumbnails of " + name + " <= 1.3 x the engine", engineRatio <= 1.3));
    std::printf("  first thumbnail shown %.0f ms; the main thread's processor time until every one was %.0f ms\n",
                median(firsts) * 1e3, median(mainCpus) * 1e3);
    std::printf("  longest main-thread gap %.0f ms in the worst run (median %.0f ms; the main thread's own work in one "
                "gap at most %.1f ms; target <= 50 ms: %s)\n",
                gap * 1e3, median(gaps) * 1e3, worst(works) * 1e3,
                bench::target("PDF edit thumbnails of " + name + ": main-thread gap <= 50 ms", gap <= 0.05));
    std::printf("  preview, next page shown %.0f ms after the click; the engine drawing that page %.0f ms; ratio %.2f "
                "(target <= 1.3: %s)\n",
                step * 1e3, engine * 1e3, stepRatio,
                bench::target("PDF edit preview of " + name + ": next page <= 1.3 x the engine's drawing", stepRatio <= 1.3));
    std::printf("  preview, longest main-thread gap %.0f ms in the worst run (median %.0f ms; own work in one gap at most "
                "%.1f ms; target <= 50 ms: %s)\n",
                previewGap * 1e3, median(previewGaps) * 1e3, worst(previewWorks) * 1e3,
                bench::target("PDF edit preview of " + name + ": main-thread gap <= 50 ms", previewGap <= 0.05));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawn on a real X display, as a person sees it; without one, under xvfb-run.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return bench::againUnderXvfb(argc, argv, "1280x800x24", "pdfedit_bench");
    QApplication app(argc, argv);
    QString pdf;
    QString shot;
    int runs = 7;
    bool verbose = false;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--shot") && i + 1 < arguments.size())
            shot = arguments[++i];
        else if (arguments[i] == QLatin1String("--runs") && i + 1 < arguments.size())
            runs = std::max(1, arguments[++i].toInt());
        else if (arguments[i] == QLatin1String("--gaps"))
            verbose = true;
        else
            pdf = QFileInfo(arguments[i]).absoluteFilePath();
    }
    const QString manual = QStringLiteral("/usr/share/doc/libtasn1-doc/libtasn1.pdf");
    if (pdf.isEmpty() && !QFileInfo::exists(manual)) {
        std::fprintf(stderr, "pdfedit_bench: %s is missing (libtasn1-doc)\n", qPrintable(manual));
        return 1;
    }
    if (!pdf.isEmpty() && !QFileInfo::exists(pdf)) {
        std::fprintf(stderr, "pdfedit_bench: %s is missing\n", qPrintable(pdf));
        return 1;
    }
    QTemporaryDir scratch;
    GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), 64 << 20);
    BenchHost host(scratch.path());

    QStringList files { pdf.isEmpty() ? manual : pdf };
    if (pdf.isEmpty()) {
        const QString longer = longerFile(manual, scratch.path());
        if (longer.isEmpty()) {
            std::fprintf(stderr, "pdfedit_bench: qpdf could not make the 216-page file (qpdf)\n");
            return 1;
        }
        files << longer;
    }
    for (const QString& file : files) {
        if (!measureFile(&host, file, runs, file == files.last() ? shot : QString(), verbose, scratch.path()))
            return bench::targetsExitCode(1);
    }
    pdf = files.first();

    std::vector<double> all36, one, saveGaps;
    for (int run = 0; run < runs; ++run) {
        const SaveOpening every = openSaveWindow(&host, pdf, true);
        const SaveOpening single = openSaveWindow(&host, pdf, false);
        if (!every.complete || !single.complete) {
            std::fprintf(stderr, "pdfedit_bench: the Save window did not come up\n");
            return bench::targetsExitCode(1);
        }
        all36.push_back(every.shown);
        one.push_back(single.shown);
        saveGaps.push_back(every.longestGap);
    }
    const double every = median(all36), single = median(one);
    const double worstGap = *std::max_element(saveGaps.begin(), saveGaps.end());
    std::printf("PDF edit, Save window up: every page of %s %.0f ms, one page %.0f ms (target <= 2 x + 50 ms: %s)\n",
                qPrintable(QFileInfo(pdf).fileName()), every * 1e3, single * 1e3, bench::target("Save window of every page <= 2 x one page + 50 ms", every <= 2 * single + 0.05));
    std::printf("  longest main-thread gap %.0f ms (worst run; target <= 100 ms: %s)\n", worstGap * 1e3,
                bench::target("Save window main-thread gap <= 100 ms", worstGap <= 0.1));
    return bench::targetsExitCode();
}
