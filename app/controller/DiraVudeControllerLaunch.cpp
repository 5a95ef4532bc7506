// The host controller's launch: the single-instance connection, the start in its boot mode,
// and what launch requests that reach the running process make it do.
#include "app/controller/DiraVudeController.h"

#include "app/addon/AddOnData.h"
#include "app/addon/AddOnLog.h"
#include "app/addon/AddOnManager.h"
#include "app/addon/CreatedInterfaceRecord.h"
#include "app/addon/ExecAddOnHost.h"
#include "app/addon/ExecType.h"
#include "app/common/HostBundle.h"
#include "app/common/HostMessages.h"
#include "app/folderview/FolderViewOrder.h"
#include "app/launch/AppTemporaryFolder.h"
#include "app/launch/ApplicationIcon.h"
#include "app/launch/CloseRequestFilter.h"
#include "app/launch/DiraVudeLaunchSteps.h"
#include "app/launch/LaunchRequestRouter.h"
#include "app/launch/MenuTrackingPause.h"
#include "app/launch/StartWatch.h"
#include "app/splitview/FolderViewPlaceholder.h"
#include "app/splitview/SimpleViewController.h"
#include "app/tree/IGlobalMenuTree.h"
#include "app/viewstack/RightPaneViewStack.h"
#include "app/viewstack/ViewManager.h"
#include "app/window/MainWindow.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/DBHelperUtility.h"
#include "catalog/db/DBManager.h"
#include "catalog/db/UpdateCorvexObjects.h"
#include "common/contract/AddOnMainBasic.h"
#include "common/contract/ExecOptions.h"
#include "common/contract/IAddOnView.h"
#include "common/contract/IExecAddOn.h"
#include "common/contract/IExecParameter.h"
#include "common/launch/AnalyzeOption.h"
#include "common/launch/InterprocessMessageReceiver.h"
#include "common/ui/MessageUtility.h"
#include "common/settings/GXFolderPath.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ScanSettings.h"
#include "common/util/FileUtility.h"
#include "common/util/GXHelper.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"
#include "controls/collection/GXThumbnailPrefetch.h"
#include "controls/collection/GXThumbnailCacheManager.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/QuitOnSignals.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/core/TrustedPath.h"
#include "platform/corvex/DataBaseConnection.h"
#include "platform/imageio/DecodeProbe.h"
#include "platform/print/PrinterQueues.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

// Only warnings and worse are shown by default; the progress lines of the launch are logged at
// info level and appear once the category is enabled.
Q_LOGGING_CATEGORY(lcLaunch, "lumeno.launch", QtWarningMsg)

namespace {

// How long the launch waits for a silent print scheduler to tell the queue of "-p".
constexpr int kPrinterOptionWaitMsec = 3000;

// Given out by isAcceptLaunch when the default settings file is absent.
constexpr qint32 kMessageDefaultsMissing = qint32(0x80000007u);
// Its box asks whether a kept launch request is to run now; button 1 means yes.
constexpr qint32 kMessageWaitingRequest = 0x20100003;
constexpr qint32 kMessageImageTooLarge = 0x40100007;
// In pixels. Both sides must exceed it before launchFromScanUtil warns: 12000 x 11000 does, 12000
// x 9000 does not.
constexpr int kLargestScannedSide = 10000;

// The modal windows of a start (welcome, navigation) need a screen a user sees.
bool canShowWindows()
{
    const QString platform = QGuiApplication::platformName();
    return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// The keyword inside the "-f" option, by which the launch chooses between its own handling, an
// add-on and a background job.
QString functionKeyword(const QString& options)
{
    const QStringList items = AnalyzeOption::divideExecOption(options);
    return AnalyzeOption::execOptionInFuntionString(AnalyzeOption::optionParameter(items, QStringLiteral("f")));
}

// Splits the whole option string anew on each call and gives the value of one option.
QString optionValue(const QString& options, const char* identifier)
{
    return AnalyzeOption::optionParameter(AnalyzeOption::divideExecOption(options), QLatin1String(identifier));
}

// Removes every quote at both ends, not just one pair: ""/pics/a"" becomes /pics/a, and a text of
// quotes alone becomes empty.
QString stripQuotes(QString text)
{
    while (text.startsWith(QLatin1Char('"')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char('"')))
        text.chop(1);
    return text;
}

// The job record an add-on keeps for a background job.
CreatedInterfaceRecordPtr jobRecord(platform::Object* job)
{
    // The record names the interface and points at the job; startJob keeps the shared pointer so
    // that the very same record can be removed if the job refuses.
    auto record = std::make_shared<CreatedInterfaceRecord>();
    record->ifClassName = QStringLiteral("IExecAddOn");
    record->instance = job;
    return record;
}

// An application-modal window runs.
bool modalWindowRuns()
{
    // Window-modal dialogs do not count here; attachedSheet finds those.
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->windowModality() == Qt::ApplicationModal;
}

// A window-modal dialog shown over `window` (what the original calls a sheet).
QWidget* attachedSheet(const QWidget* window)
{
    if (!window)
        return nullptr;
    // Matches by the parent's top-level window, so a dialog whose parent is a widget deep inside
    // the window is found too. Hidden dialogs are passed over.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != window && top->isVisible() && top->windowModality() == Qt::WindowModal && top->parentWidget()
            && top->parentWidget()->window() == window)
            return top;
    }
    return nullptr;
}

} // namespace

// Takes the single-instance connection before anything else is built. False means that this
// process must not go on, either because the connection is taken or because waiting on it could
// not begin.
bool DiraVudeController::applicationWillFinishLaunching()
{
    QString error;
    m_messageReceiver = m_connectionName.isEmpty() ? InterprocessMessageReceiver::init(&error)
                                                   : InterprocessMessageReceiver::initWithName(m_connectionName, &error);
    if (!m_messageReceiver) {
        qCWarning(lcLaunch).noquote() << "the single-instance connection is taken:" << error;
        return false;
    }
    m_launchSteps = std::make_unique<DiraVudeLaunchSteps>(*this);
    // Set before startWaiting, so that a request arriving at once already has a delegate to go to.
    m_messageReceiver->setDelegate(m_launchSteps.get());
    if (!m_messageReceiver->startWaiting()) {
        // Gives the connection up again, so a failed start does not keep it.
        m_messageReceiver.reset();
        return false;
    }
    return true;
}

// The launch is accepted only if the default settings exist as a file; a folder of that name does
// not count. The message is optional and holds kNoMessage on success.
bool DiraVudeController::isAcceptLaunch(qint32* message) const
{
    if (message)
        *message = MessageUtility::kNoMessage;
    if (QFileInfo(defaultSettingsFilePath()).isFile())
        return true;
    if (message)
        *message = kMessageDefaultsMissing;
    return false;
}

std::shared_ptr<PreferenceSettings> DiraVudeController::defaultPreferenceSettings() const
{
    // Built at the first call and shared from then on. These are the defaults, separate from the
    // working settings that initializePreferenceSettings makes.
    if (!m_defaultPreferenceSettings)
        m_defaultPreferenceSettings = PreferenceSettings::initWithDefaultParam(true);
    return m_defaultPreferenceSettings;
}

// Loads the working settings and gives the process its own temporary folder. It tries the folder
// from the settings first and the user's general one second; failing both, the launch stops.
bool DiraVudeController::initializePreferenceSettings()
{
    m_preferenceSettings = PreferenceSettings::initWithDefaultParam(false);
    if (!m_preferenceSettings)
        return false;
    const auto scan = m_preferenceSettings->scanSettings();
    QString parent = scan->displayAppTemporaryPath();
    if (parent.isEmpty())
        parent = GXFolderPath::usersTempFolderPath();
    QString error;
    // Made here with an exclusive mkdir: the name chosen by the settings may have been taken
    // since, by another instance of another session.
    QString folder = AppTemporaryFolder::createUnique(parent, &error);
    // A second try is worth it only when the first was made somewhere else.
    if (folder.isEmpty() && parent != GXFolderPath::usersTempFolderPath()) {
        qCWarning(lcLaunch).noquote() << "no temporary folder in" << parent << ":" << error;
        folder = AppTemporaryFolder::createUnique(GXFolderPath::usersTempFolderPath(), &error);
    }
    if (folder.isEmpty()) {
        qCWarning(lcLaunch).noquote() << "no temporary folder:" << error;
        return false;
    }
    // Stores the folder that was actually created, which may lie under the fall-back, and not the
    // one the settings proposed.
    scan->setAppTemporaryPath(folder);
    m_preferenceSettings->setAddOnTempDataRoot(folder + QLatin1String("/AddOn"));
    // Replaces the history by this one folder.
    m_preferenceSettings->setTempFolderHistory({ folder });
    return true;
}

// Runs before the settings are read, so that a damaged file is moved away first. The notice is
// shown at once if there is a screen for it, otherwise it is kept with the start's other notices.
void DiraVudeController::keepUnreadableSettingsAside()
{
    bool outOfTheWay = true;
    const QString notice = DiraVudeSettings::keepUnreadableFileAside(
        m_userSettingsPath.isEmpty() ? GXFolderPath::usersAppSettingsPlistFilePath() : m_userSettingsPath, &outOfTheWay);
    // Records that the damaged file could not be moved away and still lies at the settings' path.
    m_settingsUnwritable = !outOfTheWay;
    if (notice.isEmpty())
        return;
    qCWarning(lcLaunch).noquote() << notice;
    // First, before the windows of a first start that this damage brings.
    if (canShowWindows())
        MessageUtility::showMessage(notice, QString(), QString(), QString(), MessageUtility::kIconWarning, nullptr);
    else
        m_startNotices.append(notice);
}

void DiraVudeController::showStartNotices()
{
    // Without a user interface or a visible screen, nothing is queued and the notices stay in the
    // list.
    if (bootMode() != AnalyzeOption::kBootModeUserInterface || !canShowWindows())
        return;
    // After the notices below, over the main window (a catalog that could not be opened has
    // been kept by then: its notice was queued while the catalog opened).
    QMetaObject::invokeMethod(qApp, [this, alive = std::weak_ptr<int>(m_lifeToken)] {
        // The token expires with the controller, so a call still queued then does not touch a
        // destroyed object.
        if (alive.lock())
            askAboutUnopenedCatalog();
    }, Qt::QueuedConnection);
    if (m_startNotices.isEmpty())
        return;
    // After the start and the windows it shows, so that the user reads this over the main
    // window.
    QMetaObject::invokeMethod(
        qApp,
        [window = m_mainWindow, notices = std::exchange(m_startNotices, {})] {
            // The lambda owns the list, which was emptied as it was taken, so a later call does
            // not repeat a notice. The window is held by a guarded pointer, as it may be gone when
            // the event runs.
            for (const QString& notice : notices)
                MessageUtility::showMessage(notice, QString(), QString(), QString(), MessageUtility::kIconWarning,
                                            window.data());
        },
        Qt::QueuedConnection);
}

// The order matters: settings and temporary folder, then the thumbnail cache and boot mode that
// read them, then the catalog, the add-ons and the window or the background job. False stops the
// launch; true is also returned when the user asked to quit on the way.
bool DiraVudeController::applicationDidFinishLaunching()
{
    qint32 message = MessageUtility::kNoMessage;
    if (!isAcceptLaunch(&message)) {
        if (canShowWindows())
            showMessageWithID(message, nullptr);
        return false;
    }
    StartWatch::step("reading the settings and making its temporary folder");
    keepUnreadableSettingsAside();
    if (!initializePreferenceSettings())
        return false;
    StartWatch::step("setting up the thumbnail cache");
    // The setting is a text in megabytes, turned into bytes by the shift. One that is no number
    // gives 64, and 64 << 20 is 67108864 bytes.
    bool megabytesOk = false;
    const qint64 megabytes = m_preferenceSettings->thumbnailCacheMemorySize().toLongLong(&megabytesOk);
    GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), (megabytesOk ? megabytes : 64) << 20);

    // Decides which half of the start below runs, and has to be set before the first test of
    // bootMode().
    setBootMode(AnalyzeOption::bootMode(m_execParamStrings));
    qCInfo(lcLaunch).noquote() << "boot mode" << bootMode() << "for" << m_execParamStrings;
    StartWatch::step("opening the welcome window");
    if (canShowWindows())
        showWelcomeWindow();
    // Asked to end while the welcome waited for its answer (the session ends): the rest of the
    // start is not built only to be taken apart.
    if (platform::QuitOnSignals::wasAsked()) {
        // The steps after this have not run, so m_startCompleted stays as it was and no exit
        // handling is installed.
        qCInfo(lcLaunch) << "asked to quit during the start";
        StartWatch::end();
        return true;
    }
    if (bootMode() == AnalyzeOption::kBootModeUserInterface) {
        showSplashWindow();
        // Begins before the catalog opens, so the first pictures are decoded while the rest of the
        // start goes on.
        prefetchStartFolder();
    }
    StartWatch::step("opening the catalog");
    initializeDatabase();
    qCInfo(lcLaunch) << "catalog opened";
    // Taken here for both boot modes; a start that is not in user interface mode keeps the notice
    // in the list.
    if (const CORVEXHelper* catalog = CORVEXHelper::existingInstance(); catalog && !catalog->catalogOpenNotice().isEmpty())
        m_startNotices.append(catalog->catalogOpenNotice());

    if (bootMode() == AnalyzeOption::kBootModeUserInterface) {
        StartWatch::step("finding the add-ons");
        initializeDiraVudeContents();
        qCInfo(lcLaunch) << "add-ons found";
        StartWatch::step("building the main window");
        initializeDiraVudeUIContents();
        qCInfo(lcLaunch) << "user interface built";
        // Must follow the discovery of the add-ons, which are asked whether they know the options.
        // It also strips the quotes from a plain path, which showDiraVudeUI then uses.
        const int optionMode = analyzeOptions();
        StartWatch::step("showing the main window");
        showMainWindow();
        StartWatch::end();
        qCInfo(lcLaunch) << "main window shown";
        // The face engine's libraries and network load on a worker, after the first
        // thumbnails: meanwhile they would take the processor from the catalog's load. A
        // caller that needs the dictionary sooner opens it itself.
        afterFirstScreen(nullptr, [] { DBManager::instance()->startOpeningFaceDictionary(); });
        // The start-up scan too: until it begins, lookups answer from the records as loaded.
        afterFirstScreen(nullptr, [this, alive = std::weak_ptr<int>(m_lifeToken)] {
            // The work may run long after this function, so both the controller's life and a quit
            // that has begun are checked.
            if (alive.lock() && !m_terminated)
                registerDatabase();
        });
        showDiraVudeUI(optionMode);
    } else {
        StartWatch::step("starting its background job");
        // No first screen is coming in this mode, so the dictionary and the registration start at
        // once and not through afterFirstScreen.
        DBManager::instance()->startOpeningFaceDictionary();
        initializeDiraVudeContents();
        registerDatabase();
        bool alive = false;
        const bool started = startBackGroundProcess(&alive);
        StartWatch::end();
        // Nothing to run, or a job that refused: the options are cleared so they are not tried
        // again, and the process turns into a normal one with a window.
        if (!started) {
            qCInfo(lcLaunch) << "no background job started: the user interface comes up";
            setExecParamStrings(QString());
            LaunchRequestRouter::switchToUserInterface(*m_launchSteps, false);
        }
    }
    hideSplashWindow();
    // The icon theme's first lookup takes a while: after the first screen.
    afterFirstScreen(nullptr, [] { ApplicationIcon::install(); });
    qCInfo(lcLaunch) << "launch finished";
    // showDiraVudeUI and launchLiaisonOption only raise this flag. The window is opened here,
    // after the splash is gone, and the flag is lowered even if no window can be shown.
    if (m_isShowaNavigationWindow && canShowWindows())
        showNavigationWindow();
    m_isShowaNavigationWindow = false;
    showStartNotices();
    setAppDidFinishLaunching(true);
    m_startCompleted = true;
    // A signal ends the session (a logout): the display goes with it, and Qt ends the program
    // the moment it finds its display gone, before or during the quit. What the quit saves is
    // saved as the signal comes (a slow quit may be killed), again by the quit, and at such
    // an exit when the quit did not come to it.
    saveSettingsAtExit(true);
    platform::QuitOnSignals::whenAsked(qApp, [this, alive = std::weak_ptr<int>(m_lifeToken)] {
        // The handler can fire at any later time, so it checks the token, and it does nothing once
        // the controller has terminated.
        if (alive.lock() && !m_terminated)
            saveSettingsOfTheQuit();
    });
    return true;
}

void DiraVudeController::initializeDiraVudeContents()
{
    // The add-ons' and plug-ins' bundles share their parent folders: each is examined once.
    const platform::TrustedPath::Scan trustScan;
    // An existing manager is kept, so a switch from background mode to the user interface does not
    // build a second one.
    if (!m_addOnManager)
        createAddOnManager(AddOnManager::trustedAddOnFolder());
    collectActionControl();
}

// Opens the catalog, connects it with the settings and listens to it. It may be called again: the
// helper is created and the observers are added only once.
void DiraVudeController::initializeDatabase()
{
    DBManager* manager = DBManager::instance();
    // The two notice observers are added before the catalog opens, as opening it can already post
    // them. The flag is raised further down, so that the same call still adds the third observer.
    if (!m_catalogObserved) {
        observeCatalogNotice(corvex::DataBaseConnection::kDamageFoundNotification, &DiraVudeController::tellCatalogDamage);
        observeCatalogNotice(corvex::DataBaseConnection::kOpenFailedNotification,
                             &DiraVudeController::keepCatalogOpenFailure);
    }
    // The folder is opened once; a notice of a catalog started anew arises with it and is kept for
    // the end of the start.
    if (!manager->corvexHelper()) {
        manager->initializeWithCommonFolder(GXFolderPath::usersCommonFolderPath());
        if (!manager->startAnewNotice().isEmpty())
            m_startNotices.append(manager->startAnewNotice());
    }
    if (m_preferenceSettings)
        manager->setPreferenceSettings(m_preferenceSettings.get());
    if (m_catalogObserved)
        return;
    m_catalogObserved = true;
    // A background process ends once the catalog has sensed every face its jobs asked for;
    // the completion arrives on the registration thread.
    platform::NotificationCenter::defaultCenter().addObserver(
        QLatin1String(UpdateCorvexObjects::kSensingInfoUpdate), nullptr,
        [this](const platform::Notification& notification) {
            const QString state = notification.userInfo.value(QLatin1String(UpdateCorvexObjects::kSensingInfoUpdateState)).toString();
            // Progress notifications pass here as well; only the completed state may end the
            // process.
            if (state != QLatin1String(UpdateCorvexObjects::kSensingInfoUpdateComplete))
                return;
            QObject* context = QCoreApplication::instance();
            if (!context)
                return;
            // Moves the work to the main thread, since the termination check must not run on the
            // registration thread.
            QMetaObject::invokeMethod(context, [this] {
                qCInfo(lcLaunch) << "every photo sensed";
                setSensingCompleted(true);
                applicationTerminateIfNeeded();
            }, Qt::QueuedConnection);
        },
        this);
}

// Links a catalog notification to the member function given as take. Only the text is copied on
// the posting thread; the member function runs on the main thread.
void DiraVudeController::observeCatalogNotice(const char* notification, void (DiraVudeController::*take)(const QString&))
{
    // Posted on the thread that found it, perhaps while the catalog opens: taken in the event loop.
    platform::NotificationCenter::defaultCenter().addObserver(
        QLatin1String(notification), nullptr,
        [this, take, alive = std::weak_ptr<int>(m_lifeToken)](const platform::Notification& posted) {
            const QString notice =
                posted.userInfo.value(QLatin1String(corvex::DataBaseConnection::kDamageNoticeKey)).toString();
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [this, take, alive, notice] {
                    // Checked when the event runs and not when it is posted, as the controller can
                    // go away in between.
                    if (alive.lock())
                        (this->*take)(notice);
                }, Qt::QueuedConnection);
        },
        this);
}

// Only keeps the text. askAboutUnopenedCatalog, queued at the end of the start, asks the question
// over the main window.
void DiraVudeController::keepCatalogOpenFailure(const QString& notice)
{
    m_catalogOpenFailure = notice;
}

void DiraVudeController::tellCatalogDamage(const QString& notice)
{
    // The told flag is set by the second test, so a catalog that reports damage several times asks
    // once. It is set even where no window can be shown, but not when the controller has already
    // terminated.
    if (m_terminated || std::exchange(m_catalogDamageTold, true) || !canShowWindows())
        return;
    // Keeping it is the safe answer (Return): nothing is moved.
    const int answer = MessageUtility::showMessage(notice, HostBundle::text("CatalogDamageKeep"),
                                                   HostBundle::text("CatalogDamageStartAnew"), QString(),
                                                   MessageUtility::kIconCritical, m_mainWindow.data());
    if (answer != 0) // the alternate button
        return;
    // Nothing is moved now: the catalog is only marked to be started anew at the next start. The
    // user then reads either that it will happen or why it cannot.
    QString error;
    const QString text = DBManager::instance()->startAnewAtNextStart(&error)
        ? HostBundle::text("CatalogDamageStartsAnew")
        : HostBundle::text("CatalogDamageCannotStartAnew").arg(error);
    MessageUtility::showMessage(text, QString(), QString(), QString(), MessageUtility::kIconInformational,
                                m_mainWindow.data());
}

void DiraVudeController::askAboutUnopenedCatalog()
{
    // Taken and cleared in one step, so the question comes once per failure. An empty text means
    // the catalog opened, and nothing is asked.
    const QString notice = std::exchange(m_catalogOpenFailure, QString());
    if (m_terminated || notice.isEmpty() || !canShowWindows())
        return;
    const int answer = MessageUtility::showMessage(notice, HostBundle::text("CatalogUnopenedQuit"),
                                                   HostBundle::text("CatalogUnopenedGoOn"), QString(),
                                                   MessageUtility::kIconCritical, m_mainWindow.data());
    // Button 1 is the default one, "quit"; any other answer goes on without the catalog.
    if (answer == 1)
        quitApplication();
}

// The direct way, on the calling thread, which registerDatabase uses for background jobs.
void DiraVudeController::registerBaseInfo()
{
    DBManager* manager = DBManager::instance();
    // The face dictionary opens on a worker from the window's showing on; the features'
    // rebuild waits for it there, not the window.
    manager->registerBaseInfo(bootMode() == AnalyzeOption::kBootModeUserInterface);
    manager->checkLastVersionAndUpdateApplicationData();
}

void DiraVudeController::startRegisterDBInfoWithWaitTime(int ticks)
{
    DBManager::instance()->startRegisterDBInfoWithWaitTime(ticks);
}

// A window must stay responsive, so its scan runs on a worker and registering starts in
// baseInfoRegistered, after 5 ticks. A background job has no window to keep alive: it scans in
// place and starts registering with 0 ticks. Other modes register nothing.
void DiraVudeController::registerDatabase()
{
    switch (bootMode()) {
    case AnalyzeOption::kBootModeUserInterface:
        // The window answers while the folders are walked: the catalog's writers wait for
        // the scan, its lookups answer from the records as loaded. The catalog's check timer
        // lives on the main thread, so the start request waits for it there.
        DBManager::instance()->registerBaseInfoOnWorker([this, alive = std::weak_ptr<int>(m_lifeToken)] {
            // The callback may come while the application is being taken down, when there is no
            // event loop left to post to.
            if (QCoreApplication* app = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(app, [this, alive] {
                    if (alive.lock())
                        baseInfoRegistered();
                }, Qt::QueuedConnection);
            }
        });
        break;
    case AnalyzeOption::kBootModeBackgroundJob:
        registerBaseInfo();
        startRegisterDBInfoWithWaitTime(0);
        break;
    default:
        break;
    }
}

// Puts off work that would slow the first screen. Before that screen the work is collected;
// afterwards it runs in the next turn of the event loop, never inside this call. A null context
// means the application.
void DiraVudeController::afterFirstScreen(QObject* context, std::function<void()> work)
{
    if (!work)
        return;
    if (m_firstScreenShown) {
        QTimer::singleShot(0, context ? context : qApp, std::move(work));
        return;
    }
    // The context is held by a guarded pointer, so work whose context is destroyed before the
    // first screen is dropped.
    m_afterFirstScreen.append({ QPointer<QObject>(context ? context : qApp), std::move(work) });
    // The two triggers below are set up once, by the first piece of work that has to wait.
    if (std::exchange(m_firstScreenWaited, true))
        return;
    const auto shown = [this, alive = std::weak_ptr<int>(m_lifeToken)] {
        if (alive.lock())
            firstScreenShown();
    };
    // Whichever comes first counts, the painted thumbnails or the timeout. The timeout is needed
    // for a start that shows no thumbnails, where the waiting work would otherwise never run.
    GXCollectionView::whenFirstThumbnailsPainted(shown);
    QTimer::singleShot(kFirstScreenFallbackMs, qApp, shown);
}

// Guesses the folder the start will show and begins decoding its first pictures. The guess has to
// use the same filter and order as the folder view, or the wrong files are decoded.
void DiraVudeController::prefetchStartFolder()
{
    // Runs before the rest of the user interface is built, so the settings may not exist yet.
    if (!m_diraVudeSettings)
        m_diraVudeSettings = std::make_unique<DiraVudeSettings>(m_userSettingsPath, m_defaultSettingsFilePath);
    // The folder the start shows: the one asked for, else the one shown last.
    QString folder;
    if (!m_startRequestFiles.isEmpty()) {
        const QFileInfo asked(m_startRequestFiles.first());
        // A requested file stands for its folder: /pics/a.jpg gives /pics.
        folder = asked.isDir() ? asked.absoluteFilePath() : asked.absolutePath();
    } else if (!isNavigationWindowShowAtStarted()) {
        const DirectoryInfoPtr saved = m_diraVudeSettings->selectionNode();
        if (saved && saved->isFinder())
            folder = saved->fullName();
    }
    if (folder.isEmpty())
        return;
    const int orderType = m_diraVudeSettings->orderType();
    const int direction = m_diraVudeSettings->orderDirection();
    // One thread is left for the start itself, with at least one picture and at most four: 8
    // threads give min(7, 4) = 4, and 2 give 1. An unknown count of 1 or less still gives 1.
    const int count = std::clamp(QThread::idealThreadCount() - 1, 1, 4);
    // The folder view's listing and order (FolderViewController), for its first images.
    GXThumbnailPrefetch::start(
        [folder, orderType, direction, count] {
            const QStringList supported = GXHelper::supportedFileExtensionsArray();
            const QDir dir(folder);
            std::vector<std::pair<FolderViewOrder::Key, QString>> files;
            for (const FileUtility::FolderEntry& entry : FileUtility::nonFolderEntriesOf(folder)) {
                // The name must have an extension in the supported list, compared in lower case:
                // "A.JPG" is looked up as "jpg", and a name without a dot is passed over.
                const qsizetype dot = entry.name.lastIndexOf(QLatin1Char('.'));
                if (!entry.readableFile || dot < 0 || !supported.contains(entry.name.mid(dot + 1).toLower()))
                    continue;
                const QString path = dir.filePath(entry.name);
                // The date costs a look at each file, so it is read only when the order needs it.
                const QDateTime date = orderType == FolderViewOrder::kDate ? QFileInfo(path).lastModified() : QDateTime();
                files.emplace_back(FolderViewOrder::keyOf(path, date), path);
            }
            // Limits the range to the files there are, as a folder may hold fewer than count and
            // partial_sort needs a valid middle.
            const auto first = files.begin() + std::min<std::ptrdiff_t>(count, std::ptrdiff_t(files.size()));
            // Only the first few places need to be right; the rest of a large folder stays
            // unsorted.
            std::partial_sort(files.begin(), first, files.end(), [orderType, direction](const auto& a, const auto& b) {
                return FolderViewOrder::compare(a.first, b.first, orderType, direction) < 0;
            });
            QStringList images;
            for (auto it = files.begin(); it != first; ++it) {
                // Tested after the sort and only for the chosen files, so other supported files
                // among them can leave fewer than count pictures.
                if (DBHelperUtility::isImageFile(it->second))
                    images.append(it->second);
            }
            return images;
        },
        &GXThumbnailCollectionViewItemObject::decodeThumbnailOfImageFile);
    // Pictures nobody took by then are let go.
    afterFirstScreen(nullptr, [] { GXThumbnailPrefetch::clear(); });
}

// Both triggers of afterFirstScreen end here. The first one releases the waiting work and the
// second finds the flag set and returns.
void DiraVudeController::firstScreenShown()
{
    if (std::exchange(m_firstScreenShown, true))
        return;
    qCInfo(lcLaunch) << "first screen shown";
    // The list is taken out before the loop, so work added from now on does not change it. Each
    // piece gets an event of its own, which lets the window answer in between.
    for (auto& [context, work] : std::exchange(m_afterFirstScreen, {})) {
        if (context)
            QTimer::singleShot(0, context.data(), std::move(work));
    }
}

// The second half of registerDatabase in user interface mode, on the main thread once the worker
// has scanned the library.
void DiraVudeController::baseInfoRegistered()
{
    if (m_terminated)
        return;
    qCInfo(lcLaunch) << "library scanned";
    startRegisterDBInfoWithWaitTime(5);
    const CORVEXHelper* catalog = CORVEXHelper::existingInstance();
    // The folder was listed before the scan ended; it is listed again only if the scan found
    // changed files, which spares the user a needless reload.
    if (catalog && catalog->lastScanChangedFiles())
        updateFolderView();
}

// Brings the window to its first content. Mode 2 carries out the launch options; other modes open
// the navigation window or the start's usual node. Options that come to nothing fall back by
// calling this function with 0, which does not recurse further.
void DiraVudeController::showDiraVudeUI(int optionMode)
{
    if (IGlobalMenuTree* navigation = tree())
        navigation->createGlobalMenuPostRegisterDB();
    // Made once, as the function can run again through its own fall-back. It receives a test for a
    // free view manager and the pair of actions that stop and restart background registering.
    if (!m_menuTrackingPause && mainMenu()) {
        m_menuTrackingPause = std::make_unique<MenuTrackingPause>(
            [this] { return viewManager().condition() == ViewManager::kFree; },
            [] {
                if (CORVEXHelper* helper = CORVEXHelper::existingInstance())
                    helper->stopBackgroundRegistering();
            },
            [] {
                if (CORVEXHelper* helper = CORVEXHelper::existingInstance())
                    helper->startBackgroundRegistering();
            });
        m_menuTrackingPause->watch(mainMenu(), [this] {
            if (MainWindow* window = mainWindowObject())
                window->endEditingFor(nullptr);
        });
    }
    // The child lookup keeps a second pass from installing a second filter, which would ask the
    // add-ons twice.
    if (MainWindow* window = mainWindowObject(); window && !window->findChild<CloseRequestFilter*>()) {
        // Closing the main window quits, once the add-ons agree.
        new CloseRequestFilter(window, [this] { return windowShouldClose(); }, [this] { quitApplication(); });
    }
    // A folder to print is printed only once it is the one shown: not the first node's
    // folder of the fall-back, and not again after the fall-back's own pass.
    bool printFolder = false;
    if (optionMode == 2) {
        if (isDiraVudeSupportedOptions()) {
            // A failed launch falls back in a nested call, and printFolder then stays false, so
            // the fall-back's folder is not printed.
            if (launchLiaisonOption(m_execParamStrings))
                printFolder = functionKeyword(m_execParamStrings) == QLatin1String("APP_TREE_PHOTOPRINT");
            else
                showDiraVudeUI(0);
        } else {
            const ExecOptionsMatch match = m_addOnManager ? m_addOnManager->getLiaisonAddOnDataExecOptions(m_execParamStrings)
                                                          : ExecOptionsMatch();
            if (match.index < 0) {
                // The options were meant for an add-on, but none matches: the fall-back has
                // already raised the window, so this returns.
                showDiraVudeUI(0);
                return;
            }
            const auto record = m_addOnManager->addOnDataList().at(match.index);
            if (m_addOnManager->loadAddOnMain(match.index)) {
                if (launchAddOn(match.execOptions, record, kExecTypeLaunchOption) != kStatusOK) {
                    showDiraVudeUI(0);
                    return;
                }
                // An add-on started through IExecAddOn ends the function here, before the main
                // window is raised and activated.
                if (match.execOptions && match.execOptions->IF() == QLatin1String("IExecAddOn"))
                    return;
            }
        }
    } else {
        // Only a flag at this point; the launch opens the window after the splash is hidden.
        if (isNavigationWindowShowAtStarted())
            m_isShowaNavigationWindow = true;
        else
            selectNodeFirstExec();
        scrollFolderViewToOrigin();
    }
    if (QWidget* window = mainWindow()) {
        if (auto* main = qobject_cast<MainWindow*>(window))
            main->giveKeysToTreeUnlessChosen();
        window->raise();
        window->activateWindow();
    }
    // Printing waits until the window is up and the requested folder is the one selected; the
    // splash is hidden first so that it does not lie over the print dialog.
    if (printFolder) {
        hideSplashWindow();
        printAllOfFolderView();
    }
}

// Marks the request as part of the start while dataWritten runs. launchLiaisonOption reads the
// mark and does not list again a folder the start has just listed.
void DiraVudeController::startRequestWritten(const QString& received)
{
    m_isStartRequest = true;
    dataWritten(received);
    m_isStartRequest = false;
}

void DiraVudeController::dataWritten(const QString& received)
{
    qCInfo(lcLaunch).noquote() << "launch request" << (received.isNull() ? QStringLiteral("(none)") : received)
                               << "in boot mode" << bootMode();
    LaunchRequestRouter::dataWritten(*m_launchSteps, received);
    qCInfo(lcLaunch).noquote() << "now in boot mode" << bootMode();
}

// Counts launches by their keyword. The prefixes overlap on purpose of the test: QDK_DispWorkWS
// raises both counters, QDK alone only the first.
void DiraVudeController::surveyStartLMQFromLauncher()
{
    if (m_execParamStrings.isNull())
        return;
    const QString keyword = functionKeyword(m_execParamStrings);
    if (keyword.startsWith(QLatin1String("QDK")))
        incrementUsageCounter("OpenFromQDKEX");
    if (keyword.startsWith(QLatin1String("QDK_DispWorkWS")))
        incrementUsageCounter("FromWS01");
}

// Handles a request that reaches the running process. 0 means it was carried out or dropped, 1
// that it was kept in m_retainExecParamStrings until the user can be asked about it.
unsigned DiraVudeController::reLaunchOption()
{
    // One request at a time, and none while a modal window runs: dropped.
    if (m_isReLaunchingOption || modalWindowRuns())
        return 0;
    // A sheet is open. Without a running add-on instance the request is dropped; if the instance
    // belongs to the add-on named below, it is kept. For any other add-on the decision is left to
    // the view on screen.
    if (attachedSheet(mainWindow())) {
        platform::Object* running = m_execAddOnHost->execAddonInstanceCache();
        if (!running)
            return 0;
        for (const auto& record : m_addOnManager ? m_addOnManager->addOnDataList() : QList<std::shared_ptr<AddOnData>>()) {
            if (record->createdRecordOfInstance(running) && record->addOnEntryData()) {
                if (record->addOnID() == QLatin1String("Mendra")) {
                    m_retainExecParamStrings = m_execParamStrings;
                    return 1;
                }
                break;
            }
        }
    }
    if (canAcceptLaunchRequestDisplayingAddOnView()) {
        execreLaunchOption();
        return 0;
    }
    m_retainExecParamStrings = m_execParamStrings;
    return 1;
}

// Searches the stack from its end for the entry on display and lets that view decide. No displayed
// entry, or one that is no IAddOnView, means nothing stands in the way.
bool DiraVudeController::canAcceptLaunchRequestDisplayingAddOnView()
{
    const QList<ViewStackEntryPtr>& stack = m_viewStack->stackRightViewInfoArray();
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        const ViewStackEntryPtr& entry = *it;
        // isDisplaying is optional: an entry where it was not set is passed over just like one
        // where it is false.
        if (!entry || entry->isDisplaying != std::optional<bool>(true))
            continue;
        auto* view = entry->addOnIFInfo ? dynamic_cast<IAddOnView*>(entry->addOnIFInfo->instance) : nullptr;
        return view ? view->canAcceptLaunchRequest() : true;
    }
    return true;
}

// Asks whether the kept request should run now. It must be called on the main thread with no modal
// window or sheet open; otherwise it returns false and the request stays for a later call.
bool DiraVudeController::confirmWaitingLaunchRequest()
{
    if (!qApp || QThread::currentThread() != qApp->thread() || modalWindowRuns() || attachedSheet(mainWindow()))
        return false;
    if (m_retainExecParamStrings.isEmpty())
        return false;
    if (showMessageWithID(kMessageWaitingRequest, mainWindow()) == 1)
        return true;
    // Declined: forgotten, so that the user is not asked again.
    m_retainExecParamStrings.clear();
    return false;
}

// Runs the options in m_execParamStrings. The flag set around it makes reLaunchOption drop
// requests that arrive meanwhile, and tells the launch functions that the selected folder may
// already be the requested one.
void DiraVudeController::execreLaunchOption()
{
    m_isReLaunchingOption = true;
    m_retainExecParamStrings.clear();
    // Ends a running text edit before the view can change.
    if (MainWindow* window = mainWindowObject())
        window->endEditingFor(nullptr);
    if (analyzeOptions() == 2)
        reLaunchOptionOtherApp();
    m_isReLaunchingOption = false;
}

// Returns kStatusOK also when there is nothing to run or the user declines, as neither is an
// error.
StatusCode DiraVudeController::runWaitingLaunchRequest()
{
    if (!confirmWaitingLaunchRequest())
        return kStatusOK;
    execreLaunchOption();
    return kStatusOK;
}

// The counterpart of mode 2 in showDiraVudeUI for a process already running: no fall-back node is
// selected if the options come to nothing.
unsigned DiraVudeController::reLaunchOptionOtherApp()
{
    // Registration is told to give way before the view changes.
    if (CORVEXHelper* helper = CORVEXHelper::existingInstance())
        helper->stopRunningPassWithTime(5);
    if (isDiraVudeSupportedOptions()) {
        if (!launchLiaisonOption(m_execParamStrings))
            return 0xFFFFFFFFu;
        if (functionKeyword(m_execParamStrings) == QLatin1String("APP_TREE_PHOTOPRINT"))
            printAllOfFolderView();
        return 0;
    }
    const ExecOptionsMatch match = m_addOnManager ? m_addOnManager->getLiaisonAddOnDataExecOptions(m_execParamStrings)
                                                  : ExecOptionsMatch();
    // No add-on knows the options, which counts as done with nothing to do.
    if (match.index < 0)
        return 0;
    m_addOnManager->loadAddOnMain(match.index);
    return unsigned(launchAddOn(match.execOptions, m_addOnManager->addOnDataList().at(match.index), kExecTypeLaunchOption));
}

// Returns 2 when this program or an add-on can carry out the options, else 0. A printer named in
// the options is applied in both cases.
int DiraVudeController::analyzeOptions()
{
    if (m_execParamStrings.isEmpty())
        return 0;
    // The order matters: isDiraVudeSupportedOptions may strip the quotes from m_execParamStrings,
    // and the add-ons and the device options then see the stripped text.
    const bool supported = isDiraVudeSupportedOptions()
        || (m_addOnManager && m_addOnManager->isAddOnSupportedOptions(m_execParamStrings));
    analyzeDeviceOptions(m_execParamStrings);
    return supported ? 2 : 0;
}

void DiraVudeController::analyzeDeviceOptions(const QString& options)
{
    // The queue of "-p" becomes the print dialogs' default; one the scheduler does not know
    // leaves the default as it was. "-s" names a scanner, which nothing here uses.
    const QString queue = optionValue(options, "p");
    if (queue.isEmpty())
        return;
    // Over a connection of its own, given up after a few quiet seconds: a scheduler that takes
    // the connection and never answers would otherwise hold the launch for ever. The print
    // dialog then says itself that the print system does not answer.
    platform::print::PrinterWait wait;
    wait.timeoutMsec = kPrinterOptionWaitMsec;
    QString error;
    platform::print::SchedulerAnswer answer = platform::print::SchedulerAnswer::Unreachable;
    const QList<platform::print::PrinterQueue> queues = platform::print::PrinterQueues::list(&error, wait, &answer);
    const auto listed = std::find_if(queues.begin(), queues.end(),
                                     [&](const platform::print::PrinterQueue& q) { return q.name == queue; });
    // Three outcomes: a listed queue becomes the default, a scheduler that answered without it is
    // only noted, and one that could not be asked is a warning. The last two leave the default
    // alone.
    if (listed != queues.end())
        setDefaultPrinterName(listed->name);
    else if (answer == platform::print::SchedulerAnswer::Answered)
        qCInfo(lcLaunch).noquote() << "no printer queue" << queue << "; the default printer stays";
    else
        qCWarning(lcLaunch).noquote() << "the printer queue" << queue << "could not be looked up:" << error << "; the default printer stays";
}

// Decides whether the program handles the options itself. The keyword must match in full, so
// QDK_CreateListBG is not taken for QDK and is left to the add-ons or the background jobs.
bool DiraVudeController::isDiraVudeSupportedOptions()
{
    const QStringList items = AnalyzeOption::divideExecOption(m_execParamStrings);
    const QString function = AnalyzeOption::optionParameter(items, QStringLiteral("f"));
    if (!function.isNull()) {
        const QString keyword = AnalyzeOption::execOptionInFuntionString(function);
        return keyword == QLatin1String("ZUL_FolderView") || keyword == QLatin1String("QDK")
            || keyword == QLatin1String("APP_TREE_PHOTOPRINT");
    }
    // No "-f" means a plain path. The stripped text is stored back into the member, so this
    // question changes what later steps read.
    m_execParamStrings = stripQuotes(m_execParamStrings);
    return !m_execParamStrings.isEmpty() && QFileInfo::exists(m_execParamStrings);
}

// Carries out the options that isDiraVudeSupportedOptions accepts. The result tells the caller
// whether a node was selected or a window arranged for; at the start, false brings the fall-back.
bool DiraVudeController::launchLiaisonOption(const QString& options)
{
    if (options.isEmpty())
        return false;
    const QString keyword = functionKeyword(options);
    if (keyword == QLatin1String("ZUL_FolderView"))
        return launchFromScanUtil(optionValue(options, "d"));
    // Opens the program as a normal start would: the navigation window, or the usual first node.
    if (keyword == QLatin1String("QDK")) {
        if (isNavigationWindowShowAtStarted())
            m_isShowaNavigationWindow = true;
        else
            selectNodeFirstExec();
        return true;
    }
    IGlobalMenuTree* navigation = tree();
    if (keyword == QLatin1String("APP_TREE_PHOTOPRINT"))
        return navigation && navigation->selectPathFinderTree(optionValue(options, "d"), true);
    // A keyword that is none of the above must not be mistaken for a path.
    if (!keyword.isEmpty())
        return false;

    // A plain path: its folder, or the Pictures folder when it may not be shown. The folder
    // may lie where the library keeps out (under /tmp, say): the user asked for it by name.
    QString folder = stripQuotes(options);
    const QFileInfo info(folder);
    // A file is shown through its folder: /pics/a.jpg becomes /pics.
    if (info.exists() && info.isFile())
        folder = info.absolutePath();
    if (!QFileInfo::exists(folder) || !FileUtility::hasPermission(folder, 4) || !GXHelper::isSupportedDirectory(folder))
        folder = GXFolderPath::usersPicturesFolderPath();
    // Selecting the node that is already selected would not refresh it, so a relaunch on the same
    // folder is treated apart: bring the folder back on screen, leave the detail view, list it
    // again.
    if (folder == selectedNodeFullPath() && m_isReLaunchingOption) {
        // A screen over the folder view (a work's editor) gives way to the folder, asked first.
        if (navigation && navigation->showSelectedFolderAgain())
            return true;
        if (isFolderViewShowingDetailView())
            endProcessDetailView();
        // Listed a moment ago by the start itself (the folder shown last time): not again.
        if (!m_isStartRequest)
            updateFolderView();
        return false;
    }
    return navigation && navigation->selectPathFinderTree(folder, true);
}

// Shows the folder of freshly scanned files named in a list file, one path to a line. Any doubt
// about the list, such as a file that does not open, text that is not UTF-8 or no path at all,
// ends it with false.
bool DiraVudeController::launchFromScanUtil(const QString& listFile)
{
    QFile file(listFile);
    if (listFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file.readAll());
    if (utf8.hasError())
        return false;
    QStringList paths;
    // Splits at either character, so a line ending in CR LF leaves an empty piece, which is
    // dropped below.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        if (!line.isEmpty())
            paths.append(line);
    }
    if (paths.isEmpty())
        return false;
    // The first path alone decides the folder; the others are only checked for their size.
    const QString folder = QFileInfo(paths.first()).path();
    if (!QFileInfo(folder).isDir())
        return false;
    for (const QString& path : std::as_const(paths)) {
        // Its header's size, as one too large for any decode is one this is about (both sides
        // are weighed, so the orientation does not matter).
        const platform::DecodeProbe probe = platform::DecodeProbe::readFile(path);
        // A damaged header gives an invalid size of -1 x -1, which cannot exceed the limit, so
        // such a file raises no warning.
        const QSize size = probe.damaged() ? QSize() : probe.size();
        if (size.width() > kLargestScannedSide && size.height() > kLargestScannedSide) {
            const QString limit = QString::number(kLargestScannedSide);
            const QString format = HostMessages::makeMessageText(kMessageImageTooLarge);
            showMessage(format.arg(limit, limit), HostMessages::makeDefaultButtonTitle(kMessageImageTooLarge), QString(),
                        QString(), MessageUtility::kIconWarning);
            // One warning is enough for the whole list, and the folder is shown all the same.
            break;
        }
    }
    IGlobalMenuTree* navigation = tree();
    if (folder == selectedNodeFullPath() && m_isReLaunchingOption) {
        if (navigation && navigation->showSelectedFolderAgain())
            return true;
        if (isFolderViewShowingDetailView())
            endProcessDetailView();
        updateFolderView();
        return true;
    }
    // If the folder cannot be selected in the tree, the Pictures folder is shown, and the request
    // still counts as carried out.
    if (navigation && !navigation->selectPathFinderTree(folder, true))
        navigation->selectPathFinderTree(GXFolderPath::usersPicturesFolderPath(), true);
    return true;
}

// Picks the background job by the keyword. False tells the launch that no job runs, and it then
// brings up the user interface; jobAlive tells whether the host holds a job of that kind.
bool DiraVudeController::startBackGroundProcess(bool* jobAlive)
{
    const QString keyword = functionKeyword(m_execParamStrings);
    if (keyword == QLatin1String("QDK_CreateListBG"))
        return startPresentation(jobAlive);
    if (keyword == QLatin1String("ZUL_OCR"))
        return startOCR(jobAlive);
    if (keyword == QLatin1String("QDK_ArrangeListBG"))
        return arrangePresentation(jobAlive);
    if (jobAlive)
        *jobAlive = false;
    return false;
}

namespace {

// Creates a job object of `className` from `record`'s main object, records it and starts it;
// undoes all of it when the job refuses. The object, or null.
platform::Object* startJob(AddOnData& record, const QString& className, bool withParameters, const QString& options,
                           QWidget* window, ExecAddOnHost& host, ExecAddOnHost::BackgroundJob kind)
{
    platform::Object* job = record.addOnMainCreateInterface(className);
    auto* exec = dynamic_cast<IExecAddOn*>(job);
    auto* parameters = dynamic_cast<IExecParameter*>(job);
    AddOnMainBasic* main = record.addOnMainBasic();
    // Nothing has been recorded yet, so releasing the object is all there is to undo.
    if (!job || !exec || (withParameters && !parameters)) {
        if (job && main)
            main->releaseInterface(job);
        return nullptr;
    }
    const CreatedInterfaceRecordPtr kept = jobRecord(job);
    // The job is recorded and made known to the host before it runs, so that it can be found by
    // whatever execAddOn sets off.
    record.addOnMainAddCreatedIFArray(kept);
    host.setBackgroundInstance(kind, job);
    exec->initialize();
    // Parameters go in after initialize and before execAddOn; a refusal of them skips the
    // execution and takes the same way back.
    StatusCode status = withParameters ? parameters->setExecParameters(options) : kStatusOK;
    if (status == kStatusOK)
        status = exec->execAddOn(window);
    // Undone in reverse: the host forgets the job, then it is uninitialized, then its record goes
    // and the object is released last, so nothing still points at it.
    if (status != kStatusOK) {
        qCInfo(lcLaunch).noquote() << className << "refused to start:" << Qt::hex << status;
        host.setBackgroundInstance(kind, nullptr);
        exec->unInitialize();
        record.removeObjFromCreatedIFArray(kept);
        if (main)
            main->releaseInterface(job);
        return nullptr;
    }
    return job;
}

} // namespace

// Starts the presentation job of the "Presentation" add-on, whose class comes from the add-on's
// own list. It gets no parameters, and a job already held by the host is not started twice.
bool DiraVudeController::startPresentation(bool* jobAlive)
{
    if (jobAlive)
        *jobAlive = m_execAddOnHost->backgroundInstance(ExecAddOnHost::kPresentationJob) != nullptr;
    if (jobAlive && *jobAlive)
        return false;
    const int index = m_addOnManager ? m_addOnManager->addOnDataListIndexWithAddOnID(QStringLiteral("Presentation")) : -1;
    if (index < 0 || !m_addOnManager->loadAddOnMain(index))
        return false;
    const auto record = m_addOnManager->addOnDataList().at(index);
    const QString className = record->classIfNameForIF(QStringLiteral("IExecAddOn"));
    if (className.isEmpty())
        return false;
    // Set before the attempt, so it stays set even if the job then refuses.
    m_proposalJobHasRun = true;
    platform::Object* job = startJob(*record, className, false, m_execParamStrings, mainWindow(), *m_execAddOnHost,
                                     ExecAddOnHost::kPresentationJob);
    if (!job)
        return false;
    // Asked again after the start, since the host may no longer hold a job that finished during
    // it. True is returned either way, as the job did start.
    if (jobAlive)
        *jobAlive = m_execAddOnHost->backgroundInstance(ExecAddOnHost::kPresentationJob) == job;
    return true;
}

// Like startPresentation, but with a fixed class of the same add-on and with the option string as
// parameters. It has its own slot in the host, so the two jobs do not block each other.
bool DiraVudeController::arrangePresentation(bool* jobAlive)
{
    if (jobAlive)
        *jobAlive = m_execAddOnHost->backgroundInstance(ExecAddOnHost::kPresentationArrangementJob) != nullptr;
    if (jobAlive && *jobAlive)
        return false;
    const int index = m_addOnManager ? m_addOnManager->addOnDataListIndexWithAddOnID(QStringLiteral("Presentation")) : -1;
    if (index < 0 || !m_addOnManager->loadAddOnMain(index))
        return false;
    const auto record = m_addOnManager->addOnDataList().at(index);
    platform::Object* job = startJob(*record, QStringLiteral("ArrangeData"), true, m_execParamStrings, mainWindow(),
                                     *m_execAddOnHost, ExecAddOnHost::kPresentationArrangementJob);
    if (!job)
        return false;
    if (jobAlive)
        *jobAlive = m_execAddOnHost->backgroundInstance(ExecAddOnHost::kPresentationArrangementJob) == job;
    return true;
}

// Here the add-on is not fixed: the options themselves select it, and the match also names the
// class to create. The job runs without a parent window.
bool DiraVudeController::startOCR(bool* jobAlive)
{
    if (jobAlive)
        *jobAlive = m_execAddOnHost->backgroundInstance(ExecAddOnHost::kOcrOptionJob) != nullptr;
    if (jobAlive && *jobAlive)
        return false;
    const ExecOptionsMatch match = m_addOnManager ? m_addOnManager->getLiaisonAddOnDataExecOptions(m_execParamStrings)
                                                  : ExecOptionsMatch();
    // A match without its options gives no class name, so it counts as no match.
    if (match.index < 0 || !match.execOptions || !m_addOnManager->loadAddOnMain(match.index))
        return false;
    const auto record = m_addOnManager->addOnDataList().at(match.index);
    platform::Object* job = startJob(*record, match.execOptions->classIfName(), true, m_execParamStrings, nullptr,
                                     *m_execAddOnHost, ExecAddOnHost::kOcrOptionJob);
    if (!job)
        return false;
    if (jobAlive)
        *jobAlive = m_execAddOnHost->backgroundInstance(ExecAddOnHost::kOcrOptionJob) == job;
    return true;
}
