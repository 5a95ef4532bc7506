#include "platform/core/TemporaryFolder.h"

#include "platform/core/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

std::mutex g_lock;
QString g_path;

QString folderLocked()
{
    if (!g_path.isEmpty() && QFileInfo(g_path).isDir())
        return g_path;
    QByteArray templ = QFile::encodeName(StandardFolders::runtimeFolder() + QLatin1String("/lumeno-XXXXXX"));
    if (::mkdtemp(templ.data()) == nullptr)
        return {};
    g_path = QFileInfo(QFile::decodeName(templ)).canonicalFilePath();
    return g_path;
}

QString safePart(QString s)
{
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
    return resolved.startsWith(g_path + QLatin1Char('/'));
}

void TemporaryFolder::remove()
{
    std::lock_guard guard(g_lock);
    if (!g_path.isEmpty())
        QDir(g_path).removeRecursively();
    g_path.clear();
}

} // namespace platform
