// A small HTTP/1.1 server on the loopback address for the download and web view tests: each
// connection runs on a thread of its own and gets one answer from the test's handler, sent in
// pieces with pauses, optionally held open afterwards (for cancelling) or cut short.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testhttp {

struct Request {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body; // as much as Content-Length announced
    QByteArray header(const QByteArray& name) const;
};

struct Reply {
    int status = 200;
    QByteArray contentType = "text/plain";
    QList<QByteArray> pieces;
    int pauseMs = 0;              // between pieces
    qint64 repeat = 1;            // the pieces are sent this many times over
    qint64 announcedLength = -1;  // -1: the pieces' total; -2: no Content-Length
    bool holdOpen = false;        // after the pieces, wait until the client goes or the server stops
    QList<QPair<QByteArray, QByteArray>> headers;

    // One byte every `pauseMs`, `bytes` times over: an answer that is never silent for long.
    static Reply trickle(qint64 bytes = 120, int pauseMs = 500)
    {
        Reply r;
        r.pieces = { "." };
        r.repeat = bytes;
        r.pauseMs = pauseMs;
        return r;
    }
};

class LocalHttpServer {
public:
    using Handler = std::function<Reply(const Request&)>;

    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();

    quint16 port() const { return m_port; }
    QUrl url(const QString& path, const QString& host = QStringLiteral("127.0.0.1")) const;
    QList<Request> requests() const;
    int requestCount(const QByteArray& path) const;
    // Connections that ended because the client closed them while held open.
    int clientClosedCount() const { return m_clientClosed.load(); }

private:
    void acceptLoop();
    void serve(int fd);

    Handler m_handler;
    int m_listen = -1;
    int m_wake[2] = { -1, -1 };
    quint16 m_port = 0;
    std::atomic<bool> m_stopping { false };
    std::atomic<int> m_clientClosed { 0 };
    std::thread m_acceptor;
    mutable std::mutex m_lock;
    std::vector<std::thread> m_workers;
    QList<Request> m_requests;
};

} // namespace testhttp
