/*
 * Ties photo layout projects to the shared editing view: supplies their data manager, counts
 * launches and takes the return from the scanning program. createView lets the base class build
 * the view first and counts only a success. setExecParameters runs its checks from cheapest to the
 * one on disk and stores the requester's id and the scan flag last, so a refused launch leaves
 * both as they were.
 */
#include "addons/photolayoutprint/PhotoLayoutPrintEditView.h"

#include "addons/photolayoutprint/PhotoLayoutPrintDataManager.h"

#include "common/counters/SurveyWrapper.h"
#include "common/launch/AnalyzeOption.h"
#include "controls/appearance/GXPartsImage.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewStatus.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <QFileInfo>


LUMENO_REGISTER_CLASS(PhotoLayoutPrintEditView, EditViewBase)

namespace {

constexpr const char* kCounterFile = "PhotoLayoutPrint.srv";
constexpr const char* kLaunchCounter = "LaunchWS03";

// When the survey cannot start, the launch goes uncounted; nothing is returned, so createView
// still reports success.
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
    // Needs initialize() first: until then even a well-formed option is answered with
    // kStatusNotInitialized.
    if (initializeCounter() <= 0)
        return kStatusNotInitialized;
    if (launchOptions.isEmpty())
        return kStatusInvalidArgument;
    const QString function = AnalyzeOption::optionParameter(AnalyzeOption::divideExecOption(launchOptions),
                                                            QStringLiteral("f"));
    // The match is case-sensitive and must be at the start; the rest is the project id, so
    // "ZUL_WorkShop_PhotoLayoutPrint:x" gives "x".
    if (!function.startsWith(kScanKeyword))
        return kStatusInvalidArgument;
    // The identifier comes from another process: it must name one of this add-on's projects.
    const QString project = function.mid(kScanKeyword.size());
    const auto files = projectFileManager();
    // The name is checked before a path is built from it, so an id such as "../x" never reaches
    // the folder lookup.
    if (!files || !ProjectFileManager::isPlainName(project))
        return kStatusInvalidArgument;
    files->resetDataRoot();
    if (!QFileInfo(files->lmqPathFromProjectId(project)).isDir())
        return kStatusInvalidArgument;
    m_requesterProjectID = project;
    m_isOptionBootForScan = true;
    return kStatusOK;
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
