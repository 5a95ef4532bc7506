/*
 * Keeps a project's theme-dependent files in an undo folder and exchanges them with the project's
 * current ones. Evacuation, rollback and swap all go through one move routine that works in either
 * direction and tries to put things back when a step fails. That routine also carries the add-on
 * settings file along, so evacuation and swap each restore that file in the work folder
 * afterwards. The undo action holds a shared pointer to the object, which keeps both the object
 * and its folder alive for as long as the action exists.
 */
#include "editor/model/ProjectDataEvacuater.h"

#include "common/ui/MessageUtility.h"
#include "common/util/SafeFileOperations.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/project/ProjectFileManager.h"

#include "platform/core/PropertyList.h"
#include "platform/undo/UndoManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// One slot for the whole process. A replacement stays in force until another function, or a null
// one, is set.
ProjectDataEvacuater::CopyFile& copyOverride()
{
    static ProjectDataEvacuater::CopyFile copy;
    return copy;
}

bool exists(const QString& path)
{
    // QFileInfo::exists follows links and answers false for one whose target is gone; the second
    // test still counts such a link as present.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

ProjectDataEvacuater::ProjectDataEvacuater(platform::UndoManager* undoManager, const QString& workFolder,
                                           const QString& projectId, const QString& undoFolder,
                                           const QStringList& optionalItems)
    : m_undoManager(undoManager)
    , m_projectID(projectId)
    , m_tempItemPath(undoFolder)
    , m_srcItemPath(workFolder)
    , m_optionalItemList(optionalItems)
{
}

ProjectDataEvacuater::~ProjectDataEvacuater()
{
    // The path is empty after a failed swap, and then the folder is left on disk.
    if (!m_tempItemPath.isEmpty() && exists(m_tempItemPath))
        SafeFileOperations::removeItem(m_tempItemPath);
}

void ProjectDataEvacuater::setCopyFileForTesting(CopyFile copy)
{
    copyOverride() = std::move(copy);
}

bool ProjectDataEvacuater::copyFile(const QString& from, const QString& to, int* error)
{
    if (copyOverride())
        return copyOverride()(from, to, error);
    return SafeFileOperations::copyItem(from, to, true, error);
}

QStringList ProjectDataEvacuater::evacuatedItems() const
{
    return QStringList { QStringLiteral("docseq.wkx"), QStringLiteral("wkx"), QStringLiteral("bg"),
                         QStringLiteral("ProjectSettings.plist") }
        + m_optionalItemList;
}

void ProjectDataEvacuater::createDirectory(const QString& path)
{
    // A plain file in the folder's place would keep the folder from being made, so it goes first.
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        SafeFileOperations::removeItem(path);
    SafeFileOperations::makeFolder(path, true);
}

bool ProjectDataEvacuater::moveBack(const QString& from, const QString& to)
{
    // Nothing to move counts as success, since putting back also covers thumbnails that may never
    // have been moved.
    return !exists(from) || SafeFileOperations::moveItem(from, to, false);
}

int ProjectDataEvacuater::moveProjectData(const QString& from, const QString& to)
{
    const QString src = from + QLatin1Char('/') + m_projectID;
    const QString dst = to + QLatin1Char('/') + m_projectID;
    createDirectory(dst + QStringLiteral("/work"));
    createDirectory(dst + QStringLiteral("/cache"));
    const QString srcTemplate = src + QStringLiteral("/template");
    const QString dstTemplate = dst + QStringLiteral("/template");
    // Done before any document is copied, so a template that cannot move ends the call with the
    // documents and settings still in the source.
    if (!SafeFileOperations::moveItem(srcTemplate, dstTemplate, false))
        return kErrorPermission;
    const QString srcThumbs = src + QStringLiteral("/cache/PageThumbnail");
    const QString dstThumbs = dst + QStringLiteral("/cache/PageThumbnail");
    // Thumbnails are made again when missing.
    SafeFileOperations::moveItem(srcThumbs, dstThumbs, false);
    // Used by the failure exits below. The template and thumbnails are moved outright, not copied,
    // so they need a move in the other direction.
    const auto putBack = [&] {
        moveBack(dstTemplate, srcTemplate);
        moveBack(dstThumbs, srcThumbs);
    };

    const QString srcSettings = from + QLatin1Char('/') + kAddOnSettingsFile;
    const QString dstSettings = to + QLatin1Char('/') + kAddOnSettingsFile;
    if (exists(srcSettings)) {
        int error = 0;
        if (!copyFile(srcSettings, dstSettings, &error)) {
            putBack();
            // A full disk gets its own code here; a failed document copy further down is reported
            // as a permission error whatever its cause.
            return error == ENOSPC ? kErrorNoSpace : kErrorPermission;
        }
    }

    // Copied first, taken from the source only once all are there. A failure removes what this
    // call copied and nothing else of the destination.
    QStringList copied;
    bool failed = false;
    for (const QString& item : evacuatedItems()) {
        const QString source = src + QStringLiteral("/work/") + item;
        // Items a project does not have are skipped. If docseq.wkx and bg exist and wkx does not,
        // two items are copied and the move succeeds.
        if (!exists(source))
            continue;
        const QString target = dst + QStringLiteral("/work/") + item;
        if (!copyFile(source, target, nullptr)) {
            failed = true;
            // The failed copy may have left a partial target, and it is not in the copied list, so
            // it is removed here.
            SafeFileOperations::removeItem(target);
            break;
        }
        copied.append(item);
    }
    // A project in which none of the items was found is treated as a failure too, and its template
    // and thumbnails go back.
    if (failed || copied.isEmpty()) {
        for (const QString& item : copied)
            SafeFileOperations::removeItem(dst + QStringLiteral("/work/") + item);
        putBack();
        return kErrorPermission;
    }
    // From here on every copy exists, so deleting the sources cannot lose the only one.
    for (const QString& item : evacuatedItems()) {
        const QString source = src + QStringLiteral("/work/") + item;
        if (exists(source))
            SafeFileOperations::removeItem(source);
    }
    if (exists(srcSettings))
        SafeFileOperations::removeItem(srcSettings);
    return 0;
}

int ProjectDataEvacuater::evacuate()
{
    if (m_tempItemPath.isEmpty() || m_srcItemPath.isEmpty() || m_projectID.isEmpty())
        return kErrorPermission;
    if (const int error = moveProjectData(m_srcItemPath, m_tempItemPath); error != 0)
        return error;
    // The add-on's settings are shared by all its projects and stay in place.
    const QString kept = m_tempItemPath + QLatin1Char('/') + kAddOnSettingsFile;
    // The move took the settings file out of the work folder, so it is copied back while the undo
    // folder keeps its own copy.
    if (exists(kept) && !copyFile(kept, m_srcItemPath + QLatin1Char('/') + kAddOnSettingsFile, nullptr)) {
        // Without its undo step the moved data would be lost at the next opening.
        moveProjectData(m_tempItemPath, m_srcItemPath);
        return kErrorPermission;
    }
    // Registered last, so an undo action never refers to a folder that was not filled.
    registerUndo();
    return 0;
}

int ProjectDataEvacuater::rollBack()
{
    const QString project = m_srcItemPath + QLatin1Char('/') + m_projectID;
    // Whatever of the new theme made it into the project gives way to the kept data.
    const QString newTemplate = project + QStringLiteral("/template");
    // The project's template is deleted only if a kept one is there to replace it; otherwise the
    // project would end up with none.
    if (exists(newTemplate) && exists(m_tempItemPath + QLatin1Char('/') + m_projectID + QStringLiteral("/template")))
        SafeFileOperations::removeItem(newTemplate);
    const int error = moveProjectData(m_tempItemPath, m_srcItemPath);
    // Dropping the action can release the last reference to this object, so only the local error
    // is read afterwards.
    if (error == 0 && m_undoManager)
        m_undoManager->removeAllActionsWithTarget(this);
    return error;
}

int ProjectDataEvacuater::swap()
{
    // Saved before anything moves, so that what the screen shows is in the files that go to the
    // undo folder.
    if (m_save)
        m_save();
    setFitScaleToAllPages(m_srcItemPath + QLatin1Char('/') + m_projectID + QStringLiteral("/work/")
                          + QStringLiteral("ProjectSettings.plist"));
    const QString aside = m_tempItemPath + QStringLiteral("_temp");
    // The add-on settings belong to every project: the swap does not turn them back.
    const QString settingsPath = m_srcItemPath + QLatin1Char('/') + kAddOnSettingsFile;
    QFile settingsFile(settingsPath);
    // Remembering whether the file could be opened keeps a missing or unreadable one from being
    // replaced by an empty file at the end.
    const bool hadSettings = settingsFile.open(QIODevice::ReadOnly);
    const QByteArray settings = hadSettings ? settingsFile.readAll() : QByteArray();
    settingsFile.close();

    // Three moves through a side folder. If the undo folder holds A and the project B, A goes
    // aside, B goes to the undo folder, and A goes to the project.
    int error = moveProjectData(m_tempItemPath, aside);
    if (error == 0) {
        error = moveProjectData(m_srcItemPath, m_tempItemPath);
        if (error != 0) {
            // Only A has moved by now, so one move restores the start.
            moveProjectData(aside, m_tempItemPath);
        } else if ((error = moveProjectData(aside, m_srcItemPath)) != 0) {
            // B must leave the undo folder before A can return to it, so these two moves run in
            // this order.
            moveProjectData(m_tempItemPath, m_srcItemPath);
            moveProjectData(aside, m_tempItemPath);
        }
    }
    SafeFileOperations::removeItem(aside);
    if (error != 0) {
        // The undo step is spent; the kept data stays on disk until the project's next opening
        // clears its undo folders, rather than going with this object.
        m_tempItemPath.clear();
        if (m_failed)
            m_failed(error);
        return error;
    }
    // The last move brought the undo folder's older settings file into the work folder; the bytes
    // read earlier are written over it.
    if (hadSettings) {
        QFile out(settingsPath);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(settings);
    }
    registerUndo();
    // Reloading comes after the files and settings are in place, as it reads them from disk.
    if (m_reload)
        m_reload();
    return 0;
}

void ProjectDataEvacuater::registerUndo()
{
    if (!m_undoManager)
        return;
    // shared_from_this needs an object already owned by a shared_ptr, as evacuateProject makes it.
    // Without an undo manager no action holds the object, and the undo folder goes with the
    // caller's last pointer.
    m_undoManager->registerUndo(this, [self = shared_from_this()] { self->swap(); });
}

bool ProjectDataEvacuater::setFitScaleToAllPages(const QString& settingsFile)
{
    auto settings = platform::PropertyList::readDictionaryFile(settingsFile);
    if (!settings)
        return false;
    QVariantList locations = settings->value(editkeys::kSettingsPreviewLocation).toList();
    for (QVariant& entry : locations) {
        // toMap returns a copy, so the changed map is assigned back to the entry, and the list in
        // turn is put back into the settings.
        QVariantMap location = entry.toMap();
        // The saved rectangle and scale are removed along with setting the flag, so no entry asks
        // for a fit and a fixed view at once.
        location.insert(editkeys::kLocationIsFit, true);
        location.remove(editkeys::kLocationVisibleRect);
        location.remove(editkeys::kLocationScale);
        entry = location;
    }
    settings->insert(editkeys::kSettingsPreviewLocation, locations);
    return platform::PropertyList::writeFile(settingsFile, *settings);
}

std::shared_ptr<ProjectDataEvacuater> ProjectDataEvacuater::evacuateProject(EditDataManagerBase* dataManager,
                                                                             int* result)
{
    int ignored = 0;
    int& error = result ? *result : ignored;
    // Set in advance, so the early null returns below report a failure without setting a code of
    // their own.
    error = kErrorPermission;
    ProjectFileManager* files = dataManager ? dataManager->projectFileManager() : nullptr;
    if (!files)
        return nullptr;
    const QString project = files->pathAddOnXPrintWorkXPrintLmq();
    setFitScaleToAllPages(files->pathAddOnXPrintWorkXPrintLmqWorkProjectSetting());
    if (platform::UndoManager* undo = dataManager->undoManager())
        undo->restartUndoGrouping();
    const QString folder = files->createUndoFolder(kUndoPrefix);
    if (folder.isEmpty() || project.isEmpty())
        return nullptr;
    auto evacuater = std::make_shared<ProjectDataEvacuater>(dataManager->undoManager(), files->pathAddOnXPrintWork(),
                                                            QFileInfo(project).fileName(), folder,
                                                            dataManager->optionalEvacuateItems());
    // These callbacks hold the data manager as a plain pointer, so it must outlive the undo action
    // that can call them.
    evacuater->setSave([dataManager] { dataManager->saveProjectData(); });
    evacuater->setReload([dataManager] { dataManager->reloadAfterThemeSwap(); });
    evacuater->setFailed([](int failure) { MessageUtility::showMessageWithSysErrno(failure, nullptr); });
    error = evacuater->evacuate();
    // The local pointer is the only owner after a failure, so returning destroys the evacuater and
    // removes its new undo folder.
    if (error != 0)
        return nullptr;
    return evacuater;
}
