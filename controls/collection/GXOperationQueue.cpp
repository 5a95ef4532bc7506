#include "controls/collection/GXOperationQueue.h"

#include "platform/core/WorkInFlight.h"

#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <set>
#include <thread>

namespace {

thread_local GXOperation* t_current = nullptr;

} // namespace

// What the queue and its workers share; a worker keeps it alive while its operation runs.
struct GXOperationQueueState : std::enable_shared_from_this<GXOperationQueueState> {
    struct Order {
        bool operator()(const GXOperationPtr& a, const GXOperationPtr& b) const
        {
            if (a->m_priority != b->m_priority)
                return a->m_priority > b->m_priority;
            return a->m_sequence < b->m_sequence;
        }
    };

    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable done;
    std::set<GXOperationPtr, Order> waiting;
    std::vector<GXOperationPtr> running;
    // Operations whose main() has returned and whose rest waits for the finishing thread, the
    // one it runs first.
    struct Finishing {
        GXOperationPtr operation;
        std::function<void()> rest;
        // Still work in flight while it waits for the finishing thread.
        std::unique_ptr<platform::WorkInFlight::Scope> inFlight;
    };
    std::deque<Finishing> finishing;
    std::condition_variable finishWake;
    bool finisher = false;
    int workers = 0;
    int maxConcurrent = 1;
    bool suspended = false;
    bool stopping = false;
    quint64 nextSequence = 0;

    void reprioritize(GXOperation* operation, GXOperation::Priority priority);
    void startWorkersLocked();
    void leaveBehind(const GXOperationPtr& operation);
    static void workerLoop(std::shared_ptr<GXOperationQueueState> self);
    static void finisherLoop(std::shared_ptr<GXOperationQueueState> self);
    // What an operation left to be finished, run as on the operation's own thread.
    static void runRest(GXOperation* operation, std::function<void()>& rest);
    // Under the lock: the operation is over and out of the queue.
    static void markFinishedLocked(GXOperation& operation);
    // Two at most: a picture made waits for one being stored, never for a row of them.
    static constexpr size_t kFinishingDepth = 2;
};

// --- GXOperation -----------------------------------------------------------------------------------

void GXOperation::setQueuePriority(Priority priority)
{
    if (m_priority == priority)
        return;
    if (const auto queue = queueState())
        queue->reprioritize(this, priority);
    else
        m_priority = priority;
}

std::shared_ptr<GXOperationQueueState> GXOperation::queueState() const
{
    std::lock_guard guard(m_queueLock);
    return m_queue.lock();
}

void GXOperation::setQueueState(const std::shared_ptr<GXOperationQueueState>& state)
{
    std::lock_guard guard(m_queueLock);
    m_queue = state;
}

GXOperation* GXOperation::current()
{
    return t_current;
}

bool GXOperation::claimReport()
{
    GXOperation* op = t_current;
    if (!op)
        return true;
    int open = ReportOpen;
    return op->m_report.compare_exchange_strong(open, ReportClaimed) || open == ReportClaimed;
}

bool GXOperation::finishAside(std::function<void()> rest)
{
    if (!rest)
        return true;
    GXOperation* op = t_current;
    if (!op) {
        rest();
        return true;
    }
    if (!claimReport())
        return false;
    if (op->m_rest) {
        // A second part after the first, in the order they were asked for.
        op->m_rest = [first = std::move(op->m_rest), second = std::move(rest)] {
            first();
            second();
        };
        return true;
    }
    op->m_rest = std::move(rest);
    return true;
}

bool GXOperation::leaveBehind()
{
    int open = ReportOpen;
    if (!m_report.compare_exchange_strong(open, ReportLeftBehind) && open == ReportClaimed)
        return false;
    if (const auto queue = queueState())
        queue->leaveBehind(shared_from_this());
    return true;
}

bool GXOperation::waitUntilStopped(const std::vector<GXOperationPtr>& operations, std::chrono::milliseconds bound,
                                   const std::function<void()>& meanwhile)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    bool allStopped = true;
    for (;;) {
        bool running = false;
        const bool late = std::chrono::steady_clock::now() >= deadline;
        for (const GXOperationPtr& op : operations) {
            if (!op || !op->isExecuting() || op->isLeftBehind())
                continue;
            // Past the bound a read may never return: no wait hangs on it. Work that claimed
            // its report reads no more and is waited for.
            if (late && op->leaveBehind()) {
                allStopped = false;
                continue;
            }
            running = true;
        }
        if (!running)
            return allStopped;
        if (meanwhile)
            meanwhile();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// --- The queue's state ------------------------------------------------------------------------------

void GXOperationQueueState::reprioritize(GXOperation* operation, GXOperation::Priority priority)
{
    std::lock_guard guard(lock);
    // Found by its place in the order (its priority and sequence, unchanged while it waits),
    // not by a walk of every waiting operation: a screenful of a large grid asks for each cell.
    const GXOperationPtr probe(GXOperationPtr(), operation);
    auto it = waiting.find(probe);
    if (it != waiting.end() && it->get() != operation)
        it = waiting.end();
    if (it == waiting.end()) {
        operation->m_priority = priority;
        return;
    }
    GXOperationPtr keep = *it;
    waiting.erase(it);
    keep->m_priority = priority;
    waiting.insert(keep);
}

void GXOperationQueueState::startWorkersLocked()
{
    // Workers are made as the concurrency asks, and stay until the queue goes.
    const qint64 wanted = std::min<qint64>(maxConcurrent, qint64(waiting.size() + running.size()));
    while (workers < wanted) {
        ++workers;
        std::thread(&GXOperationQueueState::workerLoop, shared_from_this()).detach();
    }
}

void GXOperationQueueState::leaveBehind(const GXOperationPtr& operation)
{
    {
        std::lock_guard guard(lock);
        const auto it = std::find(running.begin(), running.end(), operation);
        if (it == running.end())
            return;
        // Its worker leaves when the operation returns; another takes its place now.
        running.erase(it);
        --workers;
        if (!stopping)
            startWorkersLocked();
    }
    done.notify_all();
    wake.notify_all();
}

void GXOperationQueueState::workerLoop(std::shared_ptr<GXOperationQueueState> self)
{
    std::unique_lock guard(self->lock);
    for (;;) {
        self->wake.wait(guard, [&] {
            return self->stopping
                || (!self->suspended && !self->waiting.empty() && int(self->running.size()) < self->maxConcurrent);
        });
        if (self->stopping) {
            --self->workers;
            break;
        }
        GXOperationPtr op = *self->waiting.begin();
        self->waiting.erase(self->waiting.begin());
        self->running.push_back(op);
        op->m_executing = true;
        auto inFlight = std::make_unique<platform::WorkInFlight::Scope>();
        guard.unlock();
        std::function<void()> rest;
        if (!op->isCancelled()) {
            t_current = op.get();
            op->main();
            rest = std::move(op->m_rest);
            op->m_rest = nullptr;
            t_current = nullptr;
        }
        guard.lock();
        if (rest && !self->stopping && self->finishing.size() < kFinishingDepth) {
            // The finishing thread runs the rest; this worker goes on to the next operation.
            self->running.erase(std::find(self->running.begin(), self->running.end(), op));
            self->finishing.push_back({ std::move(op), std::move(rest), std::move(inFlight) });
            if (!self->finisher) {
                self->finisher = true;
                std::thread(&GXOperationQueueState::finisherLoop, self).detach();
            }
            self->finishWake.notify_one();
            continue;
        }
        if (rest) {
            guard.unlock();
            runRest(op.get(), rest);
            guard.lock();
        }
        markFinishedLocked(*op);
        const bool leftBehind = op->isLeftBehind();
        if (!leftBehind)
            self->running.erase(std::find(self->running.begin(), self->running.end(), op));
        guard.unlock();
        op.reset();
        inFlight.reset();
        guard.lock();
        // A worker whose operation was left behind was replaced meanwhile.
        if (leftBehind)
            break;
        self->done.notify_all();
        self->wake.notify_one();
    }
}

void GXOperationQueueState::finisherLoop(std::shared_ptr<GXOperationQueueState> self)
{
    std::unique_lock guard(self->lock);
    for (;;) {
        // A queue that goes still finishes what its operations left: they claimed their reports.
        self->finishWake.wait(guard, [&] { return self->stopping || !self->finishing.empty(); });
        if (self->finishing.empty()) {
            self->finisher = false;
            break;
        }
        GXOperationPtr op = self->finishing.front().operation;
        std::function<void()> rest = std::move(self->finishing.front().rest);
        std::unique_ptr<platform::WorkInFlight::Scope> inFlight = std::move(self->finishing.front().inFlight);
        guard.unlock();
        runRest(op.get(), rest);
        guard.lock();
        markFinishedLocked(*op);
        self->finishing.pop_front();
        guard.unlock();
        op.reset();
        inFlight.reset();
        guard.lock();
        self->done.notify_all();
    }
}

void GXOperationQueueState::runRest(GXOperation* operation, std::function<void()>& rest)
{
    t_current = operation;
    rest();
    rest = nullptr;
    t_current = nullptr;
}

void GXOperationQueueState::markFinishedLocked(GXOperation& operation)
{
    operation.m_executing = false;
    operation.m_finished = true;
    operation.setQueueState(nullptr);
}

// --- GXOperationQueue -------------------------------------------------------------------------------

GXOperationQueue::GXOperationQueue()
    : m_state(std::make_shared<GXOperationQueueState>())
{
}

GXOperationQueue::~GXOperationQueue()
{
    {
        std::lock_guard guard(m_state->lock);
        m_state->stopping = true;
    }
    m_state->wake.notify_all();
    m_state->finishWake.notify_all();
    GXOperation::waitUntilStopped(cancelAllOperations());
}

void GXOperationQueue::addOperation(const GXOperationPtr& operation)
{
    if (!operation)
        return;
    GXOperationQueueState& s = *m_state;
    bool wake = false;
    {
        std::lock_guard guard(s.lock);
        if (s.stopping)
            return;
        operation->m_sequence = s.nextSequence++;
        operation->setQueueState(m_state);
        s.waiting.insert(operation);
        s.startWorkersLocked();
        wake = !s.suspended; // a suspended queue is woken when it resumes
    }
    if (wake)
        s.wake.notify_one();
}

void GXOperationQueue::addOperations(const std::vector<GXOperationPtr>& operations)
{
    GXOperationQueueState& s = *m_state;
    bool wake = false;
    {
        std::lock_guard guard(s.lock);
        if (s.stopping)
            return;
        for (const GXOperationPtr& operation : operations) {
            if (!operation)
                continue;
            operation->m_sequence = s.nextSequence++;
            operation->setQueueState(m_state);
            // The newest: at the end when of the lowest priority (most of them), in constant time.
            s.waiting.insert(s.waiting.end(), operation);
        }
        s.startWorkersLocked();
        wake = !s.suspended;
    }
    if (wake)
        s.wake.notify_all();
}

std::vector<GXOperationPtr> GXOperationQueue::operations() const
{
    std::lock_guard guard(m_state->lock);
    std::vector<GXOperationPtr> all(m_state->running.begin(), m_state->running.end());
    for (const auto& finishing : m_state->finishing)
        all.push_back(finishing.operation);
    all.insert(all.end(), m_state->waiting.begin(), m_state->waiting.end());
    return all;
}

qint64 GXOperationQueue::operationCount() const
{
    std::lock_guard guard(m_state->lock);
    return qint64(m_state->running.size() + m_state->finishing.size() + m_state->waiting.size());
}

std::vector<GXOperationPtr> GXOperationQueue::cancelAllOperations(bool releaseAside)
{
    std::set<GXOperationPtr, GXOperationQueueState::Order> waiting;
    std::vector<GXOperationPtr> running;
    {
        std::lock_guard guard(m_state->lock);
        for (const auto& op : m_state->waiting) {
            op->cancel();
            op->m_finished = true;
            op->setQueueState(nullptr);
        }
        // Let go after the lock: a large grid's queue holds tens of thousands.
        waiting.swap(m_state->waiting);
        for (const auto& op : m_state->running)
            op->cancel();
        running = m_state->running;
        // Those finishing still run: their rest is waited for as their main() would be.
        for (const auto& finishing : m_state->finishing) {
            finishing.operation->cancel();
            running.push_back(finishing.operation);
        }
        m_state->done.notify_all();
    }
    // Tens of thousands let go node by node took a millisecond or more of a folder change.
    constexpr size_t kReleasedAside = 1024;
    if (releaseAside && waiting.size() >= kReleasedAside)
        QThreadPool::globalInstance()->start([waiting = std::move(waiting)]() mutable { waiting.clear(); });
    return running;
}

int GXOperationQueue::maxConcurrentOperationCount() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->maxConcurrent;
}

void GXOperationQueue::setMaxConcurrentOperationCount(int count)
{
    {
        std::lock_guard guard(m_state->lock);
        m_state->maxConcurrent = std::max(1, count);
        m_state->startWorkersLocked();
    }
    m_state->wake.notify_all();
}

bool GXOperationQueue::isSuspended() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->suspended;
}

void GXOperationQueue::setSuspended(bool suspended)
{
    {
        std::lock_guard guard(m_state->lock);
        m_state->suspended = suspended;
    }
    if (!suspended)
        m_state->wake.notify_all();
}

void GXOperationQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock guard(m_state->lock);
    m_state->done.wait(guard, [&] {
        return m_state->running.empty() && m_state->finishing.empty() && m_state->waiting.empty();
    });
}

int GXOperationQueue::workerCount() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->workers;
}
