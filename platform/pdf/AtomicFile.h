// An output file that appears only when it is complete: bytes go to a new file (O_EXCL,
// with the mode of the file it replaces, else what the umask leaves of 0666) beside the
// target, which commit() syncs and renames over the target. Until then, or after a failure, an existing file at the target is untouched.
// The first failing write is remembered, so callers can tell a full disk from other faults.
#pragma once

#include <cstddef>
#include <string>

namespace platform::pdf {

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile(); // a file neither committed nor aborted is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open(const std::string& target);
    bool write(const void* data, std::size_t length);
    bool commit();
    void abort();

    // errno of the first failure, 0 when there was none.
    int error() const { return m_errno; }
    bool diskFull() const;
    const std::string& temporaryPath() const { return m_tempPath; }

private:
    std::string m_target;
    std::string m_tempPath;
    int m_fd = -1;
    int m_errno = 0;
};

} // namespace platform::pdf
