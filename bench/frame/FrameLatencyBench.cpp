// How long the main thread can be kept from its events while the catalog registers a library
// on its registration thread, in one run on the same files:
//   - a bare window (the reference: what Qt and the catalog cost by themselves), and
//   - the application's frame with the real add-ons, whose views receive every catalog
//     notification under the view-manager lock, whose information panel is refilled and
//     whose button bars are re-enabled for a changing selection every 50 ms.
// The measure is the gap between two ticks of a 1 ms timer on the main thread: its largest
// value and its 99th percentile. Target: the frame's largest gap stays below one frame
// (16.7 ms), and the frame's registration takes no more than 1.5 times the reference's.
//
//   frame_latency_bench [DATA_FOLDER] [FILES]
#include "bench/BenchTargets.h"
#include "app/addon/AddOnManager.h"
#include "app/controller/DiraVudeController.h"
#include "app/splitview/AddOnViewController.h"
#include "app/splitview/FolderViewPlaceholder.h"
#include "app/viewstack/RightPaneViewStack.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/UpdateCorvexObjects.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"
#include "platform/core/StandardFolders.h"
#include "tools/catalog/JpegLibrary.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Result {
    double maxGapMs = 0;
    double p99GapMs = 0;
    double registrationSeconds = 0;
    int notifications = 0;
};

// A selection that changes as a user's would, for the frame's periodic work.
class FolderSelection : public FolderViewPlaceholder {
public:
    using FolderViewPlaceholder::FolderViewPlaceholder;
    QStringList selectingImagePathArray() const override { return selection; }
    QStringList selection;
};

// Registers the library into a fresh catalog while the event loop turns; `work` runs every
// 50 ms, `onNotification` on the notifying thread for every catalog notification.
Result measure(const QString& library, const QString& data, const std::function<void()>& work,
               const std::function<void()>& onNotification)
{
    QDir(data).removeRecursively();
    QDir().mkpath(data + "/Fthumb");
    CORVEXHelper* catalog = CORVEXHelper::instance();
    catalog->setThumbnailFolderPath(data + "/Fthumb");
    catalog->initializeMNLWithPath(data + "/MNL");
    catalog->initializeDBWithPath(data + "/imgdata");
    PreferenceSettings preferences;
    auto view = std::make_shared<ViewSettings>();
    view->setManagedFolderArray({ library });
    // Detail registration only: the face-sensing step is measured by the registration bench.
    view->setRegisterAnalysisInformationToDB(true);
    view->setUseFaceDetection(false);
    preferences.setViewSettings(view);
    catalog->setPreferenceSettings(&preferences);
    catalog->setTickInterval(3600 * 1000);
    catalog->setSensingStep([](CORVEXHelper&, const CorvexObjectList&, const CORVEXHelper::CancelWord*, bool) { return quint32(0); });
    catalog->baseInfoRegister();

    std::atomic<int> notifications { 0 };
    const int owner = 0;
    UpdateCorvexObjects::setDBUpdateNotificationObserver(
        &owner,
        [&](const platform::Notification&) {
            ++notifications;
            if (onNotification)
                onNotification();
        },
        nullptr, nullptr);

    std::vector<double> gaps;
    gaps.reserve(200000);
    QElapsedTimer clock;
    QTimer tick;
    tick.setInterval(1);
    tick.setTimerType(Qt::PreciseTimer);
    qint64 last = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        gaps.push_back((now - last) / 1e6);
        last = now;
    });
    QTimer workTimer;
    workTimer.setInterval(50);
    QObject::connect(&workTimer, &QTimer::timeout, [&] {
        if (work)
            work();
    });

    clock.start();
    tick.start();
    workTimer.start();
    catalog->forceStopRegisteringEntrustIntervalTimer(0);
    catalog->checkBackGroundRegisteringStart();
    QElapsedTimer registration;
    registration.start();
    while ((catalog->isAliveBackgroundThread() || catalog->backgroundThreadState() != 0) && registration.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Result result;
    result.registrationSeconds = registration.elapsed() / 1000.0;
    tick.stop();
    workTimer.stop();
    UpdateCorvexObjects::removeDBUpdateNotificationObserver(&owner);
    catalog->terminateDB();
    catalog->terminateMNL();
    CORVEXHelper::terminate();

    if (!gaps.empty()) {
        gaps.erase(gaps.begin()); // the first tick measures the start, not a gap
        std::sort(gaps.begin(), gaps.end());
        result.maxGapMs = gaps.back();
        result.p99GapMs = gaps[std::min(gaps.size() - 1, size_t(gaps.size() * 0.99))];
    }
    result.notifications = notifications.load();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dataFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LUMENO_BENCH_DATA_DIR);
    const int files = argc > 2 ? std::max(100, std::atoi(argv[2])) : 10000;
    const QString library = dataFolder + QStringLiteral("/frame-library-%1").arg(files);
    jpeglibrary::Options options;
    options.count = files;
    if (jpeglibrary::make(library, options) != files) {
        std::fprintf(stderr, "frame_latency_bench: cannot make the library in %s\n", qPrintable(library));
        return 1;
    }
    QTemporaryDir scratch;

    // The reference: a bare window.
    QWidget bare;
    bare.resize(1024, 713);
    bare.show();
    const Result reference = measure(library, scratch.filePath("bare"), {}, {});
    bare.hide();

    // The frame with the real add-ons.
    DiraVudeController controller;
    controller.setPreferenceSettings(std::shared_ptr<PreferenceSettings>(PreferenceSettings::initWithDefaultParam(false)));
    controller.setDefaultPreferenceSettings(std::shared_ptr<PreferenceSettings>(PreferenceSettings::initWithDefaultParam(true)));
    controller.setUserSettingsPath(scratch.filePath("settings.plist"));
    controller.setDefaultSettingsFilePath(platform::StandardFolders::applicationFolder() + "/DiraVudeDefaultSettings.plist");
    controller.createAddOnManager(platform::StandardFolders::applicationFolder() + "/AddOn");
    controller.collectActionControl();
    FolderSelection* folder = nullptr;
    controller.setFolderViewFactory([&folder](DiraVudeController& host) {
        auto view = std::make_unique<FolderSelection>(host);
        folder = view.get();
        return view;
    });
    controller.initializeDiraVudeUIContents();
    controller.showMainWindow();
    controller.viewStack().showFolderView();
    int round = 0;
    const QStringList picks { library + "/0000/IMG_000001.jpg", library + "/0000/IMG_000002.jpg", library + "/0000/doc.pdf" };
    const Result framed = measure(
        library, scratch.filePath("frame"),
        [&] {
            ++round;
            folder->selection = picks.mid(0, round % 4);
            folder->addOnViewController()->setButtonEnabled(false);
            controller.displayInfoView({ QVariantMap { { "Title", "File name" }, { "Type", "String" }, { "Value", picks.at(round % 3) } },
                                         QVariantMap { { "Title", "Rating" }, { "Type", "Rate" }, { "Value", round % 6 } } });
        },
        [&] {
            controller.viewStack().viewManager().performCatalogEvent([&] { (void)controller.stackRightViewInfoArray(); });
        });

    std::printf("frame latency while %d files are registered in the background\n", files);
    std::printf("  %-22s %10s %10s %14s %14s\n", "", "max gap ms", "p99 ms", "registration s", "notifications");
    std::printf("  %-22s %10.2f %10.2f %14.2f %14d\n", "bare window", reference.maxGapMs, reference.p99GapMs,
                reference.registrationSeconds, reference.notifications);
    std::printf("  %-22s %10.2f %10.2f %14.2f %14d\n", "frame with add-ons", framed.maxGapMs, framed.p99GapMs,
                framed.registrationSeconds, framed.notifications);
    const double ratio = reference.registrationSeconds > 0 ? framed.registrationSeconds / reference.registrationSeconds : 0;
    std::printf("  frame / bare: max gap %.2fx, p99 %.2fx, registration time %.2fx\n",
                reference.maxGapMs > 0 ? framed.maxGapMs / reference.maxGapMs : 0,
                reference.p99GapMs > 0 ? framed.p99GapMs / reference.p99GapMs : 0, ratio);
    const bool met = framed.maxGapMs < 16.7 && ratio <= 1.5;
    std::printf("  target (largest gap below 16.7 ms, registration at most 1.5x): %s\n", bench::target("frame: largest gap below 16.7 ms, registration at most 1.5 x the bare window's", met));
    return bench::targetsExitCode();
}
