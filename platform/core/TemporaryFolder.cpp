/*
 * Keeps one private folder per process and hands out files and sub-folders with random names
 * inside it. The folder's path and the descriptor of its lock are globals guarded by one mutex,
 * which the public methods take before they touch them or call folderLocked. That helper makes the
 * folder on demand, so the creating calls need no set-up. A held flock marks the folder as in use,
 * and removeLeftFolders tests that mark on other processes' folders.
 */
#include "platform/core/TemporaryFolder.h"

#include "platform/core/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

std::mutex g_lock;
QString g_path;
int g_folderLock = -1;
// folderLocked spells this prefix out again in its mkdtemp template; if the two differ,
// removeLeftFolders finds none of the folders.
constexpr char kPrefix[] = "lumeno-";

// The lock on the folder itself that tells others this process still uses it.
int lockFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // Close-on-exec keeps a program started from here from inheriting the descriptor, which would
    // hold the lock after this process has ended.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Call with g_lock held; the mutex is not recursive, so the methods here use this and not path().
QString folderLocked()
{
    if (!g_path.isEmpty() && QFileInfo(g_path).isDir())
        return g_path;
    QByteArray templ = QFile::encodeName(StandardFolders::runtimeFolder() + QLatin1String("/lumeno-XXXXXX"));
    if (::mkdtemp(templ.data()) == nullptr)
        return {};
    // The canonical form is what contains() compares with, since it resolves links in the paths it
    // is given.
    g_path = QFileInfo(QFile::decodeName(templ)).canonicalFilePath();
    if (g_folderLock >= 0)
        ::close(g_folderLock);
    g_folderLock = lockFolder(g_path);
    return g_path;
}

QString safePart(QString s)
{
    // Without its slashes a prefix such as ../x becomes .._x and stays inside the folder.
    s.replace(QLatin1Char('/'), QLatin1Char('_'));
    s.replace(QChar(0), QLatin1Char('_'));
    return s.left(64);
}

} // namespace

QString TemporaryFolder::path()
{
    std::lock_guard guard(g_lock);
    return folderLocked();
}

QString TemporaryFolder::createFile(const QString& prefix, const QString& suffix)
{
    std::lock_guard guard(g_lock);
    const QString folder = folderLocked();
    if (folder.isEmpty())
        return {};
    const QString suffixPart = safePart(suffix);
    QByteArray templ = QFile::encodeName(folder + QLatin1Char('/') + safePart(prefix) + QLatin1String("XXXXXX") + suffixPart);
    // mkstemps counts the suffix in bytes, not characters: in UTF-8 the suffix .é is 2 characters
    // but 3 bytes.
    const int fd = ::mkstemps(templ.data(), int(QFile::encodeName(suffixPart).size()));
    if (fd < 0)
        return {};
    ::close(fd);
    return QFile::decodeName(templ);
}

QString TemporaryFolder::createFolder(const QString& prefix)
{
    std::lock_guard guard(g_lock);
    const QString folder = folderLocked();
    if (folder.isEmpty())
        return {};
    QByteArray templ = QFile::encodeName(folder + QLatin1Char('/') + safePart(prefix) + QLatin1String("XXXXXX"));
    if (::mkdtemp(templ.data()) == nullptr)
        return {};
    return QFile::decodeName(templ);
}

bool TemporaryFolder::contains(const QString& path)
{
    std::lock_guard guard(g_lock);
    if (g_path.isEmpty() || path.isEmpty())
        return false;
    const QFileInfo fi(path);
    QString resolved = fi.canonicalFilePath();
    if (resolved.isEmpty()) // not there (yet): judge by its folder
        resolved = QFileInfo(fi.absolutePath()).canonicalFilePath() + QLatin1Char('/') + fi.fileName();
    // The added slash keeps a sibling out: with /run/lumeno-abcdef as the folder,
    // /run/lumeno-abcdefg/x does not match. The folder itself does not count as inside.
    return resolved.startsWith(g_path + QLatin1Char('/'));
}

void TemporaryFolder::remove()
{
    std::lock_guard guard(g_lock);
    if (!g_path.isEmpty())
        QDir(g_path).removeRecursively();
    g_path.clear();
    if (g_folderLock >= 0)
        ::close(g_folderLock);
    g_folderLock = -1;
}

int TemporaryFolder::removeLeftFolders()
{
    std::lock_guard guard(g_lock);
    const QDir runtime(StandardFolders::runtimeFolder());
    int removed = 0;
    for (const QString& name : runtime.entryList({QLatin1String(kPrefix) + QLatin1String("??????")},
                                                 QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        // The six wildcards also match a user id of six digits, as in lumeno-100000, hence the
        // second test below.
        const QString folder = runtime.filePath(name);
        if (!g_path.isEmpty() && QFileInfo(folder).canonicalFilePath() == g_path)
            continue;
        // The sockets' folder of a shared runtime folder is of another kind.
        if (name == QLatin1String(kPrefix) + QString::number(::geteuid()))
            continue;
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // Ours alone, and no process holds it: held while it goes, so that nobody takes it meanwhile.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && QDir(folder).removeRecursively())
            ++removed;
        ::close(fd);
    }
    return removed;
}

} // namespace platform
