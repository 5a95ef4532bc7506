// The load queue of the thumbnail grids: operations run on worker threads of the queue's
// own, at most maxConcurrentOperationCount at a time, picked by priority and then in the
// order they were added. The queue can be suspended (running work goes on, nothing new
// starts), its operations cancelled, and the main thread can ask which of them still run.
#pragma once

#include "controls/collection/GXOperation.h"

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class GXOperationQueue {
public:
    GXOperationQueue();
    // Cancels what waits and joins the workers after the running operations end.
    ~GXOperationQueue();
    GXOperationQueue(const GXOperationQueue&) = delete;
    GXOperationQueue& operator=(const GXOperationQueue&) = delete;

    void addOperation(const GXOperationPtr& operation);
    // Waiting and running operations.
    std::vector<GXOperationPtr> operations() const;
    qint64 operationCount() const;
    // Returns the operations still running: those that waited can no longer start.
    std::vector<GXOperationPtr> cancelAllOperations();

    int maxConcurrentOperationCount() const;
    void setMaxConcurrentOperationCount(int count);
    bool isSuspended() const;
    void setSuspended(bool suspended);

    // Blocks until nothing waits or runs (a suspended queue with waiting work never ends).
    void waitUntilAllOperationsAreFinished();

private:
    friend class GXOperation;
    struct Order {
        bool operator()(const GXOperationPtr& a, const GXOperationPtr& b) const;
    };

    void reprioritize(GXOperation* operation, GXOperation::Priority priority);
    void workerLoop();
    void startWorkersLocked();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::set<GXOperationPtr, Order> m_waiting;
    std::vector<GXOperationPtr> m_running;
    std::vector<std::thread> m_workers;
    int m_maxConcurrent = 1;
    bool m_suspended = false;
    bool m_stopping = false;
    quint64 m_nextSequence = 0;
};
