// The background registration's control: the tick, the nestable pause, the synchronous
// stop every writer makes, and the start-up scan writers wait for.
#include "catalog/db/RegistrationThread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputEvent>
#include <QThread>
#include <QTimer>

#include <pthread.h>

#include <chrono>
#include <utility>

namespace {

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

RegistrationThread::RegistrationThread(CatalogContext& context, Domains domains)
    : m_context(context)
    , m_domains(std::move(domains))
    , m_threadStarter([](std::function<void()> body) {
        return std::thread([body = std::move(body)] {
            // Named, so that a profiler or top tells the pass's own thread from its workers.
            pthread_setname_np(pthread_self(), "registration");
            body();
        });
    })
{
    m_context.setRegistrationControl({[this](qint32 ticks) { return stopRegisteringSyncWithTime(ticks); },
                                      [this] { startRegistering(); }});
}

RegistrationThread::~RegistrationThread()
{
    stopTimer();
    cancelBackgroundThread(kThreadStopRequested);
    waitAndReleaseBackgroundThread();
    {
        std::unique_lock guard(m_backgroundThreadLock);
        m_stopThreadsEnded.wait(guard, [this] { return m_stopThreads.load() == 0; });
        if (m_finishedThread && m_finishedThread->thread.joinable())
            m_finishedThread->thread.join();
    }
    m_context.setRegistrationControl({});
}

void RegistrationThread::end()
{
    stopTimer();
    cancelBackgroundThread(kThreadStopRequested);
    waitAndReleaseBackgroundThread();
    m_backgroundThreadState = kThreadIdle;
}

void RegistrationThread::setThreadStarter(ThreadStarter starter)
{
    std::lock_guard guard(m_backgroundThreadLock);
    m_threadStarter = std::move(starter);
}

void RegistrationThread::delayNextPass(qint32 ticks)
{
    qint32 ready = 0;
    m_backgroundProcStartDelayTime.compare_exchange_strong(ready, ticks);
}

void RegistrationThread::startTimer()
{
    m_eventCheckTimer = new QTimer();
    m_eventCheckTimer->setInterval(1000);
    // Qt timers keep firing inside modal dialogs and menus, which run nested event loops.
    QObject::connect(m_eventCheckTimer, &QTimer::timeout, [this] { checkBackGroundRegisteringStart(); });
    m_eventCheckTimer->start();
}

void RegistrationThread::stopTimer()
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

void RegistrationThread::setTickInterval(int milliseconds)
{
    if (!m_eventCheckTimer)
        return;
    QTimer* timer = m_eventCheckTimer;
    QMetaObject::invokeMethod(
        timer, [timer, milliseconds] { timer->start(milliseconds); },
        timer->thread() == QThread::currentThread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
}

void RegistrationThread::stopBackgroundRegistering()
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

void RegistrationThread::startBackgroundRegistering(qint32 ticks)
{
    {
        std::lock_guard guard(m_pauseLock);
        if (m_stopNestCount.load() > 0) {
            --m_stopNestCount;
            if (m_stopNestCount.load() > 0)
                return;
        }
        if (!m_domains.baseInfoRegisteredComplete())
            return;
        m_stopBackgroundRegisteringInfinity = false;
        m_backgroundProcStartDelayTime = ticks;
    }
    checkBackGroundRegisteringStart();
}

bool RegistrationThread::stopRegisteringSyncWithTime(qint32 ticks)
{
    // Every writing operation starts here: none goes ahead of a start-up scan under way.
    waitForBaseInfoRegistration();
    return stopRunningPassWithTime(ticks);
}

bool RegistrationThread::stopRunningPassWithTime(qint32 ticks)
{
    if (m_backgroundProcStartDelayTime.load() >= 0)
        m_backgroundProcStartDelayTime = ticks;
    // Paused means no pass should run, but a drag (delay -1 without a pause) leaves a pass
    // running until the next tick: a writer must not go ahead of it.
    stopRegisteringSync();
    return true;
}

void RegistrationThread::stopRegisteringSync()
{
    if (m_backgroundProcStartDelayTime.load() == 0 || m_backgroundThreadState.load() != kThreadRunning
        || !isAliveBackgroundThread())
        return;
    m_backgroundThreadState = kThreadStopRequested;
    waitAndReleaseBackgroundThread();
}

void RegistrationThread::stopRegisteringSyncThread()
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

void RegistrationThread::stopRegisteringEntrustIntervalTimer(qint32 ticks)
{
    if (m_backgroundProcStartDelayTime.load() < 0)
        return;
    m_backgroundProcessStartRequest = true;
    m_backgroundProcStartDelayTime = ticks;
}

void RegistrationThread::forceStopRegisteringEntrustIntervalTimer(qint32 ticks)
{
    m_backgroundProcessStartRequest = true;
    m_backgroundProcStartDelayTime = ticks;
}

void RegistrationThread::forceStopRegisteringInfinityEntrustIntervalTimer()
{
    m_backgroundProcessStartRequest = false;
    m_backgroundProcStartDelayTime = -1;
}

void RegistrationThread::startRegistering()
{
    if (m_domains.baseInfoRegisteredComplete() && m_backgroundThreadState.load() == kThreadIdle
        && m_backgroundProcStartDelayTime.load() == 0)
        startBackgroundRegisterInfo();
}

void RegistrationThread::checkBackGroundRegisteringStart()
{
    std::lock_guard tick(m_tickLock);
    if (!m_domains.baseInfoRegisteredComplete())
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

bool RegistrationThread::isAliveBackgroundThread() const
{
    std::lock_guard guard(m_backgroundThreadLock);
    return m_backgroundThread != nullptr;
}

bool RegistrationThread::onRegistrationThread() const
{
    std::lock_guard guard(m_backgroundThreadLock);
    return m_backgroundThread && m_backgroundThread->id == std::this_thread::get_id();
}

void RegistrationThread::serveEventsWhileWaiting()
{
    // Posted events and blocking hops are served (an observer of the pass may be waiting
    // for this thread); user input stays queued and is dropped after the wait.
    if (QCoreApplication::instance() && QAbstractEventDispatcher::instance(QThread::currentThread()))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void RegistrationThread::discardQueuedInputEvents()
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

void RegistrationThread::waitAndReleaseBackgroundThread()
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
        std::unique_ptr<PassThread> finished;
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

void RegistrationThread::beginBaseInfoRegistration()
{
    m_domains.clearScanCancel();
    {
        std::lock_guard guard(m_baseScanLock);
        m_baseScanRunning = true;
    }
    std::unique_lock tables(m_context.tableLock());
    m_context.pathTablePending() = true;
}

void RegistrationThread::runBaseInfoRegistration(const std::function<void()>& work)
{
    const bool outer = std::exchange(t_onStartUpScan, true);
    if (work)
        work();
    t_onStartUpScan = outer;
    {
        // A scan that never reached its table leaves the lookups to the table as it is.
        std::unique_lock tables(m_context.tableLock());
        m_context.pathTablePending() = false;
    }
    m_context.pathTableReady().notify_all();
    {
        std::lock_guard guard(m_baseScanLock);
        m_baseScanRunning = false;
    }
    m_baseScanEnded.notify_all();
}

bool RegistrationThread::isBaseInfoRegistrationRunning() const
{
    std::lock_guard guard(m_baseScanLock);
    return m_baseScanRunning;
}

void RegistrationThread::waitForBaseInfoRegistration()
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
