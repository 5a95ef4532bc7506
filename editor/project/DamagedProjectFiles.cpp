/*
 * Finds project files that exist but do not parse, tells whether a page remains without them, and
 * moves them into a folder named after the time. The paths from find() are relative to the project
 * folder, and leavesAPage() compares them as plain strings, so both must build them alike. A file
 * that is absent does not count as damaged.
 */
#include "editor/project/DamagedProjectFiles.h"

#include "platform/core/PropertyList.h"
#include "platform/xml/NSXMLDocument.h"
#include "workdocs/manager/WorkManager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

bool readsAsXml(const QString& path)
{
    return platform::NSXMLDocument::fromFile(path) != nullptr;
}

} // namespace

QStringList DamagedProjectFiles::find(const QString& projectFolder)
{
    QStringList damaged;
    if (projectFolder.isEmpty())
        return damaged;
    const QDir project(projectFolder);
    const QString settings = QStringLiteral("work/ProjectSettings.plist");
    if (QFileInfo(project.filePath(settings)).isFile() && !platform::PropertyList::readDictionaryFile(project.filePath(settings)))
        damaged.append(settings);
    const QString sequence = QStringLiteral("work/docseq.wkx");
    // Without a sequence no page is named, so there is nothing more to check.
    if (!QFileInfo(project.filePath(sequence)).isFile())
        return damaged;
    const auto pages = WorkManager::docseqInfoList(projectFolder);
    // A sequence that cannot be read names no pages either: it is reported and the search ends.
    if (!pages) {
        damaged.append(sequence);
        return damaged;
    }
    const QString work = QDir::cleanPath(project.filePath(QStringLiteral("work")));
    for (const QVariantMap& page : *pages) {
        // Only documents inside the work folder are pages (the work manager skips the rest).
        const QString path = QDir::cleanPath(work + QLatin1Char('/') + page.value(QStringLiteral("docseqinfo_href")).toString());
        // The slash at the end counts: "../work2/a.wkx" cleans to a path that begins with "work"
        // but not with "work/", and is passed over.
        if (!path.startsWith(work + QLatin1Char('/')) || !QFileInfo(path).isFile() || readsAsXml(path))
            continue;
        const QString relative = project.relativeFilePath(path);
        // The sequence may name a document twice; listed twice, its second move in keepAside()
        // would fail.
        if (!damaged.contains(relative))
            damaged.append(relative);
    }
    return damaged;
}

bool DamagedProjectFiles::leavesAPage(const QString& projectFolder, const QStringList& damaged)
{
    const auto pages = WorkManager::docseqInfoList(projectFolder);
    if (!pages)
        return false;
    const QDir work(QDir(projectFolder).filePath(QStringLiteral("work")));
    return std::any_of(pages->cbegin(), pages->cend(), [&](const QVariantMap& page) {
        const QString path = QDir::cleanPath(work.filePath(page.value(QStringLiteral("docseqinfo_href")).toString()));
        // The page is not parsed again here: whether it reads is known from the damaged list
        // alone.
        return QFileInfo(path).isFile() && !damaged.contains(QDir(projectFolder).relativeFilePath(path));
    });
}

QString DamagedProjectFiles::keepAside(const QString& projectFolder, const QStringList& files)
{
    const QDir project(projectFolder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString folder = project.filePath(kFolderName + QLatin1Char('/') + stamp);
    // A second call within the same second gets " (2)" after the time, the next one " (3)".
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = project.filePath(kFolderName + QLatin1Char('/') + stamp + QStringLiteral(" (%1)").arg(n));
    QStringList moved;
    for (const QString& file : files) {
        // The relative path is kept: "work/docseq.wkx" lands in "work" below the new folder.
        const QString target = QDir(folder).filePath(file);
        // A rename within the project's folder: the file is never in two minds.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::rename(project.filePath(file), target)) {
            for (const QString& back : std::as_const(moved))
                QFile::rename(QDir(folder).filePath(back), project.filePath(back));
            QDir(folder).removeRecursively();
            return {};
        }
        moved.append(file);
    }
    return folder;
}
