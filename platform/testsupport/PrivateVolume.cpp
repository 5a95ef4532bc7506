/*
 * Mounts a tmpfs that the rest of the machine does not see, and changes its write access later by
 * remounting. make() works in a fixed order, the folder, the namespace, then the mount, and the
 * object it returns owns that mount until its destructor detaches it. The outcome of entering the
 * namespace is kept in statics, so a second volume does not enter another.
 */
#include "platform/testsupport/PrivateVolume.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <utility>

namespace testsupport {

namespace {

// A remount replaces the mount's flags, so both read-only calls pass these again; left out, they
// would be dropped.
constexpr unsigned long kLockedFlags = MS_NOSUID | MS_NODEV;

QString reason(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool writeText(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// This thread's own mount namespace, entered once; mounts made in it reach nobody else.
bool enterOwnMounts(QString* why)
{
    // 0 is untried, 1 entered, -1 failed; a failure is kept with its reason and not tried again.
    static int state = 0;
    static QString failure;
    if (state == 0) {
        state = -1;
        // Read before unshare(): in a new user namespace without maps, both would come back as the
        // overflow id.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        // Anyone but root needs a user namespace as well, and its maps. The kernel wants "deny" in
        // setgroups before it takes gid_map from an unprivileged process. For user 1000 the map is
        // "0 1000 1": root inside is user 1000 outside.
        if (uid == 0) {
            if (::unshare(CLONE_NEWNS) != 0)
                failure = reason("a mount namespace of its own");
        } else if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            failure = reason("not root, and no user namespace");
        } else if (!writeText("/proc/self/setgroups", "deny") || !writeText("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1")
                   || !writeText("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1")) {
            failure = reason("the user namespace's identity maps");
        }
        // Where / is a shared mount, the new namespace would still pass its mounts back to the old
        // one; this makes the whole tree private.
        if (failure.isEmpty() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            failure = reason("keeping mounts private");
        if (failure.isEmpty())
            state = 1;
    }
    if (state != 1 && why)
        *why = failure;
    return state == 1;
}

} // namespace

std::optional<PrivateVolume> PrivateVolume::make(const QString& folder, QString* why, qint64 bytes)
{
    if (!QDir().mkpath(folder)) {
        if (why)
            *why = QStringLiteral("cannot make %1").arg(folder);
        return std::nullopt;
    }
    if (!enterOwnMounts(why))
        return std::nullopt;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("lumeno-test", QFile::encodeName(folder).constData(), "tmpfs", kLockedFlags, options.constData()) != 0) {
        if (why)
            *why = reason("mounting a tmpfs");
        return std::nullopt;
    }
    return PrivateVolume(folder);
}

// The moved-from object keeps an empty path, so its destructor does not unmount the volume that
// make() is returning.
PrivateVolume::PrivateVolume(PrivateVolume&& other) noexcept
    : m_path(std::exchange(other.m_path, QString()))
{
}

PrivateVolume::~PrivateVolume()
{
    // MNT_DETACH takes the mount away even while files on it are open, where a plain unmount would
    // fail as busy.
    if (!m_path.isEmpty())
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

bool PrivateVolume::setReadOnly(bool readOnly, QString* why) const
{
    const unsigned long flags = MS_REMOUNT | MS_BIND | kLockedFlags | (readOnly ? MS_RDONLY : 0);
    if (::mount(nullptr, QFile::encodeName(m_path).constData(), nullptr, flags, nullptr) == 0)
        return true;
    if (why)
        *why = reason("remounting the volume");
    return false;
}

bool PrivateVolume::bindReadOnly(const QString& inside, QString* why) const
{
    // Two calls, because the first MS_BIND ignores MS_RDONLY; the flag takes hold on the remount.
    const QByteArray path = QFile::encodeName(inside);
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0
        && ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | kLockedFlags, nullptr) == 0)
        return true;
    if (why)
        *why = reason("a read-only mount inside the volume");
    return false;
}

} // namespace testsupport
