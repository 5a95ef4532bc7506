// The material list of the edit screen: the photos copied into the project's "srcimage"
// folder as 75-pixel thumbnails in a grid, in the user's order, with a mark on those placed on
// some page. Photos come in from the open dialog and from drops (the desktop's file manager,
// the folder view); they go out by the Delete key or the file menu (one undo step that keeps
// the files in an undo folder) and are dragged from here onto image slots.
//
// Main thread only.
#pragma once

#include "controls/collection/GXCollectionView.h"
#include "editor/model/IMaterialList.h"
#include "editor/screen/PictureThumbnail.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class EditDataManagerBase;
class EditViewBaseController;

class IEditViewBaseController;
class QMenu;
class QWidget;

class PictureThumbnailListViewController : public QObject,
                                           public IMaterialList,
                                           public IGXCollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr int kThumbnailPixels = 75;
    static constexpr int kMaxMaterials = 1000;
    // The private drag type of images on their way to an image slot.
    static inline const QString kSlotImagePasteboardType = QStringLiteral("editSlotImageObj");
    // Message of materials that cannot be removed (locked or in use).
    static constexpr qint32 kMessageCannotRemove = 0x40000009;

    explicit PictureThumbnailListViewController(QWidget* parent = nullptr);
    ~PictureThumbnailListViewController() override;

    GXCollectionView* collectionView() const { return m_view; }
    IEditViewBaseController* editViewBaseController() const { return m_screen; }
    void setEditViewBaseController(IEditViewBaseController* screen) { m_screen = screen; }
    platform::UndoManager* undoManager() const { return m_undoManager; }

    // With none, every file of the project's "srcimage" folder; not undoable. From then on the
    // folder is watched: a photo that goes from it behind the editor's back leaves the list
    // and the user is told its name.
    void initializePictureThumbnails(const std::optional<QStringList>& paths);
    // The same in two halves for a screen being built: the items made on any thread
    // (`canceled` stops it between photos; empty then), then shown on the main thread.
    std::vector<PictureThumbnailPtr> makeInitialThumbnails(const QStringList& paths, const std::function<bool()>& canceled);
    void showInitialThumbnails(const std::vector<PictureThumbnailPtr>& items);
    // Watches the project's "srcimage" folder as it is now on disk.
    void watchProjectFolder();
    // Takes out the items whose files are gone, then names them to the user.
    void dropMissingMaterials();
    std::vector<PictureThumbnailPtr> items() const;
    // Items of the paths (hidden files skipped, unreadable ones listed as invalid).
    std::vector<PictureThumbnailPtr> makeThumbnails(const QStringList& paths, const std::function<bool()>& canceled = {});
    // Appends the items; unless `select` is false they are selected with the focus on
    // `focusIndex` of them (negative: none) and scrolled to.
    void putItems(const std::vector<PictureThumbnailPtr>& items, bool select, int focusIndex);
    // The same at the places they had (ascending indexes, one per item); appended without.
    void putItemsAt(const std::vector<PictureThumbnailPtr>& items, const std::vector<int>& indexes);
    // Where the items stood before the list last removed them; -1 for unknown ones.
    std::vector<int> removedIndexes(const std::vector<PictureThumbnailPtr>& items) const;
    // Takes the items out of the grid without checks or an undo step.
    void takeItems(const std::vector<PictureThumbnailPtr>& items);
    void removeThumbnailAtIndex(int index);
    // The selected materials, as the Delete key and the file menu remove them.
    void removeSelectedThumbnails();
    // The items of the paths read again from their cache or file.
    std::vector<PictureThumbnailPtr> reloadPictureThumbnailImage(const QStringList& paths);
    // The list is full: 1000 materials or more.
    bool isMaterialImageNumberExceedLimit() const { return materialCount() >= kMaxMaterials; }
    // The photos of a drop from outside (file-manager URLs, or the path list of the
    // application's drag payload).
    static QStringList droppedPaths(const QMimeData* data);
    // What an outside drag may do here: copy when a file is acceptable and no modal window
    // is up.
    Qt::DropAction dropActionForPaths(const QStringList& paths) const;
    // The drop of those paths: the add-on view adds them after the drag ended.
    bool dropPaths(const QStringList& paths);
    // The selected materials, in the list's order, in the host's print dialog for files.
    // False when nothing is selected or the host cannot print.
    bool simplePrint();
    // Every material selected, as the file menu's select-all does.
    void actionEditMenuSelectAll();
    // Whether the file menu's open and delete act on this list (while it has the focus).
    void validateFileMenu(bool owns);

    // ---- IMaterialList ---------------------------------------------------------------------
    QStringList settingMaterialItemOrder() const override;
    int materialCount() const override;
    int indexOfThumbnail(const QString& path) const override;
    void removeThumbnails(const QStringList& paths) override;
    void setRegistrationMarksWithPathArray(const QStringList& paths) override;
    void setUndoManager(platform::UndoManager* undoManager) override { m_undoManager = undoManager; }
    void addThumbnails(const QStringList& paths, bool isDoAdd, int focusIndex) override;
    QStringList validImages() const override { return m_validImages; }
    QStringList invalidImages() const override { return m_invalidImages; }
    void clearAddedImages() override;
    void reloadThumbnails(const QStringList& paths) override { reloadPictureThumbnailImage(paths); }

    // ---- IGXCollectionViewDelegate ---------------------------------------------------------
    GXObjectList collectionViewWillRemoveObject(GXCollectionView*, const GXObjectList& objects) override;
    void collectionViewDidRemoveObject(GXCollectionView*, const GXObjectList& objects) override;
    void collectionViewDidItemCountChange(GXCollectionView*) override;
    // The host's information panel shows the active material.
    void collectionViewDidActiveItemChange(GXCollectionView*, const GXCollectionViewItemObjectPtr& object) override;
    bool collectionViewWillKeyDown(GXCollectionView*, QKeyEvent* event) override;
    QStringList collectionViewWillDragAndDrop(GXCollectionView*) override;
    QVariant collectionViewDidDragAndDrop(GXCollectionView*, const QVariant&) override;
    bool collectionViewWillDraggingUpdated(GXCollectionView*, const GXDraggingInfo& info) override;
    // The scale bar's detail button follows the selection.
    void collectionViewDidSelectionChange(GXCollectionView*, const GXIndexSet& indexes) override;
    bool collectionViewWillBecomeFirstResponder(GXCollectionView*) override;
    void collectionViewDidMouseDown(GXCollectionView*, const GXMouseEvent& event) override;
    // A double click and Return open the detail viewer.
    void collectionViewDidItemDoubleClick(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override;
    bool collectionViewDidChooseItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override;
    // The list's own menu: open, print and remove the selected photos, select all, print the work.
    bool collectionViewWillMenuForEvent(GXCollectionView*, const GXMouseEvent&, QMenu** outMenu) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditDataManagerBase* dataManager() const;
    EditViewBaseController* screenController() const;

    QPointer<GXCollectionView> m_view;
    QPointer<QMenu> m_contextMenu;
    IEditViewBaseController* m_screen = nullptr;
    platform::UndoManager* m_undoManager = nullptr;
    QStringList m_validImages;
    QStringList m_invalidImages;
    // The list itself takes items out (undo, redo): no removal check, no new undo step.
    bool m_quiet = false;
    std::map<const GXCollectionViewItemObject*, int> m_removedAt;
    QFileSystemWatcher m_folderWatcher;
    QTimer m_missingCheck;
};
