/*
 * Reads a trash folder from disk on each call, with nothing cached, and moves items back out of
 * it. One listing walks files/ and looks up the information file of each item; the search for a
 * single item goes the other way, from info/ to files/. Both fill an entry through the same
 * parser, which reports nothing itself. The listing therefore tolerates incomplete entries, while
 * the search and the restore throw on them.
 */
#include "app/tests/journey/JourneyTrash.h"

#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cctype>
#include <cstdio>

namespace journey {

namespace {

// What the standard lets stand unescaped in Path=: RFC 2396's unreserved characters and "/".
bool escapedAsUrlPath(const QByteArray& written)
{
    for (qsizetype i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (c == '%') {
            // An escape needs two more bytes: in "%4", i is 0 and i + 2 equals the size 2, so it
            // is refused before reading past the end. The casts matter because the ctype functions
            // do not accept negative values.
            if (i + 2 >= written.size() || !std::isxdigit(static_cast<unsigned char>(written[i + 1]))
                || !std::isxdigit(static_cast<unsigned char>(written[i + 2])))
                return false;
            i += 2;
        } else if (!std::isalnum(static_cast<unsigned char>(c)) && !QByteArray("-_.!~*'()/").contains(c)) {
            return false;
        }
    }
    return true;
}

// Expects infoFile to be set already. An unreadable file or a wrong first line leaves path,
// writtenPath and deletionDate empty, which callers must check.
void readInfo(TrashEntry& entry)
{
    QFile file(entry.infoFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.value(0).trimmed() != "[Trash Info]")
        return;
    for (const QByteArray& line : lines) {
        if (line.startsWith("Path=")) {
            entry.writtenPath = line.mid(5);
            entry.path = QUrl::fromPercentEncoding(entry.writtenPath);
        } else if (line.startsWith("DeletionDate=")) {
            // Text in another format gives an invalid date, which trashedFrom refuses.
            entry.deletionDate = QDateTime::fromString(QString::fromLatin1(line.mid(13)), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        }
    }
}

} // namespace

QList<TrashEntry> trashEntries(const QString& trash)
{
    QList<TrashEntry> entries;
    // QDir::System brings in symbolic links whose target is gone, which would otherwise be left
    // out.
    for (const QFileInfo& item :
         QDir(trash + QStringLiteral("/files")).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        TrashEntry entry;
        entry.file = item.filePath();
        const QString info = trash + QStringLiteral("/info/") + item.fileName() + QStringLiteral(".trashinfo");
        if (QFileInfo::exists(info)) {
            entry.infoFile = info;
            readInfo(entry);
        }
        entries.append(entry);
    }
    return entries;
}

TrashEntry trashedFrom(const QString& trash, const QString& recordedPath, const QDateTime& since)
{
    QStringList seen;
    // Found by the information file, as the desktop lists the trash: an item without one, or
    // one whose file says another place, is not this item to anybody.
    for (const QFileInfo& info : QDir(trash + QStringLiteral("/info")).entryInfoList({QStringLiteral("*.trashinfo")}, QDir::Files | QDir::Hidden)) {
        TrashEntry entry;
        entry.infoFile = info.filePath();
        readInfo(entry);
        seen.append(QStringLiteral("%1 says Path=%2").arg(info.fileName(), QString::fromUtf8(entry.writtenPath)));
        if (entry.path != recordedPath)
            continue;
        // Checked on the written bytes because decoding hides the difference: "/a b" and "/a%20b"
        // both decode to "/a b".
        if (!escapedAsUrlPath(entry.writtenPath))
            throw JourneyError(QStringLiteral("%1 writes Path=%2, which is not percent-encoded")
                                   .arg(info.filePath(), QString::fromUtf8(entry.writtenPath)));
        // The date is written to the second, in local time.
        const QDateTime now = QDateTime::currentDateTime();
        // The lower bound drops the milliseconds of since: for a start at 12:00:05.700, an item
        // dated 12:00:05 still counts.
        if (!entry.deletionDate.isValid() || entry.deletionDate < since.addMSecs(-since.time().msec())
            || entry.deletionDate > now.addSecs(1))
            throw JourneyError(QStringLiteral("%1 gives no DeletionDate between %2 and %3 (it says %4)")
                                   .arg(info.filePath(), since.toString(Qt::ISODate), now.toString(Qt::ISODate),
                                        entry.deletionDate.isValid() ? entry.deletionDate.toString(Qt::ISODate) : QStringLiteral("none")));
        // Only the last suffix goes: "a.jpg.trashinfo" names "a.jpg".
        entry.file = trash + QStringLiteral("/files/") + info.completeBaseName();
        // exists() follows links, so a trashed link with a missing target needs the second test.
        if (!QFileInfo(entry.file).exists() && !QFileInfo(entry.file).isSymLink())
            throw JourneyError(QStringLiteral("%1 names an item that is not in %2/files").arg(info.filePath(), trash));
        return entry;
    }
    throw JourneyError(QStringLiteral("no information file of %1 says Path=%2 (%3)")
                           .arg(trash, recordedPath, seen.isEmpty() ? QStringLiteral("it holds none") : seen.join(QStringLiteral("; "))));
}

void putBack(const TrashEntry& entry, const QString& top)
{
    if (entry.infoFile.isEmpty() || entry.path.isEmpty())
        throw JourneyError(QStringLiteral("%1 has no information file to be put back by").arg(entry.file));
    const QString place = top.isEmpty() ? entry.path : QDir::cleanPath(top + QLatin1Char('/') + entry.path);
    // Must come before the move, since rename replaces an existing file without complaint.
    if (QFileInfo::exists(place))
        throw JourneyError(QStringLiteral("cannot put %1 back: %2 is taken").arg(entry.file, place));
    if (std::rename(QFile::encodeName(entry.file).constData(), QFile::encodeName(place).constData()) != 0)
        throw JourneyError(QStringLiteral("cannot put %1 back to %2").arg(entry.file, place));
    // Removed only after the move succeeded, so a failed restore leaves the item listed in the
    // trash.
    QFile::remove(entry.infoFile);
}

} // namespace journey
