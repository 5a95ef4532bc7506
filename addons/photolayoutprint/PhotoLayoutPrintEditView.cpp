#include "addons/photolayoutprint/PhotoLayoutPrintEditView.h"

#include "addons/photolayoutprint/PhotoLayoutPrintDataManager.h"

#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/counters/SurveyWrapper.h"
#include "common/launch/AnalyzeOption.h"
#include "controls/appearance/GXPartsImage.h"
#include "editor/main/PrintMainBase.h"
#include "editor/project/ProjectFileIdentifier.h"
#include "editor/project/ProjectFileManager.h"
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
    // here, and so do the photos, which are copied into the new project below.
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
    return makeNewProject(theme, params.value(QStringLiteral("images")).toStringList()) ? kStatusOK : kStatusFailure;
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

bool PhotoLayoutPrintEditView::makeNewProject(const QString& themeFolder, const QStringList& photos)
{
    ThemeUtility themes;
    const auto theme = themes.getThemeFromDirectory(themeFolder);
    if (!theme)
        return false;
    QVariantMap info;
    if (createProject(&info) != kStatusOK)
        return false;
    const auto files = projectFileManager();
    quint32 error = 0;
    const auto abandon = [&] {
        deleteProject(false);
        return false;
    };
    if (!themes.copyTheme(&*theme, files->pathAddOnXPrintWorkXPrintLmq(), &error))
        return abandon();
    const QDir srcimage(files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage());
    QStringList copies;
    QList<QSizeF> sizes;
    QList<QDateTime> dates;
    for (const QString& photo : photos) {
        const QFileInfo source(photo);
        if (!source.isFile())
            continue;
        const QString copy = srcimage.filePath(freeName(srcimage, source));
        if (!QFile::copy(photo, copy))
            continue;
        copies.append(copy);
        sizes.append(QSizeF(QImageReader(copy).size()));
        dates.append(source.lastModified());
    }
    if (!copies.isEmpty()) {
        // The automatic flow reads the photos from the work's information files.
        const QString work = QFileInfo(srcimage.path()).path();
        auto document = TemplateUtility::createImageInfoXml(copies, sizes, dates);
        if (!document || !TemplateUtility::updatePathImageInfoXml(document.get(), QStringLiteral("./srcimage"))
            || !document->writeToFile(work + QStringLiteral("/imageinfo.xml")))
            return abandon();
        QSaveFile layout(work + QStringLiteral("/layoutinfo.xml"));
        if (!layout.open(QIODevice::WriteOnly)
            || layout.write(TemplateUtility::createLayoutInfoXml(PersonGroupInfo()).toUtf8()) < 0 || !layout.commit())
            return abandon();
    }
    files->saveCurrentProject();
    addProjectNode();
    return true;
}

void PhotoLayoutPrintEditView::addProjectNode()
{
    PrintMainBase* main = printMain();
    IDiraVudeInterface* host = main ? main->diraVudeIF() : nullptr;
    auto* menu = host ? dynamic_cast<IDiraVudeGlobalMenu*>(host->getInterface(QStringLiteral("IDiraVudeGlobalMenu")))
                      : nullptr;
    const auto project = getProjectInfo(QString(), kInfoAll);
    if (!menu || !project)
        return;
    DiraVudeGlobalMenuNodeInfo parent;
    const QVariantMap parentAttributes { { QStringLiteral("AddOnId"), main->addonName() } };
    parent.setAttribute(&parentAttributes);
    QVariantMap attributes { { QStringLiteral("AddOnId"), main->addonName() },
                             { QStringLiteral("Uniquekey"), project->value(QStringLiteral("identifier")) },
                             { QStringLiteral("Name"), project->value(QStringLiteral("name")) } };
    const std::pair<const char*, const char*> icons[] = {
        { "Thumbnail", "globalMenuIconNormal" }, { "ThumbnailMouseOver", "globalMenuIconMouseOver" },
        { "ThumbnailButtonDown", "globalMenuIconButtonDown" }, { "ThumbnailHold", "globalMenuIconHold" },
        { "ThumbnailDisable", "globalMenuIconDisable" },
    };
    for (const auto& [key, source] : icons)
        if (project->contains(QLatin1String(source)))
            attributes.insert(QLatin1String(key), project->value(QLatin1String(source)));
    DiraVudeGlobalMenuNodeInfo node;
    node.setAttribute(&attributes);
    menu->createNode(&parent, &node);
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
