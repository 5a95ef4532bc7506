// Thumbnails of a 36-page PDF in PDF edit: the real screen (PDFEditView over a stand-in host,
// its page list in a shown window) from the moment the file is handed over until every page
// shows its 288-pixel picture, beside pdftoppm making 288-pixel pictures of the same pages
// (-scale-to 288), the two turn about in one run so that a busy machine slows both alike.
// Also printed: when the first thumbnail was on screen, and the longest time the main thread
// stayed away from its event loop while the pictures were made.
// Each time is the median of the runs. Target: at most 2 times pdftoppm.
// Then the Save window of PDF edit: from Save All until the window is up, for every page of
// the file beside one page of it, and the main thread's longest time away from its loop
// meanwhile. Targets: every page within 2 times one page plus 50 ms, and no gap over 100 ms.
//
//   pdfedit_bench [file.pdf] [--runs n] [--shot file.png]
#include "bench/BenchTargets.h"
#include "addons/pdfedit/PDFEditView.h"
#include "addons/pdfedit/PDFEditViewController.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/settings/PreferenceSettings.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCacheManager.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"

#include "platform/core/TemporaryFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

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

struct Opening {
    double first = 0;  // seconds to the first thumbnail shown
    double all = 0;    // seconds to every thumbnail shown
    double longestGap = 0; // the main thread's longest time away from its loop
    int pages = 0;
    bool complete = false;
};

int shownThumbnails(GXCollectionView* list)
{
    int shown = 0;
    for (const auto& object : list->objects())
        if (auto* page = dynamic_cast<GXThumbnailCollectionViewItemObject*>(object.get()); page && !page->image().isNull())
            ++shown;
    return shown;
}

// Opens the file in PDF edit inside a shown window and runs the loop until every page shows
// its picture (or two minutes pass).
Opening openInPDFEdit(BenchHost* host, const QString& pdf, const QString& shot)
{
    Opening result;
    QWidget window;
    window.resize(1200, 760);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    QElapsedTimer clock;
    clock.start();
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
    GXCollectionView* list = PDFEditViewController::sharedController()->collectionView();
    result.pages = list->count();

    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1);
    qint64 last = 0; // the hand-over and the view's creation run on the main thread too
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        result.longestGap = std::max(result.longestGap, double(now - last) / 1e9);
        last = now;
        const int shown = shownThumbnails(list);
        if (shown > 0 && result.first == 0)
            result.first = double(now) / 1e9;
        if (shown == result.pages) {
            result.all = double(now) / 1e9;
            result.complete = true;
            loop.quit();
        } else if (now > 120'000'000'000LL) {
            loop.quit();
        }
    });
    tick.start();
    loop.exec();
    if (!shot.isEmpty())
        window.grab().save(shot);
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString pdf = QStringLiteral("/usr/share/doc/libtasn1-doc/libtasn1.pdf");
    QString shot;
    int runs = 7;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--shot") && i + 1 < arguments.size())
            shot = arguments[++i];
        else if (arguments[i] == QLatin1String("--runs") && i + 1 < arguments.size())
            runs = std::max(1, arguments[++i].toInt());
        else
            pdf = QFileInfo(arguments[i]).absoluteFilePath();
    }
    if (!QFileInfo::exists(pdf)) {
        std::fprintf(stderr, "pdfedit_bench: %s is missing (libtasn1-doc)\n", qPrintable(pdf));
        return 1;
    }
    QTemporaryDir scratch;
    GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), 64 << 20);
    BenchHost host(scratch.path());

    std::vector<double> firsts, alls, gaps, references;
    int pages = 0;
    for (int run = 0; run < runs; ++run) {
        const Opening opening = openInPDFEdit(&host, pdf, run == runs - 1 ? shot : QString());
        if (!opening.complete) {
            std::fprintf(stderr, "pdfedit_bench: %d pages, not every thumbnail was shown\n", opening.pages);
            return 1;
        }
        pages = opening.pages;
        firsts.push_back(opening.first);
        alls.push_back(opening.all);
        gaps.push_back(opening.longestGap);
        const double reference = pdftoppm(pdf, scratch.path() + QStringLiteral("/ppm"));
        if (reference < 0) {
            std::fprintf(stderr, "pdfedit_bench: pdftoppm failed (poppler-utils)\n");
            return 1;
        }
        references.push_back(reference);
    }
    const double all = median(alls), reference = median(references);
    const double ratio = all / reference;
    std::printf("PDF edit, thumbnails of %s (%d pages), median of %d runs\n", qPrintable(QFileInfo(pdf).fileName()), pages,
                runs);
    std::printf("  every thumbnail shown %.3f s  pdftoppm -scale-to 288 %.3f s  ratio %.2f (target <= 2: %s)\n", all,
                reference, ratio, bench::target("PDF edit thumbnails <= 2 x pdftoppm", ratio <= 2));
    std::printf("  first thumbnail shown %.0f ms; longest main-thread gap %.0f ms (worst run %.0f ms)\n",
                median(firsts) * 1e3, median(gaps) * 1e3, *std::max_element(gaps.begin(), gaps.end()) * 1e3);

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
    std::printf("PDF edit, Save window up: every page (%d) %.0f ms, one page %.0f ms (target <= 2 x + 50 ms: %s)\n", pages,
                every * 1e3, single * 1e3, bench::target("Save window of every page <= 2 x one page + 50 ms", every <= 2 * single + 0.05));
    std::printf("  longest main-thread gap %.0f ms (worst run; target <= 100 ms: %s)\n", worstGap * 1e3,
                bench::target("Save window main-thread gap <= 100 ms", worstGap <= 0.1));
    return bench::targetsExitCode();
}
