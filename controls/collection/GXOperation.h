// One unit of background work on a GXOperationQueue: a priority that may change while it
// waits, a cancel flag that keeps it from starting, and states the main thread can poll
// (executing, finished).
//
// A wait for running work is bounded (waitUntilStopped): work still running at the bound, as a
// read from a mount that never answers, is left behind. It runs on, on a thread of its own,
// and whatever it would report is dropped. Work that touches more than its own data after a
// read (a view, a cache) asks claimReport() first and does that only when it is granted.
#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct GXOperationQueueState;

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
    // No wait counts on it any more: it runs on and its report is dropped.
    bool isLeftBehind() const { return m_report.load() == ReportLeftBehind; }

    Priority queuePriority() const { return m_priority; }
    // A waiting operation moves in its queue; a running one is not affected.
    void setQueuePriority(Priority priority);

    // The operation whose main() runs on the calling thread; null elsewhere.
    static GXOperation* current();
    // On the operation's thread: true when it may go on to report (and from then on is waited
    // for to its end); false when it was left behind. Without a current operation, true.
    static bool claimReport();
    // Within main(), after claimReport(): `rest` runs once main() has returned, on the queue's
    // finishing thread while that has little waiting, else on the worker itself. Outside an
    // operation it runs at once. False (and `rest` dropped) when the operation was left behind.
    static bool finishAside(std::function<void()> rest);

    // How long a wait gives running work before it leaves it behind: as long as the decode of
    // any file may take, so that only a read that does not return is left behind (a load left
    // behind and loaded again would run twice at once).
    static constexpr std::chrono::milliseconds kWaitBound {2000};
    // Waits until none of the operations executes, at most `bound` for work that has not
    // claimed its report; that work is then left behind (its queue takes another worker) and
    // the wait ends. `meanwhile` runs between looks. True when every one stopped.
    static bool waitUntilStopped(const std::vector<std::shared_ptr<GXOperation>>& operations,
                                 std::chrono::milliseconds bound = kWaitBound,
                                 const std::function<void()>& meanwhile = {});

private:
    friend struct GXOperationQueueState;
    friend class GXOperationQueue;
    enum Report { ReportOpen = 0, ReportClaimed, ReportLeftBehind };

    // False when it already claimed its report: it then has to be waited for.
    bool leaveBehind();
    std::shared_ptr<GXOperationQueueState> queueState() const;
    void setQueueState(const std::shared_ptr<GXOperationQueueState>& state);

    std::atomic<bool> m_cancelled {false};
    std::atomic<bool> m_executing {false};
    std::atomic<bool> m_finished {false};
    std::atomic<int> m_report {ReportOpen};
    std::atomic<Priority> m_priority {Normal};
    mutable std::mutex m_queueLock;
    std::weak_ptr<GXOperationQueueState> m_queue;
    quint64 m_sequence = 0;
    // Set by finishAside within main(); on the operation's thread only.
    std::function<void()> m_rest;
};

using GXOperationPtr = std::shared_ptr<GXOperation>;
