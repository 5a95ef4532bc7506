#include "common/util/SafeFileOperations.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(int* error, int code)
{
    if (error)
        *error = code;
    return false;
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The folder `name` of the open folder `dirFd` opened for listing, a link not followed; none
// with the errno value in `error`.
DIR* openFolderAt(int dirFd, const char* name, int* error)
{
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        *error = errno;
        if (fd >= 0)
            ::close(fd);
    }
    return dir;
}

// Removes what lies at `name` inside the open folder `dirFd`, depth first, never following links.
int removeAt(int dirFd, const char* name)
{
    struct stat st {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(dirFd, name, 0) == 0 ? 0 : errno;
    int result = 0;
    DIR* dir = openFolderAt(dirFd, name, &result);
    if (!dir)
        return result;
    const int fd = ::dirfd(dir);
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (const int e = removeAt(fd, entry->d_name); e != 0 && result == 0)
            result = e;
    }
    ::closedir(dir);
    if (result != 0)
        return result;
    return ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

int removePath(const QByteArray& path)
{
    return removeAt(AT_FDCWD, path.constData());
}

// Places `temp` at `target` in one step; without `replace` an existing target is refused.
int placeAt(const QByteArray& temp, const QByteArray& target, bool replace)
{
    if (replace)
        return ::rename(temp.constData(), target.constData()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without the flag: a hard link fails on an existing name just the same.
    if (::link(temp.constData(), target.constData()) != 0)
        return errno;
    ::unlink(temp.constData());
    return 0;
}

int copyData(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
        }
    }
}

void copyTimes(int fd, const struct stat& st)
{
    const timespec times[2] = { st.st_atim, st.st_mtim };
    ::futimens(fd, times);
}

// A fresh name beside `target` for the work in progress.
QByteArray tempNameBeside(const QByteArray& target)
{
    const QFileInfo info(QFile::decodeName(target));
    return native(info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".part-XXXXXX"));
}

// Copies `source` into the new, not yet existing path `temp`.
int copyInto(const QByteArray& source, QByteArray& temp, bool tempIsTemplate)
{
    struct stat st {};
    if (::lstat(source.constData(), &st) != 0)
        return errno;
    if (S_ISLNK(st.st_mode)) {
        const qsizetype capacity = qMax<qsizetype>(qsizetype(st.st_size), 4096) + 1;
        QByteArray target(capacity, '\0');
        const ssize_t n = ::readlink(source.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return errno;
        target.truncate(n);
        if (tempIsTemplate) {
            // mkstemp makes a file; a link needs a free name, tried until one is found.
            for (int attempt = 0; attempt < 100; ++attempt) {
                QByteArray name = temp;
                name.replace("XXXXXX", QByteArray::number(qint64(::random()) % 1000000).rightJustified(6, '0'));
                if (::symlink(target.constData(), name.constData()) == 0) {
                    temp = name;
                    return 0;
                }
                if (errno != EEXIST)
                    return errno;
            }
            return EEXIST;
        }
        return ::symlink(target.constData(), temp.constData()) == 0 ? 0 : errno;
    }
    if (S_ISREG(st.st_mode)) {
        const int in = ::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (in < 0)
            return errno;
        int out;
        if (tempIsTemplate)
            out = ::mkostemp(temp.data(), O_CLOEXEC);
        else
            out = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0) {
            const int e = errno;
            ::close(in);
            return e;
        }
        int result = copyData(in, out);
        if (result == 0 && ::fchmod(out, st.st_mode & 0777) != 0)
            result = errno;
        if (result == 0) {
            copyTimes(out, st);
            if (::fsync(out) != 0)
                result = errno;
        }
        ::close(in);
        if (::close(out) != 0 && result == 0)
            result = errno;
        if (result != 0)
            ::unlink(temp.constData());
        return result;
    }
    if (S_ISDIR(st.st_mode)) {
        if (tempIsTemplate) {
            if (!::mkdtemp(temp.data()))
                return errno;
        } else if (::mkdir(temp.constData(), 0700) != 0) {
            return errno;
        }
        int result = 0;
        if (DIR* dir = ::opendir(source.constData())) {
            while (dirent* entry = ::readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                    continue;
                const QByteArray childSource = source + '/' + entry->d_name;
                QByteArray childTarget = temp + '/' + entry->d_name;
                if ((result = copyInto(childSource, childTarget, false)) != 0)
                    break;
            }
            ::closedir(dir);
        } else {
            result = errno;
        }
        if (result == 0) {
            const int fd = ::open(temp.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0) {
                ::fchmod(fd, st.st_mode & 0777);
                copyTimes(fd, st);
                ::close(fd);
            }
        }
        if (result != 0)
            removePath(temp);
        return result;
    }
    // Devices, sockets and pipes are not files a user copies.
    return EPERM;
}

// --- Removability -------------------------------------------------------------------------------

// Deeper trees are refused rather than walked with a descriptor open at every level.
constexpr int kDeepestFolder = 512;

bool statEntry(int dirFd, const char* name, int flags, struct statx* sx)
{
    return ::statx(dirFd, name, flags | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MODE | STATX_UID, sx) == 0;
}

bool isMountRoot(const struct statx& sx)
{
    return (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

// Whether the entry `item` of the folder `folder` may be unlinked from it, as far as the two
// themselves tell (the folder's own permission is asked separately).
int entryRemovable(const struct statx& folder, const struct statx& item)
{
    if (isMountRoot(item))
        return EBUSY;
    if (item.stx_attributes & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND))
        return EPERM;
    if (folder.stx_attributes & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND))
        return EPERM;
    // In a sticky folder only the owner of the entry or of the folder removes it (and root,
    // which owns the right to).
    const uid_t me = ::geteuid();
    if ((folder.stx_mode & S_ISVTX) && me != 0 && item.stx_uid != me && folder.stx_uid != me)
        return EPERM;
    return 0;
}

int accessOf(int dirFd, const char* name, int mode)
{
    return ::faccessat(dirFd, name, mode, AT_EACCESS) == 0 ? 0 : errno;
}

// Everything inside the folder `name` of `dirFd` (stated as `self`) can be read and removed.
int treeRemovable(int dirFd, const char* name, const struct statx& self, int depth)
{
    if (depth > kDeepestFolder)
        return ELOOP;
    if (const int e = accessOf(dirFd, name, R_OK | W_OK | X_OK); e != 0)
        return e;
    int result = 0;
    DIR* dir = openFolderAt(dirFd, name, &result);
    if (!dir)
        return result;
    const int fd = ::dirfd(dir);
    while (result == 0) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            result = errno;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct statx child {};
        if (!statEntry(fd, entry->d_name, 0, &child)) {
            result = errno;
            break;
        }
        result = entryRemovable(self, child);
        if (result != 0)
            break;
        if (S_ISDIR(child.stx_mode))
            result = treeRemovable(fd, entry->d_name, child, depth + 1);
        else if (S_ISREG(child.stx_mode))
            result = accessOf(fd, entry->d_name, R_OK);
        else if (!S_ISLNK(child.stx_mode))
            result = EPERM; // what a copy refuses
    }
    ::closedir(dir);
    return result;
}

// Removes from the entry `name` of `dirFd` what the finished copy at `copy` holds, depth first,
// and stops at the first failure. Whatever appeared in the source since it was copied stays,
// and so does the folder that holds it; a file changed since is not removed.
int removeCopied(int dirFd, const char* name, const QByteArray& copy)
{
    struct stat st {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    struct stat copied {};
    if (::lstat(copy.constData(), &copied) != 0)
        return errno;
    if ((st.st_mode & S_IFMT) != (copied.st_mode & S_IFMT))
        return EBUSY;
    if (!S_ISDIR(st.st_mode)) {
        if (S_ISREG(st.st_mode)
            && (st.st_size != copied.st_size || st.st_mtim.tv_sec != copied.st_mtim.tv_sec
                || st.st_mtim.tv_nsec != copied.st_mtim.tv_nsec))
            return EBUSY;
        return ::unlinkat(dirFd, name, 0) == 0 ? 0 : errno;
    }
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int result = 0;
    if (DIR* dir = ::opendir(copy.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            if ((result = removeCopied(fd, entry->d_name, copy + '/' + entry->d_name)) != 0)
                break;
        }
        ::closedir(dir);
    } else {
        result = errno;
    }
    ::close(fd);
    if (result != 0)
        return result;
    return ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

// Copies back into `source` what of the copy at `copy` is missing there, which undoes a
// removeCopied that stopped. Goes on after a failure; answers the first.
int putBack(const QByteArray& copy, const QByteArray& source)
{
    struct stat st {};
    if (::lstat(source.constData(), &st) != 0) {
        if (errno != ENOENT)
            return errno;
        int e = 0;
        SafeFileOperations::copyItem(QFile::decodeName(copy), QFile::decodeName(source), false, &e);
        return e;
    }
    struct stat copied {};
    if (!S_ISDIR(st.st_mode) || ::lstat(copy.constData(), &copied) != 0 || !S_ISDIR(copied.st_mode))
        return 0;
    int result = 0;
    DIR* dir = ::opendir(copy.constData());
    if (!dir)
        return errno;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (const int e = putBack(copy + '/' + entry->d_name, source + '/' + entry->d_name); e != 0 && result == 0)
            result = e;
    }
    ::closedir(dir);
    return result;
}

} // namespace

bool SafeFileOperations::copyItem(const QString& source, const QString& destination, bool replace, int* error)
{
    if (source.isEmpty() || destination.isEmpty())
        return fail(error, EINVAL);
    const QByteArray from = native(source);
    const QByteArray to = native(destination);
    struct stat st {};
    if (::lstat(from.constData(), &st) != 0)
        return fail(error, errno);
    struct stat existing {};
    const bool targetExists = ::lstat(to.constData(), &existing) == 0;
    if (targetExists && !replace)
        return fail(error, EEXIST);
    if (targetExists && existing.st_dev == st.st_dev && existing.st_ino == st.st_ino)
        return true;
    QByteArray temp = tempNameBeside(to);
    if (const int e = copyInto(from, temp, true); e != 0)
        return fail(error, e);
    int e;
    if (targetExists && S_ISDIR(existing.st_mode)) {
        // A folder is replaced by moving the old one aside first; it goes only once the new one
        // is in place.
        QByteArray aside = tempNameBeside(to);
        if (!::mkdtemp(aside.data())) {
            e = errno;
        } else {
            ::rmdir(aside.constData());
            e = ::rename(to.constData(), aside.constData()) == 0 ? 0 : errno;
            if (e == 0) {
                e = placeAt(temp, to, false);
                if (e == 0)
                    removePath(aside);
                else
                    ::rename(aside.constData(), to.constData());
            }
        }
    } else {
        e = placeAt(temp, to, replace);
    }
    if (e != 0) {
        removePath(temp);
        return fail(error, e);
    }
    return true;
}

bool SafeFileOperations::renameItem(const QString& source, const QString& destination, bool replace, int* error)
{
    if (source.isEmpty() || destination.isEmpty())
        return fail(error, EINVAL);
    const QByteArray from = native(source);
    const QByteArray to = native(destination);
    int e = 0;
    if (replace)
        e = ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        e = 0;
    else
        e = errno;
    if (e == EINVAL && !replace) {
        // No flag on this file system: refuse an existing target ourselves.
        struct stat st {};
        if (::lstat(to.constData(), &st) == 0)
            return fail(error, EEXIST);
        e = ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    }
    return e == 0 || fail(error, e);
}

bool SafeFileOperations::moveItem(const QString& source, const QString& destination, bool replace, int* error)
{
    int e = 0;
    if (renameItem(source, destination, replace, &e))
        return true;
    if (e != EXDEV)
        return fail(error, e);
    // Another volume: nothing is copied unless all of it can be removed afterwards; the copy
    // goes in place first, then the source goes.
    if (!isRemovable(source, true, error) || !copyItem(source, destination, replace, error))
        return false;
    const QByteArray from = native(source);
    const QByteArray to = native(destination);
    const int removed = removeCopied(AT_FDCWD, from.constData(), to);
    if (removed == 0)
        return true;
    // What went comes back from the copy, and the copy goes only when it holds nothing that is
    // not back in the source.
    if (putBack(to, from) == 0 && !replace)
        removePath(to);
    return fail(error, removed);
}

namespace {

// What stands in the way of changing the item's entry in its folder (0 when nothing): the
// folder lets this user change entries, the item is no mount point and has no immutable
// flag. When it `leaves` the folder, a folder item's ".." must be writable too, and with
// `wholeTree` everything inside must be readable and removable.
int entryChangeRefusal(const QString& path, bool leaves, bool wholeTree)
{
    if (path.isEmpty())
        return EINVAL;
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QByteArray name = native(info.fileName());
    if (name.isEmpty())
        return EBUSY; // the root
    const int parent = ::open(native(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return errno;
    struct statx folder {};
    struct statx item {};
    int e = 0;
    if (!statEntry(parent, "", AT_EMPTY_PATH, &folder) || !statEntry(parent, name.constData(), 0, &item))
        e = errno;
    if (e == 0)
        e = accessOf(parent, ".", W_OK | X_OK);
    if (e == 0)
        e = entryRemovable(folder, item);
    if (e == 0 && leaves && S_ISDIR(item.stx_mode)) {
        // Linux rewrites a moved folder's "..", which takes write permission on the folder.
        e = accessOf(parent, name.constData(), W_OK);
        if (e == 0 && wholeTree)
            e = treeRemovable(parent, name.constData(), item, 0);
    } else if (e == 0 && leaves && wholeTree) {
        if (S_ISREG(item.stx_mode))
            e = accessOf(parent, name.constData(), R_OK);
        else if (!S_ISLNK(item.stx_mode))
            e = EPERM;
    }
    ::close(parent);
    return e;
}

} // namespace

bool SafeFileOperations::isRenamable(const QString& path, int* error)
{
    const int e = entryChangeRefusal(path, false, false);
    return e == 0 || fail(error, e);
}

bool SafeFileOperations::isRemovable(const QString& path, bool wholeTree, int* error)
{
    const int e = entryChangeRefusal(path, true, wholeTree);
    return e == 0 || fail(error, e);
}

bool SafeFileOperations::removeItem(const QString& path, int* error)
{
    if (path.isEmpty())
        return fail(error, EINVAL);
    if (const int e = removePath(native(path)); e != 0)
        return fail(error, e);
    return true;
}

bool SafeFileOperations::makeFolder(const QString& path, bool withParents, int mode, int* error)
{
    if (path.isEmpty())
        return fail(error, EINVAL);
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    QStringList toMake { clean };
    if (withParents) {
        for (QString parent = QFileInfo(clean).absolutePath(); parent != toMake.first() && !QFileInfo::exists(parent);
             parent = QFileInfo(parent).absolutePath())
            toMake.prepend(parent);
    }
    for (const QString& folder : std::as_const(toMake)) {
        const QByteArray name = native(folder);
        if (::mkdir(name.constData(), mode < 0 ? 0777 : mode_t(mode)) != 0) {
            const int e = errno;
            struct stat st {};
            if (e == EEXIST && ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
                continue;
            return fail(error, e);
        }
        // A mode that was asked for is given exactly, whatever the umask.
        if (mode >= 0)
            ::chmod(name.constData(), mode_t(mode));
    }
    return true;
}
