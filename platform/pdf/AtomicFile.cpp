/*
 * Builds an output file under a temporary name in the target's own folder and moves it into place
 * in one step. The calls go open(), any number of write(), then commit(). abort(), which the
 * destructor and a fresh open() also run, closes and deletes what is left. m_errno ties them
 * together: once a write fails, later writes are refused and commit() deletes the temporary
 * instead of renaming it.
 */
#include "platform/pdf/AtomicFile.h"

#include "platform/core/SecureFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::pdf {

AtomicFile::~AtomicFile()
{
    abort();
}

bool AtomicFile::open(const std::string& target)
{
    abort();
    m_errno = 0;
    if (target.empty() || target.back() == '/') {
        m_errno = EINVAL;
        return false;
    }
    // "a/b.pdf" splits into "a" and "b.pdf". For "/b.pdf" the folder is empty, and the slash added
    // below makes it the root again.
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // The temporary name stays short so that a target near the name limit still works.
    std::string templ = folder + "/." + name.substr(0, 32) + ".XXXXXX";
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) {
        m_errno = errno;
        return false;
    }
    // The file gets the mode of the one it replaces, or the one any program's new file gets:
    // these are the user's documents, not the program's own files.
    struct stat info {};
    const mode_t mode = ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? mode_t(info.st_mode & 07777)
                                                                                     : mode_t(platform::SecureFile::userFileMode());
    // mkostemp creates the file readable by its owner alone, so the mode has to be set explicitly.
    if (::fchmod(fd, mode) != 0) {
        m_errno = errno;
        ::close(fd);
        ::unlink(buffer.data());
        return false;
    }
    m_fd = fd;
    m_target = target;
    m_tempPath = buffer.data();
    return true;
}

bool AtomicFile::write(const void* data, std::size_t length)
{
    if (m_fd < 0) {
        if (m_errno == 0)
            m_errno = EBADF;
        return false;
    }
    if (m_errno != 0)
        return false;
    const auto* p = static_cast<const unsigned char*>(data);
    while (length > 0) {
        // write() may take fewer bytes than asked, so the loop moves on by what was taken.
        const ssize_t n = ::write(m_fd, p, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_errno = errno;
            return false;
        }
        p += n;
        length -= std::size_t(n);
    }
    return true;
}

bool AtomicFile::commit()
{
    if (m_fd < 0)
        return false;
    if (m_errno == 0 && ::fsync(m_fd) != 0)
        m_errno = errno;
    // close() can still report a write error; it counts only when nothing failed earlier.
    if (::close(m_fd) != 0 && m_errno == 0)
        m_errno = errno;
    m_fd = -1;
    // Both names lie in one folder, so the rename replaces the target in a single step.
    if (m_errno == 0 && ::rename(m_tempPath.c_str(), m_target.c_str()) != 0)
        m_errno = errno;
    if (m_errno != 0) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
        return false;
    }
    m_tempPath.clear();
    return true;
}

void AtomicFile::abort()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

bool AtomicFile::diskFull() const
{
    return m_errno == ENOSPC || m_errno == EDQUOT;
}

} // namespace platform::pdf
