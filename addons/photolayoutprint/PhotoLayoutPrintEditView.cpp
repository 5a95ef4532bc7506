#include "addons/photolayoutprint/PhotoLayoutPrintEditView.h"

#include "addons/photolayoutprint/PhotoLayoutPrintDataManager.h"

#include "common/counters/SurveyWrapper.h"
#include "common/launch/AnalyzeOption.h"
#include "controls/appearance/GXPartsImage.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/main/PrintMainBase.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewStatus.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "templates/layoutinfo/PersonGroupInfo.h"
#include "templates/theme/ThemeUtility.h"
#include "templates/utility/TemplateUtility.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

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

// A free name in `folder` for a copy of `source`: its own name, else "<base>-2.<ext>" and on.
QString freeName(const QDir& folder, const QFileInfo& source)
{
    QString name = source.fileName();
    for (int n = 2; folder.exists(name); ++n)
        name = QStringLiteral("%1-%2.%3").arg(source.completeBaseName()).arg(n).arg(source.suffix());
    return name;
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
    const auto files = projectFileManager();
    // A project given back by the scanning program, or copied from another work, has its theme.
    if (QFileInfo(files->pathAddOnXPrintWorkXPrintLmqTemplate()).isDir())
        return kStatusOK;
    const QString folder = chosen.isEmpty() ? themeFolder(QString()) : chosen;
    ThemeUtility themes;
    const auto theme = folder.isEmpty() ? std::nullopt : themes.getThemeFromDirectory(folder);
    quint32 error = 0;
    if (!theme || !themes.copyTheme(&*theme, files->pathAddOnXPrintWorkXPrintLmq(), &error)
        || (!photos.isEmpty() && addImages(photos) != kStatusOK)) {
        deleteProject(false);
        return kStatusFailure;
    }
    return kStatusOK;
}

StatusCode PhotoLayoutPrintEditView::addImages(const QStringList& paths)
{
    // With the edit screen open, photos go through the editor's intake: the material list,
    // its undo and the project's limit.
    if (editViewBaseController() && editViewBaseController()->materialList())
        return EditViewBase::addImages(paths);
    const auto files = projectFileManager();
    if (!files || files->currentIdentifier().isNull())
        return kStatusNoProject;
    const QDir srcimage(files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage());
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

QString PhotoLayoutPrintEditView::themeFolder(const QString& themeId) const
{
    const auto files = projectFileManager();
    if (!files || (!themeId.isEmpty() && !ProjectFileManager::isPlainName(themeId)))
        return {};
    QStringList roots { files->pathAddOnXPrintTemplate() };
    if (PrintMainBase* main = printMain(); main && !main->entryPluginPath().isEmpty())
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
