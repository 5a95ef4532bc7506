// One long list of thumbnails cut into titled groups (the days of the calendar, the persons,
// categories of material): a vertical stack of group items, each a title bar over its own
// thumbnail grid. The stack is the delegate of every group's grid and makes the grids act
// as one list: one focus, one keyboard cursor that crosses group borders, one selection
// that may span groups (also groups whose grid was never made), one range anchor, one drag,
// one load queue shared by every grid and a single client slot of the thumbnail cache.
//
// A group is loaded once its item's view (title and grid) has been made; only loaded groups
// have a grid. The selection of a group that is not loaded lives in its objects' selected
// flags, which its grid takes over when it is made.
//
// The stack's group indexes (focus, anchor, hover, selected groups, drop target) follow
// their groups through inserts, removals and sorting.
#pragma once

#include "common/ui/AccessibleItems.h"

#include "controls/collection/GXCollectionView.h"
#include "controls/stack/GXStackView.h"
#include "controls/stack/GXTitleThumbnailViewItem.h"
#include "controls/stack/GXTitleThumbnailViewItemInfo.h"
#include "controls/stack/IGXTitleThumbnailStackViewDelegate.h"

#include <QPointer>

#include <memory>
#include <unordered_map>

class GXTitleThumbnailStackViewDropMarkerView;
class QMenu;

class GXTitleThumbnailStackView : public GXStackView,
                                  public IGXCollectionViewDelegate,
                                  public IGXTitleThumbnailViewItemInfoDelegate,
                                  public IGXThumbnailCacheClient,
                                  public IAccessibleItems {
    Q_OBJECT
public:
    // The extra drag type of thumbnail drags out of a titled stack.
    static const QString kFolderViewPasteboardType;  // "FOLDERVIEW"
    // Passes of a jump to a group before it gives up settling.
    static constexpr int kMaxJumpPasses = 8;

    explicit GXTitleThumbnailStackView(QWidget* parent = nullptr, bool acceptsThumbnailCache = true);
    ~GXTitleThumbnailStackView() override;

    // --- Owner and options ---
    IGXTitleThumbnailStackViewDelegate* titleDelegate() const { return m_titleDelegate; }
    void setDelegate(IGXTitleThumbnailStackViewDelegate* delegate);
    // The prototype group item; it gets the shared queue, the cache and the stack.
    void setItemPrototype(std::unique_ptr<GXTitleThumbnailViewItem> prototype);
    double scale() const { return m_scale; }
    void setScale(double scale);
    bool hideTitleAtJump() const { return m_hideTitleAtJump; }
    void setHideTitleAtJump(bool v) { m_hideTitleAtJump = v; }
    bool acceptsThumbnailFixedScroll() const { return m_acceptsThumbnailFixedScroll; }
    void setAcceptsThumbnailFixedScroll(bool v) { m_acceptsThumbnailFixedScroll = v; }
    bool acceptsThumbnailCache() const { return m_acceptsThumbnailCache; }
    GXThumbnailCacheManager* cacheManager() const { return m_cacheManager; }
    std::shared_ptr<GXOperationQueue> didAddQueue() const { return m_didAddQueue; }
    // The stack's own context menu (not owned).
    QMenu* menu() const;
    void setMenu(QMenu* menu);

    // --- State ---
    qint32 focusedItemIndex() const { return m_focusedItemIndex; }
    qint32 mouseOverItemIndex() const { return m_mouseOverItemIndex; }
    qint32 baseItemIndex() const { return m_baseItemIndex; }
    const GXIndexSet& selectedItemIndexes() const { return m_selectedItemIndexes; }
    GXCollectionViewItemObjectPtr activeObject() const { return m_activeObject.lock(); }
    bool isRangeSelecting() const { return m_rangeSelecting; }

    // --- Groups ---
    void addGroup(const GXTitleThumbnailViewItemInfoPtr& group);
    void insertGroup(const GXTitleThumbnailViewItemInfoPtr& group, qint32 index);
    GXTitleThumbnailViewItemInfoPtr groupAtIndex(qint32 index) const;
    qint32 indexOfGroup(const GXTitleThumbnailViewItemInfo* group) const;
    GXTitleThumbnailViewItem* titleItemAtIndex(qint32 index) const;
    // The cells of every group whose grid is made, group by group.
    QList<AccessibleItem> accessibleItems() override;
    // The groups' grids are child widgets that tell their own items.
    bool paintsAccessibleItems() const override { return false; }

    // --- Group lookups ---
    GXCollectionView* collectionViewAtIndex(qint32 index) const;
    GXCollectionView* collectionViewOfFocused() const { return collectionViewAtIndex(m_focusedItemIndex); }
    GXCollectionView* collectionViewOfBase() const { return collectionViewAtIndex(m_baseItemIndex); }
    GXCollectionView* collectionViewOfObject(const GXTitleThumbnailViewItemInfo* group) const;
    qint32 indexOfCollectionView(const GXCollectionView* view) const;
    GXTitleThumbnailViewItemInfo* objectOfCollectionViewObject(const GXCollectionViewItemObject* object) const;
    GXTitleThumbnailViewItem* itemOfCollectionViewObject(const GXCollectionViewItemObject* object) const;
    std::vector<GXCollectionView*> loadedCollectionViewArray() const;
    GXCollectionView* searchEffectiveCollectionViewFromVisibleTop();
    GXCollectionViewItemObjectPtr focusedCollectionViewObject() const;
    GXTitleThumbnailViewItemInfoPtr focusedObject() const { return groupAtIndex(m_focusedItemIndex); }
    std::vector<GXTitleThumbnailViewItemInfoPtr> objectsOfSelection() const;
    GXObjectList collectionViewObjectsOfSelection() const;

    // --- One count over all groups ---
    void focusAtTotalIndex(qint32 index);
    void selectAtTotalIndex(qint32 index);
    GXCollectionViewItemObjectPtr collectionViewObjectAtIndex(qint32 index) const;

    // --- Selection and focus ---
    void selectOfObject(const GXCollectionViewItemObjectPtr& object);
    void selectOfObjects(const GXObjectList& objects);
    void clearSelection();
    void clearFocus();
    void clearBase();
    void focusOfTopThumbnail();

    // --- Content ---
    void insertObjects(const GXStackObjectList& objects, qint32 index) override;
    void removeObjects(const GXStackObjectList& objects) override;
    GXStackObjectList removeAllObjects() override;
    GXStackObjectList removeSelectedItems();
    void removeCollectionViewObject(const GXCollectionViewItemObjectPtr& object);
    void removeCollectionViewObjects(const GXObjectList& objects);
    void removeSelectedObjects();
    void reloadCollectionViewObjects(const GXObjectList& objects);
    void sortUsingFunction(const std::function<int(const GXStackObject&, const GXStackObject&)>& compare) override;
    void collectionViewObjectsSortUsingFunction(GXObjectCompareFunction function, void* context);
    GXStackViewElement* viewAtIndex(qint32 index) override;
    void arrangeObjects() override;
    void updateFrameSize() override;
    void stackViewDidAddSubview(GXStackViewElement* view) override;

    // --- Loading and cache ---
    void reload();
    void pause();
    void resume();
    void thumbnailCacheManagerDidAttach(GXThumbnailCacheManager* cache) override;
    void thumbnailCacheManagerWillDetach(GXThumbnailCacheManager* cache) override;

    // --- Group models ---
    // Tells the owner that these objects of the group go into its grid now.
    void groupWillShowObjects(GXTitleThumbnailViewItemInfo* group, const GXObjectList& objects);
    void titleThumbnailViewItemInfoDidAddObjects(GXTitleThumbnailViewItemInfo* group, const GXObjectList& objects) override;
    void titleThumbnailViewItemInfoDidRemoveObjects(GXTitleThumbnailViewItemInfo* group, const GXObjectList& objects) override;
    void titleThumbnailViewItemInfoDidSortUsingFunction(GXTitleThumbnailViewItemInfo* group, GXObjectCompareFunction function,
                                                        void* context) override;

    // --- The groups' grids ---
    bool collectionViewWillAcceptsFirstResponder(GXCollectionView*) override { return false; }
    bool collectionViewWillBecomeFirstResponder(GXCollectionView*) override { return false; }
    void collectionViewDidSelectionChange(GXCollectionView* view, const GXIndexSet& indexes) override;
    void collectionViewDidFocusChange(GXCollectionView* view, qint32 index) override;
    void collectionViewDidBaseItemChange(GXCollectionView* view, const GXCollectionViewItemObjectPtr& object) override;
    void collectionViewItemDidSingleSelect(GXCollectionView* view, qint32 index) override;
    void collectionViewDidAllClear(GXCollectionView* view) override;
    bool collectionViewItemWillRangeSelect(GXCollectionView* view, const GXRange& range, bool toggle, qint32 focus) override;
    void collectionViewDidActiveItemChange(GXCollectionView* view, const GXCollectionViewItemObjectPtr& object) override;
    void collectionViewDidItemCountChange(GXCollectionView* view) override;
    std::optional<qint32> collectionViewGetDragItemCount(GXCollectionView* view) override;
    QStringList collectionViewWillDragAndDrop(GXCollectionView* view) override;
    std::optional<QStringList> collectionViewDropFilenames(GXCollectionView* view, const GXObjectList& objects) override;
    QVariant collectionViewDidDragAndDrop(GXCollectionView* view, const QVariant& parameter) override;
    void collectionViewDidDragModeChange(GXCollectionView* view, qint32 oldMode, qint32 newMode) override;
    bool collectionViewWillDragImage(GXCollectionView* view) override;
    bool collectionViewDidDragImage(GXCollectionView* view) override;
    bool collectionViewWillRightMouseDown(GXCollectionView* view, const GXMouseEvent& event) override;
    bool collectionViewWillMenuForEvent(GXCollectionView* view, const GXMouseEvent& event, QMenu** outMenu) override;
    bool collectionViewWillScrollAtIndex(GXCollectionView* view, qint32 index, const QRectF& frame) override;
    void collectionViewDidItemDoubleClick(GXCollectionView* view, const GXCollectionViewItemObjectPtr& object) override;
    void collectionViewDidDoubleClick(GXCollectionView* view) override;
    void collectionViewDidMouseDown(GXCollectionView* view, const GXMouseEvent& event) override;
    bool collectionViewDidChooseItem(GXCollectionView* view, const GXCollectionViewItemObjectPtr& object) override;
    bool collectionViewRenameItem(GXCollectionView* view, const GXCollectionViewItemObjectPtr& object) override;
    quint32 draggingViewWillDrag(GXCollectionView* view, QMimeData* data) override;
    quint32 draggingViewDidDrop(GXCollectionView* view, QMimeData* data, const QVariant& nodeInfo, bool succeeded) override;

    // --- The stack's rubber band ---
    void selectionViewLayerWillMouseDown(GXSelectionViewLayer* layer, const GXMouseEvent& event) override;
    void selectionViewLayerDidMouseDown(GXSelectionViewLayer* layer, const GXMouseEvent& event) override;
    std::optional<bool> selectionViewLayerWillMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event) override;
    void selectionViewLayerInMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event) override;
    void selectionViewLayerDidMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event) override;

    // --- Keyboard (the action messages the key bindings send) ---
    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();
    void moveUpAndModifySelection() override;
    void moveDownAndModifySelection() override;
    void moveLeftAndModifySelection() override;
    void moveRightAndModifySelection() override;
    void moveToBeginningOfDocument();
    void moveToEndOfDocument();
    void moveToLeftEndOfLine();
    void moveToRightEndOfLine();
    void selectAll();
    qint32 indexOfNextFocusItem() const;
    qint32 indexOfPreviousFocusItem() const;
    void moveNextFocusItem(bool modifySelection, bool firstFocus, bool withSelect);
    void movePreviousFocusItem(bool modifySelection, bool lastFocus, bool withSelect);
    void interpretKeyEvent(QKeyEvent* event) override;

    // --- Scrolling ---
    // False when the rectangle (document coordinates) is already in view.
    bool scrollRectToVisible(const QRectF& rect);
    void scrollAt(qint32 index, bool toUpper, bool forceScroll) override;

    // --- Mouse ---
    void mouseDown(const GXMouseEvent& event) override;
    void mouseUp(const GXMouseEvent& event) override;
    void mouseMoved(const GXMouseEvent& event) override;
    void rightMouseDown(const GXMouseEvent& event) override;

    // --- Drop target ---
    bool acceptsDropThumbnail() const { return m_acceptsDropThumbnail; }
    void setAcceptsDropThumbnail(bool accepts);
    qint32 dropTargetIndex() const { return m_dropTargetIndex; }
    void setDropTargetIndex(qint32 index);
    GXTitleThumbnailStackViewDropMarkerView* dropMarkerView() const { return m_dropMarkerView; }
    double dropMarkerLeftMargin() const { return m_dropMarkerMargins[0]; }
    double dropMarkerTopMargin() const { return m_dropMarkerMargins[1]; }
    double dropMarkerRightMargin() const { return m_dropMarkerMargins[2]; }
    double dropMarkerBottomMargin() const { return m_dropMarkerMargins[3]; }
    void setDropMarkerMargins(double left, double top, double right, double bottom);
    Qt::DropAction draggingEntered(const GXDraggingInfo& info);
    Qt::DropAction draggingUpdated(const GXDraggingInfo& info);
    void draggingExited(const GXDraggingInfo& info);
    bool performDragOperation(const GXDraggingInfo& info);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // A group index after an edit; -1 when the group went.
    using IndexMap = std::function<qint32(qint32)>;
    void renumberGroupIndexes(const IndexMap& map);
    void rebuildCollectionViewAndIndex();
    void recordCollectionView(qint32 index);
    void clearGroupSelection(qint32 index);
    void updateDropMarker();
    void notifySelectionChange();
    GXCollectionViewItemObjectPtr shareOf(const GXCollectionViewItemObject* object) const;
    QRectF stackRectOfCollectionViewRect(qint32 index, const QRectF& rect) const;
    GXDraggingInfo draggingInfoOf(const QDropEvent* event) const;
    // The keyboard cursor: the grid it is in, the group it enters, and the moves by direction
    // (with selection, or of the focus alone) that cross group borders.
    GXCollectionView* focusedGrid() const;
    GXCollectionView* loadGroupForCursor(qint32 index);
    void moveIntoNeighbourGroup(bool forward, bool modifySelection, bool withSelect);
    void moveAlongLine(GXCollectionViewLayoutManager::Direction direction, bool withSelect);
    void moveAcrossRows(GXCollectionViewLayoutManager::Direction direction, bool withSelect);
    void moveAndModifySelection(GXCollectionViewLayoutManager::Direction direction);

    IGXTitleThumbnailStackViewDelegate* m_titleDelegate = nullptr;
    qint32 m_focusedItemIndex = -1;
    qint32 m_mouseOverItemIndex = -1;
    qint32 m_baseItemIndex = -1;
    GXIndexSet m_selectedItemIndexes;
    std::unordered_map<const GXCollectionView*, qint32> m_collectionViewAndIndex;
    std::unordered_map<const GXCollectionViewItemObject*, GXTitleThumbnailViewItemInfo*> m_objectAndGroup;
    bool m_rangeSelecting = false;
    bool m_allClearing = false;
    bool m_collectionViewDragModeChanging = false;
    bool m_deallocating = false;
    bool m_paused = false;
    bool m_detached = false;
    // Set while a key is handed to the focused grid: one the grid ignores comes back here.
    bool m_forwardingKey = false;
    double m_scale = 1.0;
    GXThumbnailCacheManager* m_cacheManager = nullptr;
    std::shared_ptr<GXOperationQueue> m_didAddQueue;
    bool m_acceptsThumbnailCache = true;
    bool m_hideTitleAtJump = false;
    std::weak_ptr<GXCollectionViewItemObject> m_activeObject;
    bool m_acceptsThumbnailFixedScroll = false;
    bool m_acceptsDropThumbnail = false;
    qint32 m_dropTargetIndex = -1;
    GXTitleThumbnailStackViewDropMarkerView* m_dropMarkerView = nullptr;
    double m_dropMarkerMargins[4] = {0, 0, 0, 0};
    QPointer<QMenu> m_menu;
};

// The same stack with the shared thumbnail cache switched off.
class GXCacheDisabledTitleThumbnailStackView : public GXTitleThumbnailStackView {
    Q_OBJECT
public:
    explicit GXCacheDisabledTitleThumbnailStackView(QWidget* parent = nullptr)
        : GXTitleThumbnailStackView(parent, false)
    {
    }
};
