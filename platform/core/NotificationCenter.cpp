/*
 * Keeps observers in one list under m_lock and delivers a notification in two steps: the matching
 * entries are copied under the lock, then their handlers are called without it. Each call is
 * counted in its entry while it runs. Removal takes the entries out of the list, marks them
 * inactive and uses those counts to wait until calls on other threads have ended.
 */
#include "platform/core/NotificationCenter.h"

#include "platform/core/MainThread.h"

#include <algorithm>
#include <thread>

namespace platform {

// Held by shared_ptr, so a delivery that has copied the pointer keeps the handler alive after the
// entry has left m_entries. Once the entry is in the list, active, running and callers are touched
// under m_lock.
struct NotificationCenter::Entry {
    ObserverId id = 0;
    QString name;
    const void* sender = nullptr;
    const void* owner = nullptr;
    NotificationHandler handler;
    bool active = true;
    int running = 0;                    // calls in progress, on any thread
    std::vector<std::thread::id> callers; // threads currently inside the handler
};

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never destroyed: observers may be removed by objects torn down at exit.
    static auto* center = new NotificationCenter;
    return *center;
}

ObserverId NotificationCenter::addObserver(const QString& name, const void* sender, NotificationHandler handler,
                                           const void* owner)
{
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->sender = sender;
    entry->owner = owner;
    entry->handler = std::move(handler);
    std::lock_guard guard(m_lock);
    entry->id = m_nextId++;
    m_entries.push_back(entry);
    return entry->id;
}

// Expects guard to hold m_lock. It returns with the lock still held when nothing is running, and
// released when it had to wait.
void NotificationCenter::deactivate(const std::vector<std::shared_ptr<Entry>>& entries,
                                    std::unique_lock<std::mutex>& guard)
{
    const auto self = std::this_thread::get_id();
    for (const auto& e : entries)
        e->active = false;
    auto idle = [&] {
        for (const auto& e : entries) {
            // Calls made by the removing thread are subtracted, or a handler that removes its own
            // observer would wait for itself: running 2 with one own call leaves 1 to wait for.
            const int own = int(std::count(e->callers.begin(), e->callers.end(), self));
            if (e->running - own > 0)
                return false;
        }
        return true;
    };
    if (idle())
        return;
    // A handler running on another thread may itself wait for the main thread; waiting for
    // it there serves such hops, so neither side waits for the other for ever.
    guard.unlock();
    MainThread::waitUntil([&] {
        std::lock_guard relock(m_lock);
        return idle();
    });
}

void NotificationCenter::removeObserver(ObserverId id)
{
    std::unique_lock guard(m_lock);
    std::vector<std::shared_ptr<Entry>> removed;
    auto it = std::remove_if(m_entries.begin(), m_entries.end(), [&](const std::shared_ptr<Entry>& e) {
        if (e->id != id)
            return false;
        // Copied inside the predicate, because remove_if leaves moved-from pointers behind the new
        // end.
        removed.push_back(e);
        return true;
    });
    m_entries.erase(it, m_entries.end());
    deactivate(removed, guard);
}

void NotificationCenter::removeObservers(const void* owner)
{
    // Observers added without an owner hold null, so a null argument would otherwise remove them
    // all.
    if (!owner)
        return;
    std::unique_lock guard(m_lock);
    std::vector<std::shared_ptr<Entry>> removed;
    auto it = std::remove_if(m_entries.begin(), m_entries.end(), [&](const std::shared_ptr<Entry>& e) {
        if (e->owner != owner)
            return false;
        removed.push_back(e);
        return true;
    });
    m_entries.erase(it, m_entries.end());
    deactivate(removed, guard);
}

void NotificationCenter::postNotification(const QString& name, const void* sender, const QVariantMap& userInfo)
{
    postNotification(Notification { name, sender, userInfo });
}

void NotificationCenter::postNotification(const Notification& notification)
{
    std::vector<std::shared_ptr<Entry>> targets;
    {
        // The snapshot lets handlers add or remove observers while the delivery goes on.
        std::lock_guard guard(m_lock);
        for (const auto& e : m_entries) {
            if (!e->name.isEmpty() && e->name != notification.name)
                continue;
            if (e->sender && e->sender != notification.sender)
                continue;
            targets.push_back(e);
        }
    }
    const auto self = std::this_thread::get_id();
    for (const auto& e : targets) {
        {
            // An earlier handler may have removed this observer. Testing and counting under one
            // lock means a removal either sees the call or prevents it.
            std::lock_guard guard(m_lock);
            if (!e->active)
                continue;
            ++e->running;
            e->callers.push_back(self);
        }
        struct Leave {
            NotificationCenter* center;
            Entry* entry;
            std::thread::id thread;
            // Runs also when the handler throws. The lock is released before wake(), since the
            // waiting side takes it to look at the counts.
            ~Leave()
            {
                leave();
                MainThread::wake();
            }
            void leave()
            {
                std::lock_guard guard(center->m_lock);
                --entry->running;
                auto pos = std::find(entry->callers.begin(), entry->callers.end(), thread);
                if (pos != entry->callers.end())
                    entry->callers.erase(pos);
            }
        } leave { this, e.get(), self };
        e->handler(notification);
    }
}

int NotificationCenter::observerCount() const
{
    std::lock_guard guard(m_lock);
    return int(m_entries.size());
}

} // namespace platform
