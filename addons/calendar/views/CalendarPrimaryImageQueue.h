// The month stack's queue of primary-picture decodes: a few background threads, each running
// one operation at a time, newest first (the cells just scrolled into view), skipping
// cancelled ones; a month's pictures decode side by side. Results reach their cells on the main
// thread and are kept in a small cache so that a month scrolled back into view shows its
// pictures at once. The threads share the queue's state and are never joined: a decode whose
// read does not return (a share that went away) is left running when the queue goes.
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

class CalendarPrimaryImageQueue : public QObject {
public:
    explicit CalendarPrimaryImageQueue(QObject* parent = nullptr);
    // Cancels every operation and waits for the running ones, for a bounded time.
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
    quint64 decodedCount() const;
    // How many decodes may run at once.
    int threadCount() const { return m_threadCount; }

private:
    struct Shared;
    static void run(const std::shared_ptr<Shared>& shared);
    void deliver(const std::shared_ptr<PrimaryImageOperation>& operation);

    std::shared_ptr<Shared> m_shared;
    int m_threadCount = 0;
    // Main thread only. Failed decodes are cached as null images.
    QCache<QString, QImage> m_cache;
};
