/*
 * Opens the descriptor with POSIX flags and mode first, then wraps it in a stdio stream that the
 * caller must close.
 */
#include "facedetect/base/PrivateFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace Rastelle {

std::FILE* KTR_openPrivateFile(const char* path, bool append)
{
    if (!path || !*path)
        return nullptr;
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(path, flags, 0600);
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::fdopen(fd, append ? "a" : "w");
    // fdopen takes over the descriptor only on success; otherwise it would leak.
    if (!f)
        ::close(fd);
    return f;
}

} // namespace Rastelle
