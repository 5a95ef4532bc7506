#include "app/viewstack/ViewManager.h"

#include "platform/core/MainThread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <chrono>

namespace {

bool onMainThread()
{
    return platform::MainThread::isCurrent();
}

} // namespace

bool ViewManager::takeLocked(int tag)
{
    if (m_held)
        return false;
    m_held = true;
    m_lockThread = std::this_thread::get_id();
    m_holderIsMain = onMainThread();
    m_condition = tag;
    return true;
}

void ViewManager::lockViewManager(int tag)
{
    std::unique_lock guard(m_lock);
    m_changed.wait(guard, [this] { return !m_held; });
    takeLocked(tag);
}

bool ViewManager::tryLockViewManager(int tag)
{
    std::lock_guard guard(m_lock);
    return takeLocked(tag);
}

void ViewManager::unlockViewManager()
{
    {
        std::lock_guard guard(m_lock);
        if (!m_held || m_lockThread != std::this_thread::get_id())
            return;
        m_held = false;
        m_lockThread = {};
        m_holderIsMain = false;
        m_condition = kFree;
    }
    m_changed.notify_all();
}

bool ViewManager::mayGoAheadLocked(int tag, bool forRequest) const
{
    // A non-recursive lock that its own holder waits for never comes free: the holder goes
    // ahead (and must not release what it did not take here).
    if (m_lockThread == std::this_thread::get_id())
        return true;
    if (forRequest)
        return m_condition == tag;
    if (!onMainThread())
        return false;
    // The main thread delivers while it holds the lock itself (above), or while another
    // thread holds it for a catalog event that may be waiting for the main thread.
    return m_condition == kCatalogEvent;
}

void ViewManager::waitForChange(std::unique_lock<std::mutex>& guard)
{
    if (onMainThread() && QCoreApplication::instance() && QAbstractEventDispatcher::instance(QThread::currentThread())) {
        guard.unlock();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        guard.lock();
        // Not a busy loop: sleep briefly unless the lock changed meanwhile.
        m_changed.wait_for(guard, std::chrono::milliseconds(2));
        return;
    }
    m_changed.wait_for(guard, std::chrono::milliseconds(50));
}

bool ViewManager::lockViewManagerIfNeeded(int tag)
{
    std::unique_lock guard(m_lock);
    for (;;) {
        if (takeLocked(tag))
            return true;
        if (mayGoAheadLocked(tag, true))
            return false;
        waitForChange(guard);
    }
}

bool ViewManager::lockViewManagerServingEvents(int tag)
{
    std::unique_lock guard(m_lock);
    for (;;) {
        if (takeLocked(tag))
            return true;
        if (m_lockThread == std::this_thread::get_id())
            return false;
        waitForChange(guard);
    }
}

bool ViewManager::isNeedsLockViewManager(int tag)
{
    std::unique_lock guard(m_lock);
    for (;;) {
        if (takeLocked(tag))
            return true;
        if (mayGoAheadLocked(tag, false))
            return false;
        waitForChange(guard);
    }
}

void ViewManager::performCatalogEvent(const std::function<void()>& work)
{
    if (!work)
        return;
    if (!onMainThread()) {
        std::unique_lock guard(m_lock);
        for (;;) {
            if (takeLocked(kCatalogEvent)) {
                guard.unlock();
                work();
                unlockViewManager();
                return;
            }
            if (m_lockThread == std::this_thread::get_id()) {
                guard.unlock();
                work();
                return;
            }
            if (m_held && m_holderIsMain && QCoreApplication::instance()) {
                // The main thread switches views: it may be waiting for this thread, so
                // the delivery goes to it. It serves such hops while it waits, and there
                // it goes ahead without the lock that it holds itself.
                guard.unlock();
                platform::MainThread::run([this, &work] {
                    const bool took = isNeedsLockViewManager(kCatalogEvent);
                    work();
                    if (took)
                        unlockViewManager();
                });
                return;
            }
            waitForChange(guard);
        }
    }
    const bool took = isNeedsLockViewManager(kCatalogEvent);
    work();
    if (took)
        unlockViewManager();
}

int ViewManager::condition() const
{
    std::lock_guard guard(m_lock);
    return m_condition;
}

bool ViewManager::isLocked() const
{
    std::lock_guard guard(m_lock);
    return m_held;
}

bool ViewManager::isHeldByCurrentThread() const
{
    std::lock_guard guard(m_lock);
    return m_held && m_lockThread == std::this_thread::get_id();
}
