#include "controls/collection/GXOperationQueue.h"

#include <algorithm>

void GXOperation::setQueuePriority(Priority priority)
{
    if (m_priority == priority)
        return;
    if (GXOperationQueue* queue = m_queue.load())
        queue->reprioritize(this, priority);
    else
        m_priority = priority;
}

bool GXOperationQueue::Order::operator()(const GXOperationPtr& a, const GXOperationPtr& b) const
{
    if (a->m_priority != b->m_priority)
        return a->m_priority > b->m_priority;
    return a->m_sequence < b->m_sequence;
}

GXOperationQueue::GXOperationQueue() = default;

GXOperationQueue::~GXOperationQueue()
{
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
        for (const auto& op : m_waiting) {
            op->cancel();
            op->m_finished = true;
            op->m_queue = nullptr;
        }
        m_waiting.clear();
    }
    m_wake.notify_all();
    for (auto& worker : m_workers)
        worker.join();
}

void GXOperationQueue::addOperation(const GXOperationPtr& operation)
{
    if (!operation)
        return;
    bool wake = false;
    {
        std::lock_guard guard(m_lock);
        if (m_stopping)
            return;
        operation->m_sequence = m_nextSequence++;
        operation->m_queue = this;
        m_waiting.insert(operation);
        startWorkersLocked();
        wake = !m_suspended; // a suspended queue is woken when it resumes
    }
    if (wake)
        m_wake.notify_one();
}

void GXOperationQueue::reprioritize(GXOperation* operation, GXOperation::Priority priority)
{
    std::lock_guard guard(m_lock);
    // Found by its place in the order (its priority and sequence, unchanged while it waits),
    // not by a walk of every waiting operation: a screenful of a large grid asks for each cell.
    const GXOperationPtr probe(GXOperationPtr(), operation);
    auto it = m_waiting.find(probe);
    if (it != m_waiting.end() && it->get() != operation)
        it = m_waiting.end();
    if (it == m_waiting.end()) {
        operation->m_priority = priority;
        return;
    }
    GXOperationPtr keep = *it;
    m_waiting.erase(it);
    keep->m_priority = priority;
    m_waiting.insert(keep);
}

std::vector<GXOperationPtr> GXOperationQueue::operations() const
{
    std::lock_guard guard(m_lock);
    std::vector<GXOperationPtr> all(m_running.begin(), m_running.end());
    all.insert(all.end(), m_waiting.begin(), m_waiting.end());
    return all;
}

qint64 GXOperationQueue::operationCount() const
{
    std::lock_guard guard(m_lock);
    return qint64(m_running.size() + m_waiting.size());
}

std::vector<GXOperationPtr> GXOperationQueue::cancelAllOperations()
{
    std::set<GXOperationPtr, Order> waiting;
    std::vector<GXOperationPtr> running;
    {
        std::lock_guard guard(m_lock);
        for (const auto& op : m_waiting) {
            op->cancel();
            op->m_finished = true;
            op->m_queue = nullptr;
        }
        // Let go after the lock: a large grid's queue holds tens of thousands.
        waiting.swap(m_waiting);
        for (const auto& op : m_running)
            op->cancel();
        running = m_running;
        m_done.notify_all();
    }
    return running;
}

int GXOperationQueue::maxConcurrentOperationCount() const
{
    std::lock_guard guard(m_lock);
    return m_maxConcurrent;
}

void GXOperationQueue::setMaxConcurrentOperationCount(int count)
{
    {
        std::lock_guard guard(m_lock);
        m_maxConcurrent = std::max(1, count);
        startWorkersLocked();
    }
    m_wake.notify_all();
}

bool GXOperationQueue::isSuspended() const
{
    std::lock_guard guard(m_lock);
    return m_suspended;
}

void GXOperationQueue::setSuspended(bool suspended)
{
    {
        std::lock_guard guard(m_lock);
        m_suspended = suspended;
    }
    if (!suspended)
        m_wake.notify_all();
}

void GXOperationQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock guard(m_lock);
    m_done.wait(guard, [&] { return m_running.empty() && m_waiting.empty(); });
}

void GXOperationQueue::startWorkersLocked()
{
    // Workers are made as the concurrency asks, and stay until the queue goes.
    const size_t wanted = size_t(std::min<qint64>(m_maxConcurrent, qint64(m_waiting.size() + m_running.size())));
    while (m_workers.size() < wanted)
        m_workers.emplace_back([this] { workerLoop(); });
}

void GXOperationQueue::workerLoop()
{
    std::unique_lock guard(m_lock);
    for (;;) {
        m_wake.wait(guard, [&] {
            return m_stopping || (!m_suspended && !m_waiting.empty() && int(m_running.size()) < m_maxConcurrent);
        });
        if (m_stopping)
            break;
        GXOperationPtr op = *m_waiting.begin();
        m_waiting.erase(m_waiting.begin());
        m_running.push_back(op);
        op->m_executing = true;
        guard.unlock();
        if (!op->isCancelled())
            op->main();
        guard.lock();
        op->m_executing = false;
        op->m_finished = true;
        op->m_queue = nullptr;
        m_running.erase(std::find(m_running.begin(), m_running.end(), op));
        guard.unlock();
        op.reset();
        guard.lock();
        m_done.notify_all();
        m_wake.notify_one();
    }
}
