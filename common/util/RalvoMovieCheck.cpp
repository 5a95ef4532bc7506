/*
 * Walks the boxes of a movie file from its start, reading an 8-byte header each time and then
 * either entering the box or skipping its body. A level counter steers the walk: 1 at the top, 2
 * once moov is entered, 3 once the box around the maker's data is. BoxReader keeps the position,
 * and a walk that finds no tag ends when a read fails at the end of the file. The other overloads
 * convert their argument and call the char form.
 */
#include "common/util/RalvoMovieCheck.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {

// Reads a file at an explicit position: a skip past the end simply makes the next read short.
class BoxReader {
public:
    explicit BoxReader(const char* path) : m_fd(path ? ::open(path, O_RDONLY | O_CLOEXEC) : -1) {}
    ~BoxReader()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    BoxReader(const BoxReader&) = delete;
    BoxReader& operator=(const BoxReader&) = delete;

    bool isOpen() const { return m_fd >= 0; }

    // Fills the whole buffer or fails, and moves the position only on success. pread may deliver
    // less than asked, so the loop goes on from what has arrived.
    bool read(void* buffer, size_t size)
    {
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pread(m_fd, static_cast<char*>(buffer) + done, size - done, off_t(m_position + qint64(done)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += size_t(n);
        }
        m_position += qint64(size);
        return true;
    }

    bool skip(qint64 bytes)
    {
        // Tested before adding, since signed overflow is undefined; the position never becomes
        // negative.
        if (bytes < 0 ? m_position + bytes < 0 : bytes > std::numeric_limits<qint64>::max() - m_position)
            return false;
        m_position += bytes;
        return true;
    }

private:
    int m_fd;
    qint64 m_position = 0;
};

// Reads a big-endian number: the bytes 00 00 01 02 give 258.
quint64 be(const uint8_t* p, int bytes)
{
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

bool is(const uint8_t* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

} // namespace

bool IsRalvoH264Movie(const char* path)
{
    BoxReader file(path);
    if (!file.isOpen())
        return false;
    int level = 1;
    for (;;) {
        uint8_t header[8];
        if (!file.read(header, 8))
            return false;
        const quint64 size = be(header, 4);
        const uint8_t* type = header + 4;
        // Size 1 means that the real size follows the type as 64 bits, and it counts all 16 header
        // bytes.
        if (is(type, "mdat") && size == 1) {
            uint8_t large[8];
            if (!file.read(large, 8))
                return false;
            const quint64 size64 = be(large, 8);
            // A box holds at least its own 16 header bytes.
            if (size64 < 16 || size64 > quint64(std::numeric_limits<qint64>::max()) || !file.skip(qint64(size64 - 16)))
                return false;
            continue;
        }
        // The size includes the header. Without this test a size of 0 would skip -8 bytes and read
        // the same header forever.
        if (size < 8)
            return false;
        if (level == 1 && is(type, "moov")) {
            // Entering a box means not skipping its body, so the next header read is that of its
            // first child.
            level = 2;
            continue;
        }
        if (level == 2 && is(type, "udta")) {
            level = 3;
            continue;
        }
        if (level == 3 && is(type, "KSCV")) {
            uint8_t tag[8];
            if (!file.read(tag, 8))
                return false;
            if (std::memcmp(tag, "RalvoAVC", 8) == 0)
                return true;
            // Header and tag, 16 bytes, are already read. A box of size 12 skips -4, which lands
            // on its end and still moves the walk forward.
            if (!file.skip(qint64(size) - 16))
                return false;
            continue;
        }
        if (!file.skip(qint64(size) - 8))
            return false;
    }
}

bool IsRalvoMP4Movie(const char* path)
{
    BoxReader file(path);
    if (!file.isOpen())
        return false;
    int level = 1;
    for (;;) {
        uint8_t header[8];
        if (!file.read(header, 8))
            return false;
        const quint64 size = be(header, 4);
        const uint8_t* type = header + 4;
        if (size < 8)
            return false;
        if (level == 1 && is(type, "moov")) {
            level = 2;
            continue;
        }
        if (level == 2 && is(type, "uuid")) {
            uint8_t identifier[16];
            if (!file.read(identifier, 16))
                return false;
            // Only the first uuid box of the movie box is looked at.
            if (std::memcmp(identifier, kRalvoMP4BoxIdentifier.data(), 16) != 0)
                return false;
            // The identifier has been read, so the next header is that of the first box behind it.
            level = 3;
            continue;
        }
        if (level == 3 && is(type, "KSCV")) {
            uint8_t tag[8];
            if (!file.read(tag, 8))
                return false;
            if (std::memcmp(tag, "RalvoMP4", 8) == 0)
                return true;
            if (!file.skip(qint64(size) - 16))
                return false;
            continue;
        }
        if (!file.skip(qint64(size) - 8))
            return false;
    }
}

bool IsRalvoH264Movie(const std::filesystem::path& file)
{
    return IsRalvoH264Movie(file.c_str());
}

bool IsRalvoH264Movie(const QString& path)
{
    // The encoded bytes are a temporary that lives until the call returns, so the pointer stays
    // valid throughout.
    return !path.isEmpty() && IsRalvoH264Movie(QFile::encodeName(path).constData());
}

bool IsRalvoMP4Movie(const std::filesystem::path& file)
{
    return IsRalvoMP4Movie(file.c_str());
}

bool IsRalvoMP4Movie(const QString& path)
{
    return !path.isEmpty() && IsRalvoMP4Movie(QFile::encodeName(path).constData());
}
