#include "addons/calendar/views/CalendarPrimaryImageQueue.h"

#include "controls/collection/GXOperation.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <thread>

namespace {
// About 40 MB of 288 x 288 pictures: a few screens of months.
constexpr int kCachedImages = 120;

// A screen holds up to 42 days, most often 28-31 pictures: ten threads take a month in three
// turns (six took five), leaving a core for the main thread. The entropy decode of each whole
// file is the time; a decode holds little memory, but a progressive 12-megapixel file keeps all
// its coefficients (about 36 MB) while it decodes, so ten stay under 400 MB.
constexpr int kMostDecodeThreads = 10;

int decodeThreads()
{
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 2, kMostDecodeThreads);
}
} // namespace

// What the queue and its threads share: a thread keeps it while it runs.
struct CalendarPrimaryImageQueue::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::shared_ptr<PrimaryImageOperation>> queue;
    int running = 0;
    bool stop = false;
    bool suspended = false;
    std::atomic<quint64> decoded { 0 };
    // Made on the main thread; read there only.
    QPointer<CalendarPrimaryImageQueue> owner;
};

CalendarPrimaryImageQueue::CalendarPrimaryImageQueue(QObject* parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
    , m_cache(kCachedImages)
{
    m_shared->owner = this;
    m_threadCount = decodeThreads();
    for (int i = 0; i < m_threadCount; ++i)
        std::thread(&CalendarPrimaryImageQueue::run, m_shared).detach();
}

CalendarPrimaryImageQueue::~CalendarPrimaryImageQueue()
{
    Shared& s = *m_shared;
    std::unique_lock<std::mutex> lock(s.mutex);
    for (const auto& operation : s.queue)
        operation->cancel();
    s.queue.clear();
    s.stop = true;
    s.wake.notify_all();
    // A decode whose read does not return holds no one up: it ends on its own and reports to
    // no one.
    s.idle.wait_for(lock, GXOperation::kWaitBound, [&s] { return s.running == 0; });
}

void CalendarPrimaryImageQueue::addOperation(const std::shared_ptr<PrimaryImageOperation>& operation)
{
    if (!operation)
        return;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        // Drop what was cancelled since, so that fast scrolling leaves no backlog.
        std::erase_if(m_shared->queue, [](const auto& queued) { return queued->isCancelled(); });
        m_shared->queue.push_back(operation);
    }
    m_shared->wake.notify_one();
}

void CalendarPrimaryImageQueue::cancelAllOperations()
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    for (const auto& operation : m_shared->queue)
        operation->cancel();
    m_shared->queue.clear();
}

void CalendarPrimaryImageQueue::waitUntilAllOperationsAreFinished()
{
    Shared& s = *m_shared;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.idle.wait(lock, [&s] { return (s.queue.empty() || s.suspended) && s.running == 0; });
}

void CalendarPrimaryImageQueue::setSuspended(bool suspended)
{
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->suspended = suspended;
    }
    m_shared->wake.notify_all();
    m_shared->idle.notify_all();
}

bool CalendarPrimaryImageQueue::isSuspended() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->suspended;
}

qsizetype CalendarPrimaryImageQueue::queuedCount() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return qsizetype(m_shared->queue.size());
}

quint64 CalendarPrimaryImageQueue::decodedCount() const
{
    return m_shared->decoded.load();
}

QImage CalendarPrimaryImageQueue::cachedImage(const QString& path, bool* found) const
{
    const QImage* image = m_cache.object(path);
    if (found)
        *found = image != nullptr;
    return image ? *image : QImage();
}

void CalendarPrimaryImageQueue::run(const std::shared_ptr<Shared>& shared)
{
    Shared& s = *shared;
    for (;;) {
        std::shared_ptr<PrimaryImageOperation> operation;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.wake.wait(lock, [&s] { return s.stop || (!s.suspended && !s.queue.empty()); });
            if (s.stop)
                return;
            operation = s.queue.back();
            s.queue.pop_back();
            ++s.running;
        }
        if (!operation->isCancelled()) {
            operation->main();
            ++s.decoded;
            // To the queue, if it is still there when the main thread comes to it.
            QPointer<CalendarPrimaryImageQueue> owner;
            {
                std::lock_guard<std::mutex> lock(s.mutex);
                owner = s.owner;
            }
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(application, [owner, operation] {
                    if (owner)
                        owner->deliver(operation);
                }, Qt::QueuedConnection);
        }
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            --s.running;
        }
        s.idle.notify_all();
    }
}

void CalendarPrimaryImageQueue::deliver(const std::shared_ptr<PrimaryImageOperation>& operation)
{
    m_cache.insert(operation->primaryPath(), new QImage(operation->primaryImage()));
    if (!operation->isCancelled() && operation->delegate())
        operation->delegate()->primaryImageOperationDidEnd(operation.get());
}
