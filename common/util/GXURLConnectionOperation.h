// An operation that runs one URL request on a thread of its own, collects the answer in memory
// and reports progress to its delegate, from that thread. Subclasses (the premium-material
// downloads) hook in before and after the download and may skip it by setting `status`.
//
// States: created -> start() (executing, set before the thread starts) -> download ->
// finished (no longer executing). operationCompleted is always the last callback, also after
// a failure, a cancel or a skipped download. cancel() may come from any thread.
#pragma once

#include "platform/net/URLConnection.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class GXURLConnectionOperation;

// Optional callbacks; each does nothing unless overridden. All arrive on the operation's thread.
class IGXURLConnectionOperationDelegate {
public:
    virtual ~IGXURLConnectionOperationDelegate() = default;
    // The answer's header has arrived (response() is set).
    virtual void operationDidStartDownload(GXURLConnectionOperation* operation);
    // After each piece: bytes so far / announced length (1.0 at the end; negative when unknown).
    virtual void operationDidReceiveDataWithPercentage(GXURLConnectionOperation* operation, double fraction);
    virtual void operationDidFinishDownload(GXURLConnectionOperation* operation);
    virtual void operationDidFailWithError(GXURLConnectionOperation* operation, const platform::URLError& error);
    virtual void operationCompleted(GXURLConnectionOperation* operation);
};

class GXURLConnectionOperation : public platform::IURLConnectionDelegate,
                                 public std::enable_shared_from_this<GXURLConnectionOperation> {
public:
    // Observers of "isExecuting", "isFinished" and "isCancelled", told on the changing thread.
    using StateObserver = std::function<void(GXURLConnectionOperation* operation, const QString& key, bool value)>;

    static std::shared_ptr<GXURLConnectionOperation> operationWithRequest(const platform::URLRequest& request,
                                                                          IGXURLConnectionOperationDelegate* delegate);
    GXURLConnectionOperation();
    GXURLConnectionOperation(const platform::URLRequest& request, IGXURLConnectionOperationDelegate* delegate);
    ~GXURLConnectionOperation() override;
    GXURLConnectionOperation(const GXURLConnectionOperation&) = delete;
    GXURLConnectionOperation& operator=(const GXURLConnectionOperation&) = delete;

    platform::URLRequest request() const;
    void setRequest(const platform::URLRequest& request);
    platform::URLResponse response() const;
    void setResponse(const platform::URLResponse& response);
    QByteArray data() const;
    void setData(const QByteArray& data);
    // Not held: clear it before the delegate goes away.
    IGXURLConnectionOperationDelegate* delegate() const { return m_delegate.load(); }
    void setDelegate(IGXURLConnectionOperationDelegate* delegate) { m_delegate.store(delegate); }
    int status() const { return m_status.load(); }
    void setStatus(int status) { m_status.store(status); }

    bool isConcurrent() const { return true; }
    bool isExecuting() const { return m_executing.load(); }
    bool isFinished() const { return m_finished.load(); }
    bool isCancelled() const { return m_cancelled.load(); }

    // Marks the operation executing and starts its thread; a second start does nothing.
    virtual void start();
    // The operation's thread: preprocess, the download, postprocess, finish.
    virtual void main();
    // Hooks around the download; both answer true while `status` is 0. False from preprocess
    // skips the download.
    virtual bool preprocess();
    virtual bool postprocess();
    virtual void cancel();
    void stop();
    void cancelConnection();
    // Waits for isFinished; false when `timeoutMs` (negative: no limit) passed first.
    bool waitUntilFinished(int timeoutMs = -1);

    static bool automaticallyNotifiesObserversForKey(const QString& key);
    int addObserver(StateObserver observer);
    void removeObserver(int id);

protected:
    void connectionDidReceiveResponse(platform::URLConnection* connection, const platform::URLResponse& response) override;
    void connectionDidReceiveData(platform::URLConnection* connection, const QByteArray& data) override;
    void connectionDidFailWithError(platform::URLConnection* connection, const platform::URLError& error) override;
    void connectionDidFinishLoading(platform::URLConnection* connection) override;

    void setExecuting(bool executing);
    void setFinished(bool finished);

private:
    void notify(const QString& key, bool value);

    mutable std::mutex m_lock; // request, response, data, connection
    platform::URLRequest m_request;
    platform::URLResponse m_response;
    QByteArray m_data;
    std::unique_ptr<platform::URLConnection> m_connection;
    std::atomic<IGXURLConnectionOperationDelegate*> m_delegate { nullptr };
    std::atomic<int> m_status { 0 };
    std::atomic<bool> m_executing { false };
    std::atomic<bool> m_finished { false };
    std::atomic<bool> m_cancelled { false };
    std::atomic<bool> m_started { false };
    std::thread m_thread;
    std::condition_variable m_finishedChanged;

    std::mutex m_observerLock;
    std::vector<std::pair<int, StateObserver>> m_observers;
    int m_nextObserver = 1;
};
