// Named notifications with a sender and a user-info map, delivered synchronously on the
// posting thread to the observers registered for that name (or for every name) and that
// sender (or any sender), in the order they were added.
//
// Observers may be added and removed from any thread, also from inside a delivery. Once
// removeObserver returns, the observer is not called again, and a call running on another
// thread has finished (a call running on the removing thread itself is not waited for).
// While the main thread waits for such a call, it runs the work other threads hand to it
// (MainThread), so a handler that waits for the main thread does not deadlock the removal.
#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    const void* sender = nullptr;
    QVariantMap userInfo;
};

using NotificationHandler = std::function<void(const Notification&)>;
using ObserverId = quint64;

class NotificationCenter {
public:
    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    // `name` empty: every name; `sender` null: any sender. `owner` groups observers for
    // removeObservers(owner). Answers an id that is never 0.
    ObserverId addObserver(const QString& name, const void* sender, NotificationHandler handler,
                           const void* owner = nullptr);
    void removeObserver(ObserverId id);
    void removeObservers(const void* owner);

    void postNotification(const QString& name, const void* sender = nullptr, const QVariantMap& userInfo = {});
    void postNotification(const Notification& notification);

    int observerCount() const;

private:
    struct Entry;
    void deactivate(const std::vector<std::shared_ptr<Entry>>& entries, std::unique_lock<std::mutex>& guard);

    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<Entry>> m_entries;
    ObserverId m_nextId = 1;
};

} // namespace platform
