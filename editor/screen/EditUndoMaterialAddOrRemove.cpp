/*
 * Adds photos to a project or removes them as one undoable step, keeping files, thumbnails, image
 * info and page objects in line. The two user calls collect an Info and pass it to
 * addOrRemoveMaterials, which registers the opposite action and then carries out its own, so undo
 * and redo alternate through the same method. Removed files wait in an undo folder that lives as
 * long as the step. The list of names now removed is shared state: moving files updates it, and
 * both the image info and the destructor read it.
 */
#include "editor/screen/EditUndoMaterialAddOrRemove.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/PictureThumbnailListViewController.h"
#include "templates/utility/TemplateUtility.h"

#include "platform/undo/UndoManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The project's folder and the undo folder's folder of the same role.
struct FolderPair {
    QString project;
    QString undo;
};

} // namespace

// A step is returned even without a data manager or project files; its paths then stay empty, and
// the file and image info work is skipped. The private folders mirror the project's, so a file
// keeps its role and name while it is away.
std::shared_ptr<EditUndoMaterialAddOrRemove> EditUndoMaterialAddOrRemove::create(
    EditDataManagerBase* dataManager, PictureThumbnailListViewController* controller)
{
    std::shared_ptr<EditUndoMaterialAddOrRemove> step(new EditUndoMaterialAddOrRemove);
    step->m_dm = dataManager;
    step->m_controller = controller;
    ProjectFileManager* files = dataManager ? dataManager->projectFileManager() : nullptr;
    if (files) {
        step->m_projectFolder = files->pathAddOnXPrintWorkXPrintLmq();
        step->m_pathUndo = files->createUndoFolder(kUndoFolderPrefix);
    }
    if (!step->m_pathUndo.isEmpty()) {
        QDir undo(step->m_pathUndo);
        undo.mkpath(QStringLiteral("work/srcimage"));
        undo.mkpath(QStringLiteral("cache/ImageSlot"));
        undo.mkpath(QStringLiteral("cache/PictureThumbnail"));
    }
    return step;
}

// Runs once neither the caller nor a registered undo action holds the step, so the removal can no
// longer be reversed. Names still listed are those whose last action was a removal; only then are
// they dropped from the project's source records, before the layout info is created again.
EditUndoMaterialAddOrRemove::~EditUndoMaterialAddOrRemove()
{
    if (!m_deleteImgFileNames.isEmpty() && !m_projectFolder.isEmpty()) {
        TemplateUtility::deleteSrcinfo(m_deleteImgFileNames, m_projectFolder);
        TemplateUtility::createLayoutInfo(m_projectFolder);
    }
    if (!m_pathUndo.isEmpty())
        QDir(m_pathUndo).removeRecursively();
}

EditUndoMaterialAddOrRemove::Info EditUndoMaterialAddOrRemove::describe(const std::vector<PictureThumbnailPtr>& items)
{
    Info info;
    info.items = items;
    for (const auto& item : items) {
        // The marks are cleared so that a thumbnail put back later doesn't return selected,
        // focused or hovered.
        item->setSelected(false);
        item->setFocused(false);
        item->setMouseOver(false);
        info.fileNames.append(QFileInfo(item->fileFullPath()).fileName());
    }
    return info;
}

void EditUndoMaterialAddOrRemove::removeMaterialsOnUserManipulation(const std::vector<PictureThumbnailPtr>& items)
{
    if (m_dm)
        m_dm->updateSelectedPageObjectInfos(true);
    Info info = describe(items);
    if (m_controller)
        info.indexes = m_controller->removedIndexes(items);
    // Worked out while the photos are still in place, since the files and page objects change in
    // the call below. The result travels in the Info, so undo and redo reuse it.
    if (m_dm)
        info.removal = m_dm->influencedInfoWithRemoveImages(info.fileNames);
    addOrRemoveMaterials(info, false);
}

void EditUndoMaterialAddOrRemove::addMaterialsOnUserManipulation(const std::vector<PictureThumbnailPtr>& items,
                                                                 int focusIndex)
{
    if (m_dm)
        m_dm->updateSelectedPageObjectInfos(true);
    Info info = describe(items);
    info.focusIndex = focusIndex;
    addOrRemoveMaterials(info, true);
}

// Info is taken by value because the indexes may be filled in here and must be in the copy the
// undo action captures. Undoing an addition arrives with no indexes, notes them now, and a redo
// then puts the thumbnails back in those places.
void EditUndoMaterialAddOrRemove::addOrRemoveMaterials(Info info, bool isAdd)
{
    // A removal notes where the items stood before it takes them out, for its undo.
    if (!isAdd && m_controller && info.indexes.empty()) {
        for (const auto& item : info.items)
            info.indexes.push_back(m_controller->indexOfThumbnail(item->fileFullPath()));
    }
    if (platform::UndoManager* undo = m_dm ? m_dm->undoManager() : nullptr) {
        // The captured shared pointer keeps this step, and with it the undo folder, alive for as
        // long as the action can still run.
        auto self = shared_from_this();
        undo->registerUndo(this, [self, info, isAdd] { self->addOrRemoveMaterials(info, !isAdd); });
    }
    if (isAdd)
        addMaterials(info);
    else
        removeMaterials(info);
}

void EditUndoMaterialAddOrRemove::removeMaterials(Info info)
{
    if (m_controller)
        m_controller->takeItems(info.items);
    // The files move first because this call also updates the list of removed names, which
    // fixImageInfo reads when it makes the first reduced image info.
    moveImagesMaterialsOnUndo(info.fileNames, true);
    fixImageInfo(false);
    if (m_dm) {
        if (info.removal)
            m_dm->replaceObjectInfos(*info.removal);
        m_dm->refleshImageUsingMark();
    }
}

void EditUndoMaterialAddOrRemove::addMaterials(const Info& info)
{
    moveImagesMaterialsOnUndo(info.fileNames, false);
    fixImageInfo(true);
    if (m_controller) {
        platform::UndoManager* undo = m_dm ? m_dm->undoManager() : nullptr;
        // Putting items back during an undo or redo is not reported to the list as the user's own
        // action.
        const bool userAction = !(undo && (undo->isUndoing() || undo->isRedoing()));
        if (!info.indexes.empty())
            m_controller->putItemsAt(info.items, info.indexes);
        else
            m_controller->putItems(info.items, userAction, info.focusIndex);
    }
    if (m_dm) {
        if (info.removal)
            m_dm->replaceObjectInfos(reversed(*info.removal));
        m_dm->refleshImageUsingMark();
    }
}

// Turns a removal's change into its opposite by exchanging the old and new values. If old is A and
// new is B, the result has old B and new A. Values are read from the untouched input, so the first
// insert can't spoil the second; other keys are carried over as they are.
QVariantMap EditUndoMaterialAddOrRemove::reversed(const QVariantMap& removal)
{
    QVariantMap back = removal;
    const std::pair<const char*, const char*> swaps[] = {
        { "undoKey_OldTemplateInfo", "undoKey_NewTemplateInfo" },
        { "undoKey_OldEditableInfo", "undoKey_NewEditableInfo" },
        { "undoKey_OldBackgroundInfo", "undoKey_NewBackgroundInfo" },
    };
    for (const auto& [oldKey, newKey] : swaps) {
        back.insert(QLatin1String(oldKey), removal.value(QLatin1String(newKey)));
        back.insert(QLatin1String(newKey), removal.value(QLatin1String(oldKey)));
    }
    return back;
}

void EditUndoMaterialAddOrRemove::moveImagesMaterialsOnUndo(const QStringList& fileNames, bool projectToUndo)
{
    if (m_pathUndo.isEmpty() || m_projectFolder.isEmpty())
        return;
    const FolderPair pairs[] = {
        { m_projectFolder + QStringLiteral("/work/srcimage"), pathUndoWorkSrcimg() },
        { m_projectFolder + QStringLiteral("/cache/ImageSlot"), m_pathUndo + QStringLiteral("/cache/ImageSlot") },
        { m_projectFolder + QStringLiteral("/cache/PictureThumbnail"),
          m_pathUndo + QStringLiteral("/cache/PictureThumbnail") },
    };
    for (const FolderPair& pair : pairs)
        moveImage(fileNames, projectToUndo ? pair.project : pair.undo, projectToUndo ? pair.undo : pair.project);
    for (const QString& name : fileNames) {
        // Taking the name out first keeps it in the list at most once, however often the step is
        // undone and redone.
        m_deleteImgFileNames.removeAll(name);
        if (projectToUndo)
            m_deleteImgFileNames.append(name);
    }
}

void EditUndoMaterialAddOrRemove::moveImage(const QStringList& fileNames, const QString& from, const QString& to)
{
    // Every file of a supported kind goes, readable or not: one that stayed behind would come
    // back as a material at the next opening.
    for (const QString& name : fileNames) {
        const QString source = QDir(from).filePath(name);
        if (!QFileInfo(source).isFile() || !CommonEditHelper::isSupportedFileType(name))
            continue;
        QDir().mkpath(to);
        const QString target = QDir(to).filePath(name);
        if (QFileInfo::exists(target))
            continue;
        QFile::rename(source, target);
    }
}

// The first removal copies the live file aside and then cuts the removed names from the live one.
// From then on each call just swaps the two: undo makes the full version live and keeps the
// reduced one, redo swaps them back. An addition with nothing kept has nothing to restore.
void EditUndoMaterialAddOrRemove::fixImageInfo(bool adding)
{
    if (m_pathUndo.isEmpty() || m_projectFolder.isEmpty())
        return;
    const QString live = m_projectFolder + QStringLiteral("/work/imageinfo.xml");
    const QString kept = pathUndoImageInfo();
    if (QFileInfo::exists(kept)) {
        const QString temporary = m_projectFolder + QStringLiteral("/work/imageinfo_temp.xml");
        // QFile::rename does not overwrite, so a leftover temporary file would block the swap; the
        // same limit is why the swap needs a third name.
        QFile::remove(temporary);
        if (!QFile::rename(kept, temporary))
            return;
        if (QFileInfo::exists(live) && !QFile::rename(live, kept)) {
            // If the live file can't be moved away, the kept one returns to its place and both are
            // as before.
            QFile::rename(temporary, kept);
            return;
        }
        QFile::rename(temporary, live);
        return;
    }
    if (adding || !QFileInfo::exists(live))
        return;
    QFile::copy(live, kept);
    TemplateUtility::deleteImageInfo(m_deleteImgFileNames, m_projectFolder);
}
