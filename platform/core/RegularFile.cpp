/*
 * Tells regular files from everything else with stat(), and when opening tests the descriptor it
 * already holds, not the path again.
 */
#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool RegularFile::is(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

std::unique_ptr<QFile> RegularFile::open(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    // Without O_NONBLOCK the opening of a FIFO itself waits for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    // O_NONBLOCK served the opening alone: it is taken off, the other flags kept, so that the
    // reader gets an ordinary blocking descriptor.
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    // Until this succeeds the descriptor is ours to close; afterwards the QFile closes it.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

} // namespace platform
