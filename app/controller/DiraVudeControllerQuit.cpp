// The host controller's quit: whether the application may quit, and the order in which it
// is taken apart when it does.
#include "app/controller/DiraVudeController.h"

#include "app/addon/AddOnManager.h"
#include "app/addon/ExecAddOnHost.h"
#include "app/common/HostMessages.h"
#include "app/launch/AppTemporaryFolder.h"
#include "app/launch/MenuTrackingPause.h"
#include "app/tree/IGlobalMenuTree.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/DBManager.h"
#include "common/counters/SurveyWrapper.h"
#include "common/launch/ConnectionNames.h"
#include "common/launch/InterprocessMessageReceiver.h"
#include "common/launch/LocalConnection.h"
#include "common/settings/GXFolderPath.h"
#include "common/settings/PreferenceSettings.h"
#include "controls/collection/GXOperation.h"
#include "controls/collection/GXThumbnailCacheManager.h"
#include "pdfutility/reading/VWNWUtility.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <cstdlib>
#include <mutex>

Q_DECLARE_LOGGING_CATEGORY(lcLaunch)

namespace {

// The controller whose settings an exit of the process saves; none once its quit has.
std::atomic<DiraVudeController*> g_savedAtExit = nullptr;

} // namespace

void DiraVudeController::saveSettingsAtExit(bool on)
{
    static std::once_flag registered;
    if (!on) {
        DiraVudeController* self = this;
        g_savedAtExit.compare_exchange_strong(self, nullptr);
        return;
    }
    g_savedAtExit = this;
    std::call_once(registered, [] {
        // Qt ends the program with exit() on the main thread when its display is gone: the
        // window system's connection is dead then, the widgets and settings are still whole.
        std::atexit([] {
            DiraVudeController* controller = g_savedAtExit.exchange(nullptr);
            const QCoreApplication* app = QCoreApplication::instance();
            if (!controller || !app || QThread::currentThread() != app->thread())
                return;
            qCWarning(lcLaunch) << "the program ends before its quit: the settings are saved now";
            controller->saveSettingsOfTheQuit();
        });
    });
}

int DiraVudeController::applicationShouldTerminate()
{
    if (m_needsTerminateCheck && !windowShouldClose())
        return 0;
    return 1;
}

bool DiraVudeController::windowShouldClose()
{
    if (!canDestroyAll())
        return false;
    m_needsTerminateCheck = false;
    return true;
}

void DiraVudeController::applicationTerminateIfNeeded()
{
    if (bootMode() != 2 && bootMode() != 3)
        return;
    for (int job = 0; job < ExecAddOnHost::kBackgroundJobCount; ++job) {
        if (m_execAddOnHost->backgroundInstance(ExecAddOnHost::BackgroundJob(job)))
            return;
    }
    quitApplication();
}

void DiraVudeController::applicationWillTerminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    // The window goes as the quit begins, as it does when it is closed.
    if (QWidget* window = mainWindow())
        window->hide();
    // A registration pass under way winds down while the steps before the catalog's own run.
    if (CORVEXHelper* helper = CORVEXHelper::existingInstance()) {
        helper->forceStopRegisteringInfinityEntrustIntervalTimer();
        if (helper->backgroundThreadState() == CORVEXHelper::kThreadRunning)
            helper->cancelBackgroundThread(CORVEXHelper::kThreadStopRequested);
    }
    m_helpCheckCancelled = true;
    m_helpCheck.waitForDone();
    // No launch request is taken from here on, and no catalog change reaches the add-ons. A
    // start meanwhile waits for this process to end (LaunchArguments::handOver).
    if (m_messageReceiver) {
        localconnection::markQuitting(m_connectionName.isEmpty() ? MainConnectionName() : m_connectionName);
        m_messageReceiver->terminate();
        m_messageReceiver.reset();
    }
    // A start-up scan still under way ends without changing anything, before the observers
    // and add-ons its notifications reach go.
    DBManager* catalog = DBManager::instance();
    catalog->cancelRegisterBaseInfo();
    if (CORVEXHelper* helper = catalog->corvexHelper())
        helper->waitForBaseInfoRegistration();
    m_menuTrackingPause.reset();
    platform::NotificationCenter::defaultCenter().removeObservers(this);
    m_catalogObserved = false;
    if (m_addOnManager)
        m_addOnManager->addOnMainUnload();
    // The registration thread stops before anything is saved.
    DBManager::instance()->stopRegisterDBInfo();
    DBManager::terminate();
    saveSettingsOfTheQuit();
    saveSettingsAtExit(false);
    GXThumbnailCacheManager::uninitialize();
    // The pools that draw PDF pages have stopped; the files their threads keep open are closed
    // now, while the PDF engine is whole, not by the threads' ends during the program's exit.
    // A worker held by a read that does not return (a share that went away) holds no quit up:
    // the files stay open then, for the system to close.
    m_workerLeftReading = !QThreadPool::globalInstance()->waitForDone(int(GXOperation::kWaitBound.count()));
    if (!m_workerLeftReading)
        VWNWUtility::closeKeptReaders();
    else
        qCWarning(lcLaunch) << "a worker is still reading; the program ends without waiting for it";
    deleteTemporaryFolder();
    // The usage counters go last.
    if (m_survey) {
        m_survey->sendToQvplm();
        m_survey->terminate();
        m_survey.reset();
    }
}

void DiraVudeController::saveSettingsOfTheQuit()
{
    // A start that ended before it was whole (a quit while the welcome window waited) leaves
    // the settings as they were: the next start is a first start again.
    if (!m_startCompleted) {
        qCInfo(lcLaunch) << "the start did not finish: the settings stay as they were";
        return;
    }
    if (m_diraVudeSettings) {
        const QString path = selectedNodeFullPath();
        if (!path.isEmpty())
            m_diraVudeSettings->saveCurrentFolderScrollPoint(folderViewVisiblePoint(), path);
    }
    saveUserSettings();
}

void DiraVudeController::saveUserSettings()
{
    const QString path = m_userSettingsPath.isEmpty() ? GXFolderPath::usersAppSettingsPlistFilePath() : m_userSettingsPath;
    if (path.isEmpty())
        return;
    // A file that became unreadable meanwhile is kept too, not replaced by what is saved now.
    bool outOfTheWay = true;
    if (const QString notice = DiraVudeSettings::keepUnreadableFileAside(path, &outOfTheWay); !notice.isEmpty())
        qCWarning(lcLaunch).noquote() << notice;
    if (!outOfTheWay)
        return;
    // Each writer reads the file afresh and replaces its own key only.
    QVariantMap file = platform::PropertyList::readDictionaryFile(path).value_or(QVariantMap());
    const QVariant version = platform::PropertyList::readDictionaryFile(defaultSettingsFilePath())
                                 .value_or(QVariantMap())
                                 .value(QStringLiteral("FormatVersion"));
    if (version.isValid())
        file.insert(QStringLiteral("FormatVersion"), version);
    else
        file.remove(QStringLiteral("FormatVersion"));
    QString error;
    if (!platform::SecureFile::makeFolders(QFileInfo(path).path(), &error)
        || !platform::PropertyList::writeFile(path, file, &error))
        qCWarning(lcLaunch).noquote() << "the settings could not be saved to" << path << ":" << error;
    if (m_diraVudeSettings && !m_diraVudeSettings->saveUserSettings(liveLayout()))
        qCWarning(lcLaunch).noquote() << "the window layout could not be saved to" << path;
    if (m_preferenceSettings && !m_preferenceSettings->savePreferenceSettings())
        qCWarning(lcLaunch).noquote() << "the preferences could not be saved to" << path;
    if (IGlobalMenuTree* navigation = tree())
        navigation->saveGlobalMenuNodeOrder();
}

void DiraVudeController::deleteTemporaryFolder()
{
    if (!m_preferenceSettings)
        return;
    const QStringList history = m_preferenceSettings->tempFolderHistory();
    for (const QString& folder : history)
        AppTemporaryFolder::release(folder);
    QStringList parents;
    for (const QString& folder : history) {
        const QString parent = QFileInfo(folder).path();
        if (!folder.isEmpty() && !parents.contains(parent))
            parents.append(parent);
    }
    for (const QString& parent : std::as_const(parents))
        AppTemporaryFolder::removeLeftFolders(parent);
}

void DiraVudeController::showMessageWithSysErrnoOnMainWindow(int error)
{
    HostMessages::showMessageWithSysErrno(error, mainWindow());
}
