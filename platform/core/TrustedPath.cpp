/*
 * Walks from a file's real path up to the root and returns the first reason to refuse it, or an
 * empty string when no level objects. checkOne judges one level by owner and mode bits, and
 * whyUntrusted does the walking. The outermost Scan on a thread publishes itself through t_scan,
 * where the walk looks up and stores folders that passed.
 */
#include "platform/core/TrustedPath.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString checkOne(const QString& path, bool isLeaf)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("%1 cannot be examined").arg(path);
    const uid_t owner = st.st_uid;
    if (owner != 0 && owner != ::geteuid())
        return QStringLiteral("%1 belongs to another user").arg(path);
    const bool writableByOthers = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (!writableByOthers)
        return {};
    // A shared sticky folder of root's (/tmp) cannot have the user's entries swapped.
    const bool stickyRootFolder = !isLeaf && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) && owner == 0;
    if (stickyRootFolder)
        return {};
    return QStringLiteral("%1 can be written by %2").arg(path, (st.st_mode & S_IWOTH) ? QStringLiteral("anyone")
                                                                                      : QStringLiteral("its group"));
}

thread_local TrustedPath::Scan* t_scan = nullptr;

} // namespace

TrustedPath::Scan::Scan()
{
    if (!t_scan) {
        t_scan = this;
        m_owner = true;
    }
}

TrustedPath::Scan::~Scan()
{
    // A nested Scan did not set t_scan, so it leaves the outer one in place.
    if (m_owner)
        t_scan = nullptr;
}

QString TrustedPath::whyUntrusted(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("no path given");
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return QStringLiteral("%1 does not exist").arg(path);
    Scan* const scan = t_scan;
    QStringList checkedFolders;
    QString current = real;
    bool leaf = true;
    for (;;) {
        // A folder is remembered only once everything above it was found trustworthy too.
        if (!leaf && scan && scan->m_trustedFolders.contains(current))
            break;
        const QString why = checkOne(current, leaf);
        if (!why.isEmpty())
            return why;
        if (!leaf && scan)
            checkedFolders.append(current);
        if (current == QLatin1String("/"))
            break;
        // For /opt/a/b.so the walk checks the file, then /opt/a, /opt and /; the slash at index 0
        // of /opt gives the root, not an empty string.
        const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
        current = slash <= 0 ? QStringLiteral("/") : current.left(slash);
        leaf = false;
    }
    if (scan) {
        // Reached only when the whole walk passed: a refusal returns earlier, and the folders
        // checked on that walk are not stored.
        for (const QString& folder : std::as_const(checkedFolders))
            scan->m_trustedFolders.insert(folder);
    }
    return {};
}

} // namespace platform
