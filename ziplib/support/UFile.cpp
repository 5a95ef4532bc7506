/*
 * Wraps one C stdio stream; both ways of opening funnel through openWith, which closes any earlier
 * stream first, so an object holds at most one. Reading goes from the stream's position to the
 * buffer's cursor and moves that cursor on, while writing takes bytes from the buffer's start.
 * Among the status codes, -2 means no open stream or a bad argument, -3 that the buffer cannot
 * take the bytes, and -4 that opening, closing or transferring failed.
 */
#include "ziplib/support/UFile.h"

#include "ziplib/support/UMemory.h"

#include <fcntl.h>
#include <unistd.h>

namespace ziplib {

UFile::~UFile()
{
    Close();
}

int UFile::openWith(const char* path, const char* mode, int flags)
{
    Close();
    if (!path)
        return -4;
    // Negative flags mark plain reading, which creates nothing and so needs no permissions.
    if (flags < 0) {
        m_file = std::fopen(path, mode);
    } else {
        // fdopen does not truncate, even with a "w" mode, so O_TRUNC has to arrive in flags.
        const int fd = ::open(path, flags | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            m_file = ::fdopen(fd, mode);
            if (!m_file)
                ::close(fd);
        }
    }
    return m_file ? 0 : -4;
}

int UFile::Create(const char* path, int mode)
{
    switch (mode) {
    case 1:
        return openWith(path, "rb", -1);
    case 2:
        return openWith(path, "wb", O_WRONLY | O_TRUNC);
    case 3:
        return openWith(path, "wb+", O_RDWR | O_TRUNC);
    default:
        Close();
        return -4;
    }
}

int UFile::Open(const char* path, int mode)
{
    switch (mode) {
    case 1:
        return openWith(path, "rb", -1);
    case 2:
        return openWith(path, "ab", O_WRONLY | O_APPEND);
    case 3:
        return openWith(path, "ab+", O_RDWR | O_APPEND);
    default:
        Close();
        return -4;
    }
}

int UFile::Close()
{
    if (!m_file)
        return 0;
    const int rc = std::fclose(m_file);
    // fclose ends the stream even when it fails, so the pointer is dropped either way and the
    // destructor cannot close it twice.
    m_file = nullptr;
    return rc == 0 ? 0 : -4;
}

int UFile::Seek(long offset, int type)
{
    if (!m_file)
        return -2;
    const int whence = type == 1 ? SEEK_SET : type == 2 ? SEEK_CUR : type == 3 ? SEEK_END : -1;
    if (whence < 0)
        return -2;
    std::fseek(m_file, offset, whence);
    return 0;
}

long UFile::GetSize()
{
    if (!m_file)
        return -2;
    const long here = std::ftell(m_file);
    if (here < 0 || std::fseek(m_file, 0, SEEK_END) != 0)
        return 0;
    const long size = std::ftell(m_file);
    std::fseek(m_file, here, SEEK_SET);
    return size > 0 ? size : 0;
}

int UFile::Read(UMemory* buffer, long n)
{
    if (!m_file || !buffer)
        return -2;
    // Counts from the current position: at 40 in a 100-byte file, n becomes 60.
    if (n == -1)
        n = GetSize() - std::ftell(m_file);
    if (n <= 0)
        return 0;
    if (static_cast<unsigned long>(n) > UMemory::kMaxCapacity)
        return -3;
    auto* at = static_cast<std::uint8_t*>(buffer->Reserve(static_cast<unsigned long>(n)));
    if (!at)
        return -3;
    const std::size_t got = std::fread(at, 1, static_cast<std::size_t>(n), m_file);
    const std::size_t offset = static_cast<std::size_t>(at - buffer->Start());
    const std::size_t end = offset + got;
    // The length only ever rises here: 3 bytes read at cursor 4 of a 10-byte buffer leave it at
    // 10. It must be set before the Seek, which refuses targets past the length.
    if (end > buffer->Length())
        buffer->SetLength(end);
    buffer->Seek(static_cast<long>(end), 1);
    // A file that ends early or fails is reported rather than taken as complete.
    return got == static_cast<std::size_t>(n) ? 0 : -4;
}

int UFile::Write(UMemory* buffer, long n)
{
    if (!m_file)
        return -2;
    if (!buffer)
        return 0;
    if (n == -1)
        n = static_cast<long>(buffer->Length());
    if (n < 0 || static_cast<std::size_t>(n) > buffer->Length())
        return -2;
    if (n == 0)
        return 0;
    const std::size_t put = std::fwrite(buffer->Start(), 1, static_cast<std::size_t>(n), m_file);
    return put == static_cast<std::size_t>(n) ? 0 : -4;
}

} // namespace ziplib
