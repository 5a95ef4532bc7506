// The Lumeno program. It runs as a single instance: a later start hands its launch options to
// the running one over the local connection and quits before it touches settings, temporary
// folders or the catalog. The first instance refuses to start without its shipped defaults
// and otherwise starts in the boot mode its options ask for: the user interface, or a
// background job without a window that ends the process when it is done.
#include "LaunchArguments.h"

#include "app/controller/DiraVudeController.h"
#include "app/launch/StartWatch.h"
#include "app/probe/JourneyProbe.h"
#include "app/tree/TreeViewController.h"
#include "app/window/CloseWindowKey.h"

#include "common/launch/ConnectionNames.h"
#include "common/launch/LocalConnection.h"
#include "common/settings/GXFolderPath.h"
#include "common/ui/AccessibleItems.h"
#include "controls/appearance/GXMenuAppearance.h"

#include "platform/core/AddressSpace.h"
#include "platform/core/QuitOnSignals.h"
#include "platform/core/TemporaryFolder.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

bool canShowWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void refuse(const QString& text)
{
    LaunchArguments::say(text);
    if (canShowWindows())
        QMessageBox::critical(nullptr, QStringLiteral("Lumeno"), text);
}

} // namespace

int main(int argc, char** argv)
{
    const LaunchRequest request = LaunchArguments::fromCommandLine(argc, argv);
    if (const auto answered = LaunchArguments::answerWithoutStarting(request))
        return *answered;
    // A start that shows nothing for a while says where it waits.
    StartWatch::begin("handing the request to the running Lumeno, which has not answered yet");
    // Before anything else: a running instance takes the request, and this process is done.
    if (LaunchArguments::handOverAndSay(request)) {
        StartWatch::end();
        return 0;
    }
    StartWatch::step("connecting to the window system");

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
    CloseWindowKey::install();
    // Only the journey tests set its variable.
    JourneyProbe::startFromEnvironment(&app);

    StartWatch::step("taking the single-instance connection");
    DiraVudeController controller;
    const bool tookName = controller.applicationWillFinishLaunching();
    // The name came free at the quit's beginning: the instance that gave it up ends first.
    localconnection::waitWhileQuitting(MainConnectionName(), LaunchArguments::kQuitWaitMs);
    if (!tookName) {
        // Another instance came up at the same moment.
        StartWatch::step("handing the request to the Lumeno that took the single-instance connection first");
        if (LaunchArguments::handOverAndSay(request)) {
            StartWatch::end();
            return 0;
        }
        StartWatch::end();
        refuse(QStringLiteral("cannot take the single-instance connection: another Lumeno holds it and did not take "
                              "the request."));
        return 1;
    }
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

    StartWatch::step("waiting for its event loop to run the start");
    const int loopStatus = QApplication::exec();
    StartWatch::end();
    controller.applicationWillTerminate();
    platform::TemporaryFolder::remove();
    return status ? status : loopStatus;
}
