/*
 * Keeps the objects, their items and the table of origins in step, and answers the geometry
 * questions the base class asks while arranging. Entries are addressed by index, so an insertion,
 * removal or sort must also renumber the loaded, visible, subview and selected sets and the start
 * index of the band. An entry whose widget is not made yet counts with the prototype's extent;
 * updateFrameSize makes and measures those that come into view and then computes the origins anew.
 * Removing and sorting end in arrangeObjects, while inserting leaves the arrangement to the
 * caller. Band and menu events go on to the item under the mouse.
 */
#include "controls/stack/GXStackView.h"

#include "controls/stack/GXSelectionViewLayer.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Renumbers a set for `by` entries put in at `from`: with from 2 and by 3, {1, 2, 4} becomes {1,
// 5, 7}. The new indexes 2 to 4 end up in no set, so new entries start out unloaded, invisible and
// unselected.
GXIndexSet shiftedUp(const GXIndexSet& set, qint32 from, qint32 by)
{
    GXIndexSet out;
    for (qint32 i : set)
        out.insert(i >= from ? i + by : i);
    return out;
}

// Drops `index` and closes the gap: {1, 3, 5} without 3 becomes {1, 4}. The base class does the
// same for its own sets in removeSubviewIndex, so here it serves the loaded set.
GXIndexSet removedShift(const GXIndexSet& set, qint32 index)
{
    GXIndexSet out;
    for (qint32 i : set) {
        if (i != index)
            out.insert(i > index ? i - 1 : i);
    }
    return out;
}

} // namespace

GXStackView::GXStackView(QWidget* parent)
    : GXStackViewBase(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

GXStackView::~GXStackView() = default;

double GXStackView::extentOf(QWidget* view) const
{
    return verticalStack() ? view->height() : view->width();
}

// Without a prototype the estimate is 0, and entries not yet loaded then lie just a margin apart.
double GXStackView::estimateExtent()
{
    if (!m_itemPrototype)
        return 0;
    return verticalStack() ? m_itemPrototype->prototypeSize().height() : m_itemPrototype->prototypeSize().width();
}

// --- Model ----------------------------------------------------------------------------------------

void GXStackView::addObject(const GXStackObject& object)
{
    insertObject(object, count());
}

void GXStackView::addObjects(const GXStackObjectList& objects)
{
    insertObjects(objects, count());
}

void GXStackView::insertObject(const GXStackObject& object, qint32 index)
{
    insertObjects(GXStackObjectList {object}, index);
}

void GXStackView::insertObjects(const GXStackObjectList& objects, qint32 index)
{
    const qint32 n = qint32(objects.size());
    // An index equal to count() appends. Anything outside that range is refused before a set or
    // list is touched.
    if (n == 0 || index < 0 || index > count())
        return;
    m_loadedIndexes = shiftedUp(m_loadedIndexes, index, n);
    m_visibleIndexes = shiftedUp(m_visibleIndexes, index, n);
    m_subviewIndexes = shiftedUp(m_subviewIndexes, index, n);
    m_selectedViewIndexes = shiftedUp(m_selectedViewIndexes, index, n);
    // An insertion exactly at the start item goes in front of it, so the start item moves too.
    if (selectionStartItemIndex() >= index)
        setSelectionStartItemIndex(selectionStartItemIndex() + n);
    const double estimate = estimateExtent();
    // Provisional origins until the next frame-size update: the new entries take the
    // estimated extent each, and everything after them moves down once by all of them.
    const bool appended = size_t(index) >= m_subviewOriginTops.size();
    // An appended entry begins one estimate and one margin after the last origin; one put in
    // between takes over the origin of the entry it pushes away. An empty table starts at 0, and
    // the padding comes in with recalcSubviewOrigins.
    double origin = !appended ? m_subviewOriginTops[size_t(index)]
        : m_subviewOriginTops.empty()  ? 0
                                       : m_subviewOriginTops.back() + estimate + m_margin;
    std::vector<double> origins;
    origins.reserve(size_t(n));
    std::vector<std::unique_ptr<GXStackViewItem>> items;
    items.reserve(size_t(n));
    for (qint32 k = 0; k < n; ++k) {
        std::unique_ptr<GXStackViewItem> item = m_itemPrototype ? m_itemPrototype->copy()
                                                                : std::make_unique<GXStackViewItem>();
        item->setRepresentedObject(objects[size_t(k)]);
        items.push_back(std::move(item));
        origins.push_back(origin);
        origin += estimate + m_margin;
    }
    if (!appended) {
        // With an estimate of 20 and a margin of 4, two entries put in at index 1 of {0, 24, 48}
        // take 24 and 48, and the old origins there grow by 48, which gives {0, 24, 48, 72, 96}.
        // The table stays ascending, as the binary search in visibleViewIndexes needs.
        for (size_t j = size_t(index); j < m_subviewOriginTops.size(); ++j)
            m_subviewOriginTops[j] += n * (estimate + m_margin);
    }
    const size_t at = std::min(size_t(index), m_subviewOriginTops.size());
    m_subviewOriginTops.insert(m_subviewOriginTops.begin() + qsizetype(at), origins.begin(), origins.end());
    m_objects.insert(m_objects.begin() + index, objects.begin(), objects.end());
    m_items.insert(m_items.begin() + index, std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    // The delegate is called once all the lists have grown, so it finds each new object at the
    // index it is given.
    if (m_delegate) {
        for (qint32 k = 0; k < n; ++k)
            m_delegate->stackViewDidAddObject(this, objects[size_t(k)], index + k);
    }
}

void GXStackView::removeObject(const GXStackObject& object)
{
    removeObjects(GXStackObjectList {object});
}

// The result is a set, so an object passed twice counts once, and objects the stack does not hold
// are left out.
GXIndexSet GXStackView::indexesOfObjects(const GXStackObjectList& objects) const
{
    GXIndexSet indexes;
    for (const auto& object : objects) {
        const qint32 index = indexOfObject(object);
        if (index != -1)
            indexes.insert(index);
    }
    return indexes;
}

// Works in two passes, both from the highest index down so that the lower indexes still to come
// stay valid. The first takes the views out of the content and renumbers the sets while m_items is
// still whole, because removeSubview looks its item up there. The second erases the entries
// themselves.
void GXStackView::removeObjects(const GXStackObjectList& objects)
{
    const GXIndexSet indexes = indexesOfObjects(objects);
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        const qint32 index = *it;
        GXStackViewItem* item = m_items[size_t(index)].get();
        if (m_subviewIndexes.count(index) && item->hasSuperview())
            removeSubview(item);
        else
            removeSubviewIndex(index);
        // Must follow removeSubview, which finds the item through the loaded set: with the index
        // already gone, the lookup would give -1 and the view would stay in the content.
        m_loadedIndexes = removedShift(m_loadedIndexes, index);
    }
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        const qint32 index = *it;
        // Erasing destroys the item, and arrangeObjects reads the origin of the last top view, so
        // the pointer has to be cleared first.
        if (lastTopView() == m_items[size_t(index)].get())
            setLastTopView(nullptr);
        m_items.erase(m_items.begin() + index);
        m_objects.erase(m_objects.begin() + index);
        if (size_t(index) < m_subviewOriginTops.size())
            m_subviewOriginTops.erase(m_subviewOriginTops.begin() + index);
    }
    if (m_delegate) {
        for (const auto& object : objects)
            m_delegate->stackViewDidRemoveObject(this, object);
    }
    arrangeObjects();
}

// The shared pointer taken here keeps the object alive for the caller after the stack has let go
// of it. An index out of range gives null and removes nothing.
GXStackObject GXStackView::removeObjectAtIndex(qint32 index)
{
    GXStackObject object = objectAtIndex(index);
    if (object)
        removeObject(object);
    return object;
}

// The objects are collected before the first one is removed, since a removal would shift the
// indexes still to be read.
GXStackObjectList GXStackView::removeObjectsAtIndexes(const GXIndexSet& indexes)
{
    GXStackObjectList removed;
    for (qint32 index : indexes) {
        if (GXStackObject object = objectAtIndex(index))
            removed.push_back(object);
    }
    removeObjects(removed);
    return removed;
}

GXStackObjectList GXStackView::removeObjectsInRange(const GXRange& range)
{
    return removeObjectsAtIndexes(gxIndexSetOfRange(range));
}

GXStackObjectList GXStackView::removeAllObjects()
{
    return removeObjectsInRange(GXRange {0, count()});
}

// Sorts a list of old indexes instead of the entries, then carries objects, items and sets over by
// it. `compare` returns a negative number when its first argument comes first; equal entries keep
// their order. For objects C, A, B the order is {1, 2, 0}, so a loaded index 0 becomes 2. The
// origins still belong to the old order until arrangeObjects has them recomputed.
void GXStackView::sortUsingFunction(const std::function<int(const GXStackObject&, const GXStackObject&)>& compare)
{
    std::vector<size_t> order(m_objects.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return compare(m_objects[a], m_objects[b]) < 0; });
    GXStackObjectList objects;
    std::vector<std::unique_ptr<GXStackViewItem>> items;
    GXIndexSet loaded, visible, subviews, selected;
    qint32 start = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        const qint32 f = qint32(order[i]);
        objects.push_back(m_objects[size_t(f)]);
        // Each old index occurs once in `order`, so each item is moved exactly once.
        items.push_back(std::move(m_items[size_t(f)]));
        if (m_loadedIndexes.count(f))
            loaded.insert(qint32(i));
        if (m_visibleIndexes.count(f))
            visible.insert(qint32(i));
        if (m_subviewIndexes.count(f))
            subviews.insert(qint32(i));
        if (m_selectedViewIndexes.count(f))
            selected.insert(qint32(i));
        if (selectionStartItemIndex() == f)
            start = qint32(i);
    }
    m_objects = std::move(objects);
    m_items = std::move(items);
    m_loadedIndexes = loaded;
    m_visibleIndexes = visible;
    m_subviewIndexes = subviews;
    m_selectedViewIndexes = selected;
    if (selectionStartItemIndex() != -1)
        setSelectionStartItemIndex(start);
    arrangeObjects();
}

GXStackObject GXStackView::objectAtIndex(qint32 index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_objects[size_t(index)];
}

// A linear walk that compares pointers; if an object is in the stack more than once, the first
// entry is found.
qint32 GXStackView::indexOfObject(const GXStackObject& object) const
{
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i].get() == object.get())
            return qint32(i);
    }
    return -1;
}

GXStackViewItem* GXStackView::itemAtIndex(qint32 index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_items[size_t(index)].get();
}

GXStackViewItem* GXStackView::itemOfObject(const GXStackObject& object) const
{
    return itemAtIndex(indexOfObject(object));
}

// Goes by the item's represented object and not by the item's address, so the object must be set
// for the lookup to work.
qint32 GXStackView::indexOfItem(const GXStackViewItem* item) const
{
    return item ? indexOfObject(item->representedObject()) : -1;
}

// --- Stack geometry -------------------------------------------------------------------------------

GXStackViewElement* GXStackView::viewAtIndex(qint32 index)
{
    GXStackViewItem* item = itemAtIndex(index);
    if (!item)
        return nullptr;
    // Asking for the view makes the widget, and from then on the entry counts with its real
    // extent. Code that just wants the item should use itemAtIndex, which loads nothing.
    if (!m_loadedIndexes.count(index)) {
        item->view();
        m_loadedIndexes.insert(index);
    }
    return item;
}

// Searches loaded entries only. The callbacks further down rely on this: a result other than -1
// proves that the element is one of the stack's items and may be cast to one.
qint32 GXStackView::indexOfView(const GXStackViewElement* view)
{
    for (qint32 index : m_loadedIndexes) {
        if (m_items[size_t(index)].get() == view)
            return index;
    }
    return -1;
}

double GXStackView::viewOriginAtIndex(qint32 index)
{
    if (index < 0 || size_t(index) >= m_subviewOriginTops.size())
        return 0;
    return m_subviewOriginTops[size_t(index)];
}

double GXStackView::heightOfFrame()
{
    if (m_objects.empty())
        return 0;
    // The last entry counts with its estimate until it is shown: making its widget only to
    // measure it would, while entries are appended one by one, make every entry's widget.
    const qint32 last = count() - 1;
    const double extent = m_loadedIndexes.count(last) ? extentOf(m_items.back()->view()) : estimateExtent();
    // The frame ends with the last entry: neither a margin nor the padding is added after it.
    return viewOriginAtIndex(last) + extent;
}

// Takes the last origin before the start of the rectangle up to the last one before its end. With
// origins {0, 24, 48, 72}, the span 30 to 60 finds positions 2 and 3, less one each, so entries 1
// and 2. A start equal to an origin also brings in the entry before it. Results are held at 0, so
// an empty rectangle at 0 yields entry 0, and a point past the end yields the last entry.
GXIndexSet GXStackView::visibleViewIndexes(const QRectF& rect)
{
    if (m_subviewOriginTops.empty())
        return {};
    const double s = std::trunc(verticalStack() ? rect.y() : rect.x());
    const double e = std::trunc(verticalStack() ? rect.y() + rect.height() : rect.x() + rect.width());
    auto search = [&](double value) {
        return qint32(std::lower_bound(m_subviewOriginTops.begin(), m_subviewOriginTops.end(), value)
                      - m_subviewOriginTops.begin());
    };
    const qint32 first = std::max(0, search(s) - 1);
    const qint32 last = std::max(0, search(e) - 1);
    GXIndexSet set;
    for (qint32 i = first; i <= last; ++i)
        set.insert(i);
    return set;
}

// Walks entries and loaded set side by side, which works because both ascend. Each origin is cut
// to a whole number: with a padding of 5.5, an extent of 30 and a margin of 4.5, the first is 5
// and the second 39. The cut is carried along, so later origins build on the shortened one.
void GXStackView::recalcSubviewOrigins()
{
    m_subviewOriginTops.resize(m_objects.size());
    const double estimate = estimateExtent();
    double origin = std::trunc(m_padding);
    auto loaded = m_loadedIndexes.begin();
    for (size_t i = 0; i < m_objects.size(); ++i) {
        m_subviewOriginTops[i] = origin;
        double extent = estimate;
        if (loaded != m_loadedIndexes.end() && *loaded == qint32(i)) {
            extent = extentOf(m_items[i]->view());
            ++loaded;
        }
        origin = std::trunc(origin + extent + m_margin);
    }
}

void GXStackView::updateFrameSize()
{
    // Before the first arrangement the frame is still empty and so is visibleRect(); the bare
    // viewport stands in, so that the first entries can be loaded at all.
    const QRectF visible = visibleRect().isEmpty() ? QRectF(documentOffset(), QSizeF(viewport()->size())) : visibleRect();
    const GXIndexSet v = visibleViewIndexes(visible);
    if (!v.empty()) {
        const qint32 firstIndex = *v.begin();
        double length = firstIndex == 0 ? 0 : viewOriginAtIndex(firstIndex);
        const double end = verticalStack() ? visible.bottom() : visible.right();
        // Loads and fits entries until their real extents pass the end of the visible area. With a
        // view of 100 and entries of 40, the sums are 40, 80 and 120, so three are loaded. Margins
        // are not counted, which can load an entry more than needed but never too few.
        for (qint32 i = firstIndex; i < count(); ++i) {
            viewAtIndex(i);
            QWidget* view = m_items[size_t(i)]->view();
            const QSize want = verticalStack() ? QSize(int(visible.width()), view->height())
                                               : QSize(view->width(), int(visible.height()));
            if (view->size() != want)
                view->resize(want);
            // Read after the resize, so a widget whose height follows its width counts with the
            // new one.
            length += extentOf(view);
            if (length > end)
                break;
        }
        // Has to come before the base class call, which takes the frame's length from these
        // origins through heightOfFrame.
        recalcSubviewOrigins();
    }
    GXStackViewBase::updateFrameSize();
}

// The base class goes first, so the delegate gets the new visible indexes. An arrangement makes
// two passes, so the delegate may hear the same set twice.
void GXStackView::virtualizingSubviews()
{
    GXStackViewBase::virtualizingSubviews();
    if (m_delegate)
        m_delegate->stackViewDidVirtualizingSubviews(this, visibleIndexes());
}

void GXStackView::stackViewWillRemoveSubview(GXStackViewElement* view)
{
    if (indexOfView(view) != -1)
        static_cast<GXStackViewItem*>(view)->stackViewWillRemoveItem(this);
}

void GXStackView::stackViewDidAddSubview(GXStackViewElement* view)
{
    if (indexOfView(view) != -1)
        static_cast<GXStackViewItem*>(view)->stackViewDidAddItem(this);
}

void GXStackView::stackViewDidVirtualizingSubview(GXStackViewElement* view)
{
    if (indexOfView(view) != -1)
        static_cast<GXStackViewItem*>(view)->stackViewDidVirtualizingItem(this);
}

// --- Rubber band and events -----------------------------------------------------------------------

std::optional<bool> GXStackView::selectionViewLayerWillMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event)
{
    // The base call is needed for its effect, the fresh selection and the start item; its answer
    // is dropped in favour of the item's.
    GXStackViewBase::selectionViewLayerWillMouseDrag(layer, event);
    const qint32 index = indexOfPoint(event.location);
    if (GXStackViewItem* item = itemAtIndex(index))
        return item->mouseWillDrag(event.location - item->origin(), event);
    return true;
}

void GXStackView::selectionViewLayerInMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event)
{
    const GXIndexSet old = selectedViewIndexes();
    GXStackViewBase::selectionViewLayerInMouseDrag(layer, event);
    // A copy: an item told of the band may change the stack's selection (its grid selecting
    // nothing takes its group out), which would pull the set from under the walk.
    const GXIndexSet now = selectedViewIndexes();
    // Entries the band has left are told before those it covers. Indexes are looked up anew each
    // time, as a callback may have changed the stack meanwhile.
    for (qint32 index : old) {
        if (!now.count(index)) {
            if (GXStackViewItem* item = itemAtIndex(index))
                item->mouseOutDrag(event);
        }
    }
    for (qint32 index : now) {
        // The band is handed over in the item's own coordinates: one from 50 to 90 reaches an item
        // with origin 48 as 2 to 42.
        if (GXStackViewItem* item = itemAtIndex(index))
            item->mouseInDrag(layer->selectionRect().translated(-item->origin()), event);
    }
}

// Where there is no item, the stack itself answers for the click.
std::optional<QObject*> GXStackView::selectionViewLayerGetResponderAtLocation(GXSelectionViewLayer*,
                                                                             const QPointF& location)
{
    const qint32 index = indexOfPoint(location);
    GXStackViewItem* item = itemAtIndex(index);
    if (!item)
        return static_cast<QObject*>(this);
    return item->stackViewGetResponderAtLocation(location - item->origin());
}

void GXStackView::rightMouseDown(const GXMouseEvent& event)
{
    if (GXStackViewItem* item = itemAtIndex(indexOfPoint(event.location))) {
        if (item->stackViewDidRightMouseDown(event))
            return;
    }
    if (QMenu* menu = menuForEvent(event))
        popUpMenu(menu, event.globalLocation.toPoint());
}

// The item fills in the menu and says by its return value whether that counts. True with no menu
// set still ends in null, and so does false.
QMenu* GXStackView::menuForEvent(const GXMouseEvent& event)
{
    if (event.type == GXMouseEvent::RightDown)
        return nullptr;
    QMenu* menu = nullptr;
    if (GXStackViewItem* item = itemAtIndex(indexOfPoint(event.location))) {
        if (item->stackViewDidMenuForEvent(event, &menu))
            return menu;
    }
    return nullptr;
}

// A page is the page step of the scroll bar, which setFrameSize sets to the extent of the
// viewport.
void GXStackView::scrollPageUp()
{
    verticalStack() ? verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub)
                    : horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
}

void GXStackView::scrollPageDown()
{
    verticalStack() ? verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd)
                    : horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

void GXStackView::scrollToBeginningOfDocument()
{
    if (count() > 0)
        scrollAt(0, true, true);
}

void GXStackView::scrollToEndOfDocument()
{
    if (count() > 0)
        scrollAt(count() - 1, false, true);
}

void GXStackView::interpretKeyEvent(QKeyEvent* event)
{
    GXStackViewBase::keyPressEvent(event);
}

// The arrow commands do nothing in this class but are virtual; the keys count as handled either
// way and go no further.
bool GXStackView::performCommandShiftKey(int key)
{
    switch (key) {
    case Qt::Key_Home: moveToBeginningOfDocumentAndModifySelection(); return true;
    case Qt::Key_PageUp: scrollPageUp(); return true;
    case Qt::Key_End: moveToEndOfDocumentAndModifySelection(); return true;
    case Qt::Key_PageDown: scrollPageDown(); return true;
    case Qt::Key_Left: moveLeftAndModifySelection(); return true;
    case Qt::Key_Right: moveRightAndModifySelection(); return true;
    case Qt::Key_Down: moveDownAndModifySelection(); return true;
    case Qt::Key_Up: moveUpAndModifySelection(); return true;
    default: return false;
    }
}

bool GXStackView::performCommandKey(int key)
{
    switch (key) {
    case Qt::Key_Home: scrollToBeginningOfDocument(); return true;
    case Qt::Key_PageUp: scrollPageUp(); return true;
    case Qt::Key_End: scrollToEndOfDocument(); return true;
    case Qt::Key_PageDown: scrollPageDown(); return true;
    default: return false;
    }
}

// Key events start out accepted in Qt, so returning here without ignoring the event keeps a Ctrl
// key from reaching the parent widget, bound or not.
void GXStackView::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool command = event->modifiers() & Qt::ControlModifier;
    if (command && shift && performCommandShiftKey(event->key()))
        return;
    // Other Ctrl keys are swallowed here.
    if (command) {
        performCommandKey(event->key());
        return;
    }
    interpretKeyEvent(event);
}
