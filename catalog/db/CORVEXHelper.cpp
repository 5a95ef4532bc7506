// The facade's life cycle, its catalog and detail-information entries, and the control of
// the background registration: the tick, the nestable pause and the synchronous stop.
#include "catalog/db/CORVEXHelper.h"

#include "catalog/db/CorvexUtilWrapper.h"
#include "common/util/MovieUtility.h"
#include "wrappers/mnl/MNLHelper.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputEvent>
#include <QThread>

#include <system_error>
#include <QTimer>

#include <chrono>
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

// Set on the worker that runs the start-up scan: its own writes do not wait for it.
thread_local bool t_onStartUpScan = false;

// Eats the user input that was queued while a writer waited for the registration thread,
// so that clicks and keys made during the wait do not act afterwards.
class InputDiscarder : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            return event->spontaneous();
        default:
            return false;
        }
    }
};

} // namespace

CORVEXHelper* CORVEXHelper::instance()
{
    std::lock_guard guard(instanceLock());
    CORVEXHelper*& helper = sharedInstance();
    if (!helper) {
        helper = new CORVEXHelper();
        helper->startTimer();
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
    m_context->setRegistrationControl({[this](qint32 ticks) { return stopRegisteringSyncWithTime(ticks); },
                                       [this] { startRegistering(); }});
    m_initializeComplete = true;
    rebuildMovieFileExtensions();
}

CORVEXHelper::~CORVEXHelper()
{
    waitForCatalogLoad();
    stopTimer();
    cancelBackgroundThread(kThreadStopRequested);
    waitAndReleaseBackgroundThread();
    {
        std::unique_lock guard(m_backgroundThreadLock);
        m_stopThreadsEnded.wait(guard, [this] { return m_stopThreads.load() == 0; });
        if (m_finishedThread && m_finishedThread->thread.joinable())
            m_finishedThread->thread.join();
    }
    m_initializeComplete = false;
}

void CORVEXHelper::startTimer()
{
    m_eventCheckTimer = new QTimer();
    m_eventCheckTimer->setInterval(1000);
    // Qt timers keep firing inside modal dialogs and menus, which run nested event loops.
    QObject::connect(m_eventCheckTimer, &QTimer::timeout, [this] { checkBackGroundRegisteringStart(); });
    m_eventCheckTimer->start();
}

void CORVEXHelper::stopTimer()
{
    if (!m_eventCheckTimer)
        return;
    QTimer* timer = m_eventCheckTimer;
    m_eventCheckTimer = nullptr;
    QObject::disconnect(timer, nullptr, nullptr, nullptr);
    if (timer->thread() == QThread::currentThread()) {
        timer->stop();
        delete timer;
    } else {
        QMetaObject::invokeMethod(timer, &QTimer::stop, Qt::QueuedConnection);
        timer->deleteLater();
    }
}

void CORVEXHelper::setTickInterval(int milliseconds)
{
    if (!m_eventCheckTimer)
        return;
    QTimer* timer = m_eventCheckTimer;
    QMetaObject::invokeMethod(
        timer, [timer, milliseconds] { timer->start(milliseconds); },
        timer->thread() == QThread::currentThread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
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

void CORVEXHelper::terminateDB()
{
    waitForCatalogLoad();
    stopTimer();
    cancelBackgroundThread(kThreadStopRequested);
    waitAndReleaseBackgroundThread();
    m_backgroundThreadState = kThreadIdle;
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

// ---- Registration control ---------------------------------------------------------------

void CORVEXHelper::stopBackgroundRegistering()
{
    {
        std::lock_guard guard(m_pauseLock);
        if (m_stopNestCount.load() == 0) {
            m_backgroundProcStartDelayTime = -1;
            m_stopBackgroundRegisteringInfinity = true;
        }
        ++m_stopNestCount;
    }
    // Every level waits for a running pass, so that no caller returns while one still runs
    // (the first level's wait may still be going on when a second level is entered).
    stopRegisteringSync();
}

void CORVEXHelper::startBackgroundRegistering(qint32 ticks)
{
    {
        std::lock_guard guard(m_pauseLock);
        if (m_stopNestCount.load() > 0) {
            --m_stopNestCount;
            if (m_stopNestCount.load() > 0)
                return;
        }
        if (!m_baseInfoRegisteredComplete.load())
            return;
        m_stopBackgroundRegisteringInfinity = false;
        m_backgroundProcStartDelayTime = ticks;
    }
    checkBackGroundRegisteringStart();
}

bool CORVEXHelper::stopRegisteringSyncWithTime(qint32 ticks)
{
    // Every writing operation starts here: none goes ahead of a start-up scan under way.
    waitForBaseInfoRegistration();
    return stopRunningPassWithTime(ticks);
}

bool CORVEXHelper::stopRunningPassWithTime(qint32 ticks)
{
    if (m_backgroundProcStartDelayTime.load() >= 0)
        m_backgroundProcStartDelayTime = ticks;
    // Paused means no pass should run, but a drag (delay -1 without a pause) leaves a pass
    // running until the next tick: a writer must not go ahead of it.
    stopRegisteringSync();
    return true;
}

void CORVEXHelper::stopRegisteringSync()
{
    if (m_backgroundProcStartDelayTime.load() == 0 || m_backgroundThreadState.load() != kThreadRunning
        || !isAliveBackgroundThread())
        return;
    m_backgroundThreadState = kThreadStopRequested;
    waitAndReleaseBackgroundThread();
}

void CORVEXHelper::stopRegisteringSyncThread()
{
    // Only a running pass needs a stop; idle ticks spawn nothing.
    if (m_backgroundThreadState.load() != kThreadRunning || !isAliveBackgroundThread())
        return;
    {
        std::lock_guard guard(m_backgroundThreadLock);
        if (m_stopThreads.load() > 0)
            return;
        ++m_stopThreads;
    }
    std::thread([this] {
        stopRegisteringSync();
        std::lock_guard guard(m_backgroundThreadLock);
        --m_stopThreads;
        m_stopThreadsEnded.notify_all();
    }).detach();
}

void CORVEXHelper::stopRegisteringEntrustIntervalTimer(qint32 ticks)
{
    if (m_backgroundProcStartDelayTime.load() < 0)
        return;
    m_backgroundProcessStartRequest = true;
    m_backgroundProcStartDelayTime = ticks;
}

void CORVEXHelper::forceStopRegisteringEntrustIntervalTimer(qint32 ticks)
{
    m_backgroundProcessStartRequest = true;
    m_backgroundProcStartDelayTime = ticks;
}

void CORVEXHelper::forceStopRegisteringInfinityEntrustIntervalTimer()
{
    m_backgroundProcessStartRequest = false;
    m_backgroundProcStartDelayTime = -1;
}

void CORVEXHelper::startRegistering()
{
    if (m_baseInfoRegisteredComplete.load() && m_backgroundThreadState.load() == kThreadIdle
        && m_backgroundProcStartDelayTime.load() == 0)
        startBackgroundRegisterInfo();
}

void CORVEXHelper::checkBackGroundRegisteringStart()
{
    std::lock_guard tick(m_tickLock);
    if (!m_baseInfoRegisteredComplete.load())
        return;
    const qint32 delay = m_backgroundProcStartDelayTime.load();
    if (delay != 0) {
        stopRegisteringSyncThread();
        // A user event may reset the delay meanwhile; that reset wins.
        qint32 expected = delay;
        if (delay > 0 && m_backgroundThreadState.load() == kThreadIdle && !m_stopBackgroundRegisteringInfinity.load())
            m_backgroundProcStartDelayTime.compare_exchange_strong(expected, delay - 1);
        return;
    }
    if (m_backgroundProcessStartRequest.load() && !m_stopBackgroundRegisteringInfinity.load()
        && !m_backgroundProcessComplete.load())
        startRegistering();
}

bool CORVEXHelper::isAliveBackgroundThread() const
{
    std::lock_guard guard(m_backgroundThreadLock);
    return m_backgroundThread != nullptr;
}

bool CORVEXHelper::onRegistrationThread() const
{
    std::lock_guard guard(m_backgroundThreadLock);
    return m_backgroundThread && m_backgroundThread->id == std::this_thread::get_id();
}

void CORVEXHelper::serveEventsWhileWaiting()
{
    // Posted events and blocking hops are served (an observer of the pass may be waiting
    // for this thread); user input stays queued and is dropped after the wait.
    if (QCoreApplication::instance() && QAbstractEventDispatcher::instance(QThread::currentThread()))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CORVEXHelper::discardQueuedInputEvents()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || app->thread() != QThread::currentThread())
        return;
    // A drag in progress keeps its events.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        return;
    InputDiscarder discarder;
    app->installEventFilter(&discarder);
    QCoreApplication::processEvents();
    app->removeEventFilter(&discarder);
}

void CORVEXHelper::waitAndReleaseBackgroundThread()
{
    if (!isAliveBackgroundThread())
        return;
    if (onRegistrationThread())
        return; // the pass itself asked: it ends when the caller returns to it
    const bool hasLoop = QCoreApplication::instance() && QAbstractEventDispatcher::instance(QThread::currentThread());
    for (;;) {
        if (hasLoop)
            serveEventsWhileWaiting();
        std::unique_lock guard(m_backgroundThreadLock);
        if (!m_backgroundThread)
            break;
        m_threadEnded.wait_for(guard, std::chrono::milliseconds(hasLoop ? 2 : 50));
        if (!m_backgroundThread)
            break;
    }
    {
        std::unique_ptr<RegistrationThread> finished;
        {
            std::lock_guard guard(m_backgroundThreadLock);
            finished = std::move(m_finishedThread);
        }
        if (finished && finished->thread.joinable())
            finished->thread.join();
    }
    if (hasLoop)
        discardQueuedInputEvents();
}

void CORVEXHelper::beginBaseInfoRegistration()
{
    m_baseScanCancel = false;
    {
        std::lock_guard guard(m_baseScanLock);
        m_baseScanRunning = true;
    }
    std::unique_lock tables(m_tableLock);
    m_pathTablePending = true;
}

void CORVEXHelper::runBaseInfoRegistration(const std::function<void()>& work)
{
    const bool outer = std::exchange(t_onStartUpScan, true);
    if (work)
        work();
    t_onStartUpScan = outer;
    {
        // A scan that never reached its table leaves the lookups to the table as it is.
        std::unique_lock tables(m_tableLock);
        m_pathTablePending = false;
    }
    m_pathTableReady.notify_all();
    {
        std::lock_guard guard(m_baseScanLock);
        m_baseScanRunning = false;
    }
    m_baseScanEnded.notify_all();
}

bool CORVEXHelper::isBaseInfoRegistrationRunning() const
{
    std::lock_guard guard(m_baseScanLock);
    return m_baseScanRunning;
}

void CORVEXHelper::waitForBaseInfoRegistration()
{
    if (t_onStartUpScan)
        return;
    const bool hasLoop = QCoreApplication::instance() && QAbstractEventDispatcher::instance(QThread::currentThread());
    std::unique_lock guard(m_baseScanLock);
    while (m_baseScanRunning) {
        if (!hasLoop) {
            m_baseScanEnded.wait(guard);
            continue;
        }
        // An observer of the scan's notifications may hop to this thread; the user's input
        // stays queued for when the writer is done.
        guard.unlock();
        serveEventsWhileWaiting();
        guard.lock();
        if (m_baseScanRunning)
            m_baseScanEnded.wait_for(guard, std::chrono::milliseconds(2));
    }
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
