/*
 * Replaces files through a temporary neighbour and a rename, makes chains of folders and moves
 * unusable files aside. A Writer goes through open(), any number of write() calls and commit().
 * Its state is a descriptor and a temporary name, both given up by discard(), which fail(), open()
 * and the destructor run. Reasons go out as text through an optional pointer; a Writer also keeps
 * the errno, since cleaning up may change the global one.
 */
#include "platform/core/SecureFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString errnoText(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

} // namespace

int SecureFile::userFileMode()
{
    // From the process's status: umask() would set the mask while reading it, under the feet
    // of threads making files meanwhile.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The mask is printed in octal: "0022" leaves 0666 & ~022 = 0644.
                const int mask = line.mid(6).trimmed().toInt(&ok, 8);
                if (ok)
                    return 0666 & ~mask;
            }
        }
    }
    return 0600;
}

int SecureFile::createExclusive(const QString& path, QString* error, int mode)
{
    const QByteArray native = QFile::encodeName(path);
    // The umask is taken off `mode` here, unlike in Writer::open(), where fchmod() sets the mode
    // exactly.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        setError(error, QStringLiteral("cannot create %1: %2").arg(path, errnoText(errno)));
    return fd;
}

SecureFile::Writer::Writer(const QString& path, int mode)
    : m_path(path)
    , m_mode(mode)
{
}

SecureFile::Writer::~Writer()
{
    discard();
}

// Common end of a failed step. `e` is a copy of errno, so the close() and unlink() in discard()
// cannot alter the reason. The descriptor is gone afterwards, and later write() or commit() calls
// fail with this same errno.
bool SecureFile::Writer::fail(QString* error, const QString& what, int e)
{
    m_errno = e;
    discard();
    setError(error, QStringLiteral("cannot write %1: %2: %3").arg(m_path, what, errnoText(e)));
    return false;
}

bool SecureFile::Writer::open(QString* error)
{
    // Opening again drops an unfinished earlier temporary file.
    discard();
    const QFileInfo target(m_path);
    const QString folder = target.absolutePath();
    // The temporary name adds 8 bytes to the target's, which may fill the file system's limit
    // by itself: a long name is cut (bytes are all a name is), so that every name that can be
    // written can be written this way.
    QByteArray leaf = QFile::encodeName(target.fileName());
    constexpr qsizetype kNameMax = 255;
    constexpr qsizetype kAdded = 8; // "." before, ".XXXXXX" after
    // At most 1 + 247 + 7 = 255 bytes. The cut touches the temporary name alone; commit() renames
    // to the full m_path.
    if (leaf.size() > kNameMax - kAdded)
        leaf.truncate(kNameMax - kAdded);
    m_temporary = QFile::encodeName(folder) + "/." + leaf + ".XXXXXX";
    // mkostemp() fills in the X's in place, so m_temporary then holds the real name that commit()
    // and discard() need.
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_errno = errno;
        // No file was made, so discard() must find no name to unlink.
        m_temporary.clear();
        setError(error, QStringLiteral("cannot write in %1: %2").arg(folder, errnoText(m_errno)));
        return false;
    }
    int mode = m_mode;
    if (mode == kUserFileMode) {
        struct stat existing {};
        // stat() follows links: a link to a document of mode 0640 gives the new file 0640.
        const bool replacing = ::stat(QFile::encodeName(m_path).constData(), &existing) == 0 && S_ISREG(existing.st_mode);
        mode = replacing ? int(existing.st_mode & 07777) : userFileMode();
    }
    if (::fchmod(m_fd, mode_t(mode)) != 0)
        return fail(error, QStringLiteral("set mode"), errno);
    return true;
}

bool SecureFile::Writer::write(const char* data, qsizetype size, QString* error)
{
    if (m_fd < 0)
        return fail(error, QStringLiteral("write"), m_errno ? m_errno : EBADF);
    // write() may take fewer bytes than offered; the loop goes on with the rest. A size of 0
    // succeeds without a call.
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(error, QStringLiteral("write"), errno);
        }
        data += n;
        size -= n;
    }
    return true;
}

bool SecureFile::Writer::commit(QString* error)
{
    if (m_fd < 0)
        return fail(error, QStringLiteral("write"), m_errno ? m_errno : EBADF);
    // Flushed before the rename, so that after a crash the target's name does not stand for data
    // that had not reached the disk.
    if (::fsync(m_fd) != 0)
        return fail(error, QStringLiteral("flush"), errno);
    // Given up before close(), because Linux frees the number even when close() reports an error:
    // discard() would close it a second time, by then perhaps another thread's file.
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return fail(error, QStringLiteral("close"), errno);
    if (::rename(m_temporary.constData(), QFile::encodeName(m_path).constData()) != 0) {
        const int e = errno;
        discard();
        m_errno = e;
        setError(error, QStringLiteral("cannot replace %1: %2").arg(m_path, errnoText(e)));
        return false;
    }
    m_temporary.clear();
    return true;
}

void SecureFile::Writer::discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}

bool SecureFile::writeAtomically(const QString& path, const QByteArray& data, QString* error, int mode)
{
    Writer writer(path, mode);
    const bool written = writer.open(error) && writer.write(data.constData(), data.size(), error) && writer.commit(error);
    // Leaves the reason in errno for the caller, 0 after success. The destructor runs later, but
    // by now it has nothing to close or unlink that could change it.
    errno = writer.lastError();
    return written;
}

bool SecureFile::makeFolders(const QString& path, QString* error, int mode)
{
    if (path.isEmpty()) {
        setError(error, QStringLiteral("no folder given"));
        return false;
    }
    // Cleaned first, so that "a/../b" does not create "a" on the way.
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(current);
        // Creating first and looking afterwards means that a folder made by another process
        // meanwhile is no failure.
        if (::mkdir(native.constData(), mode_t(mode)) == 0)
            continue;
        if (errno != EEXIST) {
            setError(error, QStringLiteral("cannot create folder %1: %2").arg(current, errnoText(errno)));
            return false;
        }
        struct stat st {};
        if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            setError(error, QStringLiteral("%1 exists and is not a folder").arg(current));
            return false;
        }
    }
    return true;
}

QString SecureFile::keepAside(const QString& path, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    for (int n = 1; n < 1000; ++n) {
        const QString aside = path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
        const QByteArray target = QFile::encodeName(aside);
        // Without replacing: a copy kept by an earlier start stays. A file system that cannot
        // rename so gets a second name for the file, then loses the first.
        int moved = ::renameat2(AT_FDCWD, native.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
        // link() also refuses a taken name with EEXIST, so the test below serves both ways of
        // moving.
        if (moved != 0 && errno == EINVAL && (moved = ::link(native.constData(), target.constData())) == 0)
            ::unlink(native.constData());
        if (moved == 0)
            return aside;
        // A taken name leads to the next number, up to ".damaged-999"; any other error ends the
        // search.
        if (errno != EEXIST) {
            setError(error, QStringLiteral("cannot move %1 to %2: %3").arg(path, aside, errnoText(errno)));
            return QString();
        }
    }
    setError(error, QStringLiteral("cannot move %1 aside: every name is taken").arg(path));
    return QString();
}

} // namespace platform
