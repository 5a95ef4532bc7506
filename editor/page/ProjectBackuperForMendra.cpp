#include "editor/page/ProjectBackuperForMendra.h"

#include "common/ui/MessageUtility.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/IEditPageManager.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/IMaterialList.h"
#include "editor/page/SlotViewController.h"
#include "editor/project/ProjectFileManager.h"
#include "templates/utility/TemplateUtility.h"

#include "platform/undo/UndoManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

using namespace editkeys;

namespace {

// The information files, the cache and the face images, in the order they are handled.
const char* const kMovedItems[] = { "work/imageinfo.xml", "work/srcinfo.xml", "work/layoutinfo.xml", "cache",
                                    "work/faceimage" };

bool sameName(const QString& a, const QString& b)
{
    return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) == 0;
}

bool containsName(const QString& path, const QStringList& list)
{
    return std::any_of(list.cbegin(), list.cend(), [&](const QString& entry) { return sameName(path, entry); });
}

bool copyTree(const QString& from, const QString& to)
{
    const QFileInfo source(from);
    if (source.isFile())
        return QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!copyTree(entry.filePath(), QDir(to).filePath(entry.fileName())))
            return false;
    return true;
}

QString pathOfEntry(const QVariant& entry)
{
    const QVariantMap map = entry.toMap();
    return map.isEmpty() ? entry.toString() : map.cbegin().value().toString();
}

} // namespace

ProjectBackuperForMendra::~ProjectBackuperForMendra()
{
    if (!m_strUndoFolder.isEmpty())
        deleteDirectory(m_strUndoFolder);
}

void ProjectBackuperForMendra::setDataManager(EditDataManagerBase* dataManager)
{
    m_dm = dataManager;
    if (ProjectFileManager* files = dataManager ? dataManager->projectFileManager() : nullptr)
        m_projectFolder = files->pathAddOnXPrintWorkXPrintLmq();
}

void ProjectBackuperForMendra::deleteDirectory(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QDirIterator it(folder + QStringLiteral("/work/srcimage"), QDir::Files | QDir::Hidden);
    while (it.hasNext())
        CommonEditHelper::setLockToFile(it.next(), false);
    QDir(folder).removeRecursively();
}

void ProjectBackuperForMendra::deleteAllLockedDirectories(const QString& undoFolder)
{
    for (const QFileInfo& entry : QDir(undoFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.fileName().startsWith(kUndoFolderPrefix))
            deleteDirectory(entry.filePath());
}

void ProjectBackuperForMendra::showAlertNoSpaceLeftOnDisk()
{
    const auto selector = m_dm ? m_dm->resSelector() : nullptr;
    const auto text = [&](const char* key) { return selector ? selector->loadLocalizedString(key) : QString(key); };
    MessageUtility::showMessage(text("InsufficientDiskSpace"), text("CommonEdit_00110"), QString(), QString(),
                                MessageUtility::kIconCritical, nullptr);
}

bool ProjectBackuperForMendra::backupProjectBeforeMendra()
{
    ProjectFileManager* files = m_dm ? m_dm->projectFileManager() : nullptr;
    if (!files || m_projectFolder.isEmpty())
        return false;
    files->resetDataRoot();
    const QString temporary = files->pathPreferenceTemporary();
    QDir().mkpath(temporary);
    m_strPrefPath = QDir(temporary).filePath(CommonEditHelper::randomStringWithPath(temporary, QString(), QString()));
    m_aSrcimgList = m_dm->materialOrder();
    if (!copyFilesForMendra(m_projectFolder, m_strPrefPath)) {
        showAlertNoSpaceLeftOnDisk();
        deleteDirectory(m_strPrefPath);
        return false;
    }
    return true;
}

bool ProjectBackuperForMendra::copyFilesForMendra(const QString& from, const QString& to)
{
    const QString images = to + QStringLiteral("/work/srcimage");
    if (!QDir().mkpath(images))
        return false;
    for (const QFileInfo& photo : QDir(from + QStringLiteral("/work/srcimage")).entryInfoList(QDir::Files)) {
        const QString copy = QDir(images).filePath(photo.fileName());
        if (!QFile::copy(photo.filePath(), copy))
            return false;
        CommonEditHelper::setLockToFile(copy, true);
    }
    for (const char* item : kMovedItems) {
        const QString source = from + QLatin1Char('/') + QLatin1String(item);
        if (QFileInfo::exists(source) && !copyTree(source, to + QLatin1Char('/') + QLatin1String(item)))
            return false;
    }
    return true;
}

bool ProjectBackuperForMendra::checkSaveFilePath(const QVariantList& result)
{
    if (result.isEmpty() || m_projectFolder.isEmpty())
        return false;
    QStringList paths;
    for (const QVariant& entry : result)
        paths.append(pathOfEntry(entry));
    const QString last = paths.back();
    if (QFileInfo(last).absolutePath() != QFileInfo(srcimage()).absoluteFilePath()) {
        // A result saved elsewhere becomes a photo of the project, under a name of its own.
        const QString copy = CommonEditHelper::randomStringWithPath(srcimage(), QString(), QFileInfo(last).suffix());
        if (!QFile::copy(last, copy)) {
            showAlertNoSpaceLeftOnDisk();
            deleteDirectory(m_strPrefPath);
            return false;
        }
        paths.back() = copy;
    }
    for (const QString& q : std::as_const(paths)) {
        const bool isMaterial = std::any_of(m_aSrcimgList.cbegin(), m_aSrcimgList.cend(), [&](const QString& m) {
            return m.compare(q, Qt::CaseInsensitive) == 0;
        });
        if (isMaterial) {
            if (!containsName(q, m_aOverWriteList))
                m_aOverWriteList.append(QFileInfo(q).fileName());
        } else if (QFileInfo(q).absolutePath().compare(QFileInfo(srcimage()).absoluteFilePath(), Qt::CaseInsensitive) == 0
                   && !m_aAddList.contains(q)) {
            m_aAddList.append(q);
        }
    }
    m_strNewSlotImagePath = paths.back();
    return true;
}

bool ProjectBackuperForMendra::moveProjectToUndoFolder()
{
    ProjectFileManager* files = m_dm ? m_dm->projectFileManager() : nullptr;
    m_strUndoFolder = files ? files->createUndoFolder(kUndoFolderPrefix) : QString();
    if (m_strUndoFolder.isEmpty() || !moveFilesForMendra(m_strPrefPath, m_strUndoFolder, true)) {
        deleteDirectory(m_strUndoFolder);
        m_strUndoFolder.clear();
        return false;
    }
    return true;
}

bool ProjectBackuperForMendra::moveFilesForMendra(const QString& from, const QString& to, bool lock)
{
    const QString images = to + QStringLiteral("/work/srcimage");
    if (!QDir().mkpath(images)) {
        showAlertNoSpaceLeftOnDisk();
        return false;
    }
    for (const QString& name : std::as_const(m_aOverWriteList)) {
        const QString source = from + QStringLiteral("/work/srcimage/") + name;
        const QString target = QDir(images).filePath(name);
        CommonEditHelper::setLockToFile(source, false);
        if (!QFile::rename(source, target)) {
            showAlertNoSpaceLeftOnDisk();
            return false;
        }
        if (lock)
            CommonEditHelper::setLockToFile(target, true);
    }
    for (const char* item : kMovedItems) {
        const QString source = from + QLatin1Char('/') + QLatin1String(item);
        if (!QFileInfo::exists(source))
            continue;
        const QString target = to + QLatin1Char('/') + QLatin1String(item);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QDir().rename(source, target)) {
            showAlertNoSpaceLeftOnDisk();
            return false;
        }
    }
    return true;
}

bool ProjectBackuperForMendra::moveAddImagesForMendra()
{
    IMaterialList* materials = m_dm && m_dm->editViewBaseController() ? m_dm->editViewBaseController()->materialList()
                                                                       : nullptr;
    const bool undoing = !m_addedInUndo;
    for (const QString& added : std::as_const(m_aAddList)) {
        const QString kept = m_strUndoFolder + QStringLiteral("/work/srcimage/") + QFileInfo(added).fileName();
        if (undoing) {
            if (!QFile::rename(added, kept)) {
                showAlertNoSpaceLeftOnDisk();
                return false;
            }
            CommonEditHelper::setLockToFile(kept, true);
        } else {
            CommonEditHelper::setLockToFile(kept, false);
            if (!QFile::rename(kept, added)) {
                showAlertNoSpaceLeftOnDisk();
                return false;
            }
        }
    }
    m_addedInUndo = undoing;
    if (materials) {
        if (undoing)
            materials->removeThumbnails(m_aAddList);
        else
            materials->addThumbnails(m_aAddList, false, -1);
    }
    return true;
}

bool ProjectBackuperForMendra::updateSlotInfo(QVariantMap* record, bool targetOverwritten) const
{
    const QString path = record->value(kSlotImagePath).toString();
    if (record->value(kObjectPageID).toString() == m_targetPage && record->value(kObjectID).toString() == m_targetID) {
        record->insert(kSlotImagePath, m_strNewSlotImagePath);
        return true;
    }
    if (!path.isEmpty() && path.compare(m_targetOldPath, Qt::CaseInsensitive) == 0)
        return targetOverwritten;
    if (!path.isEmpty() && containsName(path, m_aOverWriteList)) {
        const QVariantMap defaults = SlotViewController::createDefaultInfo();
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            record->insert(it.key(), it.value());
        return true;
    }
    return false;
}

void ProjectBackuperForMendra::refleshProject(std::unique_ptr<ProjectBackuperForMendra> owned)
{
    std::shared_ptr<ProjectBackuperForMendra> self(owned.release());
    self->apply();
    self->cleaning();
}

void ProjectBackuperForMendra::apply()
{
    if (!m_dm || !m_slot)
        return;
    const auto page = m_dm->currentPageManager();
    m_pageNumber = page ? page->pageNumber() : 0;
    m_targetPage = m_slot->pageID();
    m_targetID = m_slot->controlID();
    m_targetType = m_slot->kObjType();
    m_targetOldPath = m_slot->slotView()->imagePath();
    IMaterialList* materials = m_dm->editViewBaseController() ? m_dm->editViewBaseController()->materialList() : nullptr;
    if (materials && !m_aAddList.isEmpty())
        materials->addThumbnails(m_aAddList, false, -1);
    if (!m_aOverWriteList.isEmpty()) {
        ProjectFileManager* files = m_dm->projectFileManager();
        const QString thumbnails = files ? files->pathAddOnXPrintWorkXPrintLmqCachePict() : QString();
        QStringList reloaded;
        for (const QString& name : std::as_const(m_aOverWriteList)) {
            const QString cache = QDir(thumbnails).filePath(name);
            if (QFile::remove(cache))
                m_dm->createCacheFile(QDir(srcimage()).filePath(name), cache, 75, false);
            reloaded.append(QDir(srcimage()).filePath(name));
        }
        if (materials)
            materials->reloadThumbnails(reloaded);
    }
    const bool targetOverwritten = containsName(m_targetOldPath, m_aOverWriteList);
    const QVariantMap oldTemplates = m_dm->templateObjectsInfo();
    const QVariantMap oldEditables = m_dm->editableObjectsInfo();
    const QVariantList oldBackgrounds = m_dm->backgroundDataList();
    QVariantMap templates = oldTemplates;
    QVariantMap editables = oldEditables;
    QVariantList backgrounds = oldBackgrounds;
    QStringList caches;
    const auto noteCache = [&](const QString& path) {
        if (!path.isEmpty() && !containsName(path, caches))
            caches.append(path);
    };
    const auto notePage = [&](const QString& id) {
        if (!m_redrawPageList.contains(id))
            m_redrawPageList.append(id);
    };
    // Without an overwritten photo only the target changes; with one, every slot showing it.
    const bool overwritten = !m_aOverWriteList.isEmpty();
    for (const QString& pageId : m_dm->pageIDList()) {
        for (QVariantMap* sets : { &templates, &editables }) {
            QVariantMap set = sets->value(pageId).toMap();
            QVariantMap objects = set.value(kEditObjects).toMap();
            bool changed = false;
            for (auto it = objects.begin(); it != objects.end(); ++it) {
                QVariantMap record = it.value().toMap();
                if (record.value(kObjectType).toInt() != kTypeImageSlot)
                    continue;
                const bool isTarget = pageId == m_targetPage && it.key() == m_targetID;
                if (!overwritten && !isTarget)
                    continue;
                if (!updateSlotInfo(&record, targetOverwritten))
                    continue;
                it.value() = record;
                noteCache(record.value(kSlotImagePath).toString());
                changed = true;
            }
            if (changed) {
                set.insert(kEditObjects, objects);
                sets->insert(pageId, set);
                notePage(pageId);
            }
        }
    }
    for (QVariant& value : backgrounds) {
        QVariantMap record = value.toMap();
        if (record.value(kObjectType).toInt() != kTypeUserImage)
            continue;
        // The target may be the page's photo background itself.
        const bool isTarget = m_targetType != kTypeImageSlot && record.value(kObjectPageID).toString() == m_targetPage;
        if (isTarget)
            record.insert(kSlotImagePath, m_strNewSlotImagePath);
        else if (!overwritten || !updateSlotInfo(&record, targetOverwritten))
            continue;
        value = record;
        noteCache(record.value(kSlotImagePath).toString());
        notePage(record.value(kObjectPageID).toString());
    }
    ProjectFileManager* files = m_dm->projectFileManager();
    for (const QString& path : std::as_const(caches)) {
        if (files)
            QFile::remove(QDir(files->pathAddOnXPrintWorkXPrintLmqCacheImage()).filePath(QFileInfo(path).fileName()));
        m_dm->makeCacheImage(path);
    }
    if (platform::UndoManager* undo = m_dm->undoManager()) {
        auto self = shared_from_this();
        undo->registerUndo(this, [self, oldTemplates, oldEditables, oldBackgrounds] {
            self->undoWithBackup(oldTemplates, oldEditables, oldBackgrounds);
        });
    }
    install(templates, editables, backgrounds);
    if (materials && materials->hasInvalidImage())
        CommonEditHelper::setNeedsShowInvalidImageMessage(true);
    // Information files: the face lists of replaced photos go, the added photos are recorded.
    QStringList gone = m_aOverWriteList;
    if (const auto it = std::find_if(gone.begin(), gone.end(), [&](const QString& n) { return sameName(n, m_targetOldPath); });
        it != gone.end())
        gone.erase(it);
    if (!gone.isEmpty()) {
        TemplateUtility::deleteFaceList(gone, m_projectFolder);
        TemplateUtility::deleteFace(gone, m_projectFolder);
    }
    QList<QVariantMap> records;
    for (const QString& added : std::as_const(m_aAddList))
        records.append({ { TemplateUtility::kOriginalFilePath, added }, { TemplateUtility::kWorkingFilePath, added } });
    if (!records.isEmpty()) {
        TemplateUtility::addImageInfo(records, m_projectFolder);
        TemplateUtility::copyFaceImage(records, m_projectFolder, 0);
    }
    TemplateUtility::createLayoutInfo(m_projectFolder);
}

void ProjectBackuperForMendra::install(const QVariantMap& templates, const QVariantMap& editables,
                                       const QVariantList& backgrounds)
{
    m_dm->replaceObjectInfos({
        { QStringLiteral("undoKey_NewTemplateInfo"), templates },
        { QStringLiteral("undoKey_NewEditableInfo"), editables },
        { QStringLiteral("undoKey_OldBackgroundInfo"), m_dm->backgroundDataList() },
        { QStringLiteral("undoKey_NewBackgroundInfo"), backgrounds },
        { QStringLiteral("undoKey_PageIDList"), m_redrawPageList },
        { QStringLiteral("undoKey_PageNumber"), m_pageNumber },
    });
    redrawAfterSwap();
}

void ProjectBackuperForMendra::redrawAfterSwap()
{
    IMaterialList* materials = m_dm->editViewBaseController() ? m_dm->editViewBaseController()->materialList() : nullptr;
    if (!materials)
        return;
    QStringList overwritten;
    for (const QString& name : std::as_const(m_aOverWriteList))
        overwritten.append(QDir(srcimage()).filePath(name));
    materials->reloadThumbnails(overwritten);
    m_dm->refleshImageUsingMark();
}

bool ProjectBackuperForMendra::undoWithBackup(const QVariantMap& templates, const QVariantMap& editables,
                                              const QVariantList& backgrounds)
{
    platform::UndoManager* undo = m_dm ? m_dm->undoManager() : nullptr;
    if (undo) {
        auto self = shared_from_this();
        undo->registerUndo(this, [self, t = m_dm->templateObjectsInfo(), e = m_dm->editableObjectsInfo(),
                                  b = m_dm->backgroundDataList()] { self->undoWithBackup(t, e, b); });
    }
    const QString swap = m_strUndoFolder + QStringLiteral("_temp");
    bool ok = moveFilesForMendra(m_strUndoFolder, swap, true);
    int done = ok ? 1 : 0;
    if (ok && (ok = moveFilesForMendra(m_projectFolder, m_strUndoFolder, true)))
        ++done;
    if (ok && (ok = moveFilesForMendra(swap, m_projectFolder, false)))
        ++done;
    if (ok && !m_aAddList.isEmpty())
        ok = moveAddImagesForMendra();
    if (!ok) {
        // Back to where the attempt began, as far as the moves allow.
        if (done >= 3)
            moveFilesForMendra(m_projectFolder, swap, true);
        if (done >= 2)
            moveFilesForMendra(m_strUndoFolder, m_projectFolder, false);
        if (done >= 1)
            moveFilesForMendra(swap, m_strUndoFolder, true);
        if (QFileInfo(swap).isDir())
            deleteDirectory(swap);
        if (undo) {
            // The history goes once this undo has returned: the step still runs now, and its
            // undo folder may still be needed above.
            EditDataManagerBase* data = m_dm;
            QTimer::singleShot(0, [undo, data] {
                undo->removeAllActions();
                data->setEnabledToUndoButton();
            });
        }
        return false;
    }
    deleteDirectory(swap);
    install(templates, editables, backgrounds);
    return true;
}

void ProjectBackuperForMendra::cleaning()
{
    if (!m_strPrefPath.isEmpty())
        deleteDirectory(m_strPrefPath);
}
