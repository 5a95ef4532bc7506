/*
 * Finds a theme folder on disk and puts that theme, with the photos, into a newly made project.
 * The folder lookup serves callers that know a theme id, and the fill step also uses it when it is
 * given no folder. Everything is reached through the view: its file manager supplies the paths,
 * and the view itself adds the photos or deletes the project.
 */
#include "editor/view/EditViewThemeProject.h"

#include "editor/main/PrintMainBase.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewBase.h"
#include "templates/theme/ThemeUtility.h"

#include <QDir>
#include <QFileInfo>

QString EditViewThemeProject::themeFolder(const EditViewBase& view, const QString& themeId)
{
    const auto files = view.projectFileManager();
    // The id becomes part of a path below, so one that is not a plain name is refused before any
    // folder is looked at.
    if (!files || (!themeId.isEmpty() && !ProjectFileManager::isPlainName(themeId)))
        return {};
    // The order of the roots is their precedence: a theme found under the first hides one of the
    // same name under the second.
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
    // The order matters: photos are added only after the theme has been copied, and an empty photo
    // list counts as success without calling the view.
    if (!theme || !themes.copyTheme(&*theme, files->pathAddOnXPrintWorkXPrintLmq(), &error)
        || (!photos.isEmpty() && view.addImages(photos) != kStatusOK)) {
        view.deleteProject(false);
        return kStatusFailure;
    }
    return kStatusOK;
}
