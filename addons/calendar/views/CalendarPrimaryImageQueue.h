// The month stack's queue of primary-picture decodes: a few background threads, each running
// one operation at a time, newest first (the cells just scrolled into view), skipping
// cancelled ones; a month's pictures decode side by side. Results reach their cells on the main thread and are kept in a small cache so that a
// month scrolled back into view shows its pictures at once.
#pragma once

#include "addons/calendar/views/PrimaryImageOperation.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CalendarPrimaryImageQueue : public QObject {
public:
    explicit CalendarPrimaryImageQueue(QObject* parent = nullptr);
    // Cancels and waits for every operation.
    ~CalendarPrimaryImageQueue() override;

    void addOperation(const std::shared_ptr<PrimaryImageOperation>& operation);
    void cancelAllOperations();
    // Blocks until nothing is queued or running (tests and the benchmark).
    void waitUntilAllOperationsAreFinished();
    // Paused, queued operations wait; the running ones finish.
    void setSuspended(bool suspended);
    bool isSuspended() const;
    // The cached picture of a path; a null image with `found` false when none.
    QImage cachedImage(const QString& path, bool* found) const;
    qsizetype queuedCount() const;
    // Operations that really decoded (cancelled ones never do).
    quint64 decodedCount() const { return m_decoded.load(); }
    // How many decodes may run at once.
    int threadCount() const { return int(m_threads.size()); }

private:
    void run();
    void deliver(const std::shared_ptr<PrimaryImageOperation>& operation);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::shared_ptr<PrimaryImageOperation>> m_queue;
    int m_running = 0;
    bool m_stop = false;
    bool m_suspended = false;
    std::atomic<quint64> m_decoded { 0 };
    // Main thread only. Failed decodes are cached as null images.
    QCache<QString, QImage> m_cache;
    std::vector<std::thread> m_threads;
};
