// One unit of background work on a GXOperationQueue: a priority that may change while it
// waits, a cancel flag that keeps it from starting, and states the main thread can poll
// (executing, finished).
#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>

class GXOperationQueue;

class GXOperation : public std::enable_shared_from_this<GXOperation> {
public:
    enum Priority { Normal = 0, High = 4 };

    GXOperation() = default;
    virtual ~GXOperation() = default;
    GXOperation(const GXOperation&) = delete;
    GXOperation& operator=(const GXOperation&) = delete;

    // The work; runs on a worker thread, only when not cancelled before it started.
    virtual void main() = 0;

    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    bool isExecuting() const { return m_executing; }
    bool isFinished() const { return m_finished; }

    Priority queuePriority() const { return m_priority; }
    // A waiting operation moves in its queue; a running one is not affected.
    void setQueuePriority(Priority priority);

private:
    friend class GXOperationQueue;

    std::atomic<bool> m_cancelled {false};
    std::atomic<bool> m_executing {false};
    std::atomic<bool> m_finished {false};
    std::atomic<Priority> m_priority {Normal};
    std::atomic<GXOperationQueue*> m_queue {nullptr};
    quint64 m_sequence = 0;
};

using GXOperationPtr = std::shared_ptr<GXOperation>;
