/*
 * Builds a folder tree under a temporary name and then swaps it for the live one. Callers take a
 * staging folder, fill it with hard links and newly written files, flush it and only then replace
 * the target, because a swap before the flush could expose names whose contents are not on disk
 * yet. The methods share no state and report failure by an empty name or false.
 */
#include "workdocs/manager/WorkFolderWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

QString WorkFolderWriter::makeStagingFolder(const QString& target)
{
    // The folder is a sibling of the target because rename and hard links work only within one
    // filesystem. mkdtemp replaces the X characters in this buffer, which then holds the final
    // name.
    QByteArray pattern = native(target) + ".saving-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return QString();
    return QFile::decodeName(pattern);
}

bool WorkFolderWriter::linkTree(const QString& from, const QString& to, const QStringList& except)
{
    if (!QFileInfo(from).isDir())
        return true;
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // Links are tested before isDir, which would follow them. The recursion passes an empty
        // list, so a name in `except` is still linked when it lies deeper.
        if (except.contains(entry.fileName()) || entry.isSymLink())
            continue;
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir()) {
            if (::mkdir(native(target).constData(), 0700) != 0 || !linkTree(entry.filePath(), target, {}))
                return false;
            continue;
        }
        if (!entry.isFile())
            continue;
        if (::link(native(entry.filePath()).constData(), native(target).constData()) == 0)
            continue;
        // Volumes without hard links get a copy.
        if (!QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

bool WorkFolderWriter::writeNewFile(const QString& path, const QByteArray& data)
{
    // O_EXCL refuses a name already present: it may be a hard link to a file of the old folder,
    // and writing through it would change that file too.
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const char* p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        // A write may be partial: of 10 bytes with 6 accepted, p advances by 6 and left becomes 4.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        p += n;
        left -= n;
    }
    return ::close(fd) == 0;
}

bool WorkFolderWriter::flush(const QString& folder)
{
    // All files first, then all folders: once the first flush has committed the journal, the
    // others find little left to do. Linked files are on disk already and cost nothing.
    QStringList folders { folder };
    QStringList files;
    // The list grows while it is walked, so the loop goes by index and reaches appended subfolders
    // in turn.
    for (int i = 0; i < folders.size(); ++i)
        for (const QFileInfo& e : QDir(folders[i]).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            if (e.isSymLink())
                continue;
            (e.isDir() ? folders : files).append(e.filePath());
        }
    auto sync = [](const QString& path, int flags, bool data) {
        const int fd = ::open(native(path).constData(), flags | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool ok = (data ? ::fdatasync(fd) : ::fsync(fd)) == 0;
        ::close(fd);
        return ok;
    };
    for (const QString& f : files)
        if (!sync(f, O_RDONLY, true))
            return false;
    for (const QString& f : folders)
        if (!sync(f, O_RDONLY | O_DIRECTORY, false))
            return false;
    return true;
}

bool WorkFolderWriter::replaceFolder(const QString& staging, const QString& target)
{
    const QByteArray s = native(staging), t = native(target);
    if (!QFileInfo::exists(target))
        return ::rename(s.constData(), t.constData()) == 0;
    if (::renameat2(AT_FDCWD, s.constData(), AT_FDCWD, t.constData(), RENAME_EXCHANGE) == 0) {
        removeFolder(staging);
        return true;
    }
    // These two errors mean that the filesystem or kernel has no exchange; others end here with
    // both folders unchanged.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // Without an exchange: two renames, the old folder put back when the second fails.
    const QByteArray old = t + ".old";
    // A leftover folder must go first, since rename cannot replace a directory that has entries.
    removeFolder(QFile::decodeName(old));
    if (::rename(t.constData(), old.constData()) != 0)
        return false;
    if (::rename(s.constData(), t.constData()) != 0) {
        ::rename(old.constData(), t.constData());
        return false;
    }
    removeFolder(QFile::decodeName(old));
    return true;
}

void WorkFolderWriter::removeFolder(const QString& folder)
{
    if (!folder.isEmpty() && QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink())
        QDir(folder).removeRecursively();
}
