/*
 * Fills a uniquely named file beside the target, sets its mode, syncs it and renames it over the
 * target. Once that file exists, each failure removes it again, and errno is taken before the
 * cleanup calls can change it.
 */
#include "common/image/ImageFileWriter.h"

#include "platform/core/SecureFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imagefilewriter {

bool replace(const QString& path, const QByteArray& data, int mode, int* error)
{
    // An errno of 0 is reported as EIO, so a failure never looks like success to the caller.
    auto fail = [error](int e) {
        if (error)
            *error = e ? e : EIO;
        return false;
    };
    const QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return fail(ENOENT);
    if (mode < 0) {
        struct stat info {};
        if (::stat(target.constData(), &info) == 0 && S_ISREG(info.st_mode))
            mode = int(info.st_mode & 07777);
        else
            mode = mode == kUserFileMode ? platform::SecureFile::userFileMode() : 0600;
    }
    // The temporary name is the target's followed by "_XXXXXX", in the same folder so that the
    // rename stays on one file system.
    QByteArray temporary = target + "_XXXXXX";
    // Replaces the X's in place, so `temporary` then holds the real name; the file starts out
    // private to its owner.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    auto abandon = [&](int e) {
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(e);
    };
    const char* at = data.constData();
    qint64 left = data.size();
    // One write may take only part of the bytes; empty data skips the loop and gives an empty
    // file.
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        at += n;
        left -= n;
    }
    // fchmod ignores the umask. The sync precedes the rename so that the target's name does not
    // reach the disk ahead of its contents.
    if (::fchmod(fd, mode_t(mode)) != 0 || ::fsync(fd) != 0)
        return abandon(errno);
    // `abandon` would close the descriptor a second time, so this failure is handled apart.
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temporary.constData());
        return fail(e);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int e = errno;
        ::unlink(temporary.constData());
        return fail(e);
    }
    if (error)
        *error = 0;
    return true;
}

} // namespace imagefilewriter
