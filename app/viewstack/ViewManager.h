// The view-manager lock: it keeps a change of what the right pane shows apart from the
// delivery of catalog events to the views on the stack. One non-recursive lock with the
// purpose of its holder (1 a catalog event, 2 a request of the user interface or an add-on)
// and the holder's thread.
//
// The main thread never blocks on the lock: while it waits it keeps its event loop turning,
// so a catalog event that hops to it is still served. A catalog event on another thread
// that finds the lock held by the main thread is delivered on the main thread instead of
// waiting for it (performCatalogEvent), because the main thread may be waiting for that
// very thread (a view that stops the background registration while it is being created).
#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class ViewManager {
public:
    enum Condition : int { kFree = 0, kCatalogEvent = 1, kViewRequest = 2 };

    ViewManager() = default;
    ViewManager(const ViewManager&) = delete;
    ViewManager& operator=(const ViewManager&) = delete;

    // Blocks until the lock is taken (never on the main thread with the lock held elsewhere:
    // use lockViewManagerIfNeeded there).
    void lockViewManager(int tag);
    bool tryLockViewManager(int tag);
    // Only the holder releases; from any other thread nothing happens.
    void unlockViewManager();

    // For requests (tag 2): true when this call took the lock, which the caller then
    // releases; false when the lock is already held for the same purpose or by this very
    // thread, and the caller goes ahead without releasing. Otherwise waits, turning the
    // event loop on the main thread.
    bool lockViewManagerIfNeeded(int tag);
    // Waits until the lock is taken, turning the event loop on the main thread; false, without
    // waiting, when this thread holds it already.
    bool lockViewManagerServingEvents(int tag);
    // For catalog events (tag 1): true when this call took the lock; false when the caller
    // may go ahead without it (the main thread while the main thread holds it, or while
    // another thread holds it for a catalog event; any thread that holds it itself).
    // Otherwise waits until it is released.
    bool isNeedsLockViewManager(int tag);

    // Runs one catalog-event delivery: under the lock (tag 1) when it can be had, or on the
    // main thread, without taking it, when the main thread holds it. The calling thread
    // waits until the work has run.
    void performCatalogEvent(const std::function<void()>& work);

    int condition() const;
    bool isLocked() const;
    bool isHeldByCurrentThread() const;

private:
    // True when taken; `m_lock` held by the caller.
    bool takeLocked(int tag);
    // What a caller that cannot take the lock may do: 1 go ahead without it, 0 wait.
    bool mayGoAheadLocked(int tag, bool forRequest) const;
    // One pass of waiting: the event loop turns on the main thread; elsewhere the thread
    // sleeps until the lock changes hands (or a short while passes).
    void waitForChange(std::unique_lock<std::mutex>& guard);

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_held = false;
    std::thread::id m_lockThread;
    bool m_holderIsMain = false;
    int m_condition = kFree;
};
