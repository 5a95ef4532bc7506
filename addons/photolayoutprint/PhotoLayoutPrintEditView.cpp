#include "addons/photolayoutprint/PhotoLayoutPrintEditView.h"

#include "addons/photolayoutprint/PhotoLayoutPrintDataManager.h"

#include "common/counters/SurveyWrapper.h"
#include "common/launch/AnalyzeOption.h"
#include "controls/appearance/GXPartsImage.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewStatus.h"
#include "editor/view/EditViewThemeProject.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <QFileInfo>

#include <utility>

LUMENO_REGISTER_CLASS(PhotoLayoutPrintEditView, EditViewBase)

namespace {

constexpr const char* kCounterFile = "PhotoLayoutPrint.srv";
constexpr const char* kLaunchCounter = "LaunchWS03";

void countLaunch()
{
    SurveyWrapper survey;
    if (!survey.initialize())
        return;
    survey.initializeCounterInfo(kCounterFile, nullptr, 0);
    survey.incrementCounterInfo(kLaunchCounter);
    survey.writeCounterInfo(kCounterFile);
    survey.terminate();
}

} // namespace

void PhotoLayoutPrintEditView::initialize()
{
    EditViewBase::initialize();
    setIsDisplayCast(false);
}

StatusCode PhotoLayoutPrintEditView::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView,
                                                QMenu** menu)
{
    const StatusCode status = EditViewBase::createView(ownerWindow, addOnView, controlView, menu);
    if (status == kStatusOK)
        countLaunch();
    return status;
}

StatusCode PhotoLayoutPrintEditView::setExecParameters(const QString& launchOptions)
{
    if (initializeCounter() <= 0)
        return kStatusNotInitialized;
    if (launchOptions.isEmpty())
        return kStatusInvalidArgument;
    const QString function = AnalyzeOption::optionParameter(AnalyzeOption::divideExecOption(launchOptions),
                                                            QStringLiteral("f"));
    if (!function.startsWith(kScanKeyword))
        return kStatusInvalidArgument;
    // The identifier comes from another process: it must name one of this add-on's projects.
    const QString project = function.mid(kScanKeyword.size());
    const auto files = projectFileManager();
    if (!files || !ProjectFileManager::isPlainName(project))
        return kStatusInvalidArgument;
    files->resetDataRoot();
    if (!QFileInfo(files->lmqPathFromProjectId(project)).isDir())
        return kStatusInvalidArgument;
    m_requesterProjectID = project;
    m_isOptionBootForScan = true;
    return kStatusOK;
}

StatusCode PhotoLayoutPrintEditView::setLiaisonParameters(const QString& actionType, platform::Object* delegate,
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
    m_newProjectPhotos = params.value(QStringLiteral("images")).toStringList();
    return kStatusOK;
}

StatusCode PhotoLayoutPrintEditView::createProject(QVariantMap* project)
{
    const QString chosen = std::exchange(m_newProjectTheme, {});
    const QStringList photos = std::exchange(m_newProjectPhotos, {});
    if (const StatusCode status = EditViewBase::createProject(project); status != kStatusOK)
        return status;
    return EditViewThemeProject::fillNewProject(*this, chosen, photos);
}

StatusCode PhotoLayoutPrintEditView::addImages(const QStringList& paths)
{
    const auto files = projectFileManager();
    return files ? EditViewThemeProject::copyPhotos(*files, paths) : kStatusNoProject;
}

QString PhotoLayoutPrintEditView::themeFolder(const QString& themeId) const
{
    return EditViewThemeProject::themeFolder(*this, themeId);
}

std::unique_ptr<EditDataManagerBase> PhotoLayoutPrintEditView::newAddOnDataManager()
{
    return std::make_unique<PhotoLayoutPrintDataManager>();
}

std::shared_ptr<GXPartsImage> PhotoLayoutPrintEditView::partsImageOfWorkshopIcon()
{
    return GXPartsImage::partsImageWithBaseFileName(QStringLiteral("GlobalMenu_Icon_PhotoLayoutPrint"),
                                                    QStringLiteral("png"),
                                                    platform::Bundle::bundleForClass(QStringLiteral("PhotoLayoutPrintEditView")));
}
