// The thumbnail grid: an ordered list of item objects, one cell controller per object
// copied from a prototype, laid out by a layout manager and shown through the stacking of
// GXStackViewBase, whose stack rows are grid rows (grid columns when stacking
// horizontally). Only the rows on screen are realised, and cells are painted. Each object
// is loaded on the grid's own background queue, visible rows first; thumbnails live in the
// shared thumbnail cache, to which the grid attaches as a client.
//
// Everything runs on the main thread except indexOfObject and isVisibleObject, which load
// threads call; the object array and the set of realised rows each have a lock.
#pragma once

#include "controls/collection/GXCollectionRowView.h"
#include "controls/collection/GXCollectionViewDelegate.h"
#include "controls/collection/GXCollectionViewItem.h"
#include "controls/collection/GXCollectionViewItemObject.h"
#include "controls/collection/GXCollectionViewLayoutManager.h"
#include "controls/collection/GXOperationQueue.h"
#include "controls/collection/GXThumbnailCacheManager.h"
#include "controls/stack/GXStackViewBase.h"

#include "common/contract/IDragSrc.h"
#include "common/ui/AccessibleItems.h"

#include <QImage>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

class QDrag;
class QMimeData;

class GXCollectionView : public GXStackViewBase,
                         public IGXCollectionViewLayoutManagerDelegate,
                         public IGXThumbnailCacheClient,
                         public IAccessibleItems,
                         public IDragSrc {
    Q_OBJECT
public:
    // Names of the grid's notifications and drag types.
    static const QString kDidLoadNotification;          // "GXCollectionViewItemObjectDidLoadNotification"
    static const QString kRemoveMonitorNotification;    // "GXCollectionViewRemoveMonitorNotification"
    static const QString kDoubleActionNotification;     // "doubleActionNotification"
    static const QString kPasteboardType;               // the marker of our own drags
    static const QString kPasteboardTypeGMenu;          // the payload the navigation tree reads
    static const QString kDragAndDropCallbackName;      // "collectionViewDidDragAndDrop:"

    enum DragMode { DragIdle = 0, DragRubberBand = 1, DragMouseDownOnItem = 2, DragDragging = 3 };

    explicit GXCollectionView(QWidget* parent = nullptr, bool acceptsThumbnailCache = true);
    ~GXCollectionView() override;

    // --- Properties ---
    IGXCollectionViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(IGXCollectionViewDelegate* delegate) { m_delegate = delegate; }
    GXCollectionViewLayoutManager* layoutManager() { return &m_layoutManager; }
    GXCollectionViewItem* itemPrototype() const { return m_itemPrototype.get(); }
    void setItemPrototype(std::unique_ptr<GXCollectionViewItem> prototype);
    GXOperationQueue* didAddQueue() const { return m_didAddQueue.get(); }
    // A titled stack installs its shared queue.
    void setDidAddQueue(std::shared_ptr<GXOperationQueue> queue);
    bool acceptsItemDrag() const { return m_acceptsItemDrag; }
    void setAcceptsItemDrag(bool v) { m_acceptsItemDrag = v; }
    bool acceptsMoveItem() const { return m_acceptsMoveItem; }
    void setAcceptsMoveItem(bool v);
    bool acceptsDropFinder() const { return m_acceptsDropFinder; }
    void setAcceptsDropFinder(bool v) { m_acceptsDropFinder = v; }
    bool useDropFinderCallback() const { return m_useDropFinderCallback; }
    void setUseDropFinderCallback(bool v) { m_useDropFinderCallback = v; }
    bool acceptsDropGMenu() const { return m_acceptsDropGMenu; }
    void setAcceptsDropGMenu(bool v) { m_acceptsDropGMenu = v; }
    bool acceptsDropRemove() const { return m_acceptsDropRemove; }
    void setAcceptsDropRemove(bool v) { m_acceptsDropRemove = v; }
    bool acceptsDropFromFinder() const { return m_acceptsDropFromFinder; }
    void setAcceptsDropFromFinder(bool v);
    bool acceptsKeyDelete() const { return m_acceptsKeyDelete; }
    void setAcceptsKeyDelete(bool v) { m_acceptsKeyDelete = v; }
    bool acceptsThumbnailCache() const { return m_acceptsThumbnailCache; }
    bool draggedImageFollowCentering() const { return m_draggedImageFollowCentering; }
    void setDraggedImageFollowCentering(bool v) { m_draggedImageFollowCentering = v; }
    bool acceptsAutoScroll() const { return m_acceptsAutoScroll; }
    void setAcceptsAutoScroll(bool v) { m_acceptsAutoScroll = v; }
    bool useSharedCacheManager() const { return m_useSharedCacheManager; }
    void setUseSharedCacheManager(bool v) { m_useSharedCacheManager = v; }
    bool hasAddFailedObject() const { return m_hasAddFailedObject; }
    void setHasAddFailedObject(bool v) { m_hasAddFailedObject = v; }
    bool hasLoadFailedObject() const { return m_hasLoadFailedObject; }
    void setHasLoadFailedObject(bool v) { m_hasLoadFailedObject = v; }
    bool acceptsRemoveFailedObject() const { return m_acceptsRemoveFailedObject; }
    void setAcceptsRemoveFailedObject(bool v) { m_acceptsRemoveFailedObject = v; }
    bool useLoadComplete() const { return m_useLoadComplete; }
    void setUseLoadComplete(bool v) { m_useLoadComplete = v; }
    qint32 dragMode() const { return m_dragMode; }
    void setDragMode(qint32 mode);
    qint32 operationCount() const { return m_operationCount; }
    void setOperationCount(qint32 count);
    GXThumbnailCacheManager* cacheManager() const { return m_cacheManager; }
    void setCacheManager(GXThumbnailCacheManager* cache) { m_cacheManager = cache; }
    QSizeF displayItemSize() const { return m_displayItemSize; }
    qint32 dropTargetIndex() const { return m_dropTargetIndex; }
    bool dropRightSide() const { return m_dropRightSide; }
    bool dropDownSide() const { return m_dropDownSide; }
    QPointF mouseDownPt() const { return m_mouseDownPt; }
    GXCollectionViewItemObject* mouseOverObject() const { return m_mouseOverObject; }
    qint32 clearSelectionByCommandKeyItemIndex() const { return m_clearSelectionByCommandKeyItemIndex; }
    void setColorType(quint32 type) override;
    void setVerticalStack(bool vertical) override;

    // --- Object model ---
    void addObject(const GXCollectionViewItemObjectPtr& object);
    void addObjects(const GXObjectList& objects);
    bool insertObject(const GXCollectionViewItemObjectPtr& object, qint32 index);
    bool insertObjectAt(const GXCollectionViewItemObjectPtr& object, qint32 index, bool fireEvent);
    void insertObjects(const GXObjectList& objects, const GXIndexSet& indexes);
    GXCollectionViewItemObjectPtr removeObject(const GXCollectionViewItemObjectPtr& object);
    GXObjectList removeObjects(const GXObjectList& objects);
    GXCollectionViewItemObjectPtr removeObjectAtIndex(qint32 index);
    GXObjectList removeSelectedObjects();
    GXObjectList removeAllItems();
    using CompareFunction = std::function<int(const GXCollectionViewItemObject&, const GXCollectionViewItemObject&)>;
    void sortUsingFunction(const CompareFunction& compare, bool fireEvent = true);
    // Sorts by an order worked out once over the objects as they stand: `order` returns their
    // indexes in the new order. Anything but a permutation of them leaves the grid as it was.
    using OrderFunction = std::function<std::vector<qint32>(const GXObjectList&)>;
    void sortUsingOrder(const OrderFunction& order, bool fireEvent = true);
    // A copy of the array.
    GXObjectList objects() const;
    qint32 count() const;
    GXObjectList objectsOfIndexSet(const GXIndexSet& indexes) const;
    GXObjectList objectsOfSelection() const;
    GXCollectionViewItemObjectPtr objectAtIndex(qint32 index) const;
    // By identity; -1 when absent. Any thread.
    qint32 indexOfObject(const GXCollectionViewItemObject* object) const;
    GXCollectionViewItemObjectPtr objectOfPoint(const QPointF& point);
    GXCollectionViewItemObjectPtr objectOfSelectablePoint(const QPointF& point);
    GXCollectionViewItemObjectPtr focusedObject() const;
    GXCollectionViewItemObjectPtr activeObject() const;
    GXCollectionViewItem* itemOfObject(const GXCollectionViewItemObjectPtr& object);
    GXCollectionViewItem* itemAtIndex(qint32 index);
    GXCollectionViewItem* itemOfFocused();
    // Whether the object's row is realised now. Any thread.
    bool isVisibleObject(const GXCollectionViewItemObject* object) const;
    // The same for the object at `index`, without looking the object up. Any thread.
    bool isVisibleIndex(qint32 index) const;
    QRectF frameOfObject(const GXCollectionViewItemObjectPtr& object);
    void refreshObject(const GXCollectionViewItemObjectPtr& object);
    // Repaints the object's cell alone, when its row is on screen: a picture that comes in
    // changes nothing else, and a repaint of every cell in view for each one held the main
    // thread while a file's thumbnails came in.
    void updateObjectCell(const GXCollectionViewItemObject* object);
    void arrangeObjects() override;
    // The same, queuing at once only the loads of the objects before index `loadsNow`; the
    // others' are queued at the next turn of the event loop, after the grid is shown (a large
    // folder's are thousands, none of them on screen).
    void arrangeObjects(qint32 loadsNow);
    void virtualizingSubviews() override;
    void updateItemPrototype();
    void updateDisplayItemSize();
    void scrollAtIndex(qint32 index);
    // Empties the grid; returns what it held, for the caller to let go where it suits.
    GXObjectList reset();
    void reload();
    static QRectF normalizeRect(const QRectF& rect);
    bool selectableViewInRect(const GXCollectionViewItemObjectPtr& object, const QRectF& rect);
    // The cells of a realised row (for tests and painting).
    GXCollectionRowView* rowViewOfRow(qint32 row) const;
    qint32 realisedItemCount() const { return qint32(m_objectAndItem.size()); }
    QList<AccessibleItem> accessibleItems() override;

    // --- Loading ---
    void reloadObject(const GXCollectionViewItemObjectPtr& object);
    // The same for the object known to be at `index`.
    void reloadObject(const GXCollectionViewItemObjectPtr& object, qint32 index);
    void pause();
    void resume();
    bool isPause() const;
    void cancelAndWaitAllOperation();
    // Cancels every load; those running are left to end without a report, except those
    // reporting already, which are waited for.
    void cancelLeavingRunningLoads();
    // On the load thread, at the end of an object's load.
    void collectionViewItemObjectDidLoad(GXCollectionViewItemObject* object, bool result);
    // For the start: `call` runs on the main thread once the process has painted its first
    // thumbnails (after that paint, through the event loop); at once when it has already.
    static void whenFirstThumbnailsPainted(std::function<void()> call);
    static void cancelAndWaitAllOperation(GXOperationQueue* queue);
    static void pauseAndWaitAllOperation(GXOperationQueue* queue);
    static void waitAllOperation(GXOperationQueue* queue);
    // `bound` is how long running work that has not claimed its report is waited for before
    // it is left behind.
    static void waitOperations(const std::vector<GXOperationPtr>& operations, bool discardEvent = true,
                               std::chrono::milliseconds bound = GXOperation::kWaitBound);
    // Filters input of the captured window after a wait; true swallows the event.
    static bool eventMonitoring(QObject* receiver, QEvent* event);
    static void removeMonitorNotification();
    GXOperationPtr operationOfObject(const GXCollectionViewItemObject* object) const;

    // --- Stack-view base ---
    GXIndexSet visibleViewIndexes(const QRectF& rect) override;
    GXStackViewElement* viewAtIndex(qint32 index) override;
    qint32 indexOfView(const GXStackViewElement* view) override;
    double viewOriginAtIndex(qint32 index) override;
    double heightOfFrame() override;
    void stackViewWillRemoveSubview(GXStackViewElement* view) override;
    void stackViewDidVirtualizingSubview(GXStackViewElement* view) override;
    void updateFrameSize() override;
    void clipViewBoundsDidChange() override;
    void drawContent(QPainter* painter, const QRectF& rect) override;

    // --- Layout manager ---
    void layoutManagerDidSetSelection(GXCollectionViewLayoutManager*, qint32 index) override;
    void layoutManagerDidClearSelection(GXCollectionViewLayoutManager*, qint32 index) override;
    void layoutManagerDidSetFocus(GXCollectionViewLayoutManager*, qint32 index, bool scroll) override;
    void layoutManagerDidClearFocus(GXCollectionViewLayoutManager*, qint32 index) override;
    void layoutManagerDidSelectionChange(GXCollectionViewLayoutManager*, const GXIndexSet& indexes) override;
    void layoutManagerDidActiveItemIndexChange(GXCollectionViewLayoutManager*, qint32 index) override;
    void layoutManagerDidBaseItemIndexChange(GXCollectionViewLayoutManager*, qint32 index) override;
    void layoutManagerItemDidSingleSelect(GXCollectionViewLayoutManager*, qint32 index) override;
    bool layoutManagerItemWillRangeSelect(GXCollectionViewLayoutManager*, const GXRange&, bool, qint32) override;
    void layoutManagerDidAllClear(GXCollectionViewLayoutManager*) override;
    bool layoutManagerWillSetSelectionInRect(GXCollectionViewLayoutManager*, const QRectF&, qint32) override;
    void layoutManagerItemDidMove(GXCollectionViewLayoutManager*, const GXIndexSet&, const GXIndexSet&,
                                  const GXRange&) override;
    void layoutManagerDidInsertIndex(GXCollectionViewLayoutManager*, qint32 index) override;
    std::optional<QSizeF> layoutManagerGetDisplayItemSize(GXCollectionViewLayoutManager*, const QSizeF&) override;
    void layoutManagerItemSizeDidChange(GXCollectionViewLayoutManager*, const QSizeF&) override;
    void layoutManagerScaleDidChange(GXCollectionViewLayoutManager*, double, double) override;
    void collectionViewDidItemMoveFor(qint32 index);
    void collectionViewDidItemMove(const GXRange& range);
    void collectionViewDidItemCountChange();

    // --- Thumbnail cache ---
    void thumbnailCacheManagerDidAttach(GXThumbnailCacheManager* cache) override;
    void thumbnailCacheManagerWillDetach(GXThumbnailCacheManager* cache) override;

    // --- Input ---
    void mouseDown(const GXMouseEvent& event) override;
    void mouseDragged(const GXMouseEvent& event) override;
    void mouseUp(const GXMouseEvent& event) override;
    void rightMouseDown(const GXMouseEvent& event) override;
    void rightMouseUp(const GXMouseEvent& event) override;
    void mouseMoved(const GXMouseEvent& event) override;
    void mouseEntered() override;
    void mouseExited() override;
    QMenu* menuForEvent(const GXMouseEvent& event);
    // False when a text field of the window being edited keeps the press.
    bool selectWithEvent(const GXMouseEvent& event);
    void setMouseOverItemFromLocation(const QPointF& location);
    void setMouseOverObject(GXCollectionViewItemObject* object);
    void cursorResponderWillChange();
    std::optional<bool> selectionViewLayerWillMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event) override;
    void selectionViewLayerInMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event) override;
    void selectionViewLayerDidMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event) override;
    void selectionViewLayerDidMouseDown(GXSelectionViewLayer* layer, const GXMouseEvent& event) override;
    std::optional<QObject*> selectionViewLayerGetResponderAtLocation(GXSelectionViewLayer* layer,
                                                                     const QPointF& location) override;

    // Keyboard actions.
    void moveLeft() { m_layoutManager.moveSelection(GXCollectionViewLayoutManager::Left, false); }
    void moveRight() { m_layoutManager.moveSelection(GXCollectionViewLayoutManager::Right, false); }
    void moveUp() { m_layoutManager.moveSelection(GXCollectionViewLayoutManager::Up, false); }
    void moveDown() { m_layoutManager.moveSelection(GXCollectionViewLayoutManager::Down, false); }
    void moveLeftAndModifySelection() { m_layoutManager.moveSelection(GXCollectionViewLayoutManager::Left, true); }
    void moveRightAndModifySelection() { m_layoutManager.moveSelection(GXCollectionViewLayoutManager::Right, true); }
    void moveUpAndModifySelection() { m_layoutManager.moveSelection(GXCollectionViewLayoutManager::Up, true); }
    void moveDownAndModifySelection() { m_layoutManager.moveSelection(GXCollectionViewLayoutManager::Down, true); }
    void moveFocusOnly(GXCollectionViewLayoutManager::Direction direction);
    void scrollToBeginningOfDocument();
    void scrollToEndOfDocument();
    void moveToBeginningOfDocumentAndModifySelection();
    void moveToEndOfDocumentAndModifySelection();
    void scrollPageUp();
    void scrollPageDown();
    void selectAllWithMoveFocus(bool moveFocus);
    void deleteForward();
    void deleteBackward();

    // --- Drag and drop ---
    // The data a drag of the current selection carries.
    std::unique_ptr<QMimeData> newDragMimeData();
    // The picture of the dragged cell with the count badge.
    QImage dragImageOfObject(const GXCollectionViewItemObjectPtr& object, qint32 count);
    // Runs a started drag; tests replace it.
    using DragExecutor = std::function<Qt::DropAction(QDrag*)>;
    void setDragExecutor(DragExecutor executor) { m_dragExecutor = std::move(executor); }
    Qt::DropActions draggingSourceOperationMask(bool local) const;
    void draggedImageEndedAt(const QPoint& globalPosition, Qt::DropAction operation);
    QStringList namesOfPromisedFilesDroppedAtDestination(const QString& folder);
    // The source's part when its drag lands on a navigation-tree node: the delegate's
    // draggingViewWillDrop and draggingViewDidDrop.
    StatusCode prepareDrop(QMimeData* data, const QVariantMap& nodeInfo) override;
    StatusCode disposeDrop(QMimeData* data, const QVariantMap& nodeInfo, bool succeeded) override;
    // A drop target calls this on the grid the drag came from.
    QVariant collectionViewDidDragAndDrop(const QVariant& parameter);
    Qt::DropAction draggingEntered(const GXDraggingInfo& info);
    Qt::DropAction draggingUpdated(const GXDraggingInfo& info);
    void draggingExited(const GXDraggingInfo& info);
    bool performDragOperation(const GXDraggingInfo& info);
    void draggingEnded(const GXDraggingInfo& info);
    bool collectionViewWillItemMoveByDragging(qint32 toIndex, const GXIndexSet& fromIndexes);

signals:
    void selectionChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The pointer resting on a cell shows its tool tip (a name cut in its label, whole).
    bool viewportEvent(QEvent* event) override;

private:
    void didLoadNotification(GXCollectionViewItemObject* object, bool result);
    void removeItemByObject(GXCollectionViewItemObject* object);
    // insertObjects for unselected objects at the end.
    void appendObjects(const GXObjectList& objects);
    void resetCacheIfAttached();
    void publishVisibleRows();
    void fillRowDimming(GXCollectionViewItem* item, GXCollectionViewItemObject* object);
    void paintItem(QPainter* painter, GXCollectionViewItem* item, const QPointF& rowOrigin);
    void drawDropIndicator(QPainter* painter);
    void startDrag(const GXMouseEvent& event);
    GXDraggingInfo draggingInfoOf(const QDropEvent* event) const;
    void interpretKeyEvent(QKeyEvent* event);
    GXCollectionViewItemObjectPtr sharedOf(const GXCollectionViewItemObject* object) const;

    IGXCollectionViewDelegate* m_delegate = nullptr;
    GXCollectionViewLayoutManager m_layoutManager;
    std::unique_ptr<GXCollectionViewItem> m_itemPrototype;

    mutable std::mutex m_objectsLock;
    GXObjectList m_objects;
    std::map<qint32, std::unique_ptr<GXCollectionRowView>> m_rowAndView;
    std::unordered_map<const GXCollectionViewItemObject*, std::unique_ptr<GXCollectionViewItem>> m_objectAndItem;
    std::unordered_map<const GXCollectionViewItemObject*, GXOperationPtr> m_objectAndOperation;

    // The realised rows as the load threads see them.
    mutable std::mutex m_visibleLock;
    GXIndexSet m_visibleRowsForWorkers;
    qint32 m_columnsForWorkers = 0;
    bool m_verticalForWorkers = true;

    QPointF m_mouseDownPt;
    QPointF m_dragOffset;
    qint32 m_dragMode = DragIdle;
    qint32 m_dropTargetIndex = -1;
    bool m_dropRightSide = false;
    bool m_dropDownSide = false;
    std::shared_ptr<GXOperationQueue> m_didAddQueue;
    bool m_acceptsItemDrag = true;
    bool m_acceptsMoveItem = true;
    bool m_acceptsDropFinder = false;
    bool m_useDropFinderCallback = false;
    bool m_acceptsDropGMenu = false;
    bool m_acceptsDropRemove = false;
    bool m_acceptsDropFromFinder = false;
    bool m_acceptsKeyDelete = false;
    bool m_acceptsThumbnailCache = true;
    bool m_draggedImageFollowCentering = true;
    GXCollectionViewItemObject* m_mouseOverObject = nullptr;
    GXThumbnailCacheManager* m_cacheManager = nullptr;
    qint32 m_operationCount = 1;
    QSizeF m_displayItemSize {0, 0};
    QImage m_verticalSeparator;
    QImage m_horizontalSeparator;
    bool m_useSharedCacheManager = false;
    bool m_hasAddFailedObject = false;
    bool m_hasLoadFailedObject = false;
    bool m_acceptsRemoveFailedObject = false;
    bool m_useLoadComplete = false;
    qint32 m_clearSelectionByCommandKeyItemIndex = -1;
    bool m_deallocating = false;
    bool m_promisedDragging = false;
    bool m_rightMouseDowning = false;
    bool m_pressSelected = false;
    bool m_acceptsAutoScroll = true;
    bool m_paused = false;
    bool m_detached = false;
    bool m_cursorResponder = false;
    quint64 m_didLoadObserver = 0;
    // Objects whose latest load has been reported here.
    std::unordered_set<const GXCollectionViewItemObject*> m_reported;
    bool m_completeReported = false;
    DragExecutor m_dragExecutor;
    QObject* m_currentDragSource = nullptr;
};

// A grid that never attaches to the shared thumbnail cache.
class GXCacheDisabledCollectionView : public GXCollectionView {
    Q_OBJECT
public:
    explicit GXCacheDisabledCollectionView(QWidget* parent = nullptr)
        : GXCollectionView(parent, false)
    {
    }
};
