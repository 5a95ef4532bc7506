#include "common/util/GXURLConnectionOperation.h"

#include <chrono>

void IGXURLConnectionOperationDelegate::operationDidStartDownload(GXURLConnectionOperation*) { }
void IGXURLConnectionOperationDelegate::operationDidReceiveDataWithPercentage(GXURLConnectionOperation*, double) { }
void IGXURLConnectionOperationDelegate::operationDidFinishDownload(GXURLConnectionOperation*) { }
void IGXURLConnectionOperationDelegate::operationDidFailWithError(GXURLConnectionOperation*, const platform::URLError&) { }
void IGXURLConnectionOperationDelegate::operationCompleted(GXURLConnectionOperation*) { }

namespace {
constexpr double kRunLoopSlice = 0.5;
}

std::shared_ptr<GXURLConnectionOperation> GXURLConnectionOperation::operationWithRequest(
    const platform::URLRequest& request, IGXURLConnectionOperationDelegate* delegate)
{
    return std::make_shared<GXURLConnectionOperation>(request, delegate);
}

GXURLConnectionOperation::GXURLConnectionOperation() = default;

GXURLConnectionOperation::GXURLConnectionOperation(const platform::URLRequest& request, IGXURLConnectionOperationDelegate* delegate)
    : m_request(request)
    , m_delegate(delegate)
{
}

GXURLConnectionOperation::~GXURLConnectionOperation()
{
    if (m_thread.joinable()) {
        // The last owner may be the operation's own thread, which is then about to end.
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

platform::URLRequest GXURLConnectionOperation::request() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_request;
}

void GXURLConnectionOperation::setRequest(const platform::URLRequest& request)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_request = request;
}

platform::URLResponse GXURLConnectionOperation::response() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_response;
}

void GXURLConnectionOperation::setResponse(const platform::URLResponse& response)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_response = response;
}

QByteArray GXURLConnectionOperation::data() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_data;
}

void GXURLConnectionOperation::setData(const QByteArray& data)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_data = data;
}

void GXURLConnectionOperation::start()
{
    if (m_started.exchange(true))
        return;
    // Executing before the thread exists, so that main's loop never sees a stale "not executing".
    setExecuting(true);
    std::shared_ptr<GXURLConnectionOperation> keep = weak_from_this().lock();
    m_thread = std::thread([this, keep] { main(); });
}

void GXURLConnectionOperation::main()
{
    if (!isCancelled() && preprocess()) {
        platform::URLConnection* connection = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_connection = std::make_unique<platform::URLConnection>(m_request, this);
            connection = m_connection.get();
        }
        while (isExecuting() && !isCancelled() && connection->runFor(kRunLoopSlice)) {
        }
    }
    postprocess();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_connection.reset();
    }
    // A finished operation is no longer executing, whether it ended, failed or was cancelled.
    setExecuting(false);
    setFinished(true);
    if (IGXURLConnectionOperationDelegate* d = delegate())
        d->operationCompleted(this);
}

bool GXURLConnectionOperation::preprocess()
{
    return status() == 0;
}

bool GXURLConnectionOperation::postprocess()
{
    return status() == 0;
}

void GXURLConnectionOperation::cancel()
{
    cancelConnection();
    if (!m_cancelled.exchange(true))
        notify(QStringLiteral("isCancelled"), true);
}

void GXURLConnectionOperation::stop()
{
    cancelConnection();
    setExecuting(false);
}

void GXURLConnectionOperation::cancelConnection()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_connection)
        m_connection->cancel();
}

bool GXURLConnectionOperation::waitUntilFinished(int timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    if (timeoutMs < 0) {
        m_finishedChanged.wait(guard, [this] { return isFinished(); });
        return true;
    }
    return m_finishedChanged.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return isFinished(); });
}

bool GXURLConnectionOperation::automaticallyNotifiesObserversForKey(const QString& key)
{
    return key == QLatin1String("isExecuting") || key == QLatin1String("isFinished");
}

int GXURLConnectionOperation::addObserver(StateObserver observer)
{
    std::lock_guard<std::mutex> guard(m_observerLock);
    const int id = m_nextObserver++;
    m_observers.emplace_back(id, std::move(observer));
    return id;
}

void GXURLConnectionOperation::removeObserver(int id)
{
    std::lock_guard<std::mutex> guard(m_observerLock);
    std::erase_if(m_observers, [id](const auto& entry) { return entry.first == id; });
}

void GXURLConnectionOperation::notify(const QString& key, bool value)
{
    std::vector<StateObserver> observers;
    {
        std::lock_guard<std::mutex> guard(m_observerLock);
        for (const auto& entry : m_observers)
            observers.push_back(entry.second);
    }
    for (const StateObserver& observer : observers)
        observer(this, key, value);
}

void GXURLConnectionOperation::setExecuting(bool executing)
{
    if (m_executing.exchange(executing) != executing)
        notify(QStringLiteral("isExecuting"), executing);
}

void GXURLConnectionOperation::setFinished(bool finished)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_finished.exchange(finished) == finished)
            return;
    }
    m_finishedChanged.notify_all();
    notify(QStringLiteral("isFinished"), finished);
}

void GXURLConnectionOperation::connectionDidReceiveResponse(platform::URLConnection*, const platform::URLResponse& response)
{
    setResponse(response);
    if (IGXURLConnectionOperationDelegate* d = delegate())
        d->operationDidStartDownload(this);
}

void GXURLConnectionOperation::connectionDidReceiveData(platform::URLConnection*, const QByteArray& data)
{
    qint64 received = 0;
    qint64 expected = -1;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_data.append(data);
        received = m_data.size();
        expected = m_response.expectedContentLength;
    }
    const double fraction = expected != 0 ? double(received) / double(expected) : -1.0;
    if (IGXURLConnectionOperationDelegate* d = delegate())
        d->operationDidReceiveDataWithPercentage(this, fraction);
}

void GXURLConnectionOperation::connectionDidFailWithError(platform::URLConnection*, const platform::URLError& error)
{
    {
        // What arrived of a failed answer is not to be used: the bytes become zeros, the length stays.
        std::lock_guard<std::mutex> guard(m_lock);
        m_data.fill('\0');
    }
    stop();
    if (IGXURLConnectionOperationDelegate* d = delegate())
        d->operationDidFailWithError(this, error);
}

void GXURLConnectionOperation::connectionDidFinishLoading(platform::URLConnection*)
{
    if (IGXURLConnectionOperationDelegate* d = delegate())
        d->operationDidFinishDownload(this);
    setExecuting(false);
}
