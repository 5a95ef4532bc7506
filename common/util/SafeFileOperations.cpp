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

// Removes what lies at `name` inside the open folder `dirFd`, depth first, never following links.
int removeAt(int dirFd, const char* name)
{
    struct stat st {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(dirFd, name, 0) == 0 ? 0 : errno;
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int e = errno;
        ::close(fd);
        return e;
    }
    int result = 0;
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

bool SafeFileOperations::moveItem(const QString& source, const QString& destination, bool replace, int* error)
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
    if (e == 0)
        return true;
    if (e != EXDEV)
        return fail(error, e);
    // Another volume: the copy goes in place first, then the source goes.
    if (!copyItem(source, destination, replace, error))
        return false;
    if (const int removed = removePath(from); removed != 0)
        return fail(error, removed);
    return true;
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
