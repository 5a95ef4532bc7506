/*
 * Takes a folder name with mkdir and marks it as in use by an flock held through an open
 * descriptor. createUnique keeps that descriptor in a process-wide table, release closes it, and
 * removeLeftFolders tries the same lock on a candidate to tell a left folder from a used one. A
 * folder of this run therefore has to be released before removeLeftFolders can take it away. The
 * table is touched only under its mutex.
 */
#include "app/launch/AppTemporaryFolder.h"

#include "common/settings/ScanSettings.h"

#include "platform/core/SecureFile.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex& locksGuard()
{
    static std::mutex lock;
    return lock;
}

// Folder path -> the descriptor that holds its lock.
QHash<QString, int>& heldLocks()
{
    static QHash<QString, int> locks;
    return locks;
}

// Removes everything inside the open folder `dirFd` without following a symbolic link and
// without leaving its file system. Closes `dirFd`. True when the folder is empty now.
bool emptyFolder(int dirFd, dev_t device)
{
    // On success the stream owns dirFd and closedir closes it; on failure it is still ours to
    // close.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return false;
    }
    bool empty = true;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // A failure on one item is only noted, so the rest of the folder still goes.
            empty = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // Another device number means something is mounted here; its contents stay, and so do
            // the folders above it.
            if (st.st_dev != device) {
                empty = false;
                continue;
            }
            const int child = ::openat(::dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // emptyFolder closes child whatever it answers. The order matters: AT_REMOVEDIR takes
            // only an empty folder.
            if (child < 0 || !emptyFolder(child, device) || ::unlinkat(::dirfd(dir), name, AT_REMOVEDIR) != 0)
                empty = false;
        } else if (::unlinkat(::dirfd(dir), name, 0) != 0) {
            empty = false;
        }
    }
    ::closedir(dir);
    return empty;
}

} // namespace

QString AppTemporaryFolder::createUnique(const QString& parent, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return QString();
    };
    if (parent.isEmpty())
        return fail(QStringLiteral("no folder for temporary files"));
    QString why;
    if (!platform::SecureFile::makeFolders(parent, &why))
        return fail(why);
    for (int n = 0; n < kMaxNumber; ++n) {
        const QString path = parent + QLatin1Char('/') + uniqueDirNamePrefix + QString::number(n);
        const QByteArray native = QFile::encodeName(path);
        // mkdir tests and takes the name in one step: with numbers 0 and 1 present, the third try
        // makes number 2. An error other than EEXIST ends the search.
        if (::mkdir(native.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return fail(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        }
        const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // LOCK_NB: when another process holds the lock, the next number is tried instead of
        // waiting.
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        std::lock_guard guard(locksGuard());
        heldLocks().insert(path, fd);
        return path;
    }
    return fail(QStringLiteral("no free temporary folder name in %1").arg(parent));
}

void AppTemporaryFolder::release(const QString& folder)
{
    std::lock_guard guard(locksGuard());
    const auto it = heldLocks().find(folder);
    // A path that is unknown or already released changes nothing.
    if (it == heldLocks().end())
        return;
    ::close(it.value());
    heldLocks().erase(it);
}

int AppTemporaryFolder::removeLeftFolders(const QString& parent)
{
    if (parent.isEmpty())
        return 0;
    const int parentFd = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return 0;
    DIR* dir = ::fdopendir(parentFd);
    if (!dir) {
        ::close(parentFd);
        return 0;
    }
    const QByteArray prefix = uniqueDirNamePrefix.toUtf8();
    const uid_t user = ::geteuid();
    int removed = 0;
    // Names are gathered first, as the loop below removes entries from the very folder being read.
    QList<QByteArray> names;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), size_t(prefix.size())) == 0)
            names.append(QByteArray(entry->d_name));
    }
    for (const QByteArray& name : std::as_const(names)) {
        struct stat st {};
        if (::fstatat(::dirfd(dir), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // A file of that name, a link to somewhere else, or a folder of another user stays.
        if (!S_ISDIR(st.st_mode) || st.st_uid != user)
            continue;
        const int fd = ::openat(::dirfd(dir), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // The name may have come to stand for something else since fstatat; the same inode and
        // device show that the checks above hold for what was opened.
        struct stat opened {};
        // Another running instance holds its folder locked (and so would this process, for a
        // folder it has not released).
        if (::fstat(fd, &opened) != 0 || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev
            || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        // The lock stays taken while the contents go, so that no one takes the folder up.
        const int contents = ::dup(fd);
        // emptyFolder closes the descriptor it gets, hence the duplicate. Both share one flock,
        // which lasts until fd is closed as well.
        const bool empty = contents >= 0 && emptyFolder(contents, st.st_dev);
        if (empty && ::unlinkat(::dirfd(dir), name.constData(), AT_REMOVEDIR) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}
