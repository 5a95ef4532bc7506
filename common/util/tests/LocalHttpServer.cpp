/*
 * Answers HTTP requests over loopback, each with whatever the test's handler returns. The
 * constructor opens the listening socket and starts the accept thread, which hands each accepted
 * connection to a worker running serve(). A worker reads one request, records it, calls the
 * handler and writes the reply. m_lock guards the recorded requests and the worker list, while the
 * stop flag is atomic and checked by the loops. Shutdown depends on order: flag, wake-up byte,
 * accept thread, workers, and then the descriptors.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testhttp {

namespace {

// send() may take only part of the data, so the loop goes on from the first unsent byte.
// MSG_NOSIGNAL turns a vanished client into a false result; without it SIGPIPE would end the whole
// test process.
bool sendAll(int fd, const QByteArray& data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

// The first match wins, whatever its case. A missing header gives an empty array, which serve()
// reads as a Content-Length of 0.
QByteArray Request::header(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

LocalHttpServer::LocalHttpServer(Handler handler)
    : m_handler(std::move(handler))
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free one, which getsockname() reads back below for url() and
    // port().
    address.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listen, 16);
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // poll() ignores negative descriptors, so without a pipe the accept loop still runs and sees
    // the stop flag at its next one-second timeout.
    if (::pipe2(m_wake, O_CLOEXEC) != 0)
        m_wake[0] = m_wake[1] = -1;
    m_acceptor = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer()
{
    m_stopping = true;
    if (m_wake[1] >= 0)
        (void)::write(m_wake[1], "x", 1);
    // Only the accept thread adds workers, so after this join the list is final.
    m_acceptor.join();
    std::vector<std::thread> workers;
    {
        // The list is taken out under the lock but joined outside it, because a worker may still
        // need m_lock to record its request.
        std::lock_guard<std::mutex> guard(m_lock);
        workers.swap(m_workers);
    }
    for (std::thread& worker : workers)
        worker.join();
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

QUrl LocalHttpServer::url(const QString& path, const QString& host) const
{
    return QUrl(QStringLiteral("http://%1:%2%3").arg(host).arg(m_port).arg(path));
}

QList<Request> LocalHttpServer::requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

int LocalHttpServer::requestCount(const QByteArray& path) const
{
    int count = 0;
    // requests() returns a copy made under the lock, so the counting itself runs unlocked. The
    // path must match exactly, query string included.
    for (const Request& r : requests())
        count += r.path == path ? 1 : 0;
    return count;
}

void LocalHttpServer::acceptLoop()
{
    while (!m_stopping) {
        pollfd fds[2] = { { m_listen, POLLIN, 0 }, { m_wake[0], POLLIN, 0 } };
        if (::poll(fds, 2, 1000) <= 0)
            continue;
        if (fds[1].revents)
            return;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Finished workers stay in the list until the destructor joins them; destroying a joinable
        // std::thread would terminate the process.
        std::lock_guard<std::mutex> guard(m_lock);
        m_workers.emplace_back([this, fd] { serve(fd); });
    }
}

void LocalHttpServer::serve(int fd)
{
    int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    QByteArray head;
    char buffer[4096];
    // One deadline of ten seconds covers the head and the body together.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!head.contains("\r\n\r\n") && std::chrono::steady_clock::now() < giveUp && !m_stopping) {
        pollfd p { fd, POLLIN, 0 };
        // Short waits let the loop notice m_stopping within about 200 ms, even when the client is
        // silent.
        if (::poll(&p, 1, 200) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        head.append(buffer, n);
    }
    // A connection without a complete head is neither recorded nor shown to the handler.
    if (!head.contains("\r\n\r\n")) {
        ::close(fd);
        return;
    }
    Request request;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    // value() gives an empty array for a missing line or word, where at() would assert.
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    }
    // The last recv() may have read beyond the blank line, so the body starts with those bytes.
    request.body = head.mid(head.indexOf("\r\n\r\n") + 4);
    const qint64 wanted = request.header("Content-Length").toLongLong();
    while (request.body.size() < wanted && std::chrono::steady_clock::now() < giveUp && !m_stopping) {
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, 200) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.body.append(buffer, n);
    }
    {
        // Recorded before the handler runs, so the handler already finds its own request in
        // requests(). The lock is dropped first, as that call takes it again.
        std::lock_guard<std::mutex> guard(m_lock);
        m_requests.append(request);
    }
    const Reply reply = m_handler(request);
    qint64 total = 0;
    for (const QByteArray& piece : reply.pieces)
        total += piece.size();
    // For trickle(120, 500) this is 1 byte times 120, so 120 is announced, and the 119 pauses
    // stretch the answer to about a minute.
    total *= reply.repeat;
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    answer += "Content-Type: " + reply.contentType + "\r\nConnection: close\r\n";
    // A length larger than the pieces' total makes the answer look cut short when the connection
    // closes; with none, the close marks its end.
    if (reply.announcedLength != -2)
        answer += "Content-Length: " + QByteArray::number(reply.announcedLength >= 0 ? reply.announcedLength : total) + "\r\n";
    for (const auto& h : reply.headers)
        answer += h.first + ": " + h.second + "\r\n";
    answer += "\r\n";
    bool ok = sendAll(fd, answer);
    for (qint64 round = 0; ok && round < reply.repeat && !m_stopping; ++round) {
        for (qsizetype i = 0; ok && i < reply.pieces.size() && !m_stopping; ++i) {
            // Pauses before every piece but the very first, also between rounds.
            if ((round > 0 || i > 0) && reply.pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.pauseMs));
            ok = sendAll(fd, reply.pieces.at(i));
        }
    }
    if (ok && reply.holdOpen) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_stopping && std::chrono::steady_clock::now() < until) {
            pollfd p { fd, POLLIN | POLLRDHUP, 0 };
            if (::poll(&p, 1, 100) > 0) {
                // Bytes the client still sends are dropped. A result of 0 or less means it has
                // gone, and only this counts as closed by the client, not a timeout or a server
                // stop.
                if (::recv(fd, buffer, sizeof buffer, 0) <= 0) {
                    ++m_clientClosed;
                    break;
                }
            }
        }
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

} // namespace testhttp
