#include "editor/view/EditViewThemeProject.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/main/PrintMainBase.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewBase.h"
#include "editor/view/EditViewStatus.h"
#include "templates/layoutinfo/PersonGroupInfo.h"
#include "templates/theme/ThemeUtility.h"
#include "templates/utility/TemplateUtility.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

namespace {

// A free name in `folder` for a copy of `source`: its own name, else "<base>-2.<ext>" and on.
QString freeName(const QDir& folder, const QFileInfo& source)
{
    QString name = source.fileName();
    for (int n = 2; folder.exists(name); ++n)
        name = QStringLiteral("%1-%2.%3").arg(source.completeBaseName()).arg(n).arg(source.suffix());
    return name;
}

} // namespace

QString EditViewThemeProject::themeFolder(const EditViewBase& view, const QString& themeId)
{
    const auto files = view.projectFileManager();
    if (!files || (!themeId.isEmpty() && !ProjectFileManager::isPlainName(themeId)))
        return {};
    QStringList roots { files->pathAddOnXPrintTemplate() };
    if (PrintMainBase* main = view.printMain(); main && !main->entryPluginPath().isEmpty())
        roots.append(QFileInfo(main->entryPluginPath()).path() + QStringLiteral("/template"));
    for (const QString& root : std::as_const(roots)) {
        if (root.isEmpty())
            continue;
        const QDir folder(root);
        if (!themeId.isEmpty()) {
            const QString path = folder.filePath(themeId + QStringLiteral(".lmq"));
            if (QFileInfo(path).isDir())
                return path;
            continue;
        }
        const QStringList themes = folder.entryList({ QStringLiteral("*.lmq") }, QDir::Dirs | QDir::NoDotAndDotDot,
                                                    QDir::Name);
        if (!themes.isEmpty())
            return folder.filePath(themes.front());
    }
    return {};
}

StatusCode EditViewThemeProject::fillNewProject(EditViewBase& view, const QString& chosen, const QStringList& photos)
{
    const auto files = view.projectFileManager();
    if (!files)
        return kStatusFailure;
    if (QFileInfo(files->pathAddOnXPrintWorkXPrintLmqTemplate()).isDir())
        return kStatusOK;
    const QString folder = chosen.isEmpty() ? themeFolder(view, QString()) : chosen;
    ThemeUtility themes;
    const auto theme = folder.isEmpty() ? std::nullopt : themes.getThemeFromDirectory(folder);
    quint32 error = 0;
    if (!theme || !themes.copyTheme(&*theme, files->pathAddOnXPrintWorkXPrintLmq(), &error)
        || (!photos.isEmpty() && view.addImages(photos) != kStatusOK)) {
        view.deleteProject(false);
        return kStatusFailure;
    }
    return kStatusOK;
}

StatusCode EditViewThemeProject::copyPhotos(ProjectFileManager& files, const QStringList& paths)
{
    if (files.currentIdentifier().isNull())
        return kStatusNoProject;
    const QDir srcimage(files.pathAddOnXPrintWorkXPrintLmqWorkSrcimage());
    for (const QString& photo : paths) {
        const QFileInfo source(photo);
        if (source.isFile() && CommonEditHelper::isSupportedFileType(source.fileName()))
            QFile::copy(photo, srcimage.filePath(freeName(srcimage, source)));
    }
    // The automatic flow reads the photos from the work's information files.
    QStringList copies;
    QList<QSizeF> sizes;
    QList<QDateTime> dates;
    for (const QFileInfo& copy : srcimage.entryInfoList(QDir::Files, QDir::Name)) {
        copies.append(copy.filePath());
        sizes.append(QSizeF(QImageReader(copy.filePath()).size()));
        dates.append(copy.lastModified());
    }
    if (copies.isEmpty())
        return kStatusOK;
    const QString work = QFileInfo(srcimage.path()).path();
    auto document = TemplateUtility::createImageInfoXml(copies, sizes, dates);
    if (!document || !TemplateUtility::updatePathImageInfoXml(document.get(), QStringLiteral("./srcimage"))
        || !document->writeToFile(work + QStringLiteral("/imageinfo.xml")))
        return kStatusFailure;
    QSaveFile layout(work + QStringLiteral("/layoutinfo.xml"));
    if (!layout.open(QIODevice::WriteOnly)
        || layout.write(TemplateUtility::createLayoutInfoXml(PersonGroupInfo()).toUtf8()) < 0 || !layout.commit())
        return kStatusFailure;
    return kStatusOK;
}
