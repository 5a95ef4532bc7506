// One URL request served by libcurl on the thread that drives it: the connection starts when
// it is made, and runFor serves it on the calling thread, sending the delegate's callbacks
// from there. Only http and https are spoken (a redirect from https stays on https, and each
// one is put to the request's own check); TLS certificates and host names are verified. cancel() may come from any thread: the transfer
// stops at once and no callback follows it. libcurl is loaded at the first connection; when it
// cannot be, every request fails with that reason.
#pragma once

#include "platform/net/URLRequest.h"

#include <atomic>
#include <memory>

namespace platform {

class URLConnection;

class IURLConnectionDelegate {
public:
    virtual ~IURLConnectionDelegate() = default;
    virtual void connectionDidReceiveResponse(URLConnection* connection, const URLResponse& response);
    virtual void connectionDidReceiveData(URLConnection* connection, const QByteArray& data);
    virtual void connectionDidFailWithError(URLConnection* connection, const URLError& error);
    virtual void connectionDidFinishLoading(URLConnection* connection);
};

class URLConnection {
public:
    URLConnection(const URLRequest& request, IURLConnectionDelegate* delegate);
    ~URLConnection();
    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

    // Serves the transfer for at most `seconds`; false once it has ended (finished, failed or
    // cancelled).
    bool runFor(double seconds);
    bool isDone() const;
    void cancel();

    // Sends the request and waits for the whole answer (at most the request's timeout). A
    // `cancelled` flag set meanwhile (from any thread) ends the wait at once with an error.
    static bool sendSynchronousRequest(const URLRequest& request, URLResponse* response, QByteArray* data,
                                       URLError* error, const std::atomic<bool>* cancelled = nullptr);

private:
    struct Transfer;
    std::unique_ptr<Transfer> m_transfer;
};

} // namespace platform
