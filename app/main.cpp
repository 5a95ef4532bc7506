// The Lumeno program. It runs as a single instance: a later start hands its launch options to
// the running one over the local connection and quits before it touches settings, temporary
// folders or the catalog. The first instance refuses to start without its shipped defaults
// and otherwise starts in the boot mode its options ask for: the user interface, or a
// background job without a window that ends the process when it is done.
#include "LaunchArguments.h"

#include "app/controller/DiraVudeController.h"
#include "app/launch/NotAnsweringWindow.h"
#include "app/launch/StartWatch.h"
#include "app/probe/JourneyProbe.h"
#include "app/tree/TreeViewController.h"
#include "app/window/CloseWindowKey.h"

#include "common/launch/ConnectionNames.h"
#include "common/launch/LocalConnection.h"
#include "common/settings/GXFolderPath.h"
#include "common/ui/AccessibleItems.h"
#include "common/ui/FocusRing.h"
#include "controls/appearance/GXMenuAppearance.h"
#include "controls/collection/GXOperation.h"

#include "platform/core/AddressSpace.h"
#include "platform/core/QuitOnSignals.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/core/WorkInFlight.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <unistd.h>

namespace {

bool canShowWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// With no session bus named, the accessibility bridge's first call (inside the event loop's
// start, before any window) has the bus library start one through dbus-launch and waits for
// it without a bound; a dbus-launch that never answers left the start black for good. A
// session without a bus in its usual place gets none started: that call fails at once, and
// screen readers, which need the session's own bus, lose nothing.
void startNoSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QStringLiteral("/run/user/%1").arg(::getuid());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(runtime + QStringLiteral("/bus")));
}

void refuse(const QString& text)
{
    LaunchArguments::say(text);
    if (QApplication::instance() && canShowWindows() && !platform::QuitOnSignals::requested())
        QMessageBox::critical(nullptr, QStringLiteral("Lumeno"), text);
}

// What a hand-over that did not reach the point of this start being the instance ends with:
// the status to exit with, or std::nullopt to go on as the instance.
std::optional<int> endOfHandOver(const HandOver& handOver)
{
    switch (handOver.state) {
    case HandOver::kHanded:
        LaunchArguments::sayHanded();
        return 0;
    case HandOver::kNoInstance:
        return std::nullopt;
    case HandOver::kQuitAsked:
        LaunchArguments::say(QStringLiteral("asked to end before the request was handed over."));
        return 1;
    case HandOver::kRefused:
        LaunchArguments::say(QStringLiteral("the running Lumeno did not take the request."));
        return 1;
    case HandOver::kNotAnswering:
        refuse(LaunchArguments::notAnsweringText(handOver));
        return 1;
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread allocates.
    platform::AddressSpace::boundMallocArenas();
    // Every wait of the start ends at once on SIGTERM, the hand-over's too.
    platform::QuitOnSignals::installEarly();
    const LaunchRequest request = LaunchArguments::fromCommandLine(argc, argv);
    if (const auto answered = LaunchArguments::answerWithoutStarting(request))
        return *answered;
    // A start that shows nothing for a while says where it waits.
    StartWatch::begin("handing the request to the running Lumeno, which has not answered yet");
    // Before anything else: a running instance takes the request, and this process is done.
    // The launcher may have begun already and left an instance that does not answer to us.
    HandOver handOver = LaunchArguments::resumed(request).value_or(HandOver {});
    if (handOver.state != HandOver::kNotAnswering)
        handOver = LaunchArguments::handOver(request);
    if (handOver.state != HandOver::kNotAnswering) {
        if (const auto status = endOfHandOver(handOver)) {
            StartWatch::end();
            return *status;
        }
    }
    StartWatch::step("connecting to the window system");
    startNoSessionBus();

    platform::AddressSpace::askForNoLibraryPools();
    // No Qt::AA_ShareOpenGLContexts here: it would load the OpenGL driver at every start. The
    // one add-on with web views gets the shared context from the host before it loads.
    QApplication app(argc, argv);
    platform::AddressSpace::fitThreadPool();
    QApplication::setApplicationName(QStringLiteral("Lumeno"));
    QApplication::setOrganizationDomain(GXFolderPath::makerDomain());
    // The installed menu entry, by which the desktop groups and shows the windows; the icon
    // follows once the main window is up (ApplicationIcon).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lumeno.Lumeno"));
    // A background job runs without a window; the user interface quits through its own check.
    QApplication::setQuitOnLastWindowClosed(false);
    // Every pop-up menu, an add-on's too, in the windows' dark look rather than the style's light one.
    QApplication::setPalette(GXMenuAppearance::palette(), "QMenu");
    platform::QuitOnSignals::install();
    // The painted lists (thumbnails, calendar days, a page's objects) tell screen readers their items.
    installAccessibleItems();
    // A ring shows where the keys go, in every window.
    FocusRing::install();
    CloseWindowKey::install();
    // Only the journey tests set its variable.
    JourneyProbe::startFromEnvironment(&app);

    // A running instance that does not answer: the user sees so, and may wait or end it.
    const auto waitForInstance = [&handOver]() -> std::optional<int> {
        StartWatch::step("waiting for the running Lumeno, which does not answer");
        const bool window = canShowWindows();
        NotAnsweringWindow::wait(handOver, window);
        if (window && handOver.state == HandOver::kNotAnswering) {
            // The user quit this start in the window, which said it all.
            LaunchArguments::say(QStringLiteral("the running Lumeno does not answer; this start was quit."));
            return 1;
        }
        return endOfHandOver(handOver);
    };
    if (handOver.state == HandOver::kNotAnswering) {
        if (const auto status = waitForInstance()) {
            StartWatch::end();
            return *status;
        }
    }

    StartWatch::step("taking the single-instance connection");
    DiraVudeController controller;
    bool tookName = controller.applicationWillFinishLaunching();
    // The name came free at the quit's beginning: the instance that gave it up ends first.
    localconnection::waitWhileQuitting(MainConnectionName(), LaunchArguments::kQuitWaitMs);
    // Another instance came up at the same moment (or the one that did not answer went while
    // another took its place): the request goes to it.
    for (int attempt = 0; !tookName && attempt < 3; ++attempt) {
        StartWatch::step("handing the request to the Lumeno that took the single-instance connection first");
        handOver = LaunchArguments::handOver(request);
        if (handOver.state == HandOver::kNotAnswering) {
            if (const auto status = waitForInstance()) {
                StartWatch::end();
                return *status;
            }
        } else if (const auto status = endOfHandOver(handOver)) {
            StartWatch::end();
            return *status;
        }
        tookName = controller.applicationWillFinishLaunching();
    }
    if (!tookName) {
        StartWatch::end();
        refuse(QStringLiteral("cannot take the single-instance connection: another Lumeno holds it and did not take "
                              "the request."));
        return 1;
    }
    // The private folders of instances that were killed, which no quit removed.
    platform::TemporaryFolder::removeLeftFolders();
    qint32 message = 0;
    if (!controller.isAcceptLaunch(&message)) {
        StartWatch::end();
        refuse(QStringLiteral("the shipped settings %1 are missing; the installation is incomplete.")
                   .arg(GXFolderPath::appDefaultSettingsPlistFilePath()));
        return 1;
    }
    // The launch options come with the launch; files opened from the desktop follow as a
    // request of their own, as from any later start.
    controller.setExecParamStrings(request.options);
    controller.setStartRequestFiles(request.files);
    controller.setGlobalMenuTreeFactory([](IGlobalMenuTreeHost& host) -> std::unique_ptr<IGlobalMenuTree> {
        return std::make_unique<TreeViewController>(&host);
    });
    controller.setQuitHandler([&controller] {
        if (controller.applicationShouldTerminate())
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    // The start runs inside the event loop, so that a quit asked for meanwhile (a signal while
    // the welcome window is open) ends the whole program.
    int status = 0;
    QTimer::singleShot(0, &app, [&controller, &request, &status] {
        if (!controller.applicationDidFinishLaunching()) {
            StartWatch::end();
            LaunchArguments::say(QStringLiteral("the start was refused."));
            status = 1;
            QCoreApplication::exit(1);
            return;
        }
        if (!request.files.isEmpty())
            controller.startRequestWritten(request.files.first());
    });

    StartWatch::step("connecting to the session bus for screen readers, then waiting for its event loop to run the start");
    const int loopStatus = QApplication::exec();
    StartWatch::end();
    controller.applicationWillTerminate();
    platform::TemporaryFolder::remove();
    const int exitStatus = status ? status : loopStatus;
    // Everything is saved by now. The application's end waits for its thread pool for good, and
    // a worker held by a read that never returns (a share that went away) would keep the
    // program from ending: then it ends here, without the objects' ends (the quit has waited
    // for it once already). So does a grid's load still decoding, which the statics' ends
    // would pull the decoders' globals from under.
    if (controller.workerLeftReading() || !QThreadPool::globalInstance()->waitForDone(int(GXOperation::kWaitBound.count()))
        || !platform::WorkInFlight::waitUntilNone(GXOperation::kWaitBound)) {
        std::fflush(nullptr);
        std::_Exit(exitStatus);
    }
    return exitStatus;
}
