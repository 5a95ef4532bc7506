/*
 * Reads a file-system item's metadata with one statx call and turns it into a map under the keys
 * of the header. read() and isImmutable() share statxOf(), which makes the call and passes errno
 * on; read() can follow a link, while isImmutable() always looks at the link itself. An empty path
 * is refused before the system is asked.
 */
#include "common/util/FileAttributes.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace fileattr {

namespace {

// Whole milliseconds; the rest of the nanoseconds is dropped.
QDateTime fromTimestamp(const statx_timestamp& t)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

bool statxOf(const QString& path, bool followLinks, struct statx* out, int* error)
{
    const QByteArray native = QFile::encodeName(path);
    const int flags = followLinks ? 0 : AT_SYMLINK_NOFOLLOW;
    // The birth time is asked for in addition, but the system may leave it out and still succeed.
    // errno is saved at once, before another call can change it.
    if (::statx(AT_FDCWD, native.constData(), flags, STATX_BASIC_STATS | STATX_BTIME, out) != 0) {
        if (error)
            *error = errno;
        return false;
    }
    return true;
}

} // namespace

std::optional<QVariantMap> read(const QString& path, bool followLinks, int* error)
{
    if (path.isEmpty()) {
        if (error)
            *error = ENOENT;
        return std::nullopt;
    }
    struct statx st {};
    if (!statxOf(path, followLinks, &st, error))
        return std::nullopt;
    QVariantMap attributes;
    const char* type = kTypeUnknown;
    if (S_ISDIR(st.stx_mode))
        type = kTypeDirectory;
    else if (S_ISREG(st.stx_mode))
        type = kTypeRegular;
    else if (S_ISLNK(st.stx_mode))
        type = kTypeSymbolicLink;
    attributes.insert(QLatin1String(kType), QLatin1String(type));
    attributes.insert(QLatin1String(kSize), qint64(st.stx_size));
    attributes.insert(QLatin1String(kModificationDate), fromTimestamp(st.stx_mtime));
    // Only the returned mask tells whether the birth time was filled in; without this test a
    // missing one would read as 1970.
    if (st.stx_mask & STATX_BTIME)
        attributes.insert(QLatin1String(kCreationDate), fromTimestamp(st.stx_btime));
    // The file type bits are masked off, which leaves the permissions with setuid, setgid and
    // sticky: 0100644 becomes 0644.
    attributes.insert(QLatin1String(kPosixPermissions), int(st.stx_mode & 07777));
    attributes.insert(QLatin1String(kOwnerAccountID), uint(st.stx_uid));
    attributes.insert(QLatin1String(kGroupOwnerAccountID), uint(st.stx_gid));
    attributes.insert(QLatin1String(kImmutable), (st.stx_attributes & STATX_ATTR_IMMUTABLE) != 0);
    return attributes;
}

bool isImmutable(const QString& path)
{
    struct statx st {};
    if (path.isEmpty() || !statxOf(path, false, &st, nullptr))
        return false;
    return (st.stx_attributes & STATX_ATTR_IMMUTABLE) != 0;
}

} // namespace fileattr
