#include "common/launch/NamedPipeServerStream.h"

#include "common/launch/LocalConnection.h"
#include "common/launch/LocalSocketServer.h"
#include "common/launch/NamedPipeServerStreamDelegate.h"

#include <QFile>
#include <QPointer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

std::unique_ptr<NamedPipeServerStream> NamedPipeServerStream::initWithName(const QString& name, QString* error)
{
    if (name.isEmpty()) {
        setError(error, QStringLiteral("no connection name given"));
        return nullptr;
    }
    const QString path = localconnection::socketPath(name, error);
    if (path.isEmpty())
        return nullptr;

    // Holding the lock is holding the name. The kernel drops it when the holder dies, so a
    // socket file that outlived its process is recognised as stale and replaced.
    const QByteArray lockPath = QFile::encodeName(path + QLatin1String(".lock"));
    const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) {
        setError(error, QStringLiteral("cannot open %1: %2").arg(QFile::decodeName(lockPath),
                                                                 QString::fromLocal8Bit(std::strerror(errno))));
        return nullptr;
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        setError(error, QStringLiteral("the name %1 is held by another process").arg(name));
        return nullptr;
    }

    std::unique_ptr<NamedPipeServerStream> stream(new NamedPipeServerStream);
    stream->m_serverName = name;
    stream->m_socketPath = path;
    stream->m_lockDescriptor = lock;
    stream->m_server = std::make_unique<LocalSocketServer>();
    // What is left at the path belongs to a holder that died.
    const QByteArray native = QFile::encodeName(path);
    if (::unlink(native.constData()) != 0 && errno != ENOENT) {
        setError(error, QStringLiteral("cannot remove the stale socket %1: %2").arg(path,
                                                                                QString::fromLocal8Bit(std::strerror(errno))));
        return nullptr;
    }
    if (!stream->m_server->listen(path, error))
        return nullptr;
    NamedPipeServerStream* self = stream.get();
    stream->m_server->onConnection = [self](LocalSocketConnection* socket) { self->accept(socket); };
    return stream;
}

NamedPipeServerStream::~NamedPipeServerStream()
{
    m_alive.reset();
    for (const QPointer<LocalSocketConnection>& socket : std::as_const(m_sockets)) {
        if (socket)
            socket->abort();
    }
    // The socket file goes before the lock, so that the next holder of the name finds it free.
    if (m_server)
        m_server->close();
    m_server.reset();
    if (m_lockDescriptor >= 0)
        ::close(m_lockDescriptor);
}

bool NamedPipeServerStream::beginWaitForConnection()
{
    if (!m_server || !m_server->isListening())
        return false;
    m_serving = true;
    return true;
}

void NamedPipeServerStream::accept(LocalSocketConnection* socket)
{
    // The server has checked the peer's user. The connection owns itself: the stream may be
    // destroyed from inside a call that it is delivering.
    m_sockets.removeIf([](const QPointer<LocalSocketConnection>& kept) { return kept.isNull(); });
    m_sockets.append(socket);
    const std::weak_ptr<bool> alive = m_alive;
    socket->onReadyRead = [this, alive, socket] {
        if (!alive.expired())
            readFrom(socket);
    };
}

void NamedPipeServerStream::readFrom(LocalSocketConnection* socket)
{
    QByteArray& received = socket->received();
    while (socket->isOpen() && received.size() >= localconnection::kHeaderSize) {
        quint32 size = 0;
        for (int i = 0; i < 4; ++i)
            size |= quint32(quint8(received[1 + i])) << (8 * i);
        const char kind = received[0];
        const bool known = kind == localconnection::kKindInteger || kind == localconnection::kKindString
            || kind == localconnection::kKindNullString;
        if (!known || size > localconnection::kMaxPayload) {
            socket->abort();
            return;
        }
        if (received.size() < qsizetype(localconnection::kHeaderSize + size))
            return;
        const QByteArray payload = received.mid(localconnection::kHeaderSize, size);
        received.remove(0, localconnection::kHeaderSize + size);

        bool served = true;
        // The delegate may end the stream while it runs; the connection then is closed.
        const std::weak_ptr<bool> alive = m_alive;
        if (m_serving) {
            if (kind == localconnection::kKindInteger)
                served = endWrite(payload);
            else if (kind == localconnection::kKindString)
                // An empty string is a request of its own, not "no string".
                served = endWriteWithString(payload.isEmpty() ? QStringLiteral("") : QString::fromUtf8(payload));
            else
                served = endWriteWithString(QString());
        }
        if (alive.expired() || !socket->isOpen())
            return;
        const char answer = served ? localconnection::kAnswerDone : localconnection::kAnswerNotServed;
        socket->write(QByteArray(1, answer));
    }
}

bool NamedPipeServerStream::endWrite(const QByteArray&)
{
    // The integer channel is not served here.
    return false;
}

bool NamedPipeServerStream::endWriteWithString(const QString& request)
{
    if (!request.isNull())
        m_message = request;
    if (m_delegate)
        m_delegate->dataWritten(this);
    return true;
}
