/*
 * Runs the life of the one catalog manager: the data folders are laid out, the helper opens the
 * face dictionary and the catalog, a folder scan runs, then the face features' rebuild, then the
 * background registration. Scan and rebuild can each run on a worker thread; m_lock guards the
 * rebuild's flags, and m_rebuildEnded wakes those who wait for its end. A start asked for during a
 * rebuild is stored as a tick count and made by the rebuild itself when it is over. Initialization
 * with a common folder has to come first, since it sets the helper that the forwarding calls need.
 */
#include "catalog/db/DBManager.h"

#include "catalog/db/CORVEXHelper.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <system_error>
#include <thread>

namespace {

// Kept outside the manager, so that it exists while there is no manager. A function's static is
// made at the first call, and the language lets only one thread make it.
std::mutex& managerLock()
{
    static std::mutex lock;
    return lock;
}

// Handed out by reference because instance() and terminate() both replace the pointer; callers
// hold managerLock().
DBManager*& sharedManager()
{
    static DBManager* manager = nullptr;
    return manager;
}

void ensureFolder(const QString& path)
{
    // Something that is not a folder stays; the opens that follow report the failure.
    if (!QFileInfo(path).isDir())
        platform::SecureFile::makeFolders(path);
}

struct Migration {
    const char* lastVersion;
    const char* newVersion;
    bool (DBManager::*step)();
};

const Migration kMigrations[] = {
    {"", "2.0", &DBManager::setResensingState},
    {"1.0", "2.0", &DBManager::setResensingState},
};

} // namespace

DBManager* DBManager::instance()
{
    std::lock_guard guard(managerLock());
    DBManager*& manager = sharedManager();
    if (!manager)
        manager = new DBManager();
    return manager;
}

void DBManager::terminate()
{
    DBManager* manager = nullptr;
    {
        std::lock_guard guard(managerLock());
        std::swap(manager, sharedManager());
    }
    // Deleted outside the lock, because the destructor waits for worker threads and instance()
    // must not block on them meanwhile. A call of instance() in that time makes a new manager.
    delete manager;
}

// The order matters: the scan can start a rebuild, so the scan ends first, then the rebuild, and
// only then are the catalog and the dictionary closed. A std::thread destroyed while still
// joinable would end the program.
DBManager::~DBManager()
{
    CORVEXHelper* helper = corvexHelper();
    if (helper)
        helper->waitForBaseInfoRegistration();
    if (m_baseRegistration.joinable())
        m_baseRegistration.join();
    waitForFeatureRebuild();
    if (!helper)
        return;
    helper->terminateDB();
    helper->terminateMNL();
    // A helper set by setCorvexHelper() that is not the shared instance is closed above but not
    // released here.
    if (helper == CORVEXHelper::existingInstance())
        CORVEXHelper::terminate();
}

void DBManager::checkDataSaveFolderWithCommonFolder(const QString& commonFolder)
{
    const QDir common(commonFolder);
    ensureFolder(commonFolder);
    const QString db = common.filePath(QString::fromLatin1(kDatabaseFolder));
    const QString mnl = common.filePath(QString::fromLatin1(kFaceDictionaryFolder));
    const QString thumbs = common.filePath(QString::fromLatin1(kFaceThumbnailFolder));
    ensureFolder(db);
    ensureFolder(mnl);
    ensureFolder(thumbs);
    m_dbFolderPath.set(db);
    m_faceDicFolderPath.set(mnl);
    m_faceTumbFolderPath.set(thumbs);
}

bool DBManager::startAnewAtNextStart(QString* error)
{
    const QString mark = QDir(m_commonFolder).filePath(QString::fromLatin1(kStartAnewMark));
    QFile file(mark);
    // The empty test comes first, so without a catalog no mark is made in the current directory.
    // Only the file's existence counts at the next start; nothing is written into it.
    if (m_commonFolder.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = m_commonFolder.isEmpty() ? QStringLiteral("no catalog is open") : file.errorString();
        return false;
    }
    file.close();
    return true;
}

void DBManager::startAnewIfMarked(const QString& commonFolder)
{
    m_startAnewNotice.clear();
    const QDir common(commonFolder);
    const QString mark = common.filePath(QString::fromLatin1(kStartAnewMark));
    if (!QFileInfo::exists(mark))
        return;
    // Everything of the old catalog goes together: its faces' features and thumbnails belong
    // to its records.
    QString aside = common.filePath(QStringLiteral("Catalog kept aside %1")
                                        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"))));
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = aside.section(QLatin1Char('('), 0, 0).trimmed() + QStringLiteral(" (%1)").arg(n);
    QString failed;
    if (!QDir().mkdir(aside)) {
        failed = QStringLiteral("cannot make the folder “%1”").arg(aside);
    } else {
        for (const char* name : {kDatabaseFolder, kFaceDictionaryFolder, kFaceThumbnailFolder}) {
            const QString from = common.filePath(QString::fromLatin1(name));
            if (QFileInfo::exists(from) && !QDir().rename(from, QDir(aside).filePath(QString::fromLatin1(name))))
                failed = QStringLiteral("cannot move “%1” there").arg(from);
        }
    }
    if (!failed.isEmpty()) {
        // The mark stays: the next start tries again; nothing is opened in a half-moved state
        // without the user knowing.
        m_startAnewNotice = QStringLiteral("Lumeno could not start a new catalog (%1); it tries again at its next start.").arg(failed);
        return;
    }
    // Removed only after the moves have succeeded; a mark left behind would set the new catalog
    // aside at the next start too.
    QFile::remove(mark);
    m_startAnewNotice = QStringLiteral("Lumeno started a new catalog and registers your folders anew. The old catalog is "
                                       "kept in “%1”.").arg(aside);
}

void DBManager::initializeWithCommonFolder(const QString& commonFolder)
{
    if (commonFolder.isEmpty())
        return;
    m_commonFolder = commonFolder;
    // Comes before the folders are made and anything is opened: the old folders must leave their
    // names free, and files in use must not be moved.
    startAnewIfMarked(commonFolder);
    checkDataSaveFolderWithCommonFolder(commonFolder);
    CORVEXHelper* helper = CORVEXHelper::instance();
    setCorvexHelper(helper);
    helper->setThumbnailFolderPath(faceTumbFolderPath());
    helper->initializeMNLWithPath(faceDicFolderPath());
    helper->initializeDBWithPath(QDir(dbFolderPath()).filePath(QString::fromLatin1(kDatabaseFile)));
}

void DBManager::startOpeningFaceDictionary()
{
    if (CORVEXHelper* helper = corvexHelper())
        helper->startOpeningMnl();
}

void DBManager::startCheckingCatalog()
{
    if (CORVEXHelper* helper = corvexHelper())
        helper->startCheckingCatalog();
}

QString DBManager::recordedDatabaseVersion() const
{
    const QString file = QDir(dbFolderPath()).filePath(QString::fromLatin1(kSettingsFile));
    const auto settings = platform::PropertyList::readDictionaryFile(file);
    if (!settings)
        return QString();
    const QVariant v = settings->value(QString::fromLatin1(kVersionKey));
    // Only a string counts as a version; a number in the file reads as no record.
    return v.metaType().id() == QMetaType::QString ? v.toString() : QString();
}

void DBManager::checkLastVersionAndUpdateApplicationData()
{
    // The version is written only after a step that succeeded; a failed step leaves the old
    // record, so the next check tries it again. With 2.0 recorded no step applies and the file is
    // left alone.
    if (!updateApplicationData(QString::fromLatin1(kCurrentVersion), recordedDatabaseVersion()))
        return;
    const QString file = QDir(dbFolderPath()).filePath(QString::fromLatin1(kSettingsFile));
    const QVariantMap settings{{QString::fromLatin1(kVersionKey), QString::fromLatin1(kCurrentVersion)}};
    platform::PropertyList::writeFile(file, settings);
}

bool DBManager::updateApplicationData(const QString& newVersion, const QString& lastVersion)
{
    for (const Migration& m : kMigrations) {
        if (lastVersion == QLatin1String(m.lastVersion) && newVersion == QLatin1String(m.newVersion))
            return (this->*m.step)();
    }
    return false;
}

bool DBManager::setResensingState()
{
    CORVEXHelper* helper = corvexHelper();
    return helper && helper->setResensingState();
}

void DBManager::setPreferenceSettings(const PreferenceSettings* settings)
{
    CORVEXHelper* helper = corvexHelper();
    if (helper && settings)
        helper->setPreferenceSettings(settings);
}

void DBManager::stopRegisterDBInfo()
{
    // The start-up scan starts the features' rebuild; both are over before the pause.
    if (CORVEXHelper* helper = corvexHelper())
        helper->waitForBaseInfoRegistration();
    // The rebuild's thread may start the background registration as its last act; joining it first
    // keeps that start from undoing the pause.
    waitForFeatureRebuild();
    if (CORVEXHelper* helper = corvexHelper())
        helper->stopBackgroundRegistering();
}

void DBManager::registerBaseInfo(bool rebuildOnWorker)
{
    waitForFeatureRebuild();
    CORVEXHelper* helper = corvexHelper();
    if (!helper)
        return;
    helper->registerBaseInfo();
    // After the scan, so that records of files that are gone are not worked on; and only
    // when pictures are analysed: the rebuild opens the face dictionary and its network,
    // which nothing needs until then. A start of the analysis later makes the rebuild first.
    if (!helper->registerAnalysisInformationToDB()) {
        std::lock_guard guard(m_lock);
        m_rebuildWaiting = true;
        return;
    }
    {
        std::lock_guard guard(m_lock);
        m_rebuildWaiting = false;
    }
    if (!rebuildOnWorker) {
        helper->rebuildFaceFeaturesIfNeeded();
        return;
    }
    startFeatureRebuild(helper, -1);
}

// With a rebuild already running no second one starts: a tick count of 0 or more replaces the
// stored one, and -1 leaves it as it was. After requests with 50 and then 20, the start is made
// with 20.
void DBManager::startFeatureRebuild(CORVEXHelper* helper, int ticksAfter)
{
    std::thread finished;
    {
        std::lock_guard guard(m_lock);
        if (m_rebuilding) {
            if (ticksAfter >= 0)
                m_startAfterRebuild = ticksAfter;
            return;
        }
        m_rebuilding = true;
        m_rebuildWaiting = false;
        m_startAfterRebuild = ticksAfter;
        // Moved out under the lock and joined outside it; assigning a new thread to a member that
        // is still joinable would end the program.
        finished = std::move(m_featureRebuild);
    }
    // A rebuild before this one is over (it cleared the mark); its thread may still be
    // winding up.
    if (finished.joinable())
        finished.join();
    auto rebuild = [this, helper] {
        helper->rebuildFaceFeaturesIfNeeded();
        int ticks = -1;
        {
            // The flag is cleared and the ticks are taken in one locked step. A start asked for
            // before it is stored and made here; one asked for after it finds no rebuild running
            // and goes ahead by itself.
            std::lock_guard guard(m_lock);
            m_rebuilding = false;
            std::swap(ticks, m_startAfterRebuild);
        }
        m_rebuildEnded.notify_all();
        if (ticks >= 0) {
            helper->setBackgroundProcessStartRequest(true);
            helper->startBackgroundRegistering(ticks);
        }
    };
    std::unique_lock guard(m_lock);
    try {
        // Kept under the lock, so that a waiter finds the thread it has to join.
        m_featureRebuild = std::thread(rebuild);
    } catch (const std::system_error&) {
        // The rebuild takes m_lock itself, and one thread cannot lock a std::mutex twice.
        guard.unlock();
        rebuild();
    }
}

void DBManager::registerBaseInfoOnWorker(const std::function<void()>& finished)
{
    CORVEXHelper* helper = corvexHelper();
    if (!helper)
        return;
    if (helper->isBaseInfoRegistrationRunning())
        helper->waitForBaseInfoRegistration();
    if (m_baseRegistration.joinable())
        m_baseRegistration.join();
    // Called here and not on the worker, so that writers that come right after this call already
    // wait for the scan.
    helper->beginBaseInfoRegistration();
    auto run = [this, helper, finished] {
        helper->runBaseInfoRegistration([this, helper] {
            registerBaseInfo(true);
            // A cancelled scan leaves the version record alone, so a migration that is due stays
            // due for the next start.
            if (!helper->isBaseInfoRegistrationCancelled())
                checkLastVersionAndUpdateApplicationData();
        });
        if (finished)
            finished();
    };
    try {
        m_baseRegistration = std::thread(run);
    } catch (const std::system_error&) {
        run();
    }
}

void DBManager::cancelRegisterBaseInfo()
{
    if (CORVEXHelper* helper = corvexHelper())
        helper->cancelBaseInfoRegistration();
}

void DBManager::waitForFeatureRebuild()
{
    std::thread finished;
    {
        std::unique_lock guard(m_lock);
        // The predicate covers wakes without cause and a rebuild that ended before the wait. The
        // join afterwards also covers the background start, which the thread makes after clearing
        // the flag.
        m_rebuildEnded.wait(guard, [this] { return !m_rebuilding; });
        finished = std::move(m_featureRebuild);
    }
    if (finished.joinable())
        finished.join();
}

void DBManager::startRegisterDBInfoWithWaitTime(int ticks)
{
    CORVEXHelper* helper = corvexHelper();
    bool rebuildFirst = false;
    {
        // The pass must not run beside the features' rebuild, which starts it when it is over.
        std::lock_guard guard(m_lock);
        if (m_rebuilding) {
            // Raised to 0 because a negative value would mean that no start was asked for: -5
            // becomes 0, 30 stays 30.
            m_startAfterRebuild = std::max(ticks, 0);
            return;
        }
        // A rebuild left for the analysis: the analysis is on now.
        rebuildFirst = m_rebuildWaiting && helper && helper->registerAnalysisInformationToDB();
    }
    if (rebuildFirst) {
        // m_lock has to be free by now, as startFeatureRebuild() locks it again.
        startFeatureRebuild(helper, std::max(ticks, 0));
        return;
    }
    if (helper) {
        helper->setBackgroundProcessStartRequest(true);
        helper->startBackgroundRegistering(ticks);
    }
}

void DBManager::userInUse()
{
    CORVEXHelper* helper = corvexHelper();
    if (helper && helper->backgroundProcessStartRequest())
        helper->stopRegisteringUserInUseWithTime(15);
}
