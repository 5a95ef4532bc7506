#include "addons/calendar/views/CalendarPrimaryImageQueue.h"

#include <QMetaObject>

#include <algorithm>

namespace {
// About 40 MB of 288 x 288 pictures: a few screens of months.
constexpr int kCachedImages = 120;

// A screen holds up to 42 days; the cores decode them together, leaving one for the main
// thread.
int decodeThreads()
{
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 2, 6);
}
} // namespace

CalendarPrimaryImageQueue::CalendarPrimaryImageQueue(QObject* parent)
    : QObject(parent)
    , m_cache(kCachedImages)
{
    const int threads = decodeThreads();
    m_threads.reserve(size_t(threads));
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { run(); });
}

CalendarPrimaryImageQueue::~CalendarPrimaryImageQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& operation : m_queue)
            operation->cancel();
        m_queue.clear();
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void CalendarPrimaryImageQueue::addOperation(const std::shared_ptr<PrimaryImageOperation>& operation)
{
    if (!operation)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Drop what was cancelled since, so that fast scrolling leaves no backlog.
        std::erase_if(m_queue, [](const auto& queued) { return queued->isCancelled(); });
        m_queue.push_back(operation);
    }
    m_wake.notify_one();
}

void CalendarPrimaryImageQueue::cancelAllOperations()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& operation : m_queue)
        operation->cancel();
    m_queue.clear();
}

void CalendarPrimaryImageQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return (m_queue.empty() || m_suspended) && m_running == 0; });
}

void CalendarPrimaryImageQueue::setSuspended(bool suspended)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_suspended = suspended;
    }
    m_wake.notify_all();
    m_idle.notify_all();
}

bool CalendarPrimaryImageQueue::isSuspended() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_suspended;
}

qsizetype CalendarPrimaryImageQueue::queuedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return qsizetype(m_queue.size());
}

QImage CalendarPrimaryImageQueue::cachedImage(const QString& path, bool* found) const
{
    const QImage* image = m_cache.object(path);
    if (found)
        *found = image != nullptr;
    return image ? *image : QImage();
}

void CalendarPrimaryImageQueue::run()
{
    for (;;) {
        std::shared_ptr<PrimaryImageOperation> operation;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || (!m_suspended && !m_queue.empty()); });
            if (m_stop)
                return;
            operation = m_queue.back();
            m_queue.pop_back();
            ++m_running;
        }
        if (!operation->isCancelled()) {
            operation->main();
            ++m_decoded;
            QMetaObject::invokeMethod(this, [this, operation] { deliver(operation); }, Qt::QueuedConnection);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_running;
        }
        m_idle.notify_all();
    }
}

void CalendarPrimaryImageQueue::deliver(const std::shared_ptr<PrimaryImageOperation>& operation)
{
    m_cache.insert(operation->primaryPath(), new QImage(operation->primaryImage()));
    if (!operation->isCancelled() && operation->delegate())
        operation->delegate()->primaryImageOperationDidEnd(operation.get());
}
