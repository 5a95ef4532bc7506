#include "wrappers/mnl/DataFileAccessManager.h"

#include "platform/core/SecureFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool writeAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Copies `length` bytes from `from` at `offset` to the end of `to` (whose position is at
// its end); in the kernel where it can, else through a buffer.
bool copyRange(int from, int to, int64_t offset, int64_t length)
{
    loff_t in = offset;
    while (length > 0) {
        const ssize_t n = ::copy_file_range(from, &in, to, nullptr, size_t(length), 0);
        if (n > 0) {
            length -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            return false; // the source ended early
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
            return false;
        std::vector<char> buffer(size_t(1) << 20);
        while (length > 0) {
            const size_t want = size_t(std::min<int64_t>(length, int64_t(buffer.size())));
            const ssize_t r = ::pread(from, buffer.data(), want, in);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0 || !writeAll(to, buffer.data(), size_t(r)))
                return false;
            in += r;
            length -= r;
        }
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

int openForReading(const QByteArray& native)
{
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

DataFileAccessManager::~DataFileAccessManager()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::unique_ptr<DataFileAccessManager> DataFileAccessManager::initWithFilePath(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    const QByteArray native = QFile::encodeName(path);
    int fd = openForReading(native);
    if (fd < 0 && errno == ENOENT) {
        const int created = platform::SecureFile::createExclusive(path);
        if (created < 0 || ::fsync(created) != 0) {
            if (created >= 0)
                ::close(created);
            return nullptr;
        }
        ::close(created);
        syncFolder(QFileInfo(path).absolutePath());
        fd = openForReading(native);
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
    return manager;
}

bool DataFileAccessManager::replaceRange(int64_t offset, const QByteArray& data)
{
    if (m_fd < 0 || offset < 0 || uint64_t(offset) > m_size)
        return false;
    const QFileInfo target(m_path);
    const QString folder = target.absolutePath();
    QByteArray templ = QFile::encodeName(folder + QLatin1String("/.") + target.fileName() + QLatin1String(".XXXXXX"));
    // mkostemp creates exclusively (no symlink followed) with mode 0600.
    const int tmp = ::mkostemp(templ.data(), O_CLOEXEC);
    if (tmp < 0)
        return false;
    auto fail = [&] {
        ::close(tmp);
        ::unlink(templ.constData());
        return false;
    };
    const int64_t end = offset + data.size();
    const int64_t oldSize = int64_t(m_size);
    if (!copyRange(m_fd, tmp, 0, offset) || !writeAll(tmp, data.constData(), size_t(data.size()))
        || (end < oldSize && !copyRange(m_fd, tmp, end, oldSize - end)))
        return fail();
    if (::fsync(tmp) != 0)
        return fail();
    if (::rename(templ.constData(), QFile::encodeName(m_path).constData()) != 0)
        return fail();
    syncFolder(folder);
    // The new file is ours from here on; reading goes through its descriptor.
    ::close(m_fd);
    m_fd = tmp;
    m_size = uint64_t(std::max(end, oldSize));
    return true;
}

int64_t DataFileAccessManager::addData(const QByteArray& data)
{
    if (m_fd < 0 || data.isNull())
        return kNoOffset;
    const int64_t offset = int64_t(m_size);
    if (offset < 0 || !replaceRange(offset, data))
        return kNoOffset;
    return offset;
}

bool DataFileAccessManager::writeSeekData(const QByteArray& data, int64_t offset)
{
    if (m_fd < 0 || data.isNull())
        return false;
    return replaceRange(offset, data);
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
    return m_fd >= 0 && ::fsync(m_fd) == 0;
}

uint64_t DataFileAccessManager::fileSize() const
{
    return m_fd >= 0 ? m_size : 0;
}
