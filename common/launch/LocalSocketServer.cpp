/*
 * Accepts local peers and moves their bytes both ways without blocking the event loop that drives
 * it. The listening notifier runs acceptPending(), which checks each peer, wraps it in a
 * LocalSocketConnection and passes it to onConnection; from then on the connection's own notifiers
 * fill received() and drain the unsent queue. A callback may close the connection or destroy the
 * server that called it, so the code tests its state again afterwards.
 */
#include "common/launch/LocalSocketServer.h"

#include "common/launch/LocalConnection.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Must run before any cleanup, since a later close() or unlink() can overwrite errno; listen()
// therefore builds its message first.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A notifier is never deleted while it may be delivering its own signal.
void retire(QSocketNotifier*& notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}

// Bytes read in one turn of the event loop, so that a talkative peer cannot hold it.
constexpr qsizetype kReadPerTurn = 256 * 1024;

} // namespace

LocalSocketConnection::LocalSocketConnection(int descriptor)
    : m_descriptor(descriptor)
{
    m_readNotifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    QObject::connect(m_readNotifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
}

LocalSocketConnection::~LocalSocketConnection()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void LocalSocketConnection::abort()
{
    if (m_descriptor < 0)
        return;
    // The notifiers stop before the descriptor is closed, because the system may give the same
    // number to the next file opened. The object and m_received last until the event loop deletes
    // them, so a caller further up the stack can still ask isOpen().
    retire(m_readNotifier);
    retire(m_writeNotifier);
    ::close(m_descriptor);
    m_descriptor = -1;
    m_unsent.clear();
    deleteLater();
}

void LocalSocketConnection::readAvailable()
{
    bool hungUp = false;
    qsizetype added = 0;
    // With 16 KiB buffers the limit is reached after 16 full reads; the rest stays in the socket,
    // and the notifier fires again for it.
    while (m_descriptor >= 0 && added < kReadPerTurn) {
        char buffer[16384];
        const ssize_t n = ::recv(m_descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            m_received.append(buffer, n);
            added += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // End of stream or a broken connection; "nothing more now" is the only other answer.
        hungUp = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    if (added > 0 && onReadyRead)
        onReadyRead();
    if (hungUp)
        abort();
}

bool LocalSocketConnection::write(const QByteArray& bytes)
{
    if (m_descriptor < 0)
        return false;
    m_unsent.append(bytes);
    sendQueued();
    // Asked again because sendQueued() aborts when the peer is gone; true means sent or queued,
    // not received.
    return m_descriptor >= 0;
}

void LocalSocketConnection::sendQueued()
{
    qsizetype sent = 0;
    while (sent < m_unsent.size()) {
        const ssize_t n = ::send(m_descriptor, m_unsent.constData() + sent, size_t(m_unsent.size() - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The peer is gone.
        abort();
        return;
    }
    m_unsent.remove(0, sent);
    if (m_unsent.isEmpty()) {
        // A socket with room counts as writable all the time, so a notifier left enabled with
        // nothing to send would wake the loop without end.
        if (m_writeNotifier)
            m_writeNotifier->setEnabled(false);
        return;
    }
    if (!m_writeNotifier) {
        m_writeNotifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Write, this);
        QObject::connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { sendQueued(); });
    }
    m_writeNotifier->setEnabled(true);
}

LocalSocketServer::LocalSocketServer() = default;

LocalSocketServer::~LocalSocketServer()
{
    m_alive.reset();
    close();
}

bool LocalSocketServer::listen(const QString& path, QString* error)
{
    close();
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || native.size() >= qsizetype(sizeof address.sun_path)) {
        setError(error, QStringLiteral("the socket path %1 is empty or too long").arg(path));
        return false;
    }
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        setError(error, QStringLiteral("cannot make a socket: %1").arg(systemError()));
        return false;
    }
    // bind() creates the file and fails if one is already there. That file is not this server's,
    // so this branch does not unlink it, unlike the failure below.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        setError(error, QStringLiteral("cannot bind %1: %2").arg(path, systemError()));
        ::close(fd);
        return false;
    }
    // Nobody can connect before listen(), so the mode is right before the first peer comes.
    if (::chmod(native.constData(), S_IRWXU) != 0 || ::listen(fd, 50) != 0) {
        setError(error, QStringLiteral("cannot listen on %1: %2").arg(path, systemError()));
        ::unlink(native.constData());
        ::close(fd);
        return false;
    }
    m_descriptor = fd;
    m_path = native;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this] { acceptPending(); });
    return true;
}

void LocalSocketServer::close()
{
    if (m_descriptor < 0)
        return;
    retire(m_notifier);
    ::close(m_descriptor);
    m_descriptor = -1;
    ::unlink(m_path.constData());
    m_path.clear();
}

void LocalSocketServer::acceptPending()
{
    const std::weak_ptr<bool> alive = m_alive;
    // One wake may stand for several peers, so the queue is drained until accept4() finds none,
    // which needs the non-blocking socket. The condition also ends the loop when a callback has
    // called close().
    while (m_descriptor >= 0) {
        const int fd = ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // EAGAIN: none left. Anything else (out of descriptors) is retried at the next wake.
            return;
        }
        if (!localconnection::peerIsSameUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* connection = new LocalSocketConnection(fd);
        if (!onConnection) {
            connection->abort();
            continue;
        }
        // The place to set onReadyRead: reading starts only from the event loop, so bytes that
        // have already arrived are not missed.
        onConnection(connection);
        // Has to come before the loop condition, which would read a member of the destroyed
        // server.
        if (alive.expired())
            return;
    }
}
