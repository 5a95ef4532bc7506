// The edit screen of a 24-page photo layout project made from the sample theme, with 96
// photos of 6 megapixels cut from the system's wallpapers:
//  - opening it: the whole build, and the longest the window stays without an event turn
//    meanwhile;
//  - switching pages: the page built from its records and painted on the canvas (target
//    100 ms a page);
//  - one page rendered at 300 dpi for printing, beside Qt decoding that page's photos at the
//    size the page needs them (target: at most twice the decoding).
//
//   editor_bench
#include "bench/BenchTargets.h"
#include "editor/tests/EditorFixtures.h"
#include "editor/tests/EditorPhotos.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/EditPrintData.h"
#include "editor/page/SlotViewController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PageScrollView.h"
#include "editor/screen/PageViewController.h"
#include "editor/view/EditViewBase.h"
#include "editor/view/EditViewStatus.h"

#include "common/contract/PaperInfo.h"
#include "templates/theme/ThemeUtility.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Both the number of photos to make and the least the bench accepts: with even one fewer, main
// stops before measuring.
constexpr int kPhotos = 96;


// Print settings with all three corrections switched off, so that the timed page is not asked for
// work the plain Qt decoding does not do. The object owns the paper; callers get a bare pointer
// that is valid only while this object lives.
class BenchPrintInfo : public IPrintInfo {
public:
    PaperInfo* paperAreaInfo() const override { return paper.get(); }
    bool isEnabledImageCorrect() const override { return false; }
    bool isEnabledRedEyeCorrect() const override { return false; }
    bool isEnabledExifCorrect() const override { return false; }
    std::unique_ptr<PaperInfo> paper = std::make_unique<PaperInfo>();
};

// 3000 x 2000 photos (every third upright) cut from the wallpapers; none without them.
QStringList makePhotos(const QString& folder)
{
    QStringList sources;
    QDirIterator it(QStringLiteral("/usr/share/wallpapers"), { QStringLiteral("*.jpg") }, QDir::Files,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QImageReader(path).size().width() >= 3840)
            sources << path;
    }
    // Directory iteration promises no order. Sorting ties photo i to the same wallpaper in each
    // run on the same system.
    std::sort(sources.begin(), sources.end());
    QStringList photos;
    QDir().mkpath(folder);
    // The wallpapers are used in rotation: with 10 of them, photo 13 comes from index 3. The test
    // for an empty list also keeps the remainder below from dividing by zero.
    for (int i = 0; i < kPhotos && !sources.isEmpty(); ++i) {
        QImageReader reader(sources.at(i % sources.size()));
        const QImage source = reader.read();
        // A wallpaper that cannot be decoded leaves a gap in the numbering and a shorter list,
        // which main notices by its count.
        if (source.isNull())
            continue;
        const QSize size = i % 3 == 2 ? QSize(2000, 3000) : QSize(3000, 2000);
        // Scaled until it covers the wanted size, then cut at an offset that depends on i, so
        // photos from the same wallpaper differ. Photo 10 is cut from (170, 130).
        QImage photo = source.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                           .copy(QRect(QPoint((i * 37) % 200, (i * 53) % 200), size));
        const QString path = folder + QStringLiteral("/photo%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        if (edittest::writeJpeg(path, photo, 1, 90))
            photos << path;
    }
    return photos;
}

// Takes the samples by value, so sorting leaves the caller's list in its order. An even count
// gives the upper of the two middle values, index 24 of 48; an empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept. This has to be set before QApplication is
    // constructed, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The sample themes are staged beside the program.
    if (qEnvironmentVariableIsEmpty("LUMENO_APP_DIR"))
        qputenv("LUMENO_APP_DIR", LUMENO_BENCH_APP_DIR);
    QApplication app(argc, argv);
    edittest::AddOnFixture addOn;
    edittest::AlertAnswerer answerer;
    edittest::PhotoLayoutView view;
    view.setPrintMain(&addOn.main);
    view.initialize();
    QVariantMap info;
    // The project comes first because the theme and the photos are both put into folders whose
    // paths its file manager supplies.
    if (view.createProject(&info) != kStatusOK) {
        std::printf("editor bench: no project\n");
        return 1;
    }
    ProjectFileManager& files = *view.projectFileManager();
    ThemeUtility themes;
    const auto theme = themes.getThemeFromDirectory(edittest::sampleTheme(QStringLiteral("PhotoLayoutPrint")));
    quint32 error = 0;
    if (!theme || !themes.copyTheme(&*theme, files.pathAddOnXPrintWorkXPrintLmq(), &error)) {
        std::printf("editor bench: no sample theme\n");
        return 1;
    }
    const QStringList photos = makePhotos(files.pathAddOnXPrintWorkXPrintLmqWorkSrcimage());
    if (photos.size() < kPhotos) {
        std::printf("editor bench: no corpus (plasma-workspace-wallpapers missing?)\n");
        return 1;
    }
    // The work's side files, as adding the photos writes them.
    edittest::writePhotoInfo(files.pathAddOnXPrintWorkXPrintLmqWorkSrcimage(), photos);

    QWidget window;
    QWidget* page = nullptr;
    QWidget* control = nullptr;
    QMenu* menu = nullptr;
    // The longest the main thread goes without turning its event loop while the screen is
    // built: the time the window neither paints nor answers.
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer ticks;
    // A tick can only arrive when the event loop turns, so the gap between two ticks shows how
    // long the thread was busy. If building blocks for 800 ms, the next tick records roughly that.
    // Gaps around the 10 ms interval are normal even when nothing blocks.
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.elapsed());
        sinceTick.restart();
    });
    QElapsedTimer open;
    open.start();
    // Started before the timer, so the first tick counts from the beginning of the opening.
    sinceTick.start();
    ticks.start();
    if (view.createView(&window, &page, &control, &menu) != kStatusOK) {
        std::printf("editor bench: the edit screen could not be built\n");
        return 1;
    }
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(page, 1);
    column->addWidget(control);
    window.resize(1280, 800);
    window.show();
    auto* screen = dynamic_cast<EditViewBaseController*>(view.editViewBaseController());
    screen->startCreateWorkshopView();
    // Handles what is pending, such as the window's first paint, while the opening time is still
    // running.
    QApplication::processEvents();
    const double openMs = open.elapsed();
    ticks.stop();
    // The stretch since the last tick has no tick to report it, so it is added by hand. Without
    // this, a build that blocked right to the end would go uncounted.
    longestStall = std::max(longestStall, sinceTick.elapsed());
    EditDataManagerBase* data = screen->dataManager();
    PageViewController* pages = screen->pageViewController();
    const quint32 count = data->previewCount();
    std::printf("editor bench: %u pages of %lld photos opened in %.0f ms, the window at most %lld ms without an event turn\n",
                count, qlonglong(photos.size()), openMs, qlonglong(longestStall));

    // Page switches: each page built and painted on the canvas, twice round.
    std::vector<double> switches, builds;
    for (int round = 0; round < 2; ++round)
        for (quint32 i = 0; i < count; ++i) {
            QElapsedTimer t;
            t.start();
            // Starts at page 1 and ends each round on page 0, so with several pages no two calls
            // in a row ask for the same page, even between rounds: 22, 23, 0, 1.
            pages->showPreview((i + 1) % count);
            const double built = t.nsecsElapsed() / 1e6;
            // repaint() paints at once, where update() would only queue the painting and leave it
            // outside the measured time. The build time taken just before is thus a part of the
            // switch time.
            pages->pageScrollView()->viewport()->repaint();
            switches.push_back(t.nsecsElapsed() / 1e6);
            builds.push_back(built);
        }
    const double switchMs = median(switches);
    const double worstSwitch = *std::max_element(switches.begin(), switches.end());

    // One page at 300 dpi, and Qt decoding its photos at the sizes that page needs.
    const QSizeF paper = data->pageSizeInPoints();
    EditPrintData print(QStringLiteral("L"), paper.transposed(), QStringLiteral("Landscape"), screen);
    print.initialize();
    auto printInfo = std::make_shared<BenchPrintInfo>();
    printInfo->paper->setImageableArea(QRectF(QPointF(), paper));
    printInfo->paper->setResolutionX(300);
    printInfo->paper->setResolutionY(300);
    print.setPrintInfo(printInfo);
    // This page manager serves only to find out which photos the page holds and how large they
    // appear; it is released before the timing starts.
    const auto shown = data->makePageManagerAtPageNumber(0, EditPageManagerBase::kStatePrinted);
    shown->arrangeObjects();
    struct Need {
        QString path;
        QSize pixels;
    };
    std::vector<Need> needs;
    // Objects that are not slots, and slots without a photo, add nothing to the reference
    // decoding.
    for (const auto& object : shown->objectControllers())
        if (auto* slot = dynamic_cast<SlotViewController*>(object.get()); slot && !slot->isEmpty()) {
            // Sizes on the page are in points, 72 to the inch, so 300 dpi multiplies them by
            // 300/72: 144 points at scale factor 1 become 600 pixels. Fractions are rounded up
            // below, so the reference never decodes too few pixels.
            const QSizeF image = slot->slotView()->imageSize() * slot->slotView()->scaleFactor() * (300.0 / 72.0);
            needs.push_back({ slot->slotView()->imagePath(), QSize(int(std::ceil(image.width())), int(std::ceil(image.height()))) });
        }
    shown->releasePageObject();
    std::vector<double> ours, reference;
    // Both sides take turns within each run, so a change in the machine's load during the bench
    // tends to affect both.
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        QImage printed;
        print.makePage(1, &printed);
        ours.push_back(t.nsecsElapsed() / 1e6);
        if (printed.isNull()) {
            std::printf("editor bench: the page could not be printed\n");
            return 1;
        }
        t.restart();
        for (const Need& need : needs) {
            QImageReader reader(need.path);
            reader.setAutoTransform(true);
            const QSize stored = reader.size();
            // Reduced only if the photo is larger than needed both ways; otherwise it is decoded
            // at its stored size, never enlarged. A 3000 x 2000 photo needed at 900 x 700 is read
            // at 1050 x 700, which covers both sides. The scaled size must be set before read(),
            // so that the JPEG decoder can do less work.
            if (need.pixels.width() < stored.width() && need.pixels.height() < stored.height())
                reader.setScaledSize(stored.scaled(need.pixels, Qt::KeepAspectRatioByExpanding));
            const QImage decoded = reader.read();
            if (decoded.isNull())
                return 1;
        }
        reference.push_back(t.nsecsElapsed() / 1e6);
    }
    const double pageMs = median(ours), decodeMs = median(reference);
    std::printf("page switch: median %.1f ms (%.1f ms building the page), worst %.1f ms (target 100 ms): %s\n", switchMs,
                median(builds), worstSwitch,
                bench::target("editor page switch median <= 100 ms", switchMs <= 100));
    // The target is tested as a product, so it needs no division; only the printed ratio has to
    // guard against a decoding time of zero.
    std::printf("300-dpi page (%d photos): %.1f ms, Qt decoding them at that size %.1f ms, ratio %.2f (target 2): %s\n",
                int(needs.size()), pageMs, decodeMs, decodeMs > 0 ? pageMs / decodeMs : 0.0,
                bench::target("editor 300-dpi page <= 2 x Qt decoding its photos", pageMs <= 2 * decodeMs));
    // The print data was given the screen, so it is closed down while the view and its screen
    // still exist.
    print.unInitialize();
    view.destroyView();
    view.unInitialize();
    return bench::targetsExitCode();
}
