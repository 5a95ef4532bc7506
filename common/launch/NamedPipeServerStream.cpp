#include "common/launch/NamedPipeServerStream.h"

#include "common/launch/LocalConnection.h"
#include "common/launch/NamedPipeServerStreamDelegate.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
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
    stream->m_server = std::make_unique<QLocalServer>();
    stream->m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (!stream->m_server->listen(path)) {
        setError(error, QStringLiteral("cannot listen on %1: %2").arg(path, stream->m_server->errorString()));
        return nullptr;
    }
    NamedPipeServerStream* self = stream.get();
    QObject::connect(stream->m_server.get(), &QLocalServer::newConnection, stream->m_server.get(),
                     [self] { self->accept(); });
    return stream;
}

NamedPipeServerStream::~NamedPipeServerStream()
{
    m_alive.reset();
    for (const QPointer<QLocalSocket>& socket : std::as_const(m_sockets)) {
        if (socket) {
            socket->abort();
            socket->deleteLater();
        }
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

void NamedPipeServerStream::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Sockets are not children of the server: the stream may be destroyed from inside a
        // call that one of them is delivering, so they go later, through the event loop.
        socket->setParent(nullptr);
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!localconnection::peerIsSameUser(int(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_sockets.removeIf([](const QPointer<QLocalSocket>& kept) { return kept.isNull(); });
        m_sockets.append(socket);
        // The server is the context: once it is gone, nothing calls back into the stream.
        QObject::connect(socket, &QLocalSocket::readyRead, m_server.get(), [this, socket] { readFrom(socket); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void NamedPipeServerStream::readFrom(QLocalSocket* socket)
{
    while (socket->bytesAvailable() >= localconnection::kHeaderSize) {
        char header[localconnection::kHeaderSize];
        socket->peek(header, sizeof header);
        quint32 size = 0;
        for (int i = 0; i < 4; ++i)
            size |= quint32(quint8(header[1 + i])) << (8 * i);
        const char kind = header[0];
        const bool known = kind == localconnection::kKindInteger || kind == localconnection::kKindString
            || kind == localconnection::kKindNullString;
        if (!known || size > localconnection::kMaxPayload) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < qint64(localconnection::kHeaderSize + size))
            return;
        socket->skip(localconnection::kHeaderSize);
        const QByteArray payload = socket->read(size);

        bool served = true;
        // The delegate may end the stream, and with it the socket, while it runs.
        const std::weak_ptr<bool> alive = m_alive;
        const QPointer<QLocalSocket> guard(socket);
        if (m_serving) {
            if (kind == localconnection::kKindInteger)
                served = endWrite(payload);
            else if (kind == localconnection::kKindString)
                // An empty string is a request of its own, not "no string".
                served = endWriteWithString(payload.isEmpty() ? QStringLiteral("") : QString::fromUtf8(payload));
            else
                served = endWriteWithString(QString());
        }
        if (alive.expired() || !guard || socket->state() != QLocalSocket::ConnectedState)
            return;
        const char answer = served ? localconnection::kAnswerDone : localconnection::kAnswerNotServed;
        socket->write(&answer, 1);
        socket->flush();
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
