#include "editor/view/ThemeProjectEditView.h"

#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewStatus.h"
#include "editor/view/EditViewThemeProject.h"

#include <utility>

StatusCode ThemeProjectEditView::setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                                      const QVariantList& liaisonParams)
{
    const QVariantMap params = liaisonParams.isEmpty() ? QVariantMap() : liaisonParams.front().toMap();
    // The base takes the theme only from the user's installed themes; the add-on's own come
    // here, and so do the photos, which the new project copies in.
    QVariantMap forBase = params;
    forBase.remove(QStringLiteral("theme"));
    forBase.remove(QStringLiteral("images"));
    if (const StatusCode status = EditViewBase::setLiaisonParameters(actionType, delegate, { forBase });
        status != kStatusOK)
        return status;
    const auto files = projectFileManager();
    if (!files)
        return kStatusInvalidArgument;
    files->resetDataRoot();
    const QString theme = themeFolder(params.value(QStringLiteral("theme")).toString());
    if (theme.isEmpty())
        return kStatusFailure;
    m_newProjectTheme = theme;
    // A paper goes with a theme only (the paper-size window of downloaded themes names one).
    const QString paper = params.value(QStringLiteral("paperSizeId")).toString();
    setLiaisonPaperSizeId(params.contains(QStringLiteral("theme")) ? paper : QString());
    m_newProjectPhotos = params.value(QStringLiteral("images")).toStringList();
    return kStatusOK;
}

StatusCode ThemeProjectEditView::createProject(QVariantMap* project)
{
    const QString chosen = std::exchange(m_newProjectTheme, {});
    const QStringList photos = std::exchange(m_newProjectPhotos, {});
    if (const StatusCode status = EditViewBase::createProject(project); status != kStatusOK)
        return status;
    return EditViewThemeProject::fillNewProject(*this, chosen, photos);
}

QString ThemeProjectEditView::themeFolder(const QString& themeId) const
{
    return EditViewThemeProject::themeFolder(*this, themeId);
}
