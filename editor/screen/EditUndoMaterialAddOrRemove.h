// One user action on the material list as one undo step: photos added, or photos removed
// (their copies, slot caches and thumbnails moved into an undo folder of the project instead
// of being deleted, the slots that showed them emptied). Undo and redo swap the files, the
// image information file and the pages back and forth. Whatever state the step is in when
// the undo manager lets it go becomes permanent: removed photos are then deleted for good.
//
// The undo manager owns the object through its registered actions. Main thread.
#pragma once

#include "editor/screen/PictureThumbnail.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class EditDataManagerBase;
class PictureThumbnailListViewController;

class EditUndoMaterialAddOrRemove : public std::enable_shared_from_this<EditUndoMaterialAddOrRemove> {
public:
    static inline const QString kUndoFolderPrefix = QStringLiteral("materialAddRemoveUndo_");

    // What one direction works on.
    struct Info {
        QStringList fileNames;
        std::vector<PictureThumbnailPtr> items;
        // Removing only: where the items stood in the list, so that an undo puts them back there.
        std::vector<int> indexes;
        // Adding only: the item of `items` to focus; negative for none.
        int focusIndex = -1;
        // Removing only: what the removal does to the pages.
        std::optional<QVariantMap> removal;
    };

    // Makes the undo folder of the data manager's project.
    static std::shared_ptr<EditUndoMaterialAddOrRemove> create(EditDataManagerBase* dataManager,
                                                               PictureThumbnailListViewController* controller);
    ~EditUndoMaterialAddOrRemove();
    EditUndoMaterialAddOrRemove(const EditUndoMaterialAddOrRemove&) = delete;
    EditUndoMaterialAddOrRemove& operator=(const EditUndoMaterialAddOrRemove&) = delete;

    void removeMaterialsOnUserManipulation(const std::vector<PictureThumbnailPtr>& items);
    // Items whose files are in the project already.
    void addMaterialsOnUserManipulation(const std::vector<PictureThumbnailPtr>& items, int focusIndex);
    // Performs one direction and registers the other.
    void addOrRemoveMaterials(Info info, bool isAdd);

    const QString& pathUndo() const { return m_pathUndo; }
    QString pathUndoWorkSrcimg() const { return m_pathUndo + QStringLiteral("/work/srcimage"); }
    QString pathUndoImageInfo() const { return m_pathUndo + QStringLiteral("/work/imageinfo.xml"); }
    // Names of the photos now in the undo folder.
    const QStringList& deleteImgFileNames() const { return m_deleteImgFileNames; }

    // Moves each named file from one folder to the other; missing files and failed moves are
    // skipped.
    static void moveImage(const QStringList& fileNames, const QString& from, const QString& to);

private:
    EditUndoMaterialAddOrRemove() = default;
    void addMaterials(const Info& info);
    void removeMaterials(Info info);
    void moveImagesMaterialsOnUndo(const QStringList& fileNames, bool projectToUndo);
    void fixImageInfo(bool adding);
    static Info describe(const std::vector<PictureThumbnailPtr>& items);
    static QVariantMap reversed(const QVariantMap& removal);

    EditDataManagerBase* m_dm = nullptr;
    PictureThumbnailListViewController* m_controller = nullptr;
    // Kept as text: the step may outlive the screen and its data manager.
    QString m_projectFolder;
    QString m_pathUndo;
    QStringList m_deleteImgFileNames;
};
