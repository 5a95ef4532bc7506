#include "wrappers/mnl/DataFileAccessManager.h"

#include "platform/core/SecureFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// The journal: a header, its hash, then the bytes of the one range being written.
//   0 "MNLJ"   4 version 1 (32-bit)   8 device   16 inode   24 offset   32 length
//   40 the file's size before the write (64-bit; all little-endian)
//   48 Blake2b-256 of the header's 48 bytes and the range's bytes   80 the bytes
constexpr char kMagic[4] = {'M', 'N', 'L', 'J'};
constexpr uint32_t kVersion = 1;
constexpr int kHeaderSize = 48;
constexpr int kHashSize = 32;
constexpr int kPrefixSize = kHeaderSize + kHashSize;

void put32(char* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = char((v >> (8 * i)) & 0xFF);
}

uint32_t get32(const char* at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(at[i])) << (8 * i);
    return v;
}

void put64(char* at, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        at[i] = char((v >> (8 * i)) & 0xFF);
}

uint64_t get64(const char* at)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= uint64_t(uint8_t(at[i])) << (8 * i);
    return v;
}

QByteArray hashOf(const char* header, const char* data, size_t length)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(QByteArrayView(header, kHeaderSize));
    hash.addData(QByteArrayView(data, qsizetype(length)));
    return hash.result();
}

bool writeAllAt(int fd, const char* p, size_t n, int64_t offset)
{
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, p, n, off_t(offset));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= size_t(w);
        offset += w;
    }
    return true;
}

bool readAllAt(int fd, char* p, size_t n, int64_t offset)
{
    while (n > 0) {
        const ssize_t r = ::pread(fd, p, n, off_t(offset));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        n -= size_t(r);
        offset += r;
    }
    return true;
}

bool syncFolder(const QString& folder)
{
    const int dfd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return false;
    const bool ok = ::fsync(dfd) == 0;
    ::close(dfd);
    return ok;
}

// A regular file opened without following a link; read and write when it may be written.
int openRegular(const QByteArray& native)
{
    int fd = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

} // namespace

DataFileAccessManager::~DataFileAccessManager()
{
    if (m_journal >= 0)
        ::close(m_journal);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = m_journal = -1;
}

QString DataFileAccessManager::journalPath(const QString& path)
{
    return path + QLatin1String(".journal");
}

std::unique_ptr<DataFileAccessManager> DataFileAccessManager::initWithFilePath(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    const QByteArray native = QFile::encodeName(path);
    int fd = openRegular(native);
    if (fd < 0 && errno == ENOENT) {
        const int created = platform::SecureFile::createExclusive(path);
        if (created < 0 || ::fsync(created) != 0) {
            if (created >= 0)
                ::close(created);
            return nullptr;
        }
        ::close(created);
        syncFolder(QFileInfo(path).absolutePath());
        fd = openRegular(native);
    }
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<DataFileAccessManager> manager(new DataFileAccessManager());
    manager->m_path = path;
    manager->m_fd = fd;
    manager->m_size = uint64_t(st.st_size);
    manager->m_device = uint64_t(st.st_dev);
    manager->m_inode = uint64_t(st.st_ino);
    // A write that a crash cut short is finished (or dropped) before anything is read.
    if (!manager->replayJournal())
        return nullptr;
    return manager;
}

bool DataFileAccessManager::openJournal()
{
    if (m_journal >= 0)
        return true;
    const QString path = journalPath(m_path);
    const QByteArray native = QFile::encodeName(path);
    m_journal = openRegular(native);
    if (m_journal < 0 && errno == ENOENT) {
        m_journal = platform::SecureFile::createExclusive(path);
        // The journal must still be there after a crash, before it is relied on.
        if (m_journal >= 0 && (::fsync(m_journal) != 0 || !syncFolder(QFileInfo(path).absolutePath()))) {
            ::close(m_journal);
            m_journal = -1;
        }
    }
    return m_journal >= 0;
}

bool DataFileAccessManager::replayJournal()
{
    const QString path = journalPath(m_path);
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT; // no journal: nothing was cut short
    if (!openJournal())
        return false;
    if (::fstat(m_journal, &st) != 0)
        return false;
    if (st.st_size == 0)
        return true;
    bool apply = false;
    uint64_t offset = 0;
    QByteArray data;
    char prefix[kPrefixSize];
    if (st.st_size >= kPrefixSize && readAllAt(m_journal, prefix, kPrefixSize, 0)
        && std::memcmp(prefix, kMagic, 4) == 0 && get32(prefix + 4) == kVersion && get64(prefix + 8) == m_device
        && get64(prefix + 16) == m_inode) {
        offset = get64(prefix + 24);
        const uint64_t length = get64(prefix + 32);
        const uint64_t sizeBefore = get64(prefix + 40);
        // The range goes inside the file or right at its end (no write makes a hole), and the
        // file has the size the write found or part of its growth: else it is another file.
        if (length <= uint64_t(st.st_size) - kPrefixSize && offset <= sizeBefore && length < (uint64_t(1) << 31)
            && m_size >= sizeBefore && m_size <= std::max(sizeBefore, offset + length)) {
            data.resize(qsizetype(length));
            apply = readAllAt(m_journal, data.data(), size_t(length), kPrefixSize)
                && hashOf(prefix, data.constData(), size_t(length)) == QByteArray(prefix + kHeaderSize, kHashSize);
        }
    }
    if (apply) {
        if (!writeAllAt(m_fd, data.constData(), size_t(data.size()), int64_t(offset)) || ::fdatasync(m_fd) != 0)
            return false; // kept for the next opening
        m_size = std::max(m_size, offset + uint64_t(data.size()));
    }
    // Applied, torn (the write it began never counted as done) or another file's.
    return ::ftruncate(m_journal, 0) == 0 && ::fdatasync(m_journal) == 0;
}

bool DataFileAccessManager::writeRange(int64_t offset, const QByteArray& data)
{
    if (m_fd < 0 || m_broken || offset < 0 || uint64_t(offset) > m_size || !openJournal())
        return false;
    char prefix[kPrefixSize];
    std::memcpy(prefix, kMagic, 4);
    put32(prefix + 4, kVersion);
    put64(prefix + 8, m_device);
    put64(prefix + 16, m_inode);
    put64(prefix + 24, uint64_t(offset));
    put64(prefix + 32, uint64_t(data.size()));
    put64(prefix + 40, m_size);
    const QByteArray hash = hashOf(prefix, data.constData(), size_t(data.size()));
    std::memcpy(prefix + kHeaderSize, hash.constData(), kHashSize);

    // 1. The journal, durable before the file is touched.
    struct iovec parts[2] = {{prefix, size_t(kPrefixSize)},
                             {const_cast<char*>(data.constData()), size_t(data.size())}};
    size_t total = kPrefixSize + size_t(data.size());
    size_t done = 0;
    while (done < total) {
        struct iovec rest[2];
        int n = 0;
        size_t skip = done;
        for (const iovec& part : parts) {
            if (skip >= part.iov_len) {
                skip -= part.iov_len;
                continue;
            }
            rest[n++] = {static_cast<char*>(part.iov_base) + skip, part.iov_len - skip};
            skip = 0;
        }
        const ssize_t w = ::pwritev(m_journal, rest, n, off_t(done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            ::ftruncate(m_journal, 0);
            return false;
        }
        done += size_t(w);
    }
    if (::fdatasync(m_journal) != 0) {
        ::ftruncate(m_journal, 0);
        return false;
    }
    // 2. The range in place. When that fails the old bytes go back and the journal is
    // dropped, so that the failed write never happened; when even that fails, the journal
    // stays for the next opening to finish the write and nothing more is written until then.
    const uint64_t oldSize = m_size;
    const std::optional<QByteArray> old = readSeekData(offset, data.size());
    if (!old)
        return false;
    if (!writeAllAt(m_fd, data.constData(), size_t(data.size()), offset) || ::fdatasync(m_fd) != 0) {
        const bool restored = writeAllAt(m_fd, old->constData(), size_t(old->size()), offset)
            && ::ftruncate(m_fd, off_t(oldSize)) == 0 && ::fdatasync(m_fd) == 0;
        if (!restored || ::ftruncate(m_journal, 0) != 0 || ::fdatasync(m_journal) != 0)
            m_broken = true;
        return false;
    }
    m_size = std::max(m_size, uint64_t(offset) + uint64_t(data.size()));
    // 3. Done: an emptied journal need not be synced, applying it again changes nothing.
    ::ftruncate(m_journal, 0);
    return true;
}

int64_t DataFileAccessManager::addData(const QByteArray& data)
{
    if (m_fd < 0 || data.isNull())
        return kNoOffset;
    const int64_t offset = int64_t(m_size);
    if (offset < 0 || !writeRange(offset, data))
        return kNoOffset;
    return offset;
}

bool DataFileAccessManager::writeSeekData(const QByteArray& data, int64_t offset)
{
    if (m_fd < 0 || data.isNull())
        return false;
    return writeRange(offset, data);
}

std::optional<QByteArray> DataFileAccessManager::readSeekData(int64_t offset, int64_t size) const
{
    if (m_fd < 0 || offset < 0 || size < 0)
        return std::nullopt;
    if (uint64_t(offset) >= m_size)
        return QByteArray("");
    const int64_t n = std::min<int64_t>(size, int64_t(m_size) - offset);
    QByteArray out(qsizetype(n), Qt::Uninitialized);
    int64_t done = 0;
    while (done < n) {
        const ssize_t r = ::pread(m_fd, out.data() + done, size_t(n - done), offset + done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return std::nullopt;
        if (r == 0)
            break;
        done += r;
    }
    out.truncate(qsizetype(done));
    return out;
}

bool DataFileAccessManager::flush()
{
    return m_fd >= 0 && ::fdatasync(m_fd) == 0;
}

uint64_t DataFileAccessManager::fileSize() const
{
    return m_fd >= 0 ? m_size : 0;
}
