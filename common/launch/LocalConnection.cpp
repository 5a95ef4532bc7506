#include "common/launch/LocalConnection.h"

#include "platform/core/QuitOnSignals.h"
#include "platform/core/StandardFolders.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace localconnection {

namespace {

bool isPrivateFolder(const QString& path)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    return ::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QByteArray quitMarkPath(const QString& name)
{
    const QString socket = socketPath(name);
    return socket.isEmpty() ? QByteArray() : QFile::encodeName(socket + QLatin1String(".quit"));
}

} // namespace

QString socketFolder(QString* error)
{
    const QString runtime = platform::StandardFolders::runtimeFolder();
    if (isPrivateFolder(runtime))
        return runtime;
    // A shared temporary folder: our own sub-folder, which must be ours and private.
    const QString own = QDir::cleanPath(runtime + QStringLiteral("/lumeno-%1").arg(::geteuid()));
    const QByteArray native = QFile::encodeName(own);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        setError(error, QStringLiteral("cannot create %1: %2").arg(own, QString::fromLocal8Bit(std::strerror(errno))));
        return {};
    }
    if (!isPrivateFolder(own)) {
        setError(error, QStringLiteral("%1 is not a private folder of this user").arg(own));
        return {};
    }
    return own;
}

QString socketPath(const QString& name, QString* error)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)) || name == QLatin1String(".")
        || name == QLatin1String("..")) {
        setError(error, QStringLiteral("\"%1\" is not a usable connection name").arg(name));
        return {};
    }
    const QString folder = socketFolder(error);
    if (folder.isEmpty())
        return {};
    const QString path = folder + QLatin1Char('/') + name;
    if (QFile::encodeName(path).size() >= qsizetype(sizeof(sockaddr_un::sun_path))) {
        setError(error, QStringLiteral("the socket path %1 is too long").arg(path));
        return {};
    }
    return path;
}

bool peerIsSameUser(int socketDescriptor)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (socketDescriptor < 0 || ::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return false;
    return credentials.uid == ::geteuid();
}

QByteArray frame(Kind kind, const QByteArray& payload)
{
    QByteArray bytes;
    bytes.reserve(kHeaderSize + payload.size());
    bytes.append(char(kind));
    const quint32 size = quint32(payload.size());
    for (int i = 0; i < 4; ++i)
        bytes.append(char((size >> (8 * i)) & 0xFF));
    bytes.append(payload);
    return bytes;
}

bool markQuitting(const QString& name)
{
    static int held = -1;
    if (held >= 0)
        return true;
    const QByteArray path = quitMarkPath(name);
    if (path.isEmpty())
        return false;
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // Kept open to the process's end.
    held = fd;
    return true;
}

bool waitWhileQuitting(const QString& name, int timeoutMs)
{
    const QByteArray path = quitMarkPath(name);
    if (path.isEmpty())
        return true;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return true; // no instance ever quit here
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool held = true;
    for (;;) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
            ::flock(fd, LOCK_UN);
            held = false;
            break;
        }
        // A file system without locks cannot tell: nothing to wait for.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            held = false;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline || platform::QuitOnSignals::requested())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
    return !held;
}

namespace {

QByteArray lockPathOf(const QString& name)
{
    const QString socket = socketPath(name);
    return socket.isEmpty() ? QByteArray() : QFile::encodeName(socket + QLatin1String(".lock"));
}

} // namespace

bool nameIsHeld(const QString& name)
{
    const QByteArray path = lockPathOf(name);
    if (path.isEmpty())
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool held = false;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
        ::flock(fd, LOCK_UN);
    else
        held = errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

qint64 nameHolder(const QString& name)
{
    const QByteArray path = lockPathOf(name);
    struct stat st {};
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0)
        return 0;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return 0;
    // "1: FLOCK  ADVISORY  WRITE 1234 00:2a:5678 0 EOF": the holder and major:minor:inode.
    const QByteArray file = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':'
        + QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':' + QByteArray::number(quint64(st.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields.at(1) == "FLOCK" && fields.at(5) == file)
            return fields.at(4).toLongLong();
    }
    return 0;
}

} // namespace localconnection
