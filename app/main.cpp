// The Lumeno program. It runs as a single instance: a later start hands its launch options to
// the running one over the local connection and quits before it touches settings, temporary
// folders or the catalog. The first instance refuses to start without its shipped defaults,
// loads the user's preferences (saved when it quits), asks a new user for the folders to
// analyse, loads its add-ons and opens the main window with its panes.
#include "LaunchArguments.h"

#include "app/addon/AddOnManager.h"
#include "app/controller/DiraVudeController.h"
#include "app/tree/TreeViewController.h"

#include "common/launch/ConnectionNames.h"
#include "common/launch/InterprocessMessageReceiver.h"
#include "common/launch/InterprocessMessageReceiverDelegate.h"
#include "common/launch/InterprocessMessageSender.h"
#include "common/settings/GXFolderPath.h"
#include "common/settings/PreferenceSettings.h"

#include "platform/core/QuitOnSignals.h"
#include "platform/core/TemporaryFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

void say(const QString& text)
{
    std::fprintf(stderr, "Lumeno: %s\n", text.toLocal8Bit().constData());
}

// True when a running instance took every message of the request.
bool handOver(const LaunchRequest& request)
{
    InterprocessMessageSender sender;
    if (sender.connectServer(MainConnectionName()) != InterprocessMessageSender::kConnected)
        return false;
    for (const QString& message : LaunchArguments::messages(request)) {
        if (sender.sendStringValue(message) != InterprocessMessageSender::kDelivered)
            return false;
    }
    return true;
}

bool canShowWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void refuse(const QString& text)
{
    say(text);
    if (canShowWindows())
        QMessageBox::critical(nullptr, QStringLiteral("Lumeno"), text);
}

// Requests that later starts hand over: the window comes to the front. What a request asks
// for is served by the add-ons, which this program does not load yet.
class LaunchRequests : public InterprocessMessageReceiverDelegate {
public:
    explicit LaunchRequests(DiraVudeController& controller)
        : m_controller(controller)
    {
    }
    void dataWritten(InterprocessMessageReceiver*) override
    {
        QWidget* window = m_controller.mainWindow();
        if (!window)
            return;
        window->show();
        if (canShowWindows()) {
            window->raise();
            window->activateWindow();
        }
    }

private:
    DiraVudeController& m_controller;
};

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const LaunchRequest request = LaunchArguments::fromArguments(arguments, QDir::currentPath());
    if (!request.error.isEmpty()) {
        say(request.error);
        return 2;
    }
    // Before anything else: a running instance takes the request, and this process is done.
    if (handOver(request)) {
        say(QStringLiteral("already running; the request was handed to the running instance."));
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumeno"));
    QApplication::setOrganizationDomain(GXFolderPath::makerDomain());
    platform::QuitOnSignals::install();

    QString error;
    std::unique_ptr<InterprocessMessageReceiver> receiver = InterprocessMessageReceiver::init(&error);
    if (!receiver) {
        // Another instance came up at the same moment.
        if (handOver(request)) {
            say(QStringLiteral("already running; the request was handed to the running instance."));
            return 0;
        }
        refuse(QStringLiteral("cannot take the single-instance connection: %1").arg(error));
        return 1;
    }

    const QString defaultsPath = GXFolderPath::appDefaultSettingsPlistFilePath();
    if (!QFileInfo(defaultsPath).isFile()) {
        refuse(QStringLiteral("the shipped settings %1 are missing; the installation is incomplete.").arg(defaultsPath));
        return 1;
    }

    const std::shared_ptr<PreferenceSettings> defaultSettings = PreferenceSettings::initWithDefaultParam(true);
    const std::shared_ptr<PreferenceSettings> settings = PreferenceSettings::initWithDefaultParam(false);

    // The host; a new user first chooses the folders to analyse.
    DiraVudeController controller;
    controller.setPreferenceSettings(settings);
    controller.setDefaultPreferenceSettings(defaultSettings);
    controller.setDefaultSettingsFilePath(defaultsPath);
    // The navigation tree of the left pane.
    controller.setGlobalMenuTreeFactory([](IGlobalMenuTreeHost& host) -> std::unique_ptr<IGlobalMenuTree> {
        return std::make_unique<TreeViewController>(&host);
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&controller] {
        if (AddOnManager* registry = controller.addOnManager())
            registry->addOnMainUnload();
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&settings] {
        if (!settings->savePreferenceSettings())
            say(QStringLiteral("the preferences could not be saved to %1").arg(GXFolderPath::usersAppSettingsPlistFilePath()));
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&controller] {
        if (DiraVudeSettings* layout = controller.diraVudeSettings(); layout && !layout->saveUserSettings(controller.liveLayout()))
            say(QStringLiteral("the window layout could not be saved to %1").arg(layout->userSettingsPath()));
    });
    LaunchRequests requests(controller);
    receiver->setDelegate(&requests);
    if (!receiver->startWaiting()) {
        refuse(QStringLiteral("cannot serve the single-instance connection."));
        return 1;
    }
    // The start runs inside the event loop, so that a quit asked for meanwhile (a signal while
    // the welcome window is open) ends the whole program.
    QTimer::singleShot(0, &app, [&controller] {
        if (canShowWindows())
            controller.showWelcomeWindow();
        controller.showSplashWindow();
        // The add-ons, from the folder beside this program's real file.
        controller.createAddOnManager(AddOnManager::trustedAddOnFolder());
        controller.collectActionControl();
        // The main window with the split view: the left pane, the right pane and its bars.
        controller.initializeDiraVudeUIContents();
        controller.showMainWindow();
        controller.hideSplashWindow();
        controller.setAppDidFinishLaunching(true);
    });

    const int status = QApplication::exec();
    receiver->terminate();
    platform::TemporaryFolder::remove();
    return status;
}
