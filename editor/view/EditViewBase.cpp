/*
 * Carries one print project through its life behind the host's add-on view: it is created or
 * picked, checked, opened in an edit screen, saved, closed, and described to the host as a map of
 * properties. setPrintMain comes first, since it makes the project file manager the project calls
 * need. createProject or setProject then makes a project current and sets the mode that createView
 * acts on. On the way out canDestroyView does the saving, and destroyView drops the screen and the
 * working folders. Results travel as status codes.
 */
#include "editor/view/EditViewBase.h"

#include "common/ui/AddOnMenuBar.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PageViewController.h"
#include "templates/theme/ThemeUtility.h"

#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/ui/AlertPanel.h"
#include "common/ui/MessageUtility.h"
#include "common/util/GXHelper.h"
#include "controls/appearance/GXPartsImage.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/main/PrintMainBase.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/project/DamagedProjectFiles.h"
#include "editor/project/ProjectFileIdentifier.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewStatus.h"
#include "templates/theme/ThemeUtility.h"
#include "workdocs/manager/WorkManager.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/NotificationCenter.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

LUMENO_REGISTER_CLASS(EditViewBase, AddOnView)

EditViewBase::EditViewBase() = default;
EditViewBase::~EditViewBase() = default;

void EditViewBase::setPrintMain(PrintMainBase* printMain)
{
    // Each non-null main gets a new manager, so whatever project the former one had loaded is no
    // longer current. A null main leaves no manager at all, and the project methods then answer
    // with an error status or an empty value.
    m_printMain = printMain;
    if (!printMain) {
        m_pjManager.reset();
        return;
    }
    m_pjManager = std::make_shared<ProjectFileManager>(printMain);
    m_pjManager->setAddOnInfo(printMain->entryPluginPath());
    const QString themes = m_pjManager->pathAddOnXPrintTemplate();
    if (!themes.isEmpty() && !QFileInfo(themes).isDir())
        QDir().mkpath(themes);
}

void EditViewBase::setEditViewBaseController(std::unique_ptr<IEditViewBaseController> controller)
{
    m_editViewBaseController = std::move(controller);
}

// ---- The view ----------------------------------------------------------------------------------

void EditViewBase::initialize()
{
    AddOnView::initialize();
    m_isOptionBootForScan = false;
    m_isDisplayCast = true;
}

StatusCode EditViewBase::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu)
{
    // The liaison's hand-over is used once, whatever happens below.
    const QStringList images = std::exchange(m_passedImages, {});
    const QString theme = std::exchange(m_pathLiaisonTheme, {});
    // Validation runs before the base class creates anything, so a project the user declines to
    // open leaves no view behind.
    if (const StatusCode status = validateOpenProject(ownerWindow); status != kStatusOK)
        return status;
    if (const StatusCode status = AddOnView::createView(ownerWindow, addOnView, controlView, menu); status != kStatusOK)
        return status;
    if (!images.isEmpty())
        if (const StatusCode status = addImages(images); status != kStatusOK)
            return status;
    const QString project = m_pjManager->pathAddOnXPrintWorkXPrintLmq();
    // The project's template folder is the sign that it has a theme. The tests below copy in a
    // liaison theme, or ask for one, only while that folder is missing, so a project keeps the
    // theme it already has.
    ThemeUtility themes;
    // A project handed over with a theme takes that theme's template first.
    if (!theme.isEmpty() && !QFileInfo(m_pjManager->pathAddOnXPrintWorkXPrintLmqTemplate()).isDir()) {
        const auto info = themes.getThemeFromDirectory(theme);
        quint32 error = 0;
        if (!info || !themes.copyTheme(&*info, project, &error))
            return kStatusEditScreenFailed;
    }
    std::optional<QVariantMap> themeInfo;
    // A new project without a theme yet gets one from the theme dialog; abandoned there, it goes.
    if (m_execProjectMode == 0 && theme.isEmpty() && m_showCaseProjectPath.isEmpty()
        && !QFileInfo(m_pjManager->pathAddOnXPrintWorkXPrintLmqTemplate()).isDir()) {
        bool changed = false;
        quint32 error = 0;
        if (!m_pjManager->showThemeSelectionDialog(ownerWindow, nullptr, images, m_isDisplayCast, &changed, &error)) {
            // Although asked to confirm, deleteProject puts no question while the template folder
            // is missing, which is the usual case after leaving the dialog. The status then tells
            // an error in the dialog from a user who simply backed out.
            deleteProject(true);
            m_isOptionBootForScan = false;
            return error != 0 ? kStatusFailure : kStatusNewProjectAbandoned;
        }
        themeInfo = m_pjManager->themeSelectionInfo();
    }
    // A project without its settings file is new: its pages are designed from its theme.
    if (!themeInfo && !QFileInfo::exists(m_pjManager->pathAddOnXPrintWorkXPrintLmqWorkProjectSetting())
        && !QFileInfo::exists(project + QStringLiteral("/work/docseq.wkx"))) {
        // The project folder itself is read as a theme here, because a theme copied above now lies
        // in it. If either file exists, themeInfo stays empty and the controller is not given a
        // theme to design from.
        themeInfo = themes.getThemeFromDirectory(project);
        if (!themeInfo)
            return kStatusEditScreenFailed;
    }
    auto controller = std::make_unique<EditViewBaseController>();
    controller->createWorkshopView(this, images, themeInfo);
    // createWorkshopView's outcome is judged by what it leaves behind: without both a data manager
    // and a view the local controller is dropped, and the member is not replaced.
    if (!controller->dataManager() || !controller->view())
        return kStatusEditScreenFailed;
    if (addOnView)
        *addOnView = controller->view();
    if (controlView)
        *controlView = controller->createControlView();
    if (menu)
        *menu = AddOnMenuBar::holding(controller->fileMenu());
    // Ownership moves only after the out parameters have been filled from the local pointer, which
    // is null from here on. The scan steps that follow run with the controller in place.
    setEditViewBaseController(std::move(controller));
    // Started by the scanning program: its photos are in the project's folder already and
    // reach the material list as the screen is built.
    if (m_isOptionBootForScan) {
        scanDidDonePart1();
        scanDidDonePart2(false);
    }
    return kStatusOK;
}

bool EditViewBase::isUnreceivedNewWork() const
{
    // Three things must hold: the screen was never completed, createProject recorded an
    // identifier, and that project is still the current one. The last test keeps a different
    // project, opened later, from being taken for the new one.
    return !m_bCreateWorkshopCompleted && m_pjManager && !m_createdProjectIdentifier.isEmpty()
        && m_createdProjectIdentifier == m_pjManager->currentIdentifier();
}

void EditViewBase::closeAbandonedOpening()
{
    // The order matters: what the cleanup needs is copied to locals, the host is asked to drop the
    // view, and then the project's folder and tree node go. Holding the manager by shared pointer
    // keeps it alive even if this object is destroyed in between.
    IDiraVudeInterface* host = m_printMain ? m_printMain->diraVudeIF() : nullptr;
    // A new work whose screen never came up is no work the user has: it goes with its photos
    // and its node. A work that existed before stays as it was.
    const std::shared_ptr<ProjectFileManager> unreceived = isUnreceivedNewWork() ? m_pjManager : nullptr;
    const QString identifier = unreceived ? unreceived->currentIdentifier() : QString();
    const QString addOn = m_printMain ? m_printMain->addonName() : QString();
    // Clearing the record makes isUnreceivedNewWork false, so a second call cannot try to remove
    // the same project again.
    if (unreceived)
        m_createdProjectIdentifier.clear();
    // The host may release this view here: only what was taken above is used after it.
    if (auto* windows = host ? host->queryInterface<IDiraVudeViewController>(QStringLiteral("IDiraVudeViewController")) : nullptr)
        windows->requestDestroyAddOnView(this);
    if (!unreceived)
        return;
    // A folder that cannot be removed is logged, and the tree node is still taken out below.
    if (!unreceived->deleteCurrentProject())
        qWarning().noquote() << "the abandoned new work" << identifier << "could not be removed";
    auto* tree = host ? host->queryInterface<IDiraVudeGlobalMenu>(QStringLiteral("IDiraVudeGlobalMenu")) : nullptr;
    DiraVudeGlobalMenuNodeInfo node;
    const QVariantMap attributes { { QStringLiteral("AddOnId"), addOn }, { QStringLiteral("Uniquekey"), identifier } };
    // The host finds the node by these two attributes, the add-on's name and the project's
    // identifier; if they are not accepted, no node is deleted.
    if (tree && node.setAttribute(&attributes) == kStatusOK)
        tree->deleteNode(&node);
}

StatusCode EditViewBase::updateView()
{
    if (m_isOptionBootForScan) {
        // Cleared before the work starts, so the scanned images are taken in once and a later
        // update goes straight to the message check.
        m_isOptionBootForScan = false;
        scanDidDonePart1();
        QList<QVariantMap> records;
        // Original and working path are the same, since the scanned file is used where it lies.
        for (const QString& path : std::as_const(m_scanImages))
            records.append({ { QStringLiteral("OriginalFilePath"), path }, { QStringLiteral("WorkingFilePath"), path } });
        evAddImagesInformation(records);
        scanDidDonePart2(true);
    }
    CommonEditHelper::showInvalidImageMessageIfNeeded(ownerWindow());
    return kStatusOK;
}

bool EditViewBase::canDestroyView()
{
    // An abandoned opening has nothing to save: the project stays as it was.
    const auto* screen = dynamic_cast<EditViewBaseController*>(m_editViewBaseController.get());
    if (screen && screen->isBuildAbandoned())
        return true;
    // While the screen is still being built the host is refused, so a half-built project is not
    // saved over the one on disk.
    if (!m_bCreateWorkshopCompleted)
        return false;
    if (!AddOnView::canDestroyView())
        return true;
    EditDataManagerBase* data = m_editViewBaseController ? m_editViewBaseController->dataManager() : nullptr;
    if (m_editViewBaseController)
        m_editViewBaseController->finishOperation();
    // Every way out of the screen and of the program comes here before the save, most without
    // a click that would take the focus from the text being typed: the edit in progress is
    // handed in first, or its words would be left out of the save.
    if (data)
        data->updateSelectedPageObjectInfos(true);
    // Observers of the closing notice are told before the save, with the data manager still in
    // place.
    platform::NotificationCenter::defaultCenter().postNotification(kCloseOperatorNotification, this);
    if (m_pjManager)
        m_pjManager->saveCurrentProject();
    if (data) {
        data->synchronizeCacheFile();
        // The inner call runs first: the project is written, and its result decides what
        // saveDefaultTextInfo is told. The draw target is then put back on the current page, as
        // duplicateProject also does after its save.
        data->saveDefaultTextInfo(data->saveProjectData());
        data->resetDrawTargetToCurrentPage();
    }
    return true;
}

void EditViewBase::destroyView()
{
    AddOnView::destroyView();
    // The project's picture in the project lists is its first page as last shown.
    if (auto* screen = dynamic_cast<EditViewBaseController*>(m_editViewBaseController.get()); screen && screen->isBuilt())
        screen->pageViewController()->makeArtletTopPageThumbnail();
    // The thumbnail above is drawn by the screen, so the controller may go only after it. The
    // folders are removed last, once no screen is left to use them.
    m_editViewBaseController.reset();
    if (!m_pjManager || m_pjManager->currentIdentifier().isNull())
        return;
    // The undo folder goes too, so undo steps do not outlive the view. The test for an empty path
    // must stay, because a QDir made from an empty string stands for the working directory.
    for (const QString& folder : { m_pjManager->pathPreferenceTemporary(), m_pjManager->pathAddOnXPrintWorkXPrintLmqUndo() })
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            QDir(folder).removeRecursively();
}

// ---- The project -------------------------------------------------------------------------------

StatusCode EditViewBase::createProject(QVariantMap* project)
{
    if (!project || !m_pjManager)
        return kStatusInvalidArgument;
    // The scanning program has made its project already, so that one is opened instead of a new
    // one. setProject leaves the mode at 1, and createView therefore shows no theme dialog for it.
    if (m_isOptionBootForScan) {
        if (const StatusCode status = setProject(m_requesterProjectID); status != kStatusOK)
            return status;
        const auto info = getProjectInfo(QString(), kInfoAll);
        if (!info)
            return kStatusFailure;
        *project = *info;
        return kStatusOK;
    }
    m_pjManager->resetDataRoot();
    const auto created = m_pjManager->prepareNewProject(true);
    // Preparing a project does not settle that it is the current one; it has to be loaded as well,
    // since the path calls below work on the current project.
    if (!created || !m_pjManager->loadProject(created->identifier()))
        return kStatusFailure;
    // Recorded as soon as the project exists, so closeAbandonedOpening can still remove it if a
    // later step or the opening fails.
    m_createdProjectIdentifier = created->identifier();
    if (!m_showCaseProjectPath.isEmpty()) {
        if (!m_pjManager->copyProject(m_showCaseProjectPath))
            return kStatusFailure;
        // The copied work brings the identifier file of its own: the new name is kept.
        m_pjManager->saveCurrentProject();
    }
    const auto info = getProjectInfo(QString(), kInfoAll);
    if (!info)
        return kStatusFailure;
    *project = *info;
    // Made after any show case copy, so the folder for source images is there whether or not the
    // copied work brought one.
    if (!QDir().mkpath(m_pjManager->pathAddOnXPrintWorkXPrintLmqWorkSrcimage()))
        return kStatusFailure;
    // Mode 0 is what lets createView offer the theme dialog and validateOpenProject skip the paper
    // test. It is set last, so a failure above leaves the former mode.
    m_execProjectMode = 0;
    return kStatusOK;
}

StatusCode EditViewBase::setProject(const QString& projectId)
{
    if (projectId.isEmpty() || !m_pjManager)
        return kStatusInvalidArgument;
    m_pjManager->resetDataRoot();
    // The name test stands first in the condition, so an identifier that fails it is never turned
    // into a path.
    if (!ProjectFileManager::isPlainName(projectId) || !QFileInfo(m_pjManager->lmqPathFromProjectId(projectId)).isDir())
        return kStatusNoProject;
    m_pjManager->loadProject(projectId);
    // Mode 1 marks an existing project: validateOpenProject will insist on a paper size, and
    // createView will not ask for a theme.
    m_execProjectMode = 1;
    return kStatusOK;
}

StatusCode EditViewBase::validateOpenProject(QWidget* parentWindow)
{
    if (!parentWindow)
        return kStatusInvalidArgument;
    if (!m_pjManager || m_pjManager->currentIdentifier().isNull())
        return kStatusNoProject;
    // Damaged files are dealt with before the paper size is read from the same project folder.
    if (const StatusCode status = checkDamagedFiles(parentWindow); status != kStatusOK)
        return status;
    if (m_execProjectMode != 1)
        return kStatusOK;
    // There are three outcomes: a filled map opens the project, an empty map gives the country
    // mismatch warning, and no map at all gives the critical load error. Projects in mode 0
    // returned above, as they may not have a theme to read a paper size from yet.
    const auto paper = ThemeUtility::getPaperSizeAndOrientation(m_pjManager->pathAddOnXPrintWorkXPrintLmq());
    if (paper && !paper->isEmpty())
        return kStatusOK;
    const QString key = paper ? QStringLiteral("CountryMismatch") : QStringLiteral("FailedToLoad");
    MessageUtility::showMessage(ResourceSelector::frameworkLocalizedString(key),
                                ResourceSelector::frameworkLocalizedString(QStringLiteral("CommonEdit_00110")), QString(),
                                QString(), paper ? MessageUtility::kIconWarning : MessageUtility::kIconCritical,
                                parentWindow);
    return kStatusFailure;
}

StatusCode EditViewBase::checkDamagedFiles(QWidget* parentWindow)
{
    const QString project = m_pjManager ? m_pjManager->pathAddOnXPrintWorkXPrintLmq() : QString();
    const QStringList damaged = DamagedProjectFiles::find(project);
    if (damaged.isEmpty())
        return kStatusOK;
    QStringList names;
    // The messages show bare file names, while the full entries in damaged are kept for the calls
    // that work on the files.
    for (const QString& file : damaged)
        names.append(QStringLiteral("“%1”").arg(QFileInfo(file).fileName()));
    const QString work = m_pjManager->currentProjectId()->projectName();
    const auto text = [](const char* key) { return ResourceSelector::frameworkLocalizedString(QLatin1String(key)); };
    const QString list = names.join(QStringLiteral(", "));
    // Without a page left there is nothing to open: the user is told, and nothing changes.
    if (!DamagedProjectFiles::leavesAPage(project, damaged)) {
        MessageUtility::showMessage(text("DamagedProjectCannotOpenMessage").arg(work, list), text("CommonEdit_00110"),
                                    QString(), QString(), MessageUtility::kIconCritical, parentWindow);
        return kStatusFailure;
    }
    // Nothing is touched unless the user says so: the default (and Escape) keeps the work
    // closed as it is.
    const qint32 answer = MessageUtility::showMessage(
        text("DamagedProjectFilesMessage").arg(work, list, DamagedProjectFiles::kFolderName),
        text("DamagedProjectFilesKeepClosed"), QString(), text("DamagedProjectFilesOpen"), MessageUtility::kIconWarning,
        parentWindow);
    // Only the third button goes on. Closing the box in some other way counts as keeping the work
    // shut.
    if (answer != AlertPanel::kOtherReturn)
        return kStatusFailure;
    // An empty result means that nothing was set aside, so the project stays closed instead of
    // being opened with the damaged files still in place.
    if (DamagedProjectFiles::keepAside(project, damaged).isEmpty()) {
        MessageUtility::showMessage(text("DamagedProjectFilesNotKept").arg(work), text("CommonEdit_00110"), QString(),
                                    QString(), MessageUtility::kIconCritical, parentWindow);
        return kStatusFailure;
    }
    return kStatusOK;
}

StatusCode EditViewBase::deleteProject(bool askUser)
{
    // A current project is needed with its folder on disk; otherwise there is nothing to delete,
    // and the status says so before any question is asked.
    if (!m_pjManager || m_pjManager->pathAddOnXPrintWork().isEmpty() || m_pjManager->currentIdentifier().isNull()
        || !QFileInfo(m_pjManager->pathAddOnXPrintWorkXPrintLmq()).isDir())
        return kStatusNoProject;
    // A project abandoned before a theme was chosen has no template and goes without asking.
    if (askUser && QFileInfo(m_pjManager->pathAddOnXPrintWorkXPrintLmqTemplate()).isDir()) {
        // Return keeps the work.
        const qint32 answer = MessageUtility::askWithSafeReturn(
            ResourceSelector::frameworkLocalizedString(QStringLiteral("WantToDelete")),
            ResourceSelector::frameworkLocalizedString(QStringLiteral("ButtonTitleYes")),
            ResourceSelector::frameworkLocalizedString(QStringLiteral("ButtonTitleNo")), MessageUtility::kIconWarning,
            nullptr);
        // Only an answer of 1 deletes. Declining has a status of its own, so the caller can tell
        // it from a removal that failed.
        if (answer != 1)
            return kStatusProjectDeleteDeclined;
    }
    // A folder left half removed would come back in the tree: the host must keep its node.
    return m_pjManager->deleteCurrentProject() ? kStatusOK : kStatusFailure;
}

StatusCode EditViewBase::renameProject(const QString& name, QString* resultName)
{
    if (name.isEmpty() || !resultName)
        return kStatusInvalidArgument;
    // Emptied before the attempt, so after a failure the caller does not find an old name in it.
    resultName->clear();
    // The corrected name may differ from the one typed, or be empty, which counts as a failure.
    // The caller must show resultName and not its own input.
    const QString trimmed = GXHelper::correctWorkshopName(name);
    if (trimmed.isEmpty() || !m_pjManager || !m_pjManager->renameCurrentProject(trimmed))
        return kStatusFailure;
    *resultName = trimmed;
    return kStatusOK;
}

StatusCode EditViewBase::duplicateProject(QVariantMap* project, bool needsErrorDialog, bool* dialogIsDisplayed)
{
    if (dialogIsDisplayed)
        *dialogIsDisplayed = false;
    if (!project)
        return kStatusInvalidArgument;
    if (!m_pjManager || m_pjManager->pathAddOn().isEmpty())
        return kStatusNoProject;
    // Tells the caller that the user has already seen a message, so it need not add another. It
    // reports this only if dialogs were asked for and the caller passed a flag to receive it.
    const auto shown = [&] {
        if (needsErrorDialog && dialogIsDisplayed)
            *dialogIsDisplayed = true;
    };
    // The copy would be one more, so a count equal to the limit is already refused.
    if (m_pjManager->enumProjectIds().size() >= ProjectFileManager::kMaxProjectCount) {
        if (needsErrorDialog)
            MessageUtility::showMessage(
                ResourceSelector::frameworkLocalizedString(QStringLiteral("ProjectNumberOverLimitMessage"))
                    .arg(ProjectFileManager::kMaxProjectCount),
                ResourceSelector::frameworkLocalizedString(QStringLiteral("CommonEdit_00110")), QString(), QString(),
                MessageUtility::kIconWarning, nullptr);
        shown();
        return kStatusFailure;
    }
    if (EditDataManagerBase* data = m_editViewBaseController ? m_editViewBaseController->dataManager() : nullptr) {
        // The copy is made from the saved work: with the text being typed.
        data->updateSelectedPageObjectInfos(true);
        // A failed save stops the duplication, since the copy would otherwise lack the latest
        // edits. Without an open screen this block is skipped and the project is copied as it
        // stands on disk.
        if (!data->saveProjectData(needsErrorDialog)) {
            shown();
            return kStatusFailure;
        }
        data->resetDrawTargetToCurrentPage();
    }
    const auto copy = m_pjManager->duplicateCurrentProject(needsErrorDialog);
    if (!copy) {
        shown();
        return kStatusFailure;
    }
    // Asking by the copy's identifier loads it in a manager of its own, so the original stays the
    // current project.
    const auto info = getProjectInfo(copy->identifier(), kInfoAll);
    if (!info)
        return kStatusFailure;
    *project = *info;
    return kStatusOK;
}

StatusCode EditViewBase::enumProjects(QVariantList* projects, const QVariantMap&, QVariant* result)
{
    if (!projects || !result || !m_pjManager)
        return kStatusInvalidArgument;
    m_pjManager->resetDataRoot();
    *result = QVariantMap();
    projects->clear();
    // A project whose information cannot be read is left out of the list, and the call still
    // succeeds with the rest.
    for (const auto& id : m_pjManager->enumProjectIds())
        if (const auto info = getProjectInfo(id->identifier(), kInfoAll))
            projects->append(*info);
    return kStatusOK;
}

QVariant EditViewBase::getProjectID()
{
    if (!m_pjManager || m_pjManager->currentIdentifier().isNull())
        return {};
    return m_pjManager->currentIdentifier();
}

StatusCode EditViewBase::getProjectInfo(QVariant* info)
{
    if (!info)
        return kStatusInvalidArgument;
    if (!m_pjManager || m_pjManager->currentIdentifier().isNull())
        return kStatusNoProject;
    const auto project = getProjectInfo(QString(), kInfoAll);
    if (!project)
        return kStatusFailure;
    *info = *project;
    return kStatusOK;
}

std::optional<QVariantMap> EditViewBase::getProjectInfo(const QString& identifier, quint32 flags)
{
    if (!m_pjManager)
        return std::nullopt;
    // A null identifier means the current project. Any other, even an empty one, is loaded through
    // a separate manager, so that asking about a project never changes which one is current.
    std::shared_ptr<ProjectFileManager> manager = m_pjManager;
    if (!identifier.isNull()) {
        manager = std::make_shared<ProjectFileManager>(m_printMain);
        manager->setAddOnInfo(m_pjManager->pathUnitFolder());
        if (!manager->loadProject(identifier))
            return std::nullopt;
    }
    if (manager->currentIdentifier().isNull())
        return std::nullopt;
    QVariantMap out;
    // A value that is invalid or null leaves its key out of the map, so callers must test for a
    // key's presence and not expect an empty entry.
    const auto put = [&out](quint32 bit, quint32 flags, const char* key, const QVariant& value) {
        if ((flags & bit) && value.isValid() && !value.isNull())
            out.insert(QLatin1String(key), value);
    };
    put(kInfoIdentifier, flags, "identifier", manager->currentIdentifier());
    put(kInfoName, flags, "name", manager->currentProjectId()->projectName());
    const QDateTime modified = manager->projectModificationDate();
    put(kInfoModificationDate, flags, "modificationDateTime", modified.isValid() ? QVariant(modified) : QVariant());
    const QString folder = manager->pathAddOnXPrintWorkXPrintLmq();
    if (flags & kInfoPaperSize) {
        std::shared_ptr<const EditPaperSize> paper;
        EditDataManagerBase* data = m_editViewBaseController ? m_editViewBaseController->dataManager() : nullptr;
        // For the current project with a screen open, the data manager gives the paper in use. In
        // other cases the paper name stored with the project is looked up.
        if (identifier.isNull() && data)
            paper = data->paperSize();
        else if (const auto stored = ThemeUtility::getPaperSizeAndOrientation(folder))
            paper = CommonEditHelper::paperSizeForPaperName(stored->value(QStringLiteral("paperSize")).toString());
        if (paper)
            put(kInfoPaperSize, flags, "paperSize", paper->displayName());
    }
    if (flags & kInfoPageThumbnail) {
        const QString pages = manager->pathAddOnXPrintWorkXPrintLmqCachePage();
        const QString top = pages + QStringLiteral("/ArtletTopThumbnail.png");
        // The picture destroyView has made of the first page is preferred. Failing that, the path
        // is put together from the first page's identifier, so page "p1" gives "p1.png" in the
        // page cache; that file's existence is not tested, so the caller must cope with a missing
        // one.
        if (QFileInfo(top).isFile())
            out.insert(QStringLiteral("pageThumbnailPath"), top);
        else if (const auto sequence = WorkManager::docseqInfoList(folder); sequence && !sequence->isEmpty())
            out.insert(QStringLiteral("pageThumbnailPath"),
                       pages + QLatin1Char('/') + sequence->front().value(QStringLiteral("docseqinfo_pageID")).toString()
                           + QStringLiteral(".png"));
    }
    if (flags & kInfoIcons) {
        if (const auto icon = partsImageOfWorkshopIcon()) {
            // Each button state is tested by itself, so an icon set that lacks one state still
            // delivers the others.
            put(kInfoIcons, flags, "globalMenuIconNormal", icon->normal().isNull() ? QVariant() : QVariant(icon->normal()));
            put(kInfoIcons, flags, "globalMenuIconMouseOver", icon->select().isNull() ? QVariant() : QVariant(icon->select()));
            put(kInfoIcons, flags, "globalMenuIconButtonDown", icon->click().isNull() ? QVariant() : QVariant(icon->click()));
            put(kInfoIcons, flags, "globalMenuIconHold", icon->hold().isNull() ? QVariant() : QVariant(icon->hold()));
            put(kInfoIcons, flags, "globalMenuIconDisable", icon->grayout().isNull() ? QVariant() : QVariant(icon->grayout()));
        }
    }
    return out;
}

// ---- Launch options, liaisons, drops, notices ------------------------------------------------------

StatusCode EditViewBase::setExecParameters(const QString&)
{
    return kStatusLaunchOptionsNotHandled;
}

StatusCode EditViewBase::setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                              const QVariantList& liaisonParams)
{
    const QString addOn = m_printMain ? m_printMain->addonName() : QString();
    // The action must carry this add-on's own name, and a delegate is not accepted.
    if (addOn.isEmpty() || actionType != addOn || delegate || !m_pjManager)
        return kStatusInvalidArgument;
    if (liaisonParams.isEmpty())
        return kStatusOK;
    // Only the first entry is read. What it holds waits in members until createView takes it, so
    // this call has to come before the view is created.
    const QVariantMap params = liaisonParams.front().toMap();
    if (params.contains(QStringLiteral("theme"))) {
        m_pjManager->resetDataRoot();
        // The identifier may come from downloaded content: it must name an entry of the
        // theme folder and nothing else.
        const QString theme = params.value(QStringLiteral("theme")).toString();
        const QString folder = m_pjManager->pathAddOnXPrintTemplate() + QLatin1Char('/') + theme + QStringLiteral(".lmq");
        // The path is put together first but touches the disk only once the name and the template
        // folder have passed.
        if (!ProjectFileManager::isPlainName(theme) || m_pjManager->pathAddOnXPrintTemplate().isEmpty()
            || !QFileInfo(folder).isDir())
            return kStatusFailure;
        m_pathLiaisonTheme = folder;
        const QString paper = params.value(QStringLiteral("paperSizeId")).toString();
        if (!paper.isEmpty())
            m_liaisonPaperSizeId = paper;
    }
    const QVariant images = params.value(QStringLiteral("images"));
    // The list replaces images handed over earlier. Without an "images" entry that converts to a
    // list, the former one stays.
    if (images.canConvert<QStringList>())
        m_passedImages = images.toStringList();
    return kStatusOK;
}

void EditViewBase::didDeleteProject(const QString&, const QString&)
{
}

void EditViewBase::didRenameProject(const QString& projectId, const QString&)
{
    // Renaming some other project leaves the display alone.
    if (m_pjManager && !projectId.isEmpty() && projectId == m_pjManager->currentIdentifier())
        CommonEditHelper::displayInformationData(QString(""), this);
}

void EditViewBase::didDuplicateProject(const QString&, const QString&)
{
}

// ---- For subclasses -------------------------------------------------------------------------------

std::unique_ptr<EditDataManagerBase> EditViewBase::newAddOnDataManager()
{
    // A subclass supplies its own kind of data manager here and leaves init() to
    // createDataManager, which would otherwise run it a second time.
    return std::make_unique<EditDataManagerBase>();
}

std::unique_ptr<EditDataManagerBase> EditViewBase::createDataManager()
{
    std::unique_ptr<EditDataManagerBase> manager = newAddOnDataManager();
    // A manager whose init() fails is destroyed here, so callers get either one that is ready for
    // use or null.
    if (manager && !manager->init())
        return nullptr;
    return manager;
}

std::shared_ptr<GXPartsImage> EditViewBase::partsImageOfWorkshopIcon()
{
    // The bundle is looked up by this class's fixed name, so a subclass that keeps this method
    // gets the same icon.
    return GXPartsImage::partsImageWithBaseFileName(QStringLiteral("GlobalMenu_Icon_WorkShop"), QStringLiteral("png"),
                                                    platform::Bundle::bundleForClass(QStringLiteral("EditViewBase")));
}

quint32 EditViewBase::previewCount() const
{
    EditDataManagerBase* data = m_editViewBaseController ? m_editViewBaseController->dataManager() : nullptr;
    // Without a screen there are no pages to preview, hence zero.
    return data ? data->previewCount() : 0;
}
