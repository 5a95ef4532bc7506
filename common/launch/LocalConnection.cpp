/*
 * Turns a connection name into files in one per-user folder and answers who stands behind them.
 * socketFolder() feeds socketPath(), and the ".quit" and ".lock" files sit beside that socket, so
 * a name socketPath() refuses has none of them. Both are flock locks: what counts is whether a
 * process holds one, not whether the file exists. nameHolder() yields a process id that
 * identifyProcess() can then examine. The only state kept between calls is the descriptor in
 * markQuitting().
 */
#include "common/launch/LocalConnection.h"

#include "platform/core/QuitOnSignals.h"
#include "platform/core/StandardFolders.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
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

// lstat() does not follow links, so a symbolic link at the path fails the S_ISDIR test. Any group
// or other bit disqualifies: 0700 passes, while 0750 leaves 050 after the mask and fails.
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
    // EEXIST is the normal case after the first run, but it tells nothing about what is there; the
    // owner and mode check below decides whether the folder is used.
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
    // Counted in encoded bytes, since one character may take several, and with >= to leave room
    // for the closing null: where sun_path holds 108 bytes, 107 fit and 108 are refused.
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
    // Lowest byte first, whatever the machine's own order: a payload of 300 bytes (0x12C) gives 2C
    // 01 00 00.
    for (int i = 0; i < 4; ++i)
        bytes.append(char((size >> (8 * i)) & 0xFF));
    bytes.append(payload);
    return bytes;
}

bool markQuitting(const QString& name)
{
    static int held = -1;
    // A flock belongs to the open file, not to the process, so opening the mark a second time
    // would collide with the lock already held here; a repeated call answers from the kept
    // descriptor.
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
        // A shared lock is enough to detect the exclusive one of markQuitting(), and it lets
        // several waiting starts probe at once without taking each other for the quitting
        // instance.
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
        // Tested after the attempt, so even a timeout of 0 tries the lock once.
        if (std::chrono::steady_clock::now() >= deadline || platform::QuitOnSignals::requested())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
    return !held;
}

namespace {

// The suffix must stay the one NamedPipeServerStream::initWithName() locks, or nameIsHeld() and
// nameHolder() would look at a file nobody holds.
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
    // Only EWOULDBLOCK proves a holder; any other failure reads as not held.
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
        // simplified() folds the column padding, so the sample line splits with "FLOCK" at 1, the
        // process id 1234 at 4 and "00:2a:5678" at 5. A process still waiting for a lock is listed
        // with "->" in field 1 and is passed over.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields.at(1) == "FLOCK" && fields.at(5) == file)
            return fields.at(4).toLongLong();
    }
    return 0;
}

ProcessIdentity identifyProcess(qint64 pid)
{
    ProcessIdentity who;
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return who;
    const QByteArray proc = "/proc/" + QByteArray::number(pid);
    struct stat folder {};
    if (::stat(proc.constData(), &folder) != 0)
        return who;
    who.running = true;
    // The name: of its executable where this user may read it, else the one the kernel keeps.
    const QString exe = QFile::symLinkTarget(QFile::decodeName(proc + "/exe"));
    if (!exe.isEmpty()) {
        who.program = exe.mid(exe.lastIndexOf(QLatin1Char('/')) + 1);
    } else if (QFile comm(QFile::decodeName(proc + "/comm")); comm.open(QIODevice::ReadOnly)) {
        who.program = QString::fromLocal8Bit(comm.readAll().trimmed());
    }
    if (who.program.isEmpty())
        who.program = QStringLiteral("unknown");
    // Of this user: its real and effective ids ours.
    bool sameUser = false;
    if (QFile status(QFile::decodeName(proc + "/status")); status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Uid:"))
                continue;
            const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
            sameUser = ids.size() >= 2 && ids.at(0).toLongLong() == qint64(::getuid())
                && ids.at(1).toLongLong() == qint64(::geteuid());
        }
    }
    // The same file as ours, followed to the file itself: a name can be made to look like ours.
    struct stat theirs {};
    struct stat ours {};
    // sameUser comes first, so another user's process does not match even when it runs the same
    // executable.
    who.thisProgram = sameUser && ::stat((proc + "/exe").constData(), &theirs) == 0
        && ::stat("/proc/self/exe", &ours) == 0 && theirs.st_dev == ours.st_dev && theirs.st_ino == ours.st_ino;
    return who;
}

} // namespace localconnection
