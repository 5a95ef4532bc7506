/*
 * Works out where an add-on's projects lie on disk, and creates, lists, loads, copies and deletes
 * them. Project paths grow link by link: data root, add-on name, "work", then the identifier with
 * its extension. A missing link yields an empty string that is passed down the chain, so callers
 * test for empty. Paths inside a project follow m_currentProject, so loadProject() comes first;
 * listing, creating and duplicating use controllers of their own and leave the current project in
 * place.
 */
#include "editor/project/ProjectFileManager.h"

#include "editor/view/ThemeListDialogController.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/settings/GXFolderPath.h"
#include "common/settings/PreferenceSettings.h"
#include "common/ui/MessageUtility.h"
#include "common/ui/MessageWindowController.h"
#include "common/ui/ModalWindowController.h"
#include "common/util/FileUtility.h"
#include "common/util/SafeFileOperations.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/main/PrintMainBase.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataKeys.h"
#include "editor/view/ThemeListDialogController.h"

#include "platform/core/ClassRegistry.h"

#include <QDir>
#include <QWidget>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <chrono>
#include <limits>
#include <mutex>

LUMENO_REGISTER_CLASS(ProjectFileManager, platform::Object)

namespace {

// Seconds between the Unix epoch and 1 January 2001 00:00:00 GMT.
constexpr double kReferenceOffset = 978307200.0;

std::mutex g_clockLock;
// Hands out a reference, so the caller must hold g_clockLock for as long as it uses it.
ProjectFileManager::Clock& clockOverride()
{
    static ProjectFileManager::Clock clock;
    return clock;
}

void makeFolder(const QString& path)
{
    SafeFileOperations::makeFolder(path, true);
}

// Gives every file and folder below `path` its owner's write permission back (the locks of
// the undo folders are read-only bits).
void unlockTree(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return;
    // Bits are added to those already there. Folders also get the execute bit, without which their
    // entries cannot be reached.
    const auto unlock = [](const QString& p) {
        QFile::setPermissions(p, QFile::permissions(p) | QFileDevice::WriteOwner | QFileDevice::ReadOwner
                                     | (QFileInfo(p).isDir() ? QFileDevice::ExeOwner : QFileDevice::Permissions()));
    };
    // The top folder comes first: one that cannot be read would list nothing below it.
    unlock(path);
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Setting permissions follows a link and would change its target, which may lie outside
        // this tree.
        if (!info.isSymLink())
            unlock(info.filePath());
    }
}

} // namespace

ProjectFileManager::ProjectFileManager(PrintMainBase* printMain)
    : m_printMain(printMain)
    , m_currentProject(std::make_unique<ProjectFileController>())
{
}

ProjectFileManager::~ProjectFileManager() = default;

void ProjectFileManager::setAddOnInfo(const QString& bundlePath)
{
    // The unit folder is the one that holds the bundle: "/a/b/X.bundle" gives "/a/b".
    m_pathUnitFolder = bundlePath.isEmpty() ? QString() : QFileInfo(bundlePath).absolutePath();
}

// Reads both data roots from the host's preferences. When the host, its preferences or the
// settings cannot be had, the roots known so far stay in use.
void ProjectFileManager::resetDataRoot()
{
    IDiraVudeInterface* host = m_printMain ? m_printMain->diraVudeIF() : nullptr;
    auto* preferences = host ? host->queryInterface<IDiraVudePreferences>(QStringLiteral("IDiraVudePreferences")) : nullptr;
    if (!preferences)
        return;
    std::unique_ptr<PreferenceSettings> settings;
    if (preferences->getPreferences(&settings) != kStatusOK || !settings)
        return;
    if (settings->addOnDataRoot() != m_pathAddOn)
        m_pathAddOn = settings->addOnDataRoot();
    if (settings->addOnTempDataRoot() != m_pathTempAddOn)
        m_pathTempAddOn = settings->addOnTempDataRoot();
}

QString ProjectFileManager::pathAddOn()
{
    // Read on first use and then kept: a preference changed later is noticed only through
    // resetDataRoot().
    if (m_pathAddOn.isNull())
        resetDataRoot();
    return m_pathAddOn;
}

QString ProjectFileManager::pathTempAddOn()
{
    if (m_pathTempAddOn.isNull())
        resetDataRoot();
    return m_pathTempAddOn;
}

// Tells whether a name can stand as a single path component. A slash or ".." could lead out of the
// work folder, and a null character would cut the path short in system calls.
bool ProjectFileManager::isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

QString ProjectFileManager::pathAddOnXPrint()
{
    const QString root = pathAddOn();
    const QString name = m_printMain ? m_printMain->addonName() : QString();
    // With either part empty the path would point to the root of the file system or to the folder
    // shared by the add-ons.
    if (root.isEmpty() || name.isEmpty())
        return {};
    return root + QLatin1Char('/') + name;
}

QString ProjectFileManager::pathAddOnXPrintTemplate()
{
    const QString base = pathAddOnXPrint();
    return base.isEmpty() ? QString() : base + QLatin1String("/template");
}

QString ProjectFileManager::pathAddOnXPrintWork()
{
    const QString base = pathAddOnXPrint();
    return base.isEmpty() ? QString() : base + QLatin1String("/work");
}

QString ProjectFileManager::pathAddOnXPrintWorkAddOnSetting()
{
    const QString work = pathAddOnXPrintWork();
    return work.isEmpty() ? QString() : work + QLatin1String("/AddOnSettingsFile.plist");
}

QString ProjectFileManager::pathAddOnXPrintWorkDefaultTextInfo()
{
    const QString work = pathAddOnXPrintWork();
    return work.isEmpty() ? QString() : work + QLatin1String("/DefaultTextInfo.plist");
}

// Identifier "a_12.5" gives "a_12.5.lmq" in the work folder. The identifier is not checked here;
// loadProject() does that for names from outside.
QString ProjectFileManager::lmqPathFromProjectId(const QString& identifier)
{
    const QString work = pathAddOnXPrintWork();
    if (work.isEmpty() || identifier.isNull())
        return {};
    return work + QLatin1Char('/') + identifier + QLatin1Char('.') + kProjectExtension;
}

QString ProjectFileManager::pathAddOnXPrintWorkXPrintLmq()
{
    return lmqPathFromProjectId(currentIdentifier());
}

// Common step of the paths inside the current project. An empty project path stays empty, or
// "work" would become "/work" at the root of the file system.
QString ProjectFileManager::projectPath(const QString& relative)
{
    const QString project = pathAddOnXPrintWorkXPrintLmq();
    return project.isEmpty() ? QString() : project + QLatin1Char('/') + relative;
}

QString ProjectFileManager::pathAddOnXPrintWorkXPrintLmqTemplate()
{
    return projectPath(QStringLiteral("template"));
}

QString ProjectFileManager::pathAddOnXPrintWorkXPrintLmqWork()
{
    return projectPath(QStringLiteral("work"));
}

QString ProjectFileManager::pathAddOnXPrintWorkXPrintLmqWorkProjectSetting()
{
    return projectPath(QStringLiteral("work/ProjectSettings.plist"));
}

QString ProjectFileManager::pathAddOnXPrintWorkXPrintLmqWorkSrcimage()
{
    return projectPath(QStringLiteral("work/srcimage"));
}

QString ProjectFileManager::pathAddOnXPrintWorkXPrintLmqWorkImageinfo()
{
    return projectPath(QStringLiteral("work/imageinfo.xml"));
}

QString ProjectFileManager::pathAddOnXPrintWorkXPrintLmqWorkLayoutinfo()
{
    return projectPath(QStringLiteral("work/layoutinfo.xml"));
}

QString ProjectFileManager::pathAddOnXPrintWorkXPrintLmqWorkSrcinfo()
{
    return projectPath(QStringLiteral("work/srcinfo.xml"));
}

QString ProjectFileManager::pathAddOnXPrintWorkXPrintLmqCache()
{
    return projectPath(QStringLiteral("cache"));
}

QString ProjectFileManager::pathAddOnXPrintWorkXPrintLmqCacheImage()
{
    return projectPath(QStringLiteral("cache/ImageSlot"));
}

QString ProjectFileManager::pathAddOnXPrintWorkXPrintLmqCachePict()
{
    return projectPath(QStringLiteral("cache/PictureThumbnail"));
}

QString ProjectFileManager::pathAddOnXPrintWorkXPrintLmqCachePage()
{
    return projectPath(QStringLiteral("cache/PageThumbnail"));
}

QString ProjectFileManager::pathAddOnXPrintWorkXPrintLmqUndo()
{
    return projectPath(QStringLiteral("undo"));
}

// Mirrors the project's folder name below the temporary root, one folder per add-on and project,
// so that two projects do not share temporary files.
QString ProjectFileManager::pathPreferenceTemporary()
{
    const QString root = pathTempAddOn();
    const QString name = m_printMain ? m_printMain->addonName() : QString();
    const QString id = currentIdentifier();
    if (root.isEmpty() || name.isEmpty() || id.isNull())
        return {};
    return root + QLatin1Char('/') + name + QLatin1Char('/') + id + QLatin1Char('.') + kProjectExtension;
}

QString ProjectFileManager::pathCommonXWorkshop()
{
    const QString common = GXFolderPath::usersCommonFolderPath();
    return common.isEmpty() ? QString() : common + QLatin1String("/Workshop");
}

QString ProjectFileManager::pathCommonXWorkshopXWorkshopSettingsFile()
{
    const QString folder = pathCommonXWorkshop();
    return folder.isEmpty() ? QString() : folder + QLatin1String("/WorkshopSettingsFile.plist");
}

QString ProjectFileManager::localized(const QString& key) const
{
    // Without an add-on the text comes from the framework's own resources.
    if (m_printMain)
        return m_printMain->resSelector()->loadLocalizedString(key);
    return ResourceSelector::frameworkLocalizedString(key);
}

void ProjectFileManager::setClockForTesting(Clock clock)
{
    std::lock_guard guard(g_clockLock);
    clockOverride() = std::move(clock);
}

double ProjectFileManager::referenceSeconds()
{
    {
        // The override runs while the lock is held, so it must not call setClockForTesting() or
        // referenceSeconds() itself.
        std::lock_guard guard(g_clockLock);
        if (clockOverride())
            return clockOverride()();
    }
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Counts from 2001: a system time of 978307201.5 seconds gives 1.5.
    return double(micros) / 1e6 - kReferenceOffset;
}

std::shared_ptr<ProjectFileIdentifier> ProjectFileManager::prepareNewProject(bool create)
{
    return prepareNewProject(create, true);
}

// Picks a free identifier and a free name for a new project. Without create nothing is written, so
// the pair is only a proposal until the caller makes the folder. The new project does not become
// the current one.
std::shared_ptr<ProjectFileIdentifier> ProjectFileManager::prepareNewProject(bool create, bool dialog)
{
    const QList<std::shared_ptr<ProjectFileIdentifier>> existing = enumProjectIds();
    // Only folders that load with a name are counted. The last project allowed is the one that
    // brings the count up to kMaxProjectCount.
    if (existing.size() >= kMaxProjectCount) {
        if (dialog)
            MessageUtility::showMessage(localized(QStringLiteral("ProjectNumberOverLimitMessage")).arg(kMaxProjectCount),
                                        localized(QStringLiteral("CommonEdit_00110")), QString(), QString(),
                                        MessageUtility::kIconWarning, nullptr);
        return nullptr;
    }
    const QString addOn = m_printMain ? m_printMain->addonName() : QString();
    // Without a work folder the path tested in the loop below would be empty and would never count
    // as taken.
    if (pathAddOnXPrintWork().isEmpty())
        return nullptr;
    QString identifier;
    do {
        // Zero-padded to 31 characters, 15 of them decimals: 761234567.5 becomes
        // "000000761234567.500000000000000". The fixed width makes the identifiers of one add-on
        // sort by time as text.
        identifier = addOn + QLatin1Char('_') + QString::asprintf("%031.15f", referenceSeconds());
    } while (QFileInfo::exists(lmqPathFromProjectId(identifier)));

    QSet<QString> names;
    for (const auto& project : existing)
        names.insert(project->projectName());
    const QString format = localized(QStringLiteral("NewProjectName"));
    QString name;
    // The lowest free number wins: with 1 and 3 in use the new project gets 2.
    for (qint64 n = 1; n < std::numeric_limits<qint32>::max(); ++n) {
        name = format.arg(n);
        if (!names.contains(name))
            break;
    }

    if (create) {
        const QString folder = lmqPathFromProjectId(identifier);
        if (!SafeFileOperations::makeFolder(folder, true))
            return nullptr;
        pfmCreateWorkFolders(folder);
        pfmCreateCacheFolders(folder);
        ProjectFileController controller;
        // Needed although it answers false, as the folder has no identifier file yet: it sets the
        // path to which rename() then writes the first one.
        controller.load(folder);
        controller.rename(name);
    }
    return std::make_shared<ProjectFileIdentifier>(identifier, name);
}

bool ProjectFileManager::loadProject(const QString& identifier)
{
    // Refused before the controller is touched, so a bad name leaves the current project loaded.
    if (!isPlainName(identifier))
        return false;
    return m_currentProject->load(lmqPathFromProjectId(identifier));
}

bool ProjectFileManager::saveCurrentProject()
{
    return m_currentProject->save();
}

bool ProjectFileManager::reloadCurrentProject()
{
    return m_currentProject->reload();
}

bool ProjectFileManager::renameCurrentProject(const QString& name)
{
    return m_currentProject->rename(name);
}

// Removes the current project's folder and leaves the manager without a project, whether or not
// the removal worked. A folder that is gone already counts as removed.
bool ProjectFileManager::deleteCurrentProject()
{
    bool removed = false;
    if (!currentIdentifier().isNull()) {
        // Must come before the removal: entries of a folder without write permission cannot be
        // deleted.
        unlockTree(pathAddOnXPrintWorkXPrintLmqUndo());
        const QString folder = pathAddOnXPrintWorkXPrintLmq();
        removed = !folder.isEmpty() && (!QFileInfo::exists(folder) || SafeFileOperations::removeItem(folder));
    }
    // A new controller also parts from the old identifier object, which callers may still hold
    // with its last values.
    m_currentProject = std::make_unique<ProjectFileController>();
    return removed;
}

// Copies the current project under a new identifier and name; the original stays the current one.
// The limit on the number of projects applies here as well, and null means that no duplicate was
// made.
std::shared_ptr<ProjectFileIdentifier> ProjectFileManager::duplicateCurrentProject(bool dialog)
{
    // The copy is taken from disk, so the name held in memory is written out first.
    saveCurrentProject();
    const QString source = pathAddOnXPrintWorkXPrintLmq();
    if (source.isEmpty() || !QFileInfo(source).isDir())
        return nullptr;
    // Called without create, because the copy itself brings the folder into being.
    std::shared_ptr<ProjectFileIdentifier> reserved = prepareNewProject(false, dialog);
    if (!reserved)
        return nullptr;
    const QString destination = lmqPathFromProjectId(reserved->identifier());
    // Asked before copying, so a full disk is reported to the user instead of showing up as a copy
    // that breaks off.
    if (!FileUtility::isCopyAvailablePathSize(pathAddOnXPrintWork(), source)) {
        if (dialog)
            MessageUtility::showMessage(localized(QStringLiteral("InsufficientDiskSpace")),
                                        localized(QStringLiteral("CommonEdit_00110")), QString(), QString(),
                                        MessageUtility::kIconCritical, nullptr);
        return nullptr;
    }
    if (!SafeFileOperations::copyItem(source, destination, true))
        return nullptr;
    ProjectFileController copy;
    // This reads the original's name from the copied file; the rename below replaces it.
    copy.load(destination);
    if (!copy.rename(reserved->projectName())) {
        // A copy without its own name would pass for the original in the list.
        SafeFileOperations::removeItem(destination);
        return nullptr;
    }
    return reserved;
}

// Lists the projects of the work folder in no particular order, reading each identifier file anew.
// The current project is not touched.
QList<std::shared_ptr<ProjectFileIdentifier>> ProjectFileManager::enumProjectIds()
{
    QList<std::shared_ptr<ProjectFileIdentifier>> projects;
    const QString work = pathAddOnXPrintWork();
    if (work.isEmpty() || !QFileInfo(work).isDir())
        return projects;
    const QStringList entries = QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                     QDir::Unsorted);
    for (const QString& entry : entries) {
        const QFileInfo info(work + QLatin1Char('/') + entry);
        if (info.suffix() != kProjectExtension || !info.isDir())
            continue;
        // One controller per folder: a controller keeps a single identifier object, so sharing it
        // would fill the list with the same project. The object outlives its controller through
        // the shared pointer.
        ProjectFileController controller;
        if (controller.load(info.filePath()))
            projects.append(controller.projectId());
    }
    return projects;
}

void ProjectFileManager::pfmCreateWorkFolders(const QString& projectFolder)
{
    for (const char* sub : { "work/srcimage", "work/faceimage", "work/wkx", "work/bg" })
        makeFolder(projectFolder + QLatin1Char('/') + QLatin1String(sub));
}

// The names must stay the same as in the three cache path methods above, which expect these
// folders.
void ProjectFileManager::pfmCreateCacheFolders(const QString& projectFolder)
{
    for (const char* sub : { "cache/ImageSlot", "cache/PictureThumbnail", "cache/PageThumbnail" })
        makeFolder(projectFolder + QLatin1Char('/') + QLatin1String(sub));
}

// Makes a new folder with a random name below the project's "undo" folder. Empty when no project
// is loaded or the folder cannot be made.
QString ProjectFileManager::createUndoFolder(const QString& prefix)
{
    const QString undo = pathAddOnXPrintWorkXPrintLmqUndo();
    if (undo.isEmpty())
        return {};
    const QFileInfo info(undo);
    // A plain file in the place of the folder would make each attempt to create something below it
    // fail.
    if (info.exists() && !info.isDir())
        SafeFileOperations::removeItem(undo);
    const QString folder = CommonEditHelper::randomStringWithPath(undo, prefix, QString());
    if (!SafeFileOperations::makeFolder(folder, true))
        return {};
    return folder;
}

// Replaces the current project's content with a copy of the source. With a main window the work
// runs behind a progress window; without one it runs directly, as there is nothing to attach the
// window to.
bool ProjectFileManager::copyProject(const QString& sourceFolder)
{
    QWidget* mainWindow = ModalWindowController::applicationMainWindow();
    if (!mainWindow)
        return copyProjectForPresentation(sourceFolder);
    MessageWindowController window;
    window.setTitle(QString(), localized(QStringLiteral("WaitMessage")), QString());
    window.showCancelButton(false);
    window.showIndicator(false);
    window.setParentWindow(mainWindow);
    // Set before the run, so a worker that never gets to the copy counts as a failure.
    m_bRet = false;
    window.runModalWithDelegate(this, std::any(sourceFolder));
    return m_bRet;
}

void ProjectFileManager::messageWindowDoWork(MessageWindowController*, MessageWindowWorkerArgument* args)
{
    // The pointer form gives null for an argument of another type instead of throwing. The type
    // must be exactly the QString that copyProject() packs.
    const QString* source = args ? std::any_cast<QString>(&args->argument()) : nullptr;
    m_bRet = source && copyProjectForPresentation(*source);
}

bool ProjectFileManager::copyProjectForPresentation(const QString& sourceFolder)
{
    const QString project = pathAddOnXPrintWorkXPrintLmq();
    if (project.isEmpty())
        return false;
    // Only a work of the project layout is taken, and never the project itself or a folder
    // inside or around it.
    const QFileInfo source(sourceFolder);
    if (sourceFolder.isEmpty() || source.isSymLink() || !source.isDir()
        || !QFileInfo(sourceFolder + QLatin1String("/work")).isDir())
        return false;
    const QString from = source.canonicalFilePath() + QLatin1Char('/');
    const QString to = QFileInfo(project).absoluteFilePath() + QLatin1Char('/');
    // The slashes at the end keep "/w/a.lmq" from passing for a parent of "/w/a.lmq2", while equal
    // folders still match and are refused.
    if (from.startsWith(to) || to.startsWith(from))
        return false;
    // The old folder is replaced only once the copy is whole.
    if (!SafeFileOperations::copyItem(sourceFolder, project, true))
        return false;
    // Only a "work" folder was asked of the source, so the cache folders may not have come with
    // it.
    pfmCreateCacheFolders(project);
    return true;
}

// The settings file gives the date if it exists, otherwise the identifier file does. The result is
// an invalid date when neither is there.
QDateTime ProjectFileManager::projectModificationDate()
{
    for (const QString& path : { pathAddOnXPrintWorkXPrintLmqWorkProjectSetting(),
                                 m_currentProject->pathProjectIdentifierFile() }) {
        const QFileInfo info(path);
        if (!path.isEmpty() && info.exists())
            return info.lastModified();
    }
    return {};
}

bool ProjectFileManager::isExistProjectSettingsFile()
{
    const QString path = pathAddOnXPrintWorkXPrintLmqWorkProjectSetting();
    return !path.isEmpty() && QFileInfo::exists(path);
}

// Lets the user pick a theme and keeps the chosen paper size, orientation and automatic layout in
// m_themeSelectionInfo. The members of the dialog are read right after showWindow(), so that call
// has to last until the dialog is closed.
bool ProjectFileManager::showThemeSelectionDialog(QWidget* parent, EditDataManagerBase* dataManager,
                                                  const QStringList& images, bool isDisplayCast, bool* isChanged,
                                                  quint32* error)
{
    ThemeListDialogController dialog;
    dialog.setParentWindow(parent);
    dialog.setDataManager(dataManager);
    dialog.setProjectFileManager(this);
    dialog.setImageFilePaths(images);
    dialog.setIsDisplayCast(isDisplayCast);
    dialog.setCentering(true);
    dialog.showWindow();
    // Both outputs are optional, and they are filled in even when the user cancels or the dialog
    // fails.
    if (isChanged)
        *isChanged = dialog.isChanged();
    if (error)
        *error = dialog.error();
    // Only a result of 1 without an error counts as a choice; otherwise the selection of an
    // earlier call stays as it was.
    if (dialog.resultCode() != 1 || dialog.error() != 0)
        return false;
    m_themeSelectionInfo = { { editkeys::kThemeDialogPaperSize, dialog.selectedPaperSize().name },
                             { editkeys::kThemeDialogPaperOrientation, dialog.selectedPaperOrientation().name },
                             { editkeys::kThemeDialogIsAutoLayout, dialog.isAutoLayout() } };
    return true;
}
