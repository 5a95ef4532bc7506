// The Lumeno program. It runs as a single instance: a later start hands its launch options to
// the running one over the local connection and quits before it touches settings, temporary
// folders or the catalog. The first instance refuses to start without its shipped defaults,
// loads the user's preferences (saved when it quits) and its add-ons.
#include "LaunchArguments.h"

#include "app/addon/AddOnManager.h"
#include "app/controller/DiraVudeController.h"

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
#include <QMainWindow>
#include <QMessageBox>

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
    explicit LaunchRequests(QMainWindow* window)
        : m_window(window)
    {
    }
    void dataWritten(InterprocessMessageReceiver*) override
    {
        m_window->show();
        if (canShowWindows()) {
            m_window->raise();
            m_window->activateWindow();
        }
    }

private:
    QMainWindow* m_window;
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

    // The host and its add-ons, from the folder beside this program's real file.
    DiraVudeController controller;
    controller.setPreferenceSettings(settings);
    controller.setDefaultPreferenceSettings(defaultSettings);
    controller.createAddOnManager(AddOnManager::trustedAddOnFolder());
    controller.collectActionControl();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&controller] { controller.addOnManager()->addOnMainUnload(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&settings] {
        if (!settings->savePreferenceSettings())
            say(QStringLiteral("the preferences could not be saved to %1").arg(GXFolderPath::usersAppSettingsPlistFilePath()));
    });

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lumeno"));
    window.resize(1024, 700);
    controller.setMainWindow(&window);
    LaunchRequests requests(&window);
    receiver->setDelegate(&requests);
    if (!receiver->startWaiting()) {
        refuse(QStringLiteral("cannot serve the single-instance connection."));
        return 1;
    }
    window.show();

    const int status = QApplication::exec();
    receiver->terminate();
    platform::TemporaryFolder::remove();
    return status;
}
