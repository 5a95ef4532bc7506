// The facade's life cycle, its catalog and detail-information entries, the preferences that
// define the library and switch a pass's steps, and the calls the registration thread answers.
#include "catalog/db/CORVEXHelper.h"

#include "catalog/db/CorvexUtilWrapper.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"
#include "common/util/MovieUtility.h"
#include "wrappers/mnl/MNLHelper.h"

#include <system_error>
#include <utility>

namespace {

std::mutex& instanceLock()
{
    static std::mutex lock;
    return lock;
}

CORVEXHelper*& sharedInstance()
{
    static CORVEXHelper* helper = nullptr;
    return helper;
}

} // namespace

CORVEXHelper* CORVEXHelper::instance()
{
    std::lock_guard guard(instanceLock());
    CORVEXHelper*& helper = sharedInstance();
    if (!helper) {
        helper = new CORVEXHelper();
        helper->m_registrationThread->startTimer();
    }
    return helper;
}

CORVEXHelper* CORVEXHelper::existingInstance()
{
    std::lock_guard guard(instanceLock());
    return sharedInstance();
}

void CORVEXHelper::terminate()
{
    CORVEXHelper* helper = nullptr;
    {
        std::lock_guard guard(instanceLock());
        std::swap(helper, sharedInstance());
    }
    delete helper;
}

CORVEXHelper::CORVEXHelper()
    : m_context(std::make_unique<CatalogContext>())
    , m_events(std::make_unique<EventService>(*m_context))
    , m_maintenance(std::make_unique<MaintenanceService>(*m_context, maintenanceDomains()))
    , m_files(std::make_unique<FileService>(*m_context, fileDomains()))
    , m_persons(std::make_unique<PersonService>(*m_context, personDomains()))
    , m_sensing(std::make_unique<SensingService>(*m_context, *m_persons, sensingDomains()))
    , m_registration(std::make_unique<RegistrationService>(*m_context, registrationDomains()))
    , m_removal(std::make_unique<RecordRemovalService>(*m_context, removalDomains()))
    , m_registrationThread(std::make_unique<RegistrationThread>(*m_context, registrationThreadDomains()))
    , m_tableLock(m_context->tableLock())
    , m_fileHashTable(m_context->fileHashTable())
    , m_attrHashTable(m_context->attrHashTable())
    , m_detailInfoLock(m_context->detailInfoLock())
    , m_baseInfoRegisteredComplete(m_registration->baseInfoRegisteredComplete())
    , m_baseScanCancel(m_registration->scanCancel())
    , m_lastScanChanged(m_registration->lastScanChanged())
    , m_pathTablePending(m_context->pathTablePending())
    , m_pathTableFromLoad(m_context->pathTableFromLoad())
    , m_pathTableReady(m_context->pathTableReady())
{
    m_initializeComplete = true;
    rebuildMovieFileExtensions();
}

CORVEXHelper::~CORVEXHelper()
{
    waitForCatalogLoad();
    // Before the services its passes use.
    m_registrationThread.reset();
    m_initializeComplete = false;
}

void CORVEXHelper::rebuildMovieFileExtensions()
{
    QStringList extensions;
    for (const QString& e : {QStringLiteral("mov"), QStringLiteral("mp4")}) {
        if (MovieUtility::isSupportedType(e))
            extensions.append(e);
    }
    m_movieFileExtensions.set(extensions);
}

void CORVEXHelper::initializeDBWithPath(const QString& path)
{
    waitForCatalogLoad();
    const QString dbPath = m_imageDBFullPath.update([&path](QString& kept) {
        if (!path.isEmpty())
            kept = path;
        return kept;
    });
    if (!dbPath.isEmpty()) {
        const quint32 opened = m_context->openConnection(dbPath);
        if (opened == kCatalogSuccess)
            loadCatalogAside(dbPath);
        else
            m_context->finishOpening(opened, dbPath);
    }
    rebuildMovieFileExtensions();
}

void CORVEXHelper::loadCatalogAside(const QString& dbPath)
{
    // A program that ended in the middle of a sensing pass may have left faces, persons and
    // thumbnails behind; nothing else would ever take them away. The path table of the
    // records as loaded serves the lookups of the first screen (the start-up scan puts the
    // reconciled one in place at its end).
    m_context->loadAside(
        dbPath, [this] { removeLeftovers(); },
        [this](const CorvexObjectList& loaded, FileHashTable* table) { setFileObjectHashTable(loaded, table); });
}

void CORVEXHelper::waitForCatalogLoad() const
{
    m_context->waitForLoad();
}

void CORVEXHelper::startCheckingCatalog()
{
    m_context->checkAside();
}

void CORVEXHelper::terminateDB()
{
    waitForCatalogLoad();
    m_registrationThread->end();
    m_context->close();
}

void CORVEXHelper::initializeMNLWithPath(const QString& folder)
{
    std::lock_guard opening(m_mnlOpenLock);
    if (m_mnlOpening.valid())
        m_mnlOpening.wait();
    m_mnlOpening = {};
    MNLHelper::setFolderPath(folder);
    m_faceDicFolderPath.set(folder);
    {
        std::lock_guard guard(m_fieldLock);
        m_mnlHelper.reset();
    }
    m_mnlPending = !folder.isEmpty();
}

void CORVEXHelper::startOpeningMnl()
{
    std::lock_guard opening(m_mnlOpenLock);
    if (!m_mnlPending)
        return;
    m_mnlPending = false;
    // Without a thread to spare (an address-space limit) it opens when it is first needed.
    try {
        m_mnlOpening = std::async(std::launch::async, [] { return MNLHelper::instance(); });
    } catch (const std::system_error&) {
        m_mnlOpening = std::async(std::launch::deferred, [] { return MNLHelper::instance(); });
    }
}

void CORVEXHelper::adoptOpenedMnlHelper() const
{
    std::lock_guard opening(m_mnlOpenLock);
    std::shared_ptr<MNLHelper> helper;
    if (m_mnlPending) {
        // Asked for before its opening was started: opened here.
        m_mnlPending = false;
        helper = MNLHelper::instance();
    } else if (m_mnlOpening.valid()) {
        helper = m_mnlOpening.get();
    } else {
        return;
    }
    std::lock_guard guard(m_fieldLock);
    m_mnlHelper = std::move(helper);
}

void CORVEXHelper::terminateMNL()
{
    {
        // One never asked for is not opened only to be closed.
        std::lock_guard opening(m_mnlOpenLock);
        m_mnlPending = false;
    }
    adoptOpenedMnlHelper();
    std::shared_ptr<MNLHelper> helper;
    {
        std::lock_guard guard(m_fieldLock);
        helper = std::move(m_mnlHelper);
    }
    m_faceDicFolderPath.set(QString());
    if (helper)
        helper->terminate();
    MNLHelper::releaseFolderPath();
}

std::shared_ptr<MNLHelper> CORVEXHelper::renewFaceDictionary()
{
    // An opening still under way is taken first: adopted later, it would bring the old
    // dictionary back over the new one.
    adoptOpenedMnlHelper();
    std::shared_ptr<MNLHelper> old;
    {
        std::lock_guard guard(m_fieldLock);
        old = std::move(m_mnlHelper);
    }
    if (old)
        old->terminate();
    old.reset();
    MNLHelper::removeFaceDictionaryData();
    std::shared_ptr<MNLHelper> fresh = MNLHelper::instance();
    std::lock_guard guard(m_fieldLock);
    m_mnlHelper = fresh;
    return fresh;
}

std::shared_ptr<MNLHelper> CORVEXHelper::mnlHelper() const
{
    adoptOpenedMnlHelper();
    std::lock_guard guard(m_fieldLock);
    return m_mnlHelper;
}

bool CORVEXHelper::isCatalogOpen() const
{
    waitForCatalogLoad();
    return m_context->isOpen();
}

QString CORVEXHelper::catalogOpenError() const
{
    waitForCatalogLoad();
    return m_context->openError();
}

QString CORVEXHelper::catalogOpenNotice() const
{
    return m_context->openNotice();
}

quint32 CORVEXHelper::loadDetailInfoObjects(const CorvexObjectList* objects, int type)
{
    return m_context->loadDetailInfoObjects(objects, type);
}

quint32 CORVEXHelper::loadDetailInfoObjects(const CorvexObjectList* objects, int type, const ICorvexCancel* cancel)
{
    return objects ? CorvexUtilWrapper::loadDetailInfoObjects(*objects, type, cancel, m_detailInfoLock)
                   : kCatalogSuccess;
}

quint32 CORVEXHelper::releaseDetailInfoObjects(const CorvexObjectList* objects, int type)
{
    return m_context->releaseDetailInfoObjects(objects, type);
}

// ---- Preferences -------------------------------------------------------------------------

void CORVEXHelper::setPreferenceSettings(const PreferenceSettings* settings)
{
    if (!settings)
        return;
    const std::shared_ptr<ViewSettings> view = settings->viewSettings();
    bool faceWish = view ? view->useFaceDetection() : false;
    const QStringList folders = view ? view->managedFolderArray() : QStringList();
    const bool analysis = view ? view->registerAnalysisInformationToDB() : false;
    m_managedFolders.update([&folders](QStringList& kept) {
        const QSet<QString> now(kept.begin(), kept.end());
        const QSet<QString> wanted(folders.begin(), folders.end());
        if (now != wanted)
            kept = folders;
    });
    if (analysis != m_registerAnalysisInformationToDB.load()) {
        m_registerAnalysisInformationToDB = analysis;
        if (!analysis) {
            UpdateCorvexObjects::dbUpdateNotification(
                QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdate),
                QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdateState),
                QString::fromLatin1(UpdateCorvexObjects::kSensingInfoUpdateComplete),
                std::make_shared<UpdateCorvexObjects>());
            faceWish = false;
        }
        m_registrationThread->setBackgroundProcessComplete(false);
    }
    if (faceWish != m_useFaceDetection.load()) {
        m_useFaceDetection = faceWish;
        m_registrationThread->setBackgroundProcessComplete(false);
    }
    if (m_useFaceDetection.load() && view) {
        m_personGroupingPrecision.set(view->personGroupingPrecision() * 255.0 / 100.0);
    }
}

// ---- The registration thread -------------------------------------------------------------

RegistrationThread::Domains CORVEXHelper::registrationThreadDomains()
{
    RegistrationThread::Domains d;
    d.registerAnalysisInformationToDB = [this] { return registerAnalysisInformationToDB(); };
    d.initializeComplete = [this] { return m_initializeComplete.load(); };
    d.baseInfoRegisteredComplete = [this] { return baseInfoRegisteredComplete(); };
    d.registDetailInfos = [this](const CorvexObjectList& files, int unitCount, const CancelWord* cancel,
                                 UpdateCorvexObjects* updates) {
        return registDetailInfos(files, unitCount, cancel, updates);
    };
    d.registSensingInfos = [this](const CorvexObjectList& files, const CancelWord* cancel, bool sort) {
        return registSensingInfos(files, cancel, sort);
    };
    d.highPrioritySensingFileObjects = [this] { return highPrioritySensingFileObjects(); };
    d.clearHighPrioritySensingFileObjects = [this] { m_sensing->clearHighPrioritySensingFileObjects(); };
    d.setRegistrationError = [this](const QString& message) {
        std::lock_guard guard(m_fieldLock);
        m_lastRegistrationError = message;
    };
    d.clearScanCancel = [this] { m_baseScanCancel = false; };
    return d;
}

void CORVEXHelper::stopBackgroundRegistering()
{
    m_registrationThread->stopBackgroundRegistering();
}

void CORVEXHelper::startBackgroundRegistering(qint32 ticks)
{
    m_registrationThread->startBackgroundRegistering(ticks);
}

bool CORVEXHelper::stopRegisteringSyncWithTime(qint32 ticks)
{
    return m_registrationThread->stopRegisteringSyncWithTime(ticks);
}

bool CORVEXHelper::stopRunningPassWithTime(qint32 ticks)
{
    return m_registrationThread->stopRunningPassWithTime(ticks);
}

void CORVEXHelper::stopRegisteringSync()
{
    m_registrationThread->stopRegisteringSync();
}

void CORVEXHelper::stopRegisteringSyncThread()
{
    m_registrationThread->stopRegisteringSyncThread();
}

void CORVEXHelper::stopRegisteringEntrustIntervalTimer(qint32 ticks)
{
    m_registrationThread->stopRegisteringEntrustIntervalTimer(ticks);
}

void CORVEXHelper::forceStopRegisteringEntrustIntervalTimer(qint32 ticks)
{
    m_registrationThread->forceStopRegisteringEntrustIntervalTimer(ticks);
}

void CORVEXHelper::forceStopRegisteringInfinityEntrustIntervalTimer()
{
    m_registrationThread->forceStopRegisteringInfinityEntrustIntervalTimer();
}

void CORVEXHelper::startRegistering()
{
    m_registrationThread->startRegistering();
}

void CORVEXHelper::checkBackGroundRegisteringStart()
{
    m_registrationThread->checkBackGroundRegisteringStart();
}

bool CORVEXHelper::isAliveBackgroundThread() const
{
    return m_registrationThread->isAliveBackgroundThread();
}

void CORVEXHelper::waitAndReleaseBackgroundThread()
{
    m_registrationThread->waitAndReleaseBackgroundThread();
}

void CORVEXHelper::setTickInterval(int milliseconds)
{
    m_registrationThread->setTickInterval(milliseconds);
}

void CORVEXHelper::startBackgroundRegisterInfo()
{
    m_registrationThread->startBackgroundRegisterInfo();
}

void CORVEXHelper::backgroundProcess()
{
    m_registrationThread->backgroundProcess();
}

quint32 CORVEXHelper::registerDatabase(const CorvexObjectList& files, bool notify, bool sort)
{
    return m_registrationThread->registerDatabase(files, notify, sort);
}

void CORVEXHelper::beginBaseInfoRegistration()
{
    m_registrationThread->beginBaseInfoRegistration();
}

void CORVEXHelper::runBaseInfoRegistration(const std::function<void()>& work)
{
    m_registrationThread->runBaseInfoRegistration(work);
}

bool CORVEXHelper::isBaseInfoRegistrationRunning() const
{
    return m_registrationThread->isBaseInfoRegistrationRunning();
}

void CORVEXHelper::waitForBaseInfoRegistration()
{
    m_registrationThread->waitForBaseInfoRegistration();
}

void CORVEXHelper::setLastRegistrationError(const QString& what, bool ofScan)
{
    const QString engine = CorvexUtilWrapper::lastErrorMessage();
    std::lock_guard guard(m_fieldLock);
    (ofScan ? m_lastScanError : m_lastRegistrationError) =
        engine.isEmpty() ? what + QLatin1Char('.') : what + QStringLiteral(": ") + engine;
}

quint32 CORVEXHelper::writeTogether(const std::function<quint32()>& body, bool redoable)
{
    std::lock_guard hold(m_detailInfoLock);
    return CorvexUtilWrapper::runInOneTransaction(body, redoable);
}

QString CORVEXHelper::lastRegistrationError() const
{
    std::lock_guard guard(m_fieldLock);
    return m_lastScanError.isEmpty() ? m_lastRegistrationError : m_lastScanError;
}
