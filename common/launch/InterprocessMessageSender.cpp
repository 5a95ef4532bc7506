/*
 * Sends framed requests over a local stream socket to the running instance and reads its one-byte
 * answers. A caller connects, or adopts a connected descriptor, and then either uses the send
 * functions, which wait for the answer, or uses post and collects the answer with waitForAnswer.
 * The descriptor and the connected flag are separate state: a lost connection clears only the
 * flag, and the descriptor stays open until it is closed or released. Both the connecting and the
 * waiting loops give up early when the program is asked to quit.
 */
#include "common/launch/InterprocessMessageSender.h"

#include "common/launch/LocalConnection.h"

#include "platform/core/QuitOnSignals.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

InterprocessMessageSender::~InterprocessMessageSender()
{
    closeConnection();
}

void InterprocessMessageSender::closeConnection()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    m_connected = false;
}

qint32 InterprocessMessageSender::connectServer(const QString& name)
{
    return connectServer(name, kConnectTimeoutMs);
}

qint32 InterprocessMessageSender::connectServer(const QString& name, int timeoutMs)
{
    // A new attempt drops the old connection first, so a failure leaves the sender unconnected.
    closeConnection();
    const QString path = localconnection::socketPath(name);
    if (path.isEmpty())
        return kNoServer;
    // Not blocking while it connects: a full queue answers EAGAIN at once, and is asked again
    // until kConnectTimeoutMs.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return kNoServer;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int rc;
    for (;;) {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        // Success and lasting errors end the loop; an interrupted call or a full queue is tried
        // again.
        if (rc == 0 || (errno != EINTR && errno != EAGAIN))
            break;
        if (platform::QuitOnSignals::requested())
            break;
        if (errno == EAGAIN) {
            if (std::chrono::steady_clock::now() >= deadline)
                break;
            // Pauses up to 50 ms between attempts, but a quit request cuts the pause short.
            // Without a wake descriptor the count is 0 and poll merely sleeps.
            pollfd wake { platform::QuitOnSignals::wakeDescriptor(), POLLIN, 0 };
            ::poll(&wake, wake.fd >= 0 ? 1 : 0, 50);
        }
    }
    // Nobody listening, or a socket that is not of this user: no server for us.
    if (rc != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0
        || !localconnection::peerIsSameUser(fd)) {
        ::close(fd);
        return kNoServer;
    }
    m_descriptor = fd;
    m_connected = true;
    return kConnected;
}

// Looks at the socket before answering, so a hang-up since the last call is seen. An answer to
// post that has not been read yet looks the same as a hang-up, so collect it with waitForAnswer
// first.
bool InterprocessMessageSender::bServerConnected()
{
    if (m_descriptor >= 0 && m_connected)
        noticeDeath();
    return m_connected;
}

void InterprocessMessageSender::connectionDidDie()
{
    m_connected = false;
}

bool InterprocessMessageSender::noticeDeath()
{
    // The server never speaks unasked: a readable socket means it hung up (or broke the
    // protocol, which ends the connection as well).
    pollfd p { m_descriptor, POLLIN, 0 };
    // A timeout of 0 makes this a glance that never blocks.
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)))
        connectionDidDie();
    return !m_connected;
}

// One full exchange: the frame goes out, then the answer is awaited. A request the server declines
// gives kFailed but leaves the connection usable.
qint32 InterprocessMessageSender::call(char kind, const QByteArray& payload)
{
    const qint32 sent = postFrame(kind, payload);
    if (sent != kDelivered)
        return sent;
    switch (waitForAnswer(kReplyTimeoutMs)) {
    case Answer::kDone:
        return kDelivered;
    case Answer::kNotYet:
    case Answer::kQuitAsked:
        // The answer may still come and would be taken for the next call's: start afresh.
        closeConnection();
        return kFailed;
    case Answer::kNotServed:
    case Answer::kGone:
        break;
    }
    return kFailed;
}

qint32 InterprocessMessageSender::postFrame(char kind, const QByteArray& payload)
{
    // kNotConnected means there is no descriptor at all; a connection that has died gives kFailed.
    if (m_descriptor < 0)
        return kNotConnected;
    if (noticeDeath())
        return kFailed;
    // Refused before a byte is sent, so the connection stays in step and can carry the next
    // request.
    if (quint32(payload.size()) > localconnection::kMaxPayload)
        return kFailed;
    const QByteArray bytes = localconnection::frame(localconnection::Kind(kind), payload);
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // send may take only part of the frame, hence the loop. MSG_NOSIGNAL turns a vanished peer
        // into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(m_descriptor, p, size_t(left), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The server may have got part of a frame, so nothing more can follow on this
            // connection.
            connectionDidDie();
            return kFailed;
        }
        p += n;
        left -= n;
    }
    return kDelivered;
}

// Sends without waiting. Null and empty strings travel as different kinds, so the receiving side
// can tell them apart.
qint32 InterprocessMessageSender::post(const QString& value)
{
    if (value.isNull())
        return postFrame(localconnection::kKindNullString, {});
    return postFrame(localconnection::kKindString, value.toUtf8());
}

// With a timeout of 0 or less it looks once and returns kNotYet if nothing is there; otherwise it
// waits until the deadline. kNotYet and kQuitAsked leave the connection open, and the answer can
// still be collected later.
InterprocessMessageSender::Answer InterprocessMessageSender::waitForAnswer(int timeoutMs)
{
    if (m_descriptor < 0)
        return Answer::kGone;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        if (platform::QuitOnSignals::requested())
            return Answer::kQuitAsked;
        // Worked out afresh on each pass, so interruptions do not lengthen the total wait.
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (remaining <= 0 && timeoutMs > 0)
            return Answer::kNotYet;
        pollfd pf[2] { { m_descriptor, POLLIN, 0 }, { platform::QuitOnSignals::wakeDescriptor(), POLLIN, 0 } };
        // The wake descriptor is only looked at, never read: the event loop reads it later.
        const int ready = ::poll(pf, pf[1].fd >= 0 ? 2 : 1, int(std::max<qint64>(remaining, 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        // Nothing has come from the server: either the time ran out or only the wake descriptor
        // stirred. Going round again lets the checks at the top tell which.
        if (ready <= 0 || !(pf[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            if (timeoutMs <= 0 && !platform::QuitOnSignals::requested())
                return Answer::kNotYet;
            continue;
        }
        char answer = 0;
        const ssize_t n = ::recv(m_descriptor, &answer, 1, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // A count of 0 is the server closing its end; a negative one is a read error.
        if (n != 1) {
            connectionDidDie();
            return Answer::kGone;
        }
        return answer == localconnection::kAnswerDone ? Answer::kDone : Answer::kNotServed;
    }
}

// The kernel supplies the process id, not the peer's own messages. 0 means it is not known.
qint64 InterprocessMessageSender::peerProcessId() const
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (m_descriptor < 0 || ::getsockopt(m_descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return 0;
    return credentials.pid;
}

// Hands the open descriptor to the caller, who must close it; the destructor will no longer do so.
int InterprocessMessageSender::releaseDescriptor()
{
    const int fd = m_descriptor;
    m_descriptor = -1;
    m_connected = false;
    return fd;
}

// Takes ownership of a descriptor that is already connected. A negative one just leaves the sender
// unconnected.
void InterprocessMessageSender::adopt(int descriptor)
{
    closeConnection();
    if (descriptor < 0)
        return;
    m_descriptor = descriptor;
    m_connected = true;
}

qint32 InterprocessMessageSender::sendIntegerValue(qint32 value)
{
    QByteArray payload(4, '\0');
    // Unsigned, so that shifting a negative value is well defined. The lowest byte goes first
    // whatever the machine: 258 is sent as 2, 1, 0, 0.
    const quint32 bits = quint32(value);
    for (int i = 0; i < 4; ++i)
        payload[i] = char((bits >> (8 * i)) & 0xFF);
    return call(localconnection::kKindInteger, payload);
}

qint32 InterprocessMessageSender::sendStringValue(const QString& value)
{
    if (value.isNull())
        return call(localconnection::kKindNullString, {});
    return call(localconnection::kKindString, value.toUtf8());
}
