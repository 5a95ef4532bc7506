/*
 * Keeps a grid of thumbnail objects, lays them out and makes views only for the rows on screen
 * (columns when stacking horizontally). Adding, removing and sorting change the locked object
 * array and then the layout manager, whose callbacks return here to set flags on the objects,
 * scroll and tell the delegate. arrangeObjects() gives each object a load operation in a queue.
 * virtualizingSubviews() realises rows, raises the priority of their loads and publishes the
 * visible rows under a second lock for worker threads. The thumbnail cache restarts or stops the
 * loads by attaching and detaching.
 */
#include "controls/collection/GXCollectionView.h"

#include "common/util/GXHelper.h"
#include "controls/collection/GXCollectionColors.h"
#include "controls/collection/GXCollectionResources.h"
#include "controls/collection/GXSelectorOperation.h"
#include "controls/stack/GXSelectionViewLayer.h"
#include "platform/core/NotificationCenter.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QScrollBar>
#include <QApplication>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// The start's milestones, which the launch benchmark waits for.
Q_LOGGING_CATEGORY(lcLaunch, "lumeno.launch", QtWarningMsg)

bool g_firstPicturePainted = false;
// What waits for that paint; main thread only.
std::vector<std::function<void()>>& afterFirstPicture()
{
    // A function-local static is built at the first call, so it does not depend on the order in
    // which globals are initialised.
    static std::vector<std::function<void()>> calls;
    return calls;
}

} // namespace

// Runs the function once, always from the event loop and never inside this call: at the next turn
// if a thumbnail has already been painted, otherwise after drawContent() paints the first item
// whose content is shown. An empty function is dropped, since calling one would throw.
void GXCollectionView::whenFirstThumbnailsPainted(std::function<void()> call)
{
    if (!call)
        return;
    if (g_firstPicturePainted)
        QTimer::singleShot(0, qApp, std::move(call));
    else
        afterFirstPicture().push_back(std::move(call));
}

// Its user info carries the object's address under "sender" and a bool under "result"; the
// observer added in the constructor reads both.
const QString GXCollectionView::kDidLoadNotification = QStringLiteral("GXCollectionViewItemObjectDidLoadNotification");
const QString GXCollectionView::kRemoveMonitorNotification = QStringLiteral("GXCollectionViewRemoveMonitorNotification");
const QString GXCollectionView::kDoubleActionNotification = QStringLiteral("doubleActionNotification");
const QString GXCollectionView::kPasteboardType = QStringLiteral("application/x-lumeno-pasteboard");
const QString GXCollectionView::kPasteboardTypeGMenu = QStringLiteral("application/x-lumeno-gmenu");
const QString GXCollectionView::kDragAndDropCallbackName = QStringLiteral("collectionViewDidDragAndDrop:");

namespace {

// Adds one observer for the whole class, however many grids are made: the static flag lets only
// the first constructor through. The observer captures nothing, so it does not depend on any grid
// staying alive.
void registerClassObservers()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    platform::NotificationCenter::defaultCenter().addObserver(
        GXCollectionView::kRemoveMonitorNotification, nullptr,
        [](const platform::Notification&) { GXCollectionView::removeMonitorNotification(); });
}

} // namespace

// Sets up the queue before attaching to the cache, because the attach and detach callbacks use the
// queue without a null check. The class observer comes first and is shared by all grids.
GXCollectionView::GXCollectionView(QWidget* parent, bool acceptsThumbnailCache)
    : GXStackViewBase(parent)
    , m_acceptsThumbnailCache(acceptsThumbnailCache)
{
    registerClassObservers();
    m_layoutManager.setDelegate(this);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptsMoveItem(true);
    m_verticalSeparator = GXCollectionResources::image(QStringLiteral("PDFEdit_ThumbnailMode_Separater_N"));
    m_horizontalSeparator = GXCollectionResources::image(QStringLiteral("PDFEdit_PreviewMode_Separater_N"));
    m_didAddQueue = std::make_shared<GXOperationQueue>();
    m_didAddQueue->setMaxConcurrentOperationCount(m_operationCount);

    // Attaching is the awakening's last step before the did-load observation.
    if (m_acceptsThumbnailCache)
        m_cacheManager = GXThumbnailCacheManager::attachClient(this);
    // The guarded pointer turns null when the view is destroyed, so a notification that arrives
    // late is dropped instead of reaching a dead view.
    QPointer<GXCollectionView> self(this);
    m_didLoadObserver = platform::NotificationCenter::defaultCenter().addObserver(
        kDidLoadNotification, nullptr,
        [self](const platform::Notification& n) {
            if (!self)
                return;
            // The address travels as a plain number, so the notification takes no share in the
            // object's ownership.
            auto* object = reinterpret_cast<GXCollectionViewItemObject*>(n.userInfo.value(QStringLiteral("sender")).value<quintptr>());
            self->didLoadNotification(object, n.userInfo.value(QStringLiteral("result")).toBool());
        },
        this);
}

// The order matters. The observer and the delegate go first, so that nothing is reported from a
// view being taken down. The flag then makes arrangeObjects() and the attach callback return at
// once, so the detaching below cannot queue new loads. Last, the loads are cancelled and waited
// for.
GXCollectionView::~GXCollectionView()
{
    if (GXHelper::hasCursorResponder(this))
        GXHelper::resetCursorResponder();
    platform::NotificationCenter::defaultCenter().removeObserver(m_didLoadObserver);
    m_deallocating = true;
    m_delegate = nullptr;
    if (m_acceptsThumbnailCache)
        GXThumbnailCacheManager::detachClient(this);
    // Whatever the cache did, no load may outlive the view that it reports to.
    if (!m_useSharedCacheManager)
        cancelAndWaitAllOperation(m_didAddQueue.get());
    else
        for (auto& [object, op] : m_objectAndOperation)
            op->cancel();
    // The lambda runs on the spot and copies the operations into a list, which keeps each one
    // alive while it is waited for.
    waitOperations([this] {
        std::vector<GXOperationPtr> ops;
        for (auto& [object, op] : m_objectAndOperation)
            ops.push_back(op);
        return ops;
    }(), false);
    m_visibleIndexes.clear();
}

// --- Properties -------------------------------------------------------------------------------------

void GXCollectionView::setItemPrototype(std::unique_ptr<GXCollectionViewItem> prototype)
{
    if (prototype.get() == m_itemPrototype.get())
        return;
    // Stored before the layout hears of the new size: layoutManagerItemSizeDidChange() leads to
    // updateDisplayItemSize(), which does nothing without a prototype.
    m_itemPrototype = std::move(prototype);
    if (m_itemPrototype) {
        m_layoutManager.setItemSize(m_itemPrototype->viewSize());
        m_displayItemSize = m_layoutManager.calcDisplayItemSize();
    }
}

// Null is ignored because the queue is used without a check everywhere else. Operations already in
// the old queue are not moved over, and the new queue gets its concurrency limit at the next
// arrangeObjects().
void GXCollectionView::setDidAddQueue(std::shared_ptr<GXOperationQueue> queue)
{
    if (queue)
        m_didAddQueue = std::move(queue);
}

// Moving items and drops from outside share one widget switch, so each setter applies both flags
// together: turning one off leaves drops enabled while the other is on. The viewport is set as
// well because it is the child widget that lies under the pointer.
void GXCollectionView::setAcceptsMoveItem(bool v)
{
    m_acceptsMoveItem = v;
    setAcceptDrops(m_acceptsMoveItem || m_acceptsDropFromFinder);
    viewport()->setAcceptDrops(m_acceptsMoveItem || m_acceptsDropFromFinder);
}

void GXCollectionView::setAcceptsDropFromFinder(bool v)
{
    m_acceptsDropFromFinder = v;
    setAcceptDrops(m_acceptsMoveItem || m_acceptsDropFromFinder);
    viewport()->setAcceptDrops(m_acceptsMoveItem || m_acceptsDropFromFinder);
}

// The new mode is stored before the delegate is told, so a delegate that asks the view gets the
// new value. Setting the same mode again reports nothing.
void GXCollectionView::setDragMode(qint32 mode)
{
    const qint32 old = m_dragMode;
    m_dragMode = mode;
    if (old != mode && m_delegate)
        m_delegate->collectionViewDidDragModeChange(this, old, mode);
}

void GXCollectionView::setOperationCount(qint32 count)
{
    const qint32 old = m_operationCount;
    m_operationCount = count;
    if (old != count)
        m_didAddQueue->setMaxConcurrentOperationCount(count);
}

// The old type is read before the base class stores the new one, and the items are told after it,
// so an item that asks for the type in its callback gets the new value. Only items that exist now
// are told.
void GXCollectionView::setColorType(quint32 type)
{
    const quint32 old = colorType();
    GXStackViewBase::setColorType(type);
    if (old != type) {
        for (auto& [object, item] : m_objectAndItem)
            item->collectionViewItemDidColorTypeChange(this);
    }
}

// The layout manager keeps its own copy of the direction, which publishVisibleRows() reads. If the
// two differed, row numbers worked out one way would be read the other way.
void GXCollectionView::setVerticalStack(bool vertical)
{
    GXStackViewBase::setVerticalStack(vertical);
    m_layoutManager.setVertical(vertical);
}

// --- Object model ------------------------------------------------------------------------------------

void GXCollectionView::addObject(const GXCollectionViewItemObjectPtr& object)
{
    // The index is one past the last object, so the object lands at the end.
    insertObject(object, count());
}

void GXCollectionView::addObjects(const GXObjectList& objects)
{
    // A folder's files, unselected, at the end: no index set of them (a set of 50,000 indexes
    // made and let go was a fifth of adding them).
    if (!objects.empty() && std::none_of(objects.begin(), objects.end(), [](const auto& o) { return !o || o->selected(); })) {
        appendObjects(objects);
        return;
    }
    // Reached with an empty list or one that holds a null or selected object. insertObjects() then
    // goes object by object, which skips nulls and passes each selected flag on to the layout.
    insertObjects(objects, gxIndexSetOfRange(count(), qint32(objects.size())));
}

bool GXCollectionView::insertObject(const GXCollectionViewItemObjectPtr& object, qint32 index)
{
    return insertObjectAt(object, index, true);
}

// Inserts one object and answers whether it was taken. Null is turned away, and so is an object
// whose canAddObject() refuses, which also sets m_hasAddFailedObject. With fireEvent false the
// count change is left for the caller to report, so that insertObjects() need not report it per
// object.
bool GXCollectionView::insertObjectAt(const GXCollectionViewItemObjectPtr& object, qint32 index, bool fireEvent)
{
    if (!object)
        return false;
    if (!object->canAddObject(this)) {
        m_hasAddFailedObject = true;
        return false;
    }
    // Holds back further loads while the array and the layout disagree. arrangeObjects() resumes
    // the queue, unless the grid is paused or detached.
    m_didAddQueue->setSuspended(true);
    {
        // Covers only the array and the hint. It is released before the delegate and the layout
        // are called, because their callbacks return through count() and objectAtIndex(), which
        // take the same lock.
        std::lock_guard guard(m_objectsLock);
        // An index out of range is pulled to the nearest end: with 5 objects, 9 becomes 5 and -3
        // becomes 0.
        index = std::clamp(index, 0, qint32(m_objects.size()));
        m_objects.insert(m_objects.begin() + index, object);
        object->setIndexHint(index);
    }
    if (m_delegate)
        m_delegate->collectionViewDidAddObject(this, object);
    m_layoutManager.insertIndex(index, 1, object->selected());
    if (fireEvent)
        collectionViewDidItemCountChange();
    object->setCollectionView(this);
    return true;
}

void GXCollectionView::insertObjects(const GXObjectList& objects, const GXIndexSet& indexes)
{
    // Unselected objects at the end, as a folder's files are added: one insertion for all of
    // them, told to the layout and the delegate once, rather than once per object.
    const qint32 at = count();
    // The indexes must be a run without gaps that starts at the end of the grid. With 10 objects
    // present, {10, 11, 12} qualifies, while {10, 12} does not, since 12 - 10 is 2 and the size
    // less one is 1. The size tests come first because begin() and rbegin() may not be read on an
    // empty set.
    const bool appending = !objects.empty() && indexes.size() >= objects.size() && *indexes.begin() == at
                           && *indexes.rbegin() - *indexes.begin() == qint32(indexes.size()) - 1
                           && std::none_of(objects.begin(), objects.end(), [](const auto& o) { return !o || o->selected(); });
    if (appending) {
        appendObjects(objects);
        return;
    }
    auto it = indexes.begin();
    // An index is used up only when its object is taken. For A, B and C at {2, 3, 4} with B
    // refused, A goes to 2 and C to 3, so no hole is left.
    for (size_t i = 0; i < objects.size() && it != indexes.end(); ++i) {
        const bool last = i + 1 == objects.size();
        // The list's last object fires the count change. If it is refused, insertObjectAt()
        // returns before reporting, so the branch below does it.
        if (insertObjectAt(objects[i], *it, last))
            ++it;
        else if (last)
            collectionViewDidItemCountChange();
    }
}

// Expects no null and no selected object; addObjects() and insertObjects() check this before
// calling. The entries are used without a test, and the layout is told that the whole run is
// unselected.
void GXCollectionView::appendObjects(const GXObjectList& objects)
{
    GXObjectList admitted;
    admitted.reserve(objects.size());
    for (const auto& object : objects) {
        if (object->canAddObject(this))
            admitted.push_back(object);
        else
            m_hasAddFailedObject = true;
    }
    // With everything refused the count has not changed, but it is still reported, as
    // insertObjects() does when its last object is refused.
    if (admitted.empty()) {
        collectionViewDidItemCountChange();
        return;
    }
    m_didAddQueue->setSuspended(true);
    qint32 first = 0;
    {
        std::lock_guard guard(m_objectsLock);
        first = qint32(m_objects.size());
        m_objects.reserve(m_objects.size() + admitted.size());
        for (const auto& object : admitted) {
            // The size before the push is the index the object is about to get: three objects
            // added to 100 get the hints 100, 101 and 102.
            object->setIndexHint(qint32(m_objects.size()));
            m_objects.push_back(object);
        }
    }
    // Runs after the lock is released and with all the new objects in the array, so a delegate
    // that asks for any of them finds it.
    for (const auto& object : admitted) {
        if (m_delegate)
            m_delegate->collectionViewDidAddObject(this, object);
        object->setCollectionView(this);
    }
    m_layoutManager.insertIndex(first, qint32(admitted.size()), false);
    collectionViewDidItemCountChange();
}

// Null when the object is not in the grid or when the delegate struck it from the list.
GXCollectionViewItemObjectPtr GXCollectionView::removeObject(const GXCollectionViewItemObjectPtr& object)
{
    const GXObjectList removed = removeObjects(GXObjectList {object});
    return removed.empty() ? nullptr : removed.front();
}

// Removes objects in a fixed order: settle the list with the delegate, cancel the loads, free the
// items, shrink the array, tell the layout, wait for running loads, arrange again and only then
// report. Nulls, repeats and objects not in the grid are left out of the list, and the objects
// that went are returned.
GXObjectList GXCollectionView::removeObjects(const GXObjectList& requested)
{
    if (requested.empty())
        return requested;
    GXObjectList list;
    // Positions looked up once: removing a whole grid stays linear in its size.
    std::unordered_map<const GXCollectionViewItemObject*, qint32> position;
    // Walks the array, so m_objectsLock must be held when it is called.
    const auto lookUpPositions = [this, &position] {
        position.reserve(m_objects.size());
        for (size_t i = 0; i < m_objects.size(); ++i)
            position.emplace(m_objects[i].get(), qint32(i));
    };
    // The whole grid as it stands (a reset): each object's position is its index in the list.
    bool whole = false;
    {
        std::lock_guard guard(m_objectsLock);
        // Compares the pointers in order. The same objects in another order count as a partial
        // removal: slower, with the same outcome.
        whole = requested == m_objects;
        if (whole) {
            list = requested;
        } else {
            lookUpPositions();
            std::unordered_set<const GXCollectionViewItemObject*> taken;
            for (const auto& object : requested) {
                // The position test drops objects the grid does not hold, and the set drops
                // repeats: [A, A, X] with X unknown leaves [A].
                if (object && position.count(object.get()) && taken.insert(object.get()).second)
                    list.push_back(object);
            }
        }
    }
    if (m_delegate) {
        // Asked with no lock held, so the delegate may query the grid. Nothing has been touched
        // yet, so an empty answer cancels the removal without a trace.
        list = m_delegate->collectionViewWillRemoveObject(this, list);
        // The whole-grid path skipped the position table. Once the delegate has changed the list
        // the general path is needed, so the table is built now.
        if (whole && list != requested) {
            whole = false;
            std::lock_guard guard(m_objectsLock);
            lookUpPositions();
        }
    }
    if (list.empty())
        return list;

    std::vector<GXOperationPtr> cancelled;
    // A whole grid's operations, let go on a worker once none runs (they hold their objects
    // weakly, so nothing of the window goes with them): tens of thousands of them took longer
    // to free than the rest of emptying the grid.
    std::unordered_map<const GXCollectionViewItemObject*, GXOperationPtr> released;
    if (whole) {
        // Every object goes: the tables are emptied, not searched object by object.
        // All of them are in the grid's queue: cancelled there at once, and only those
        // running are waited for below, not each of the grid's operations looked at again.
        released.swap(m_objectAndOperation);
        cancelled = m_didAddQueue->cancelAllOperations(true);
        m_reported.clear();
    } else {
        for (const auto& object : list) {
            auto it = m_objectAndOperation.find(object.get());
            if (it != m_objectAndOperation.end()) {
                it->second->cancel();
                // Kept in a list of their own, because erasing the table entry drops its share and
                // the wait below still needs the operation.
                cancelled.push_back(it->second);
                m_objectAndOperation.erase(it);
            }
            m_reported.erase(object.get());
        }
    }
    // The delegate may have changed the list, and the objects did not move since.
    const auto indexOf = [&position](const GXCollectionViewItemObject* object) {
        // Answers -1 for an object that the delegate put in the list but the grid does not hold;
        // the loops below pass over it.
        const auto it = position.find(object);
        return it == position.end() ? qint32(-1) : it->second;
    };
    // The lowest index removed. The objects that stay behind it all shift, which is reported at
    // the end: removing 3 and 7 gives 3.
    qint32 smallest = whole ? 0 : -1;
    if (!whole) {
        for (const auto& object : list) {
            const qint32 index = indexOf(object.get());
            if (index != -1 && (smallest == -1 || index < smallest))
                smallest = index;
        }
    }
    // The hovered object may be among those leaving, so hovering ends before its item is freed.
    setMouseOverObject(nullptr);
    m_mouseOverObject = nullptr;
    GXIndexSet indexes;
    // Row views hold plain pointers to items that m_objectAndItem owns, so on both paths the rows
    // let go of an item before the table frees it.
    if (whole) {
        for (auto& [row, view] : m_rowAndView)
            view->itemViews().clear();
        m_objectAndItem.clear();
    } else {
        for (const auto& object : list) {
            const qint32 index = indexOf(object.get());
            if (index != -1)
                indexes.insert(index);
            auto item = m_objectAndItem.find(object.get());
            if (item != m_objectAndItem.end()) {
                for (auto& [row, view] : m_rowAndView) {
                    auto& views = view->itemViews();
                    views.erase(std::remove(views.begin(), views.end(), item->second.get()), views.end());
                }
                m_objectAndItem.erase(item);
            }
        }
    }
    {
        std::lock_guard guard(m_objectsLock);
        if (whole) {
            m_objects.clear();
        } else {
            // One pass over the array, not one shift of its tail per removed object.
            auto next = indexes.begin();
            qint32 index = 0;
            // remove_if() tests the elements once each from front to back, so a running count can
            // stand for the index. The state is captured by reference, so copies of the predicate
            // made inside the algorithm share it. Removing {1, 3} from [A, B, C, D, E] leaves [A,
            // C, E].
            const auto gone = std::remove_if(m_objects.begin(), m_objects.end(), [&](const GXCollectionViewItemObjectPtr&) {
                const bool removed = next != indexes.end() && *next == index;
                if (removed)
                    ++next;
                ++index;
                return removed;
            });
            m_objects.erase(gone, m_objects.end());
        }
    }
    if (whole)
        m_layoutManager.removeAllIndexes();
    else
        m_layoutManager.removeIndexes(indexes);
    // The loads that were running finish before the objects are let go.
    waitOperations(cancelled, false);
    if (!released.empty()) {
        QThreadPool::globalInstance()->start(
            [released = std::move(released), cancelled = std::move(cancelled)]() mutable {
                // Cleared inside the run, so the freeing happens on the pool's thread no matter
                // where the closure itself is destroyed.
                cancelled.clear();
                released.clear();
            });
    }
    // Done before the reports, so the delegate sees the grid in its new arrangement.
    arrangeObjects();
    if (m_delegate)
        m_delegate->collectionViewDidRemoveObject(this, list);
    // Removing only the last of 5 objects gives 4 with a count of 4;
    // collectionViewDidItemMoveFor() ignores that, since nothing stands behind it.
    if (count() > 0 && smallest != -1)
        collectionViewDidItemMoveFor(smallest);
    collectionViewDidItemCountChange();
    return list;
}

GXCollectionViewItemObjectPtr GXCollectionView::removeObjectAtIndex(qint32 index)
{
    GXCollectionViewItemObjectPtr object = objectAtIndex(index);
    return object ? removeObject(object) : nullptr;
}

GXObjectList GXCollectionView::removeSelectedObjects()
{
    if (m_layoutManager.selectedIndexes().empty())
        return {};
    return removeObjects(objectsOfSelection());
}

GXObjectList GXCollectionView::removeAllItems()
{
    // The copy equals the array, so removeObjects() takes its whole-grid path. It also waits for
    // the running loads, so the cache is emptied after them.
    const GXObjectList removed = removeObjects(objects());
    resetCacheIfAttached();
    return removed;
}

// Builds a list of old indexes in their new order and leaves the moving to sortUsingOrder(). A
// negative result of compare puts its first argument earlier; equal objects keep their present
// order because the sort is stable. For c, a, b the list is 1, 2, 0.
void GXCollectionView::sortUsingFunction(const CompareFunction& compare, bool fireEvent)
{
    sortUsingOrder(
        [&compare](const GXObjectList& objects) {
            std::vector<qint32> order(objects.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(),
                             [&](qint32 a, qint32 b) { return compare(*objects[size_t(a)], *objects[size_t(b)]) < 0; });
            return order;
        },
        fireEvent);
}

// Rearranges the grid by a list of old indexes, one for each new place. The order function runs
// with m_objectsLock held, so it must not call methods that take the lock, such as count() or
// objectAtIndex().
void GXCollectionView::sortUsingOrder(const OrderFunction& order, bool fireEvent)
{
    // Remembered as an object, because its index will belong to another one after the sort.
    const GXCollectionViewItemObjectPtr active = activeObject();
    {
        std::lock_guard guard(m_objectsLock);
        const std::vector<qint32> indexes = order(m_objects);
        if (indexes.size() != m_objects.size())
            return;
        // Anything but a permutation is refused, and the checks finish before the first object
        // moves, so a bad list leaves the grid as it was. For three objects, {0, 0, 2} fails at
        // the second 0.
        std::vector<bool> taken(m_objects.size(), false);
        for (const qint32 index : indexes) {
            if (index < 0 || size_t(index) >= m_objects.size() || taken[size_t(index)])
                return;
            taken[size_t(index)] = true;
        }
        GXObjectList sorted;
        sorted.reserve(m_objects.size());
        for (const qint32 index : indexes) {
            // The hint is set before the object moves, since moving the pointer out leaves its old
            // slot null.
            m_objects[size_t(index)]->setIndexHint(qint32(sorted.size()));
            sorted.push_back(std::move(m_objects[size_t(index)]));
        }
        m_objects = std::move(sorted);
    }
    // The layout knows the selection and the focus as indexes, which are now out of date. The
    // flags on the objects moved along with them, so the indexes are gathered again from those; -1
    // stands for none.
    GXIndexSet selected;
    qint32 focus = -1;
    qint32 activeIndex = -1;
    const GXObjectList all = objects();
    for (qint32 i = 0; i < qint32(all.size()); ++i) {
        if (all[size_t(i)]->selected())
            selected.insert(i);
        if (all[size_t(i)]->focused())
            focus = i;
        if (all[size_t(i)] == active)
            activeIndex = i;
    }
    m_layoutManager.setFocusedIndex(focus, false, false);
    m_layoutManager.setBaseItemIndex(focus);
    m_layoutManager.selectOfIndexSet(selected, false, -1, false, fireEvent);
    m_layoutManager.setActiveItemIndex(activeIndex);
    // Any object may have moved, so the whole range is reported and the rows on screen are filled
    // anew.
    collectionViewDidItemMoveFor(0);
    virtualizingSubviews();
}

// Answers a copy made under the lock. The caller can walk it while the grid changes, and its
// shared pointers keep the objects alive meanwhile.
GXObjectList GXCollectionView::objects() const
{
    std::lock_guard guard(m_objectsLock);
    return m_objects;
}

qint32 GXCollectionView::count() const
{
    std::lock_guard guard(m_objectsLock);
    return qint32(m_objects.size());
}

GXObjectList GXCollectionView::objectsOfIndexSet(const GXIndexSet& indexes) const
{
    std::lock_guard guard(m_objectsLock);
    GXObjectList list;
    for (qint32 index : indexes) {
        // Indexes outside the array are skipped, so the result can be shorter than the set.
        if (index >= 0 && index < qint32(m_objects.size()))
            list.push_back(m_objects[size_t(index)]);
    }
    return list;
}

GXObjectList GXCollectionView::objectsOfSelection() const
{
    return objectsOfIndexSet(m_layoutManager.selectedIndexes());
}

GXCollectionViewItemObjectPtr GXCollectionView::objectAtIndex(qint32 index) const
{
    std::lock_guard guard(m_objectsLock);
    // Out of range gives null, and so does -1, so callers can pass a focused or active index
    // without first testing for none.
    if (index < 0 || index >= qint32(m_objects.size()))
        return nullptr;
    return m_objects[size_t(index)];
}

qint32 GXCollectionView::indexOfObject(const GXCollectionViewItemObject* object) const
{
    if (!object)
        return -1;
    std::lock_guard guard(m_objectsLock);
    // Where the object was put or last found, before a search: each load asks, and a search
    // of a large grid's array under its lock held the main thread up.
    const qint32 hint = object->indexHint();
    // Removals and moves leave hints out of date, so a hint counts only if its slot still holds
    // this object. After A leaves [A, B, C], B's hint of 1 points at C; the search below finds B
    // at 0 and stores that.
    if (hint >= 0 && size_t(hint) < m_objects.size() && m_objects[size_t(hint)].get() == object)
        return hint;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i].get() == object) {
            object->setIndexHint(qint32(i));
            return qint32(i);
        }
    }
    return -1;
}

// Turns a plain address into a shared pointer, or null when the object is not in the grid. The
// object must still be alive, because indexOfObject() reads its hint.
GXCollectionViewItemObjectPtr GXCollectionView::sharedOf(const GXCollectionViewItemObject* object) const
{
    const qint32 index = indexOfObject(object);
    return objectAtIndex(index);
}

GXCollectionViewItemObjectPtr GXCollectionView::objectOfPoint(const QPointF& point)
{
    return objectAtIndex(m_layoutManager.indexOfPoint(point));
}

GXCollectionViewItemObjectPtr GXCollectionView::objectOfSelectablePoint(const QPointF& point)
{
    GXCollectionViewItemObjectPtr object = objectOfPoint(point);
    // The point is widened to a 1x1 rectangle so that the rectangle test can serve for a click
    // too.
    if (object && selectableViewInRect(object, QRectF(point, QSizeF(1, 1))))
        return object;
    return nullptr;
}

GXCollectionViewItemObjectPtr GXCollectionView::focusedObject() const
{
    return objectAtIndex(m_layoutManager.focusedIndex());
}

GXCollectionViewItemObjectPtr GXCollectionView::activeObject() const
{
    return objectAtIndex(m_layoutManager.activeItemIndex());
}

// Answers the object's item and makes one from the prototype the first time. m_objectAndItem owns
// it, so the pointer is good only until the object is removed or removeItemByObject() frees the
// item.
GXCollectionViewItem* GXCollectionView::itemOfObject(const GXCollectionViewItemObjectPtr& object)
{
    if (!object || !m_itemPrototype)
        return nullptr;
    auto it = m_objectAndItem.find(object.get());
    if (it != m_objectAndItem.end())
        return it->second.get();
    std::unique_ptr<GXCollectionViewItem> item = m_itemPrototype->copy();
    item->setRepresentedObject(object);
    item->setViewSize(m_displayItemSize);
    GXCollectionViewItem* raw = item.get();
    // Entered in the table before the view loads, so a request for the same object during
    // loadView() finds this item instead of making a second.
    m_objectAndItem.emplace(object.get(), std::move(item));
    raw->loadView();
    return raw;
}

GXCollectionViewItem* GXCollectionView::itemAtIndex(qint32 index)
{
    return itemOfObject(objectAtIndex(index));
}

GXCollectionViewItem* GXCollectionView::itemOfFocused()
{
    return itemAtIndex(m_layoutManager.focusedIndex());
}

bool GXCollectionView::isVisibleObject(const GXCollectionViewItemObject* object) const
{
    return isVisibleIndex(indexOfObject(object));
}

// Reads the copy that publishVisibleRows() left under m_visibleLock, so a worker thread can ask
// without touching the layout. With 4 columns, index 9 lies in row 2 (9 / 4) when stacking
// vertically and in column 1 (9 % 4) when stacking horizontally. Until columns are published
// nothing counts as visible, which also keeps the division from zero.
bool GXCollectionView::isVisibleIndex(qint32 index) const
{
    if (index < 0)
        return false;
    std::lock_guard guard(m_visibleLock);
    if (m_columnsForWorkers <= 0)
        return false;
    const qint32 row = m_verticalForWorkers ? index / m_columnsForWorkers : index % m_columnsForWorkers;
    return m_visibleRowsForWorkers.count(row) > 0;
}

// All three values change under one lock, so a reader cannot pair the rows of one layout with the
// column count of another.
void GXCollectionView::publishVisibleRows()
{
    std::lock_guard guard(m_visibleLock);
    m_visibleRowsForWorkers = m_subviewIndexes;
    m_columnsForWorkers = m_layoutManager.columns();
    m_verticalForWorkers = m_layoutManager.vertical();
}

QRectF GXCollectionView::frameOfObject(const GXCollectionViewItemObjectPtr& object)
{
    return m_layoutManager.frameOfIndex(indexOfObject(object.get()));
}

void GXCollectionView::updateObjectCell(const GXCollectionViewItemObject* object)
{
    const qint32 index = indexOfObject(object);
    if (!isVisibleIndex(index))
        return;
    const QRectF frame = m_layoutManager.frameOfIndex(index);
    // Repaints only this cell. Its frame is turned from document to viewport coordinates, rounded
    // outward to whole pixels and widened by 2 on each side.
    viewport()->update(QRectF(viewportPointFromDocument(frame.topLeft()), frame.size()).toAlignedRect().adjusted(-2, -2, 2, 2));
}

// Repeats the step an item goes through when its row comes on screen. The item is made if there is
// none yet, even for an object out of view.
void GXCollectionView::refreshObject(const GXCollectionViewItemObjectPtr& object)
{
    if (GXCollectionViewItem* item = itemOfObject(object))
        item->collectionViewItemDidAddSubview(this);
}

// Lists every object in index order, on screen or not, with rectangles in global screen
// coordinates that follow the scroll position.
QList<AccessibleItem> GXCollectionView::accessibleItems()
{
    QList<AccessibleItem> items;
    const QRectF visible = visibleRect();
    const GXObjectList list = objects();
    for (qint32 index = 0; index < qint32(list.size()); ++index) {
        const GXCollectionViewItemObject& object = *list[size_t(index)];
        const QRectF cell = m_layoutManager.frameOfIndex(index);
        const QRectF selectable = object.selectableFrameInView();
        // The selectable frame is relative to the cell and is shifted to it; an object without one
        // can be hit anywhere in its cell.
        const QRectF hit = selectable.isEmpty() ? cell : selectable.translated(cell.topLeft());
        const auto toGlobal = [this](const QRectF& document) {
            const QPointF topLeft = viewportPointFromDocument(document.topLeft());
            return QRect(viewport()->mapToGlobal(topLeft.toPoint()), document.size().toSize());
        };
        AccessibleItem item;
        item.name = object.accessibleName();
        item.rect = toGlobal(cell);
        item.hitRect = toGlobal(hit);
        item.selected = object.selected();
        item.focused = index == m_layoutManager.focusedIndex();
        item.onScreen = !cell.isEmpty() && visible.intersects(cell);
        item.ready = object.isContentShown();
        item.failed = object.loadFailed();
        item.description = object.accessibleDescription();
        items.append(item);
    }
    return items;
}

GXCollectionRowView* GXCollectionView::rowViewOfRow(qint32 row) const
{
    // Only looks the row up. viewAtIndex() is the one that makes a missing row.
    auto it = m_rowAndView.find(row);
    return it == m_rowAndView.end() ? nullptr : it->second.get();
}

void GXCollectionView::updateItemPrototype()
{
    if (m_itemPrototype)
        m_layoutManager.setItemSize(m_itemPrototype->viewSize());
}

// Follows a change of item size or scale: the layout works out a size, the prototype fits it,
// existing items get the result and the grid is arranged again. layoutManagerGetDisplayItemSize()
// hands the fitted size back to the layout.
void GXCollectionView::updateDisplayItemSize()
{
    if (!m_itemPrototype)
        return;
    const QSizeF unscaled = m_layoutManager.itemSize();
    const QSizeF scaled = m_layoutManager.calcDisplayItemSize();
    m_displayItemSize = m_itemPrototype->fittedViewSize(scaled);
    Q_UNUSED(unscaled);
    for (auto& [object, item] : m_objectAndItem)
        item->setViewSize(m_displayItemSize);
    arrangeObjects();
}

void GXCollectionView::scrollAtIndex(qint32 index)
{
    if (!m_acceptsAutoScroll)
        return;
    QRectF rect = m_layoutManager.frameOfIndex(index);
    const QSizeF margin = m_layoutManager.displayMarginSize();
    // The gap after the cell is scrolled into view with it. For the first row or column the
    // rectangle is also moved back by the outer margin, so the grid's edge shows.
    rect.setWidth(rect.width() + margin.width());
    rect.setHeight(rect.height() + margin.height());
    if (m_layoutManager.rowOfIndex(index) == 0)
        rect.moveTop(rect.top() - m_layoutManager.topMargin());
    if (m_layoutManager.columnOfIndex(index) == 0)
        rect.moveLeft(rect.left() - m_layoutManager.leftMargin());
    // A delegate that answers true stops the scrolling here.
    if (m_delegate && m_delegate->collectionViewWillScrollAtIndex(this, index, rect))
        return;
    scrollRectToVisible(rect);
}

void GXCollectionView::resetCacheIfAttached()
{
    // The pointer alone is not enough: it stays set after thumbnailCacheManagerWillDetach().
    if (m_cacheManager && GXThumbnailCacheManager::isAttached(this))
        m_cacheManager->reset();
}

GXObjectList GXCollectionView::reset()
{
    // Every object goes: a load still decoding is not waited for (with a camera's pictures
    // that was most of a folder change) but left to end on its own, reporting nothing. Only
    // a load already handing its picture to the cache is waited for, so the cache is emptied
    // after it.
    cancelLeavingRunningLoads();
    GXObjectList removed = removeObjects(objects());
    m_hasAddFailedObject = false;
    m_hasLoadFailedObject = false;
    resetCacheIfAttached();
    return removed;
}

// Empties the cache and then runs the detach and attach steps by hand: the first unloads every
// object, the second reloads each of them. Emptying comes first so that the new loads find no old
// pictures.
void GXCollectionView::reload()
{
    if (m_cacheManager)
        m_cacheManager->reset();
    thumbnailCacheManagerWillDetach(m_cacheManager);
    thumbnailCacheManagerDidAttach(m_cacheManager);
    virtualizingSubviews();
}

// Makes the size positive, then cuts off what lies left of or above zero. A rectangle at (10, 20)
// sized -30 by 5 first becomes (-20, 20) sized 30 by 5, then (0, 20) sized 10 by 5.
QRectF GXCollectionView::normalizeRect(const QRectF& rect)
{
    double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    return QRectF(x, y, w, h);
}

bool GXCollectionView::selectableViewInRect(const GXCollectionViewItemObjectPtr& object, const QRectF& rect)
{
    if (!object)
        return false;
    const QRectF first = object->selectableFrameInView();
    // An object with no selectable frame at all can be selected anywhere in its cell, and the
    // answer comes before an item has to be made.
    if (first.isNull() && first.topLeft().isNull())
        return true;
    GXCollectionViewItem* item = itemOfObject(object);
    if (!item)
        return false;
    const QRectF cell = m_layoutManager.frameOfIndex(indexOfObject(object.get()));
    // Up to two parts of a cell can be selected. Their frames are relative to the cell, hence the
    // shift below; hidden or empty parts are passed over, so the space around them does not
    // select.
    const QRectF frames[2] = {first, object->selectableFrameInView2()};
    const bool hidden[2] = {item->isSelectableViewHidden(), item->isSelectableView2Hidden()};
    for (int i = 0; i < 2; ++i) {
        if (hidden[i] || frames[i].isEmpty())
            continue;
        if (rect.intersects(frames[i].translated(cell.topLeft())))
            return true;
    }
    return false;
}

// --- Stack-view base ---------------------------------------------------------------------------------

void GXCollectionView::arrangeObjects()
{
    arrangeObjects(std::numeric_limits<qint32>::max());
}

// Gives each object without a load operation a new one, then lets the base class place the rows.
// Objects at index loadsNow or above wait for the next turn of the event loop: with 50 new objects
// in an empty grid and loadsNow 20, 0 to 19 are queued now and 20 to 49 by the posted call, which
// has no limit.
void GXCollectionView::arrangeObjects(qint32 loadsNow)
{
    if (m_deallocating)
        return;
    // The objects without a load: most often the ones just added at the end, found from
    // there (a large folder added a slice at a time looked through the whole grid at each);
    // otherwise every object is looked at.
    std::vector<std::pair<GXCollectionViewItemObjectPtr, qint32>> unloaded;
    {
        std::lock_guard guard(m_objectsLock);
        // Each operation belongs to an object, so the difference tells how many are still to be
        // found: 105 objects with 100 operations leave 5. The comparison keeps the unsigned
        // subtraction from wrapping.
        const size_t missing = m_objects.size() > m_objectAndOperation.size() ? m_objects.size() - m_objectAndOperation.size() : 0;
        // Walks back from the end and stops at the first object that has a load. Finding all the
        // missing ones there ends the search; an object inserted in the middle leaves the count
        // short and brings on the full pass below.
        for (size_t i = m_objects.size(); i > 0 && unloaded.size() < missing; --i) {
            if (m_objectAndOperation.count(m_objects[i - 1].get()))
                break;
            unloaded.emplace_back(m_objects[i - 1], qint32(i - 1));
        }
        if (unloaded.size() < missing) {
            unloaded.clear();
            // By index: looking each object up again made a 10,000-item folder quadratic.
            for (size_t i = 0; i < m_objects.size(); ++i) {
                if (!m_objectAndOperation.count(m_objects[i].get()))
                    unloaded.emplace_back(m_objects[i], qint32(i));
            }
        } else {
            std::reverse(unloaded.begin(), unloaded.end());
        }
    }
    // In index order: those from `loadsNow` on wait for the next turn.
    const auto later = std::lower_bound(unloaded.begin(), unloaded.end(), loadsNow,
                                        [](const auto& entry, qint32 index) { return entry.second < index; });
    if (later != unloaded.end()) {
        unloaded.erase(later, unloaded.end());
        // Posted with the view as its context, so the call is discarded if the view is destroyed
        // first.
        QMetaObject::invokeMethod(this, [this] { arrangeObjects(); }, Qt::QueuedConnection);
    }
    // Queued together: one hold of the queue and one look at the rows on screen for all of them.
    if (!unloaded.empty() && !m_deallocating) {
        std::vector<GXOperationPtr> operations;
        operations.reserve(unloaded.size());
        m_objectAndOperation.reserve(m_objectAndOperation.size() + unloaded.size());
        GXIndexSet visibleRows;
        qint32 columns = 0;
        bool vertical = true;
        {
            std::lock_guard guard(m_visibleLock);
            // Copied out, so the lock that the loading threads also ask for is not held while the
            // operations are made.
            visibleRows = m_visibleRowsForWorkers;
            columns = m_columnsForWorkers;
            vertical = m_verticalForWorkers;
        }
        const bool anyReported = !m_reported.empty();
        for (const auto& [object, index] : unloaded) {
            if (anyReported)
                m_reported.erase(object.get());
            auto op = std::make_shared<SelectorOperation>(object, [](GXCollectionViewItemObject* target) { target->load(); });
            // The same arithmetic as isVisibleIndex(). Before the first rows are published there
            // are no columns, so the row is -1 and the load keeps its default priority.
            const qint32 row = columns <= 0 ? -1 : vertical ? index / columns : index % columns;
            if (row >= 0 && visibleRows.count(row))
                op->setQueuePriority(GXOperation::High);
            // The table copies the pointer before the next line moves it away; the other way round
            // it would store null.
            m_objectAndOperation.emplace(object.get(), op);
            operations.push_back(std::move(op));
        }
        m_completeReported = false;
        m_didAddQueue->addOperations(operations);
    }
    m_didAddQueue->setMaxConcurrentOperationCount(m_operationCount);
    // A paused grid, or one that lost the cache, keeps its queue suspended.
    if (!m_paused && !m_detached)
        m_didAddQueue->setSuspended(false);
    GXStackViewBase::arrangeObjects();
}

// Finds the rows a rectangle touches by dividing by the pitch, cell plus gap. For cells 100 high,
// gaps of 10 and a top margin of 20, a rectangle from 250 to 500 gives 230 / 110 and 480 / 110, so
// rows 2 to 4. A row counts even if only the gap after it is touched.
GXIndexSet GXCollectionView::visibleViewIndexes(const QRectF& rect)
{
    GXIndexSet set;
    if (m_layoutManager.itemCount() == 0 || rect.width() <= 0 || rect.height() <= 0)
        return set;
    const bool vertical = verticalStack();
    const QSizeF item = m_layoutManager.displayItemSize();
    const QSizeF margin = m_layoutManager.displayMarginSize();
    const double pitch = vertical ? item.height() + margin.height() : item.width() + margin.width();
    if (pitch <= 0)
        return set;
    const double shift = vertical ? m_layoutManager.topMargin() : m_layoutManager.leftMargin();
    const double start = (vertical ? rect.top() : rect.left()) - shift;
    const double end = (vertical ? rect.bottom() : rect.right()) - shift;
    // Truncation goes towards zero, so a start inside the outer margin, such as -20 / 110, gives
    // row 0. The 64-bit type leaves room for far larger coordinates than row numbers need.
    qint64 first = qint64(std::trunc(start / pitch));
    const qint64 last = qint64(std::trunc(end / pitch));
    if (first < 0 && last < 0)
        return set;
    first = std::max<qint64>(first, 0);
    const qint64 rows = vertical ? m_layoutManager.rows() : m_layoutManager.columns();
    // The upper bound cuts off rows past the grid's end, which a tall viewport would otherwise ask
    // for.
    for (qint64 row = first; row <= last && row < rows; ++row)
        set.insert(qint32(row));
    return set;
}

// Answers the row's view and makes it on first request. m_rowAndView owns it, and the pointer is
// good until virtualizingSubviews() forgets the row.
GXStackViewElement* GXCollectionView::viewAtIndex(qint32 index)
{
    auto it = m_rowAndView.find(index);
    if (it != m_rowAndView.end())
        return it->second.get();
    auto row = std::make_unique<GXCollectionRowView>();
    GXCollectionRowView* raw = row.get();
    m_rowAndView.emplace(index, std::move(row));
    return raw;
}

// Searches the realised rows, which are few. An unknown view gives 0, the same as the first row,
// so pass only views that viewAtIndex() made.
qint32 GXCollectionView::indexOfView(const GXStackViewElement* view)
{
    for (const auto& [row, rowView] : m_rowAndView) {
        if (rowView.get() == view)
            return row;
    }
    return 0;
}

// The counterpart of visibleViewIndexes(): with a top margin of 20 and a pitch of 110, row 2
// starts at 240.
double GXCollectionView::viewOriginAtIndex(qint32 index)
{
    const QSizeF item = m_layoutManager.displayItemSize();
    const QSizeF margin = m_layoutManager.displayMarginSize();
    if (verticalStack())
        return m_layoutManager.topMargin() + index * (item.height() + margin.height());
    return m_layoutManager.leftMargin() + index * (item.width() + margin.width());
}

double GXCollectionView::heightOfFrame()
{
    return verticalStack() ? m_layoutManager.frameSize().height() : m_layoutManager.frameSize().width();
}

void GXCollectionView::updateFrameSize()
{
    // The layout gets the viewport's size before the base class runs, because heightOfFrame()
    // answers from the layout.
    m_layoutManager.setFrameSize(QSizeF(viewport()->size()));
    GXStackViewBase::updateFrameSize();
}

void GXCollectionView::clipViewBoundsDidChange()
{
    if (!hasWindow())
        return;
    // Rows are realised before the delegate hears of the scrolling, so it finds the new rows in
    // place.
    virtualizingSubviews();
    if (m_delegate)
        m_delegate->collectionViewDidScroll(visibleRect());
}

// Brings the realised rows in line with what is on screen. Rows are sized first, the base class
// then adds and drops them through the two stack callbacks, rows no longer used are freed, and the
// result is published for the workers.
void GXCollectionView::virtualizingSubviews()
{
    // Without a window the rectangle is empty, so no row counts as visible.
    const QRectF visible = hasWindow() ? visibleRect() : QRectF();
    const QSizeF display = m_layoutManager.displayItemSize();
    for (qint32 row : visibleViewIndexes(visible)) {
        auto* rowView = static_cast<GXCollectionRowView*>(viewAtIndex(row));
        rowView->setSize(verticalStack() ? QSizeF(visible.width(), display.height())
                                         : QSizeF(display.width(), visible.height()));
    }
    GXStackViewBase::virtualizingSubviews();
    // Rows that are no longer realised are forgotten.
    for (auto it = m_rowAndView.begin(); it != m_rowAndView.end();) {
        // Both conditions are needed: a row that is still in the stack must not be freed, even if
        // it is no longer among the indexes.
        if (!m_subviewIndexes.count(it->first) && !it->second->hasSuperview()) {
            for (GXCollectionViewItem* item : it->second->itemViews())
                item->setSuperview(nullptr);
            // The base class keeps a plain pointer to the top row, which has to be cleared before
            // that row is freed.
            if (lastTopView() == it->second.get())
                setLastTopView(nullptr);
            it = m_rowAndView.erase(it);
        } else {
            ++it;
        }
    }
    publishVisibleRows();
    // The cells may have moved under a resting pointer, which sends no mouse event, so the hovered
    // item is looked up again from the cursor's position.
    if (GXHelper::hasCursorResponder(this))
        setMouseOverItemFromLocation(documentPointFromViewport(viewport()->mapFromGlobal(QCursor::pos())));
    setLastTopView(m_visibleIndexes.empty() ? nullptr : viewAtIndex(*m_visibleIndexes.begin()));
}

void GXCollectionView::fillRowDimming(GXCollectionViewItem* item, GXCollectionViewItemObject* object)
{
    // Selected cells fade to half while they are being dragged. This is set again each time a row
    // is filled, so ending the drag restores them at the next pass.
    item->setDragImageAlpha(object->selected() && m_dragMode == DragDragging ? 0.5 : 1.0);
}

// Fills one row with the items of its cells. Items already there stay, items from another row are
// moved over, and items whose cell no longer belongs to this row are released.
void GXCollectionView::stackViewDidVirtualizingSubview(GXStackViewElement* view)
{
    auto* rowView = static_cast<GXCollectionRowView*>(view);
    const qint32 row = indexOfView(view);
    const qint32 columns = m_layoutManager.columns();
    const qint32 perRow = verticalStack() ? columns : m_layoutManager.rows();
    const qint32 total = m_layoutManager.itemCount();
    std::vector<GXCollectionViewItem*> reused;
    for (qint32 k = 0; k < perRow; ++k) {
        // With 4 columns, row 2 holds 8, 9, 10 and 11 when stacking vertically; stacking
        // horizontally, column 2 holds 2, 6, 10 and so on. The last row may be short, and the loop
        // ends at the first index past the objects.
        const qint64 index = verticalStack() ? qint64(row) * columns + k : qint64(k) * columns + row;
        if (index >= total)
            break;
        GXCollectionViewItemObjectPtr object = objectAtIndex(qint32(index));
        GXCollectionViewItem* item = itemOfObject(object);
        if (!item)
            continue;
        fillRowDimming(item, object.get());
        if (item->superview() != rowView) {
            // A changed column count can carry an item into another row. It is taken off the old
            // row's list first, or both rows would paint it.
            if (const void* other = item->superview()) {
                for (auto& [r, otherRow] : m_rowAndView) {
                    if (otherRow.get() == other) {
                        auto& views = otherRow->itemViews();
                        views.erase(std::remove(views.begin(), views.end(), item), views.end());
                    }
                }
            }
            item->setSuperview(rowView);
            rowView->itemViews().push_back(item);
            item->frameDidChange();
        }
        reused.push_back(item);
        auto op = m_objectAndOperation.find(object.get());
        // Loads of cells on screen go ahead of the rest; removeItemByObject() puts them back to
        // normal when the cell leaves.
        if (op != m_objectAndOperation.end() && op->second->queuePriority() != GXOperation::High)
            op->second->setQueuePriority(GXOperation::High);
        item->collectionViewItemDidAddSubview(this);
        QRectF cell = m_layoutManager.frameOfIndex(qint32(index));
        // An item's frame is relative to its row, and painting adds the row's origin. The
        // coordinate along the stacking direction therefore has to be 0, or the row's offset would
        // count twice.
        if (verticalStack())
            cell.moveTop(0);
        else
            cell.moveLeft(0);
        if (item->viewFrame().topLeft() != cell.topLeft())
            item->setViewOrigin(cell.topLeft());
    }
    auto& views = rowView->itemViews();
    // Worked out before the row's list is replaced, since afterwards the items that fell out could
    // no longer be found.
    std::vector<GXCollectionViewItem*> leaving;
    for (GXCollectionViewItem* item : views) {
        if (std::find(reused.begin(), reused.end(), item) == reused.end())
            leaving.push_back(item);
    }
    views = reused;
    for (GXCollectionViewItem* item : leaving) {
        item->setSuperview(nullptr);
        // May free the item, so nothing touches it after this call. The local shared pointer keeps
        // the object alive until then.
        if (auto object = item->representedObject())
            removeItemByObject(object.get());
    }
}

void GXCollectionView::stackViewWillRemoveSubview(GXStackViewElement* view)
{
    auto* rowView = static_cast<GXCollectionRowView*>(view);
    // A copy is walked and the row's own list is emptied first, because removeItemByObject() can
    // free the items and the list would keep dead pointers.
    const auto items = rowView->itemViews();
    rowView->itemViews().clear();
    for (GXCollectionViewItem* item : items) {
        item->setSuperview(nullptr);
        if (auto object = item->representedObject())
            removeItemByObject(object.get());
    }
}

// Takes a cell off screen: its load drops back to normal priority, the object is told, and the
// item is freed. An item whose canUnload() refuses stays in the table, where itemOfObject() finds
// it again.
void GXCollectionView::removeItemByObject(GXCollectionViewItemObject* object)
{
    auto it = m_objectAndItem.find(object);
    if (it == m_objectAndItem.end())
        return;
    auto op = m_objectAndOperation.find(object);
    if (op != m_objectAndOperation.end() && op->second->queuePriority() != GXOperation::Normal)
        op->second->setQueuePriority(GXOperation::Normal);
    object->didLeaveScreen();
    if (!it->second->canUnload())
        return;
    m_objectAndItem.erase(it);
}

// --- Painting ----------------------------------------------------------------------------------------

void GXCollectionView::paintItem(QPainter* painter, GXCollectionViewItem* item, const QPointF& rowOrigin)
{
    // Adds the row's origin to the item's frame and moves the painter there, so the item can paint
    // from its own (0, 0). Saving and restoring keeps its settings from reaching the next item.
    const QRectF frame = item->viewFrame().translated(rowOrigin);
    painter->save();
    painter->translate(frame.topLeft());
    item->paint(painter, this);
    painter->restore();
}

// Paints the rows, and within them the cells, that meet the rectangle to be redrawn. Only realised
// rows are looked at; no item is made while painting.
void GXCollectionView::drawContent(QPainter* painter, const QRectF& rect)
{
    for (qint32 row : m_subviewIndexes) {
        GXCollectionRowView* rowView = rowViewOfRow(row);
        if (!rowView || !rowView->hasSuperview())
            continue;
        const QRectF band = verticalStack()
            ? QRectF(rect.left(), rowView->origin().y(), rect.width(), m_displayItemSize.height())
            : QRectF(rowView->origin().x(), rect.top(), m_displayItemSize.width(), rect.height());
        if (!band.intersects(rect))
            continue;
        for (GXCollectionViewItem* item : rowView->itemViews()) {
            if (!item->viewFrame().translated(rowView->origin()).intersects(rect))
                continue;
            paintItem(painter, item, rowView->origin());
            // Runs once per process, at the first cell that shows its content. The waiting
            // functions are swapped out of the shared list before they are posted, and the flag is
            // already set, so one that registers another while running is served directly.
            if (!g_firstPicturePainted) {
                const auto object = item->representedObject();
                if (object && object->isContentShown()) {
                    g_firstPicturePainted = true;
                    qCInfo(lcLaunch) << "first thumbnails painted";
                    for (std::function<void()>& call : std::exchange(afterFirstPicture(), {}))
                        QTimer::singleShot(0, qApp, std::move(call));
                }
            }
        }
    }
    // Painted last, so the drop mark lies on top of the cells.
    drawDropIndicator(painter);
}

// Marks the gap where a drop would land: a horizontal bar above or below the cell in a one-column
// grid, otherwise a vertical bar to its left or right. Plain white of thickness 4 stands in when
// the picture is missing.
void GXCollectionView::drawDropIndicator(QPainter* painter)
{
    if (m_dropTargetIndex == -1)
        return;
    const QRectF cell = m_layoutManager.frameOfIndex(m_dropTargetIndex);
    const QSizeF margin = m_layoutManager.displayMarginSize();
    const QSizeF bounds = frameSize();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_layoutManager.columns() == 1) {
        const double h = m_horizontalSeparator.isNull() ? 4 : m_horizontalSeparator.height();
        // Centres the bar in the gap: for a cell starting at 120, a gap of 10 and a bar 4 high,
        // the bar starts at 120 - 5 - 2 = 113. The tests below shift a bar that would cross the
        // edge of the content.
        double y = (m_dropDownSide ? cell.bottom() + margin.height() / 2 : cell.top() - margin.height() / 2) - h / 2;
        if (y < 0)
            y = 4;
        if (y + h + 5 > bounds.height())
            y = bounds.height() - 5;
        const QRectF target(cell.left(), y, cell.width(), h);
        if (m_horizontalSeparator.isNull())
            painter->fillRect(target, Qt::white);
        else
            painter->drawImage(target, m_horizontalSeparator);
    } else {
        const double w = m_verticalSeparator.isNull() ? 4 : m_verticalSeparator.width();
        double x = (m_dropRightSide ? cell.right() + margin.width() / 2 : cell.left() - margin.width() / 2) - w / 2;
        if (x < 0)
            x = 4;
        if (x + w + 5 > bounds.width())
            x = bounds.width() - 5;
        const QRectF target(x, cell.top(), w, cell.height());
        if (m_verticalSeparator.isNull())
            painter->fillRect(target, Qt::white);
        else
            painter->drawImage(target, m_verticalSeparator);
    }
}

// --- Layout manager ----------------------------------------------------------------------------------

void GXCollectionView::layoutManagerDidSetSelection(GXCollectionViewLayoutManager*, qint32 index)
{
    // The layout holds the selection as indexes and each object holds it as a flag. Both have to
    // agree, because sortUsingOrder() rebuilds the indexes from the flags. An index without an
    // object is passed over.
    if (auto object = objectAtIndex(index))
        object->setSelected(true);
    viewport()->update();
}

void GXCollectionView::layoutManagerDidClearSelection(GXCollectionViewLayoutManager*, qint32 index)
{
    if (auto object = objectAtIndex(index))
        object->setSelected(false);
    viewport()->update();
}

// The object's flag and the scrolling come before the accessibility notice and the delegate, so
// both find the cell focused and, if asked for, in view.
void GXCollectionView::layoutManagerDidSetFocus(GXCollectionViewLayoutManager*, qint32 index, bool scroll)
{
    if (auto object = objectAtIndex(index))
        object->setFocused(true);
    if (scroll)
        scrollAtIndex(index);
    notifyAccessibleItemFocus(this, index);
    if (m_delegate)
        m_delegate->collectionViewDidFocusChange(this, index);
    viewport()->update();
}

void GXCollectionView::layoutManagerDidClearFocus(GXCollectionViewLayoutManager*, qint32 index)
{
    if (auto object = objectAtIndex(index))
        object->setFocused(false);
    // The delegate gets -1, meaning that no item has the focus.
    if (m_delegate)
        m_delegate->collectionViewDidFocusChange(this, -1);
    viewport()->update();
}

void GXCollectionView::layoutManagerDidSelectionChange(GXCollectionViewLayoutManager*, const GXIndexSet& indexes)
{
    if (m_delegate)
        m_delegate->collectionViewDidSelectionChange(this, indexes);
    emit selectionChanged();
}

void GXCollectionView::layoutManagerDidActiveItemIndexChange(GXCollectionViewLayoutManager*, qint32 index)
{
    if (m_delegate)
        m_delegate->collectionViewDidActiveItemChange(this, objectAtIndex(index));
}

void GXCollectionView::layoutManagerDidBaseItemIndexChange(GXCollectionViewLayoutManager*, qint32 index)
{
    if (m_delegate)
        m_delegate->collectionViewDidBaseItemChange(this, objectAtIndex(index));
}

void GXCollectionView::layoutManagerItemDidSingleSelect(GXCollectionViewLayoutManager*, qint32 index)
{
    if (m_delegate)
        m_delegate->collectionViewItemDidSingleSelect(this, index);
}

bool GXCollectionView::layoutManagerItemWillRangeSelect(GXCollectionViewLayoutManager*, const GXRange& range,
                                                        bool toggle, qint32 focus)
{
    // Without a delegate the answer is false.
    return m_delegate && m_delegate->collectionViewItemWillRangeSelect(this, range, toggle, focus);
}

void GXCollectionView::layoutManagerDidAllClear(GXCollectionViewLayoutManager*)
{
    clearSelectedViewIndexes();
    if (m_delegate)
        m_delegate->collectionViewDidAllClear(this);
}

bool GXCollectionView::layoutManagerWillSetSelectionInRect(GXCollectionViewLayoutManager*, const QRectF& rect,
                                                           qint32 index)
{
    // Lets the rectangle select a cell only if it touches one of its selectable parts, not just
    // the empty space around them.
    return selectableViewInRect(objectAtIndex(index), rect);
}

// Repeats in the object array a move the layout has made. For [A, B, C, D, E] moving {1, 3} to {2,
// 3}, D and B are taken out, leaving [A, C, E], and B and D go back in from 2: [A, C, B, D, E].
// The target therefore counts positions after the removal.
void GXCollectionView::layoutManagerItemDidMove(GXCollectionViewLayoutManager*, const GXIndexSet& from,
                                                const GXIndexSet& to, const GXRange& range)
{
    {
        std::lock_guard guard(m_objectsLock);
        GXObjectList moved;
        // Goes from the highest index down, so each removal leaves the lower indexes valid;
        // inserting at the front restores the original order. The indexes must lie inside the
        // array, as they are not checked here.
        for (auto it = from.rbegin(); it != from.rend(); ++it) {
            moved.insert(moved.begin(), m_objects[size_t(*it)]);
            m_objects.erase(m_objects.begin() + *it);
        }
        qint32 at = to.empty() ? 0 : *to.begin();
        for (const auto& object : moved)
            m_objects.insert(m_objects.begin() + at++, object);
    }
    virtualizingSubviews();
    collectionViewDidItemMove(range);
}

void GXCollectionView::layoutManagerDidInsertIndex(GXCollectionViewLayoutManager*, qint32 index)
{
    // An insertion shifts everything behind it, so the range from the index to the end is reported
    // as moved.
    collectionViewDidItemMoveFor(index);
}

std::optional<QSizeF> GXCollectionView::layoutManagerGetDisplayItemSize(GXCollectionViewLayoutManager*, const QSizeF&)
{
    // Gives the layout the size already fitted by the prototype, so that cells are placed at the
    // size the items have.
    return m_displayItemSize;
}

void GXCollectionView::layoutManagerItemSizeDidChange(GXCollectionViewLayoutManager*, const QSizeF&)
{
    updateDisplayItemSize();
}

void GXCollectionView::layoutManagerScaleDidChange(GXCollectionViewLayoutManager*, double, double)
{
    updateDisplayItemSize();
}

// Reports everything from the index to the end: 10 objects and index 7 give a range of 3 starting
// at 7. An index at or past the end reports nothing.
void GXCollectionView::collectionViewDidItemMoveFor(qint32 index)
{
    const qint32 n = count();
    if (index < n)
        collectionViewDidItemMove(GXRange {index, n - index});
}

void GXCollectionView::collectionViewDidItemMove(const GXRange& range)
{
    if (!m_delegate)
        return;
    // The range's objects as one slice, with no index set between.
    GXObjectList moved;
    {
        std::lock_guard guard(m_objectsLock);
        // Both ends are held inside the array, and the second is never below the first, so a range
        // that reaches too far yields a shorter or empty slice. The delegate is called after the
        // lock is released.
        const qint32 from = std::clamp(range.location, 0, qint32(m_objects.size()));
        const qint32 to = std::clamp(range.end(), from, qint32(m_objects.size()));
        moved.assign(m_objects.begin() + from, m_objects.begin() + to);
    }
    m_delegate->collectionViewDidItemMove(this, moved);
}

void GXCollectionView::collectionViewDidItemCountChange()
{
    if (m_delegate)
        m_delegate->collectionViewDidItemCountChange(this);
}

// --- Thumbnail cache ---------------------------------------------------------------------------------

void GXCollectionView::thumbnailCacheManagerDidAttach(GXThumbnailCacheManager* cache)
{
    if (m_deallocating)
        return;
    // A null argument keeps the cache known so far.
    if (cache)
        m_cacheManager = cache;
    // Cleared before the objects are loaded again, because arrangeObjects() leaves the queue
    // suspended while the grid counts as detached.
    m_detached = false;
    for (const auto& object : objects())
        reloadObject(object);
    virtualizingSubviews();
    if (!m_useSharedCacheManager && !m_paused)
        m_didAddQueue->setSuspended(false);
}

void GXCollectionView::thumbnailCacheManagerWillDetach(GXThumbnailCacheManager*)
{
    // With the grid's own queue, the loads are ended before the objects are emptied below, so none
    // writes into an object being unloaded. With a shared cache the queue is not touched here.
    if (!m_useSharedCacheManager) {
        cancelAndWaitAllOperation();
        m_didAddQueue->setSuspended(true);
    }
    // Keeps arrangeObjects() from resuming the queue until the cache is attached again.
    m_detached = true;
    for (const auto& object : objects())
        object->unload();
    viewport()->update();
}
