// The load queue of the thumbnail grids: operations run on worker threads of the queue's
// own, at most maxConcurrentOperationCount at a time, picked by priority and then in the
// order they were added. What an operation leaves to be finished aside (GXOperation::finishAside)
// runs on one finishing thread of the queue's, in the order it was left. The queue can be
// suspended (running work goes on, nothing new starts), its operations cancelled, and the main
// thread can ask which of them still run.
//
// Workers share the queue's state and are never joined: one whose operation was left behind
// (GXOperation::waitUntilStopped) leaves the queue when that returns, and the queue may go
// before it does.
#pragma once

#include "controls/collection/GXOperation.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class GXOperationQueue {
public:
    GXOperationQueue();
    // Cancels what waits and waits for the running operations (a bounded wait: what does not
    // end in time is left behind).
    ~GXOperationQueue();
    GXOperationQueue(const GXOperationQueue&) = delete;
    GXOperationQueue& operator=(const GXOperationQueue&) = delete;

    void addOperation(const GXOperationPtr& operation);
    // The same for many at once, in their order, under one hold of the queue (a large
    // folder's grid queues tens of thousands).
    void addOperations(const std::vector<GXOperationPtr>& operations);
    // Waiting, running and finishing operations (not those left behind).
    std::vector<GXOperationPtr> operations() const;
    qint64 operationCount() const;
    // Returns the operations still running or finishing: those that waited can no longer start.
    // `releaseAside`: the queue's hold on those that waited is let go on a worker, for a
    // caller whose operations take nothing of the window with them when they go.
    std::vector<GXOperationPtr> cancelAllOperations(bool releaseAside = false);

    int maxConcurrentOperationCount() const;
    void setMaxConcurrentOperationCount(int count);
    bool isSuspended() const;
    void setSuspended(bool suspended);

    // Blocks until nothing waits or runs (a suspended queue with waiting work never ends).
    // For tests and benchmarks, not the main thread.
    void waitUntilAllOperationsAreFinished();
    // Worker threads the queue has now, those left behind not counted.
    int workerCount() const;

private:
    std::shared_ptr<GXOperationQueueState> m_state;
};
