// Makes one image correction of a slot's photo one undoable step. Before the correction it
// copies the project's photos, information files, caches and face images aside; after it, it
// keeps the files the correction displaced in a locked undo folder, points the slots at the
// corrected photos (the target slot at the result; slots showing an overwritten photo keep
// their settings when it is the target's photo and get the default ones otherwise), renews
// the caches and the material list, and registers the step. Undo and redo swap the files
// between the project and the undo folder and install the records of the other side.
//
// Calling order: setDataManager, setSlotViewController, backupProjectBeforeMendra; after the
// correction's answer checkSaveFilePath, moveProjectToUndoFolder, refleshProject; cleaning in
// every case. From refleshProject on the undo manager owns the object. Main thread.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class EditDataManagerBase;
class SlotViewController;

class ProjectBackuperForMendra : public std::enable_shared_from_this<ProjectBackuperForMendra> {
public:
    static inline const QString kUndoFolderPrefix = QStringLiteral("mndraUndo_");

    ProjectBackuperForMendra() = default;
    ~ProjectBackuperForMendra();
    ProjectBackuperForMendra(const ProjectBackuperForMendra&) = delete;
    ProjectBackuperForMendra& operator=(const ProjectBackuperForMendra&) = delete;

    void setDataManager(EditDataManagerBase* dataManager);
    void setSlotViewController(SlotViewController* slot) { m_slot = slot; }
    SlotViewController* slotViewController() const { return m_slot; }

    bool backupProjectBeforeMendra();
    // The correction's answer: entries of one value each, the path of a corrected photo; the
    // last is the target slot's.
    bool checkSaveFilePath(const QVariantList& result);
    bool moveProjectToUndoFolder();
    // Takes the correction over and hands the object to the undo manager.
    static void refleshProject(std::unique_ptr<ProjectBackuperForMendra> backuper);
    void cleaning();

    const QString& prefPath() const { return m_strPrefPath; }
    const QString& undoFolder() const { return m_strUndoFolder; }
    const QStringList& overWriteList() const { return m_aOverWriteList; }
    const QStringList& addList() const { return m_aAddList; }
    const QString& newSlotImagePath() const { return m_strNewSlotImagePath; }

    // Deletes a backup or undo folder, its locked photos included.
    static void deleteDirectory(const QString& folder);
    // Every "mndraUndo_" folder of a project's undo folder.
    static void deleteAllLockedDirectories(const QString& undoFolder);

private:
    void apply();
    // Swaps the files with the undo folder, then installs the records; false (nothing
    // changed, the history dropped) when a move failed.
    bool undoWithBackup(const QVariantMap& templates, const QVariantMap& editables, const QVariantList& backgrounds);
    void registerUndo();
    bool copyFilesForMendra(const QString& from, const QString& to);
    bool moveFilesForMendra(const QString& from, const QString& to, bool lock);
    bool moveAddImagesForMendra();
    void install(const QVariantMap& templates, const QVariantMap& editables, const QVariantList& backgrounds);
    void redrawAfterSwap();
    void showAlertNoSpaceLeftOnDisk();
    // The record as the correction leaves it; false when it does not change.
    bool updateSlotInfo(QVariantMap* record, bool targetOverwritten) const;
    QString srcimage() const { return m_projectFolder + QStringLiteral("/work/srcimage"); }

    EditDataManagerBase* m_dm = nullptr;
    SlotViewController* m_slot = nullptr;
    QString m_projectFolder;
    QString m_strPrefPath;
    QStringList m_aSrcimgList;
    QStringList m_aOverWriteList;
    QStringList m_aAddList;
    QString m_strNewSlotImagePath;
    QString m_strUndoFolder;
    QStringList m_redrawPageList;
    quint32 m_pageNumber = 0;
    // The target slot, by ids: the slot objects are made anew when records change.
    QString m_targetPage;
    QString m_targetID;
    qint32 m_targetType = 0;
    QString m_targetOldPath;
    // The added photos are in the undo folder (the correction is undone).
    bool m_addedInUndo = false;
};
