#include "common/util/Trash.h"

#include "common/util/SafeFileOperations.h"

#include "platform/core/StandardFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool lstatOf(const QString& path, struct stat* st)
{
    return ::lstat(native(path).constData(), st) == 0;
}

// The device of the path, or of its nearest existing folder (a trash not made yet).
std::optional<dev_t> deviceOf(QString path)
{
    for (;;) {
        struct stat st {};
        if (::stat(native(path).constData(), &st) == 0)
            return st.st_dev;
        const QString up = QFileInfo(path).absolutePath();
        if (up == path)
            return std::nullopt;
        path = up;
    }
}

// The folder the volume that holds `folder` (an existing folder, links resolved) is mounted on.
QString topdirOf(const QString& folder)
{
    struct stat here {};
    if (::stat(native(folder).constData(), &here) != 0)
        return {};
    QString dir = folder;
    for (;;) {
        struct statx sx {};
        if (::statx(AT_FDCWD, native(dir).constData(), AT_NO_AUTOMOUNT, STATX_TYPE, &sx) == 0
            && (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT))
            return dir;
        const QString up = QFileInfo(dir).absolutePath();
        struct stat above {};
        if (up == dir || ::stat(native(up).constData(), &above) != 0 || above.st_dev != here.st_dev)
            return dir;
        dir = up;
    }
}

// A trash folder of this user: a folder, not a link, owned by the user and closed to others'
// writes.
bool isOwnFolder(const QString& path)
{
    struct stat st {};
    return lstatOf(path, &st) && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

// The folder, made with mode 0700 when missing; false when what is there is no folder of ours.
bool ownFolder(const QString& path)
{
    if (::mkdir(native(path).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return isOwnFolder(path);
}

// The trash of the volume mounted on `topdir`: the administrator's .Trash (a sticky folder, not a
// link) with a folder of this user inside, else .Trash-$uid; none when neither can be used.
QString volumeTrash(const QString& topdir)
{
    const QString uid = QString::number(::geteuid());
    const QString base = topdir == QLatin1String("/") ? QString() : topdir;
    const QString shared = base + QLatin1String("/.Trash");
    struct stat st {};
    if (lstatOf(shared, &st) && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString mine = shared + QLatin1Char('/') + uid;
        if (ownFolder(mine))
            return mine;
    }
    const QString mine = base + QLatin1String("/.Trash-") + uid;
    return ownFolder(mine) ? mine : QString();
}

bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A free name in the trash: "name", "name 2", "name 3", ... with the information file taken
// exclusively first, so that two trashing processes never pick the same one.
QString reserveName(const QString& trash, const QString& name, int* fd)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int i = 1; i < 100000; ++i) {
        const QString candidate = i == 1 ? name : QStringLiteral("%1 %2%3").arg(base).arg(i).arg(extension);
        struct stat st {};
        if (lstatOf(trash + QLatin1String("/files/") + candidate, &st))
            continue;
        const QByteArray info = native(trash + QLatin1String("/info/") + candidate + QLatin1String(".trashinfo"));
        *fd = ::open(info.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (*fd >= 0)
            return candidate;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

enum class Way { Rename, CopyAllowed };

// Puts the item into the trash folder `trash` under a free name, its information file (with
// `recordedPath` as the original place) written first. 0, or the errno value.
int place(const QString& trash, const QString& item, const QString& recordedPath, Way way)
{
    if (!isOwnFolder(trash) || !ownFolder(trash + QLatin1String("/files")) || !ownFolder(trash + QLatin1String("/info")))
        return EACCES;
    int fd = -1;
    const QString name = reserveName(trash, QFileInfo(item).fileName(), &fd);
    if (name.isEmpty())
        return errno != 0 ? errno : EEXIST;
    const QByteArray infoPath = native(trash + QLatin1String("/info/") + name + QLatin1String(".trashinfo"));
    const QByteArray info = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(recordedPath, "/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toUtf8() + "\n";
    const bool written = writeAll(fd, info) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(infoPath.constData());
        return written ? EIO : writeError;
    }
    const QString target = trash + QLatin1String("/files/") + name;
    int e = 0;
    const bool moved = way == Way::Rename ? SafeFileOperations::renameItem(item, target, false, &e)
                                          : SafeFileOperations::moveItem(item, target, false, &e);
    if (moved)
        return 0;
    // What could not be put back stays listed, so that it can be found and restored.
    struct stat st {};
    if (!lstatOf(target, &st))
        ::unlink(infoPath.constData());
    return e != 0 ? e : EIO;
}

bool fail(int* error, int code)
{
    if (error)
        *error = code;
    return false;
}

} // namespace

bool Trash::moveToTrash(const QString& path, int* error)
{
    struct stat st {};
    if (path.isEmpty() || !lstatOf(path, &st))
        return fail(error, path.isEmpty() ? EINVAL : errno);
    // The item's folder with its links resolved; the item itself as it is (a link goes as a link).
    const QFileInfo given(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString folder = QFileInfo(given.absolutePath()).canonicalFilePath();
    if (folder.isEmpty() || given.fileName().isEmpty())
        return fail(error, EINVAL);
    const QString item = (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + given.fileName();
    int e = 0;
    if (!SafeFileOperations::isRemovable(item, false, &e))
        return fail(error, e);

    const QString home = platform::StandardFolders::trashFolder();
    const bool homeMade = !home.isEmpty() && SafeFileOperations::makeFolder(home, true, 0700);
    if (homeMade && deviceOf(home) == st.st_dev) {
        e = place(home, item, item, Way::Rename);
        if (e != EXDEV)
            return e == 0 || fail(error, e);
    }
    // Another volume (or another mount of the same one): its own trash takes it in one rename,
    // with the place recorded from its top.
    const QString topdir = topdirOf(folder);
    const QString volume = topdir.isEmpty() ? QString() : volumeTrash(topdir);
    if (!volume.isEmpty() && QDir::cleanPath(volume) != QDir::cleanPath(home)) {
        const QString relative = topdir == QLatin1String("/") ? item.mid(1) : item.mid(topdir.size() + 1);
        e = place(volume, item, relative, Way::Rename);
        if (e != EXDEV)
            return e == 0 || fail(error, e);
    }
    if (!homeMade)
        return fail(error, EACCES);
    e = place(home, item, item, Way::CopyAllowed);
    return e == 0 || fail(error, e);
}
