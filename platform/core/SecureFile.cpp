#include "platform/core/SecureFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

int SecureFile::createExclusive(const QString& path, QString* error, int mode)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        setError(error, QStringLiteral("cannot create %1: %2").arg(path, errnoText(errno)));
    return fd;
}

bool SecureFile::writeAtomically(const QString& path, const QByteArray& data, QString* error, int mode)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    QByteArray templ = QFile::encodeName(folder + QLatin1String("/.") + target.fileName() + QLatin1String(".XXXXXX"));
    const int fd = ::mkostemp(templ.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, QStringLiteral("cannot write in %1: %2").arg(folder, errnoText(errno)));
        return false;
    }
    auto fail = [&](const QString& what, int e) {
        ::close(fd);
        ::unlink(templ.constData());
        setError(error, QStringLiteral("cannot write %1: %2: %3").arg(path, what, errnoText(e)));
        return false;
    };
    if (::fchmod(fd, mode_t(mode)) != 0)
        return fail(QStringLiteral("set mode"), errno);
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(QStringLiteral("write"), errno);
        }
        p += n;
        left -= n;
    }
    if (::fsync(fd) != 0)
        return fail(QStringLiteral("flush"), errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(templ.constData());
        setError(error, QStringLiteral("cannot write %1: %2").arg(path, errnoText(e)));
        return false;
    }
    if (::rename(templ.constData(), QFile::encodeName(path).constData()) != 0) {
        const int e = errno;
        ::unlink(templ.constData());
        setError(error, QStringLiteral("cannot replace %1: %2").arg(path, errnoText(e)));
        return false;
    }
    return true;
}

bool SecureFile::makeFolders(const QString& path, QString* error, int mode)
{
    if (path.isEmpty()) {
        setError(error, QStringLiteral("no folder given"));
        return false;
    }
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(current);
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

} // namespace platform
