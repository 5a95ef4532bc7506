// The titled stack's bookkeeping: its groups and their grids, the selection, focus and
// range anchor across groups, removal and sorting, the shared cache and queue, and the
// answers to its grids. Keys, scrolling, hover and the drop target are in
// GXTitleThumbnailStackViewKeyboard.cpp.
#include "controls/stack/GXTitleThumbnailStackView.h"

#include "controls/stack/GXSelectionViewLayer.h"
#include "controls/stack/GXTitleThumbnailStackViewDropMarkerView.h"

#include <QMenu>
#include <QScrollBar>

#include <algorithm>

// The drag type that collectionViewWillDragAndDrop announces for a drag out of one of the stack's
// grids.
const QString GXTitleThumbnailStackView::kFolderViewPasteboardType = QStringLiteral("FOLDERVIEW");

GXTitleThumbnailStackView::GXTitleThumbnailStackView(QWidget* parent, bool acceptsThumbnailCache)
    : GXStackView(parent)
    , m_acceptsThumbnailCache(acceptsThumbnailCache)
{
    m_dropMarkerView = new GXTitleThumbnailStackViewDropMarkerView(viewport());
    m_dropMarkerView->hide();
    // One queue serves the whole stack: setItemPrototype hands it on, and pause, detach and the
    // destructor stop the work of all groups by stopping this one. With a limit of 1 its
    // operations do not overlap.
    m_didAddQueue = std::make_shared<GXOperationQueue>();
    m_didAddQueue->setMaxConcurrentOperationCount(1);
    // Attaching here is matched by detachClient in the destructor under the same flag, which
    // therefore has to keep its value for the life of the stack.
    if (m_acceptsThumbnailCache)
        m_cacheManager = GXThumbnailCacheManager::attachClient(this);
    setAcceptsDropThumbnail(false);
    m_dropTargetIndex = -1;
}

GXTitleThumbnailStackView::~GXTitleThumbnailStackView()
{
    // Set before anything else, because arrangeObjects and thumbnailCacheManagerDidAttach return
    // at once when they see it. A callback caused by the teardown below thus cannot start a new
    // layout or let the queue run again.
    m_deallocating = true;
    if (m_acceptsThumbnailCache)
        GXThumbnailCacheManager::detachClient(this);
    // Nothing reaches the stack from here on: not the groups, not the grids, not the loads.
    GXCollectionView::cancelAndWaitAllOperation(m_didAddQueue.get());
    for (qint32 i = 0; i < count(); ++i) {
        // The delegate is cleared only while it is still this stack; a group that has meanwhile
        // joined another stack keeps its new one.
        if (auto group = groupAtIndex(i); group && group->delegate() == this)
            group->setDelegate(nullptr);
        if (GXTitleThumbnailViewItem* item = titleItemAtIndex(i)) {
            if (GXCollectionView* grid = item->collectionView())
                grid->setDelegate(nullptr);
            item->setDelegate(nullptr);
        }
    }
    m_titleDelegate = nullptr;
    GXStackView::setDelegate(nullptr);
}

// The same object is held twice: m_titleDelegate for the calls about groups and thumbnails, and
// the base's pointer for its own. Both have to change together, as they do here and in the
// destructor, or one of them would go on calling the old owner.
void GXTitleThumbnailStackView::setDelegate(IGXTitleThumbnailStackViewDelegate* delegate)
{
    m_titleDelegate = delegate;
    GXStackView::setDelegate(delegate);
}

void GXTitleThumbnailStackView::setItemPrototype(std::unique_ptr<GXTitleThumbnailViewItem> prototype)
{
    // Cache, queue and delegate are set while the prototype is still at hand, since its ownership
    // moves to the base in the last line. A null prototype skips this and is passed on as it is.
    if (prototype) {
        if (m_acceptsThumbnailCache)
            prototype->setCacheManager(m_cacheManager);
        prototype->setDidAddQueue(m_didAddQueue);
        prototype->setDelegate(this);
    }
    GXStackView::setItemPrototype(std::move(prototype));
}

QMenu* GXTitleThumbnailStackView::menu() const
{
    return m_menu.data();
}

void GXTitleThumbnailStackView::setMenu(QMenu* menu)
{
    m_menu = menu;
}

void GXTitleThumbnailStackView::setScale(double scale)
{
    // Only the wanted scale is stored. A loaded grid takes it over in viewAtIndex, when its own
    // scale is found to differ, so groups that are not asked for cost nothing here.
    m_scale = scale;
    arrangeObjects();
}

// --- Groups ----------------------------------------------------------------------------------------

void GXTitleThumbnailStackView::addGroup(const GXTitleThumbnailViewItemInfoPtr& group)
{
    insertGroup(group, count());
}

void GXTitleThumbnailStackView::insertGroup(const GXTitleThumbnailViewItemInfoPtr& group, qint32 index)
{
    if (group)
        insertObjects(GXStackObjectList {GXTitleThumbnailViewItemInfo::stackObject(group)}, index);
}

GXTitleThumbnailViewItemInfoPtr GXTitleThumbnailStackView::groupAtIndex(qint32 index) const
{
    return GXTitleThumbnailViewItemInfo::fromStackObject(objectAtIndex(index));
}

qint32 GXTitleThumbnailStackView::indexOfGroup(const GXTitleThumbnailViewItemInfo* group) const
{
    if (!group)
        return -1;
    // By address: a group's stack object is the group itself, and the check that an object is
    // a group takes a lock, too dear for a pass over every group on each change. From the end,
    // where groups being filled in usually are.
    const void* wanted = static_cast<const void*>(group);
    const GXStackObjectList& all = objects();
    for (qint32 i = count() - 1; i >= 0; --i) {
        if (all[size_t(i)].get() == wanted)
            return i;
    }
    return -1;
}

GXTitleThumbnailViewItem* GXTitleThumbnailStackView::titleItemAtIndex(qint32 index) const
{
    return dynamic_cast<GXTitleThumbnailViewItem*>(itemAtIndex(index));
}

// --- Lookups ---------------------------------------------------------------------------------------

GXCollectionView* GXTitleThumbnailStackView::collectionViewAtIndex(qint32 index) const
{
    // Looks but does not load: a group whose widget has not been made yet gives null, and callers
    // use that to tell loaded groups from the rest. Code that needs the grid in any case calls
    // viewAtIndex first, as loadedGridAt does.
    GXTitleThumbnailViewItem* item = titleItemAtIndex(index);
    if (!item || !item->isViewLoaded())
        return nullptr;
    return item->collectionView();
}

GXCollectionView* GXTitleThumbnailStackView::collectionViewOfObject(const GXTitleThumbnailViewItemInfo* group) const
{
    return collectionViewAtIndex(indexOfGroup(group));
}

qint32 GXTitleThumbnailStackView::indexOfCollectionView(const GXCollectionView* view) const
{
    // Gives -1 for a grid that is not recorded. That includes the time inside removeObjects and
    // sortUsingFunction when the map has been emptied, so callbacks from grids have to cope with
    // -1.
    auto it = m_collectionViewAndIndex.find(view);
    return it == m_collectionViewAndIndex.end() ? -1 : it->second;
}

GXTitleThumbnailViewItemInfo* GXTitleThumbnailStackView::objectOfCollectionViewObject(const GXCollectionViewItemObject* object) const
{
    // The map is keyed by raw address and holds no ownership. Entries are made when objects join a
    // group and erased when the group reports their removal.
    auto it = m_objectAndGroup.find(object);
    return it == m_objectAndGroup.end() ? nullptr : it->second;
}

GXTitleThumbnailViewItem* GXTitleThumbnailStackView::itemOfCollectionViewObject(const GXCollectionViewItemObject* object) const
{
    return titleItemAtIndex(indexOfGroup(objectOfCollectionViewObject(object)));
}

std::vector<GXCollectionView*> GXTitleThumbnailStackView::loadedCollectionViewArray() const
{
    // The map is not in group order, so the pairs are sorted by group index, and callers reach the
    // grids from the top of the stack to the bottom.
    std::vector<std::pair<qint32, GXCollectionView*>> sorted;
    for (const auto& [view, index] : m_collectionViewAndIndex)
        sorted.emplace_back(index, const_cast<GXCollectionView*>(view));
    std::sort(sorted.begin(), sorted.end());
    std::vector<GXCollectionView*> out;
    for (const auto& [index, view] : sorted)
        out.push_back(view);
    return out;
}

GXCollectionView* GXTitleThumbnailStackView::searchEffectiveCollectionViewFromVisibleTop()
{
    if (visibleIndexes().empty())
        return nullptr;
    // The search starts at the first visible group but does not stop at the last visible one. With
    // groups 3 to 4 visible and both empty, group 5 is loaded and returned if it has objects.
    for (qint32 i = *visibleIndexes().begin(); i < count(); ++i) {
        GXTitleThumbnailViewItemInfoPtr group = groupAtIndex(i);
        if (!group || group->objects().empty())
            continue;
        // Loads the group if need be; without it the lookup in the next line could give null for a
        // group that has not been on screen.
        viewAtIndex(i);
        return collectionViewAtIndex(i);
    }
    return nullptr;
}

GXCollectionViewItemObjectPtr GXTitleThumbnailStackView::focusedCollectionViewObject() const
{
    GXCollectionView* grid = collectionViewOfFocused();
    return grid ? grid->focusedObject() : nullptr;
}

std::vector<GXTitleThumbnailViewItemInfoPtr> GXTitleThumbnailStackView::objectsOfSelection() const
{
    std::vector<GXTitleThumbnailViewItemInfoPtr> out;
    for (qint32 index : m_selectedItemIndexes) {
        if (auto group = groupAtIndex(index))
            out.push_back(group);
    }
    return out;
}

// Collects over the selected groups in index order. A loaded group adds what its grid has
// selected, an unloaded one adds all its objects, since a range selects such a group as a whole.
// With 3 of 10 selected in loaded group 2 and 8 objects in unloaded group 3, the result has 11.
GXObjectList GXTitleThumbnailStackView::collectionViewObjectsOfSelection() const
{
    GXObjectList out;
    for (qint32 index : m_selectedItemIndexes) {
        GXTitleThumbnailViewItemInfoPtr group = groupAtIndex(index);
        if (!group)
            continue;
        if (GXCollectionView* grid = collectionViewAtIndex(index)) {
            const GXObjectList selected = grid->objectsOfSelection();
            out.insert(out.end(), selected.begin(), selected.end());
        } else {
            out.insert(out.end(), group->objects().begin(), group->objects().end());
        }
    }
    return out;
}

// Turns a raw object pointer into the owning pointer that its group holds. The search runs through
// that one group, and the answer is null for an object that belongs to no group here.
GXCollectionViewItemObjectPtr GXTitleThumbnailStackView::shareOf(const GXCollectionViewItemObject* object) const
{
    GXTitleThumbnailViewItemInfo* group = objectOfCollectionViewObject(object);
    if (!group)
        return nullptr;
    for (const auto& o : group->objects()) {
        if (o.get() == object)
            return o;
    }
    return nullptr;
}

// --- Total index -----------------------------------------------------------------------------------

namespace {

// Where a total index lands: the group and the index inside it. A total index counts the objects
// of the groups one after another, and -1 in both fields means that it lands nowhere.
struct TotalPosition {
    qint32 group = -1;
    qint32 local = -1;
};

} // namespace

// Walks the groups and adds up their sizes until the sum passes the index. With sizes 3, 0 and 4,
// index 4 passes group 0 (3 is not above 4) and empty group 1, then stops in group 2, as 7 is
// above 4, and gives local index 1. A negative index or one past the end gives -1 for both.
static TotalPosition locateTotal(const GXTitleThumbnailStackView& stack, qint32 total)
{
    if (total < 0)
        return {};
    // Summed in 64 bits, so that adding a group's size cannot overflow the 32-bit range of the
    // index.
    qint64 start = 0;
    for (qint32 g = 0; g < stack.count(); ++g) {
        GXTitleThumbnailViewItemInfoPtr group = stack.groupAtIndex(g);
        const qint64 n = group ? qint64(group->objects().size()) : 0;
        if (start + n > total)
            return TotalPosition {g, qint32(total - start)};
        start += n;
    }
    return {};
}

// The grid of a group, loaded on demand; null for no group.
static GXCollectionView* loadedGridAt(GXTitleThumbnailStackView& stack, qint32 group)
{
    if (group == -1)
        return nullptr;
    // Loading goes through this class's viewAtIndex, so the new grid is also recorded in the map
    // and gets the stack's scale and paused state.
    if (!stack.collectionViewAtIndex(group))
        stack.viewAtIndex(group);
    return stack.collectionViewAtIndex(group);
}

// Works for a thumbnail far off screen too, since the grid of its group is loaded first. An index
// outside the stack finds no grid and changes nothing.
void GXTitleThumbnailStackView::focusAtTotalIndex(qint32 index)
{
    const TotalPosition at = locateTotal(*this, index);
    GXCollectionView* grid = loadedGridAt(*this, at.group);
    if (!grid)
        return;
    grid->layoutManager()->setFocusedIndex(at.local);
    grid->scrollAtIndex(at.local);
}

void GXTitleThumbnailStackView::selectAtTotalIndex(qint32 index)
{
    const TotalPosition at = locateTotal(*this, index);
    GXCollectionView* grid = loadedGridAt(*this, at.group);
    if (!grid)
        return;
    grid->layoutManager()->selectAtIndex(at.local, false, false, false);
    grid->scrollAtIndex(at.local);
}

GXCollectionViewItemObjectPtr GXTitleThumbnailStackView::collectionViewObjectAtIndex(qint32 index) const
{
    const TotalPosition at = locateTotal(*this, index);
    if (at.group == -1)
        return nullptr;
    // Needs no further checks: locateTotal counts a null group as 0 objects, so a group it returns
    // exists and the local index lies below its size.
    return groupAtIndex(at.group)->objects()[size_t(at.local)];
}

// --- Selection and focus ----------------------------------------------------------------------------

void GXTitleThumbnailStackView::selectOfObject(const GXCollectionViewItemObjectPtr& object)
{
    selectOfObjects(GXObjectList {object});
}

void GXTitleThumbnailStackView::selectOfObjects(const GXObjectList& objects)
{
    clearSelection();
    // The indexes are gathered per grid and handed over in one call each. An empty set clears a
    // grid, so a set replaces what was selected there; one call per object would leave just the
    // last one selected.
    std::vector<std::pair<GXCollectionView*, GXIndexSet>> sets;
    for (const auto& object : objects) {
        GXTitleThumbnailViewItemInfo* group = object ? objectOfCollectionViewObject(object.get()) : nullptr;
        if (!group)
            continue;
        if (GXCollectionView* grid = collectionViewOfObject(group)) {
            const qint32 index = grid->indexOfObject(object.get());
            if (index == -1)
                continue;
            auto it = std::find_if(sets.begin(), sets.end(), [grid](const auto& p) { return p.first == grid; });
            if (it == sets.end())
                sets.emplace_back(grid, GXIndexSet {index});
            else
                it->second.insert(index);
        } else {
            // Without a loaded grid there is no layout to ask, so the flag on the object itself is
            // set.
            object->setSelected(true);
        }
    }
    for (const auto& [grid, set] : sets)
        grid->layoutManager()->selectOfIndexSet(set, false);
}

// Clears one group either through the flags of its objects, when it is not loaded, or through its
// grid. It does not touch m_selectedItemIndexes itself, but the grid may report the change to
// collectionViewDidSelectionChange, which erases the group there. Callers therefore loop over a
// copy of that set.
void GXTitleThumbnailStackView::clearGroupSelection(qint32 index)
{
    GXTitleThumbnailViewItem* item = titleItemAtIndex(index);
    GXTitleThumbnailViewItemInfoPtr group = groupAtIndex(index);
    if (!item || !group)
        return;
    if (!item->isViewLoaded()) {
        for (const auto& object : group->objects())
            object->setSelected(false);
    } else if (GXCollectionView* grid = item->collectionView(); grid && grid->count() > 0) {
        grid->layoutManager()->selectOfIndexSet(GXIndexSet {}, false);
    }
}

void GXTitleThumbnailStackView::clearSelection()
{
    // Groups that are not loaded lose their flags too, so that nothing stays selected; the
    // owner hears of it once.
    const GXIndexSet selected = m_selectedItemIndexes;
    // While this is set, the grids' reports still update the index sets but do not reach the
    // owner.
    m_allClearing = true;
    for (qint32 index : selected)
        clearGroupSelection(index);
    m_selectedItemIndexes.clear();
    // Has to be reset before the two calls below: collectionViewDidActiveItemChange returns at
    // once while it is set, and the active object would stay the old one.
    m_allClearing = false;
    if (!selected.empty()) {
        notifySelectionChange();
        collectionViewDidActiveItemChange(nullptr, nullptr);
    }
}

void GXTitleThumbnailStackView::clearFocus()
{
    // The grid goes first. Should it report its lost focus, collectionViewDidFocusChange writes
    // the group's index into m_focusedItemIndex, and the last line then overrules that with -1.
    if (GXCollectionView* grid = collectionViewOfFocused())
        grid->layoutManager()->clearFocus();
    m_focusedItemIndex = -1;
}

void GXTitleThumbnailStackView::clearBase()
{
    if (GXCollectionView* grid = collectionViewOfBase())
        grid->layoutManager()->setBaseItemIndex(-1);
    // Reset by hand, because collectionViewDidBaseItemChange ignores a report without an object
    // and so would not forget the group.
    m_baseItemIndex = -1;
}

void GXTitleThumbnailStackView::focusOfTopThumbnail()
{
    const GXIndexSet visible = visibleIndexes();
    for (qint32 index : visible) {
        GXCollectionView* grid = collectionViewAtIndex(index);
        if (grid && grid->count() > 0)
            grid->layoutManager()->setFocusedIndex(0);
    }
}

void GXTitleThumbnailStackView::notifySelectionChange()
{
    if (m_titleDelegate)
        m_titleDelegate->titleThumbnailStackViewDidSelectionChange(this, collectionViewObjectsOfSelection());
}

// --- Group indexes ----------------------------------------------------------------------------------

void GXTitleThumbnailStackView::renumberGroupIndexes(const IndexMap& map)
{
    // Takes a map from old to new group index, where -1 means that the group is gone. An index
    // that is -1 already means "none" and is not passed to the map, which may do arithmetic on it.
    auto follow = [&](qint32 index) { return index == -1 ? -1 : map(index); };
    m_focusedItemIndex = follow(m_focusedItemIndex);
    m_mouseOverItemIndex = follow(m_mouseOverItemIndex);
    m_baseItemIndex = follow(m_baseItemIndex);
    // Built as a new set, since changing indexes in place could run into ones not yet moved.
    // Groups that map to -1 drop out of the selection.
    GXIndexSet selected;
    for (qint32 index : m_selectedItemIndexes) {
        const qint32 to = map(index);
        if (to != -1)
            selected.insert(to);
    }
    m_selectedItemIndexes = std::move(selected);
    const qint32 drop = follow(m_dropTargetIndex);
    // The drop target goes through its setter, and only on a real change, whereas the other
    // indexes are plain bookkeeping and are assigned directly.
    if (drop != m_dropTargetIndex)
        setDropTargetIndex(drop);
}

void GXTitleThumbnailStackView::rebuildCollectionViewAndIndex()
{
    // Starts from nothing, so grids of removed groups vanish and the rest get their present index.
    // Groups that are not loaded have no entry; they are recorded when viewAtIndex or
    // stackViewDidAddSubview meets them.
    m_collectionViewAndIndex.clear();
    for (qint32 i = 0; i < count(); ++i) {
        if (GXCollectionView* grid = collectionViewAtIndex(i))
            m_collectionViewAndIndex[grid] = i;
    }
}

void GXTitleThumbnailStackView::recordCollectionView(qint32 index)
{
    // An existing entry is left alone, so this may be called again for the same grid. Index
    // changes are the business of insertObjects and rebuildCollectionViewAndIndex.
    if (GXCollectionView* grid = collectionViewAtIndex(index))
        m_collectionViewAndIndex.try_emplace(grid, index);
}

// --- Content ---------------------------------------------------------------------------------------

void GXTitleThumbnailStackView::insertObjects(const GXStackObjectList& objects, qint32 index)
{
    const qint32 n = qint32(objects.size());
    // An index equal to count() is valid and appends, which is what addGroup relies on. Anything
    // beyond it, or an empty list, is ignored without a report.
    if (n == 0 || index < 0 || index > count())
        return;
    GXStackView::insertObjects(objects, index);
    // Group indexes after the insertion point move with their groups.
    renumberGroupIndexes([index, n](qint32 i) { return i >= index ? i + n : i; });
    for (auto& [view, i] : m_collectionViewAndIndex) {
        if (i >= index)
            i += n;
    }
    for (const auto& object : objects) {
        if (auto group = GXTitleThumbnailViewItemInfo::fromStackObject(object)) {
            // From here on the group reports its added, removed and sorted objects to this stack.
            group->setDelegate(this);
            // A group may come with its objects (filled before it joins, without the stack
            // being arranged for each).
            for (const auto& o : group->objects())
                m_objectAndGroup[o.get()] = group.get();
        }
    }
}

void GXTitleThumbnailStackView::removeObjects(const GXStackObjectList& objects)
{
    const GXIndexSet indexes = indexesOfObjects(objects);
    // Worked out now, while count() still includes the groups that are about to go.
    const qint32 remaining = count() - qint32(indexes.size());
    // The anchor of a removed group falls back to the first group.
    const bool anchorRemoved = m_baseItemIndex != -1 && indexes.count(m_baseItemIndex);
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        if (auto group = groupAtIndex(*it)) {
            // The group is emptied while this stack is still its delegate, so that the removal it
            // reports reaches titleThumbnailViewItemInfoDidRemoveObjects, which takes the raw
            // object pointers out of m_objectAndGroup. With the delegate cleared first, those
            // entries would remain.
            group->removeAllObjects();
            if (group->delegate() == this)
                group->setDelegate(nullptr);
        }
    }
    // An index drops by the number of removed groups below it. With groups 1 and 3 removed, 2
    // becomes 1 and 4 becomes 2, while 3 itself becomes -1.
    renumberGroupIndexes([&indexes](qint32 i) {
        if (indexes.count(i))
            return -1;
        return i - qint32(std::distance(indexes.begin(), indexes.lower_bound(i)));
    });
    // Has to follow the renumbering, which has just turned the anchor of a removed group into -1.
    if (anchorRemoved)
        m_baseItemIndex = remaining > 0 ? 0 : -1;
    // The map holds raw grid pointers and old indexes, and both go stale when the base drops the
    // items. It is emptied beforehand and filled again from the groups that remain.
    m_collectionViewAndIndex.clear();
    GXStackView::removeObjects(objects);
    rebuildCollectionViewAndIndex();
}

GXStackObjectList GXTitleThumbnailStackView::removeAllObjects()
{
    // A copy, because the stack's own list shrinks during the removal; the copy also keeps the
    // objects alive for the caller.
    const GXStackObjectList all = objects();
    removeObjects(all);
    return all;
}

GXStackObjectList GXTitleThumbnailStackView::removeSelectedItems()
{
    return removeObjectsAtIndexes(m_selectedItemIndexes);
}

void GXTitleThumbnailStackView::removeCollectionViewObject(const GXCollectionViewItemObjectPtr& object)
{
    removeCollectionViewObjects(GXObjectList {object});
}

void GXTitleThumbnailStackView::removeCollectionViewObjects(const GXObjectList& objects)
{
    // Objects are sorted into one list per group, so each group is changed once. Null objects and
    // those of no group here are left out, and if none remain nothing is arranged.
    std::vector<std::pair<GXTitleThumbnailViewItemInfo*, GXObjectList>> byGroup;
    for (const auto& object : objects) {
        GXTitleThumbnailViewItemInfo* group = object ? objectOfCollectionViewObject(object.get()) : nullptr;
        if (!group)
            continue;
        auto it = std::find_if(byGroup.begin(), byGroup.end(), [group](const auto& p) { return p.first == group; });
        if (it == byGroup.end())
            byGroup.emplace_back(group, GXObjectList {object});
        else
            it->second.push_back(object);
    }
    if (byGroup.empty())
        return;
    // Read before the removal, while the focused object can still be found. The focus is moved
    // ahead here only when more than one object goes and the focused one is among them.
    const GXCollectionViewItemObjectPtr focused = focusedCollectionViewObject();
    if (objects.size() > 1 && focused && std::find(objects.begin(), objects.end(), focused) != objects.end()) {
        // The focus goes to the last selected thumbnail of the lowest selected group.
        for (auto it = m_selectedItemIndexes.rbegin(); it != m_selectedItemIndexes.rend(); ++it) {
            // Counts from the bottom and passes over unloaded groups. The first loaded one ends
            // the search, even if its grid turns out to have nothing selected.
            if (GXCollectionView* grid = collectionViewAtIndex(*it)) {
                const GXIndexSet& selected = grid->layoutManager()->selectedIndexes();
                if (!selected.empty())
                    grid->layoutManager()->setFocusedIndex(*selected.rbegin());
                break;
            }
        }
    }
    // The removal goes through the groups, and each reports back to the stack, which then takes
    // the objects out of the grid and out of m_objectAndGroup.
    for (auto& [group, list] : byGroup)
        group->removeObjects(list);
    if (GXTitleThumbnailViewItemInfoPtr group = focusedObject(); group && group->objects().empty())
        movePreviousFocusItem(false, true, false);
    // One arrangement for all groups: titleThumbnailViewItemInfoDidRemoveObjects does not arrange,
    // unlike its counterpart for added objects.
    arrangeObjects();
}

void GXTitleThumbnailStackView::removeSelectedObjects()
{
    // Both the copy and the backward order matter. Removing a group renumbers
    // m_selectedItemIndexes and shifts the groups below it, but the lower indexes still to come in
    // the copy stay right.
    const GXIndexSet selected = m_selectedItemIndexes;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        GXTitleThumbnailViewItemInfoPtr group = groupAtIndex(*it);
        if (!group)
            continue;
        GXCollectionView* grid = collectionViewAtIndex(*it);
        // An unloaded selected group counts as selected in full, as in
        // collectionViewObjectsOfSelection, so the group itself is removed.
        if (!grid) {
            removeObject(GXTitleThumbnailViewItemInfo::stackObject(group));
            continue;
        }
        // Through the group, so that the group and its grid keep the same objects.
        group->removeObjects(grid->objectsOfSelection());
        // A group that lost its last thumbnail goes as well, so no bare title stays behind.
        if (grid->count() == 0)
            removeObject(GXTitleThumbnailViewItemInfo::stackObject(group));
    }
    arrangeObjects();
}

void GXTitleThumbnailStackView::reloadCollectionViewObjects(const GXObjectList& objects)
{
    for (const auto& object : objects) {
        GXTitleThumbnailViewItemInfo* group = object ? objectOfCollectionViewObject(object.get()) : nullptr;
        // Groups without a loaded grid are passed over, as there is no cell to reload.
        if (GXCollectionView* grid = group ? collectionViewOfObject(group) : nullptr)
            grid->reloadObject(object);
    }
}

void GXTitleThumbnailStackView::sortUsingFunction(const std::function<int(const GXStackObject&, const GXStackObject&)>& compare)
{
    // The old order is copied so that an old index can be turned into the object that stood there,
    // and that object's address into its new index. If A, B, C becomes C, A, B, a focus on group 0
    // (A) moves to 1.
    const GXStackObjectList before = objects();
    // Emptied for the length of the sort, since its indexes would point at the wrong groups;
    // rebuilt at the end.
    m_collectionViewAndIndex.clear();
    GXStackView::sortUsingFunction(compare);
    std::unordered_map<const void*, qint32> newIndex;
    for (qint32 i = 0; i < count(); ++i)
        newIndex[objectAtIndex(i).get()] = i;
    renumberGroupIndexes([&](qint32 old) {
        if (old < 0 || old >= qint32(before.size()))
            return -1;
        auto it = newIndex.find(before[size_t(old)].get());
        return it == newIndex.end() ? -1 : it->second;
    });
    rebuildCollectionViewAndIndex();
}

// Sorts the thumbnails inside each group, not the groups themselves. The owner is called before
// the first group, after each one and after the last, with the same context, which has to stay
// valid throughout. Loaded grids follow through titleThumbnailViewItemInfoDidSortUsingFunction.
void GXTitleThumbnailStackView::collectionViewObjectsSortUsingFunction(GXObjectCompareFunction function, void* context)
{
    if (m_titleDelegate)
        m_titleDelegate->titleThumbnailStackViewWillCollectionViewObjectsSortUsingFunction(this, context);
    for (qint32 i = 0; i < count(); ++i) {
        GXTitleThumbnailViewItemInfoPtr group = groupAtIndex(i);
        if (!group)
            continue;
        group->objectsSortUsingFunction(function, context);
        if (m_titleDelegate)
            m_titleDelegate->titleThumbnailStackViewInCollectionViewObjectsSortUsingFunction(this, group.get(), context);
    }
    if (m_titleDelegate)
        m_titleDelegate->titleThumbnailStackViewDidCollectionViewObjectsSortUsingFunction(this, context);
}

GXStackViewElement* GXTitleThumbnailStackView::viewAtIndex(qint32 index)
{
    GXTitleThumbnailViewItem* item = titleItemAtIndex(index);
    // Has to be read before the base call, which may load the widget; afterwards a new grid could
    // not be told from an old one.
    const bool wasLoaded = item && item->isViewLoaded();
    GXStackViewElement* element = GXStackView::viewAtIndex(index);
    if (!element || !item)
        return element;
    GXCollectionView* grid = item->collectionView();
    // The usual way out: a group loaded earlier whose grid already has the stack's scale needs
    // nothing more.
    if (wasLoaded && (!grid || grid->layoutManager()->scale() == m_scale))
        return element;
    recordCollectionView(index);
    if (grid && !wasLoaded) {
        // A grid made while the stack is paused or without the cache waits as well.
        if (m_paused)
            grid->pause();
        if (m_detached)
            grid->thumbnailCacheManagerWillDetach(m_cacheManager);
    }
    // An empty grid keeps its old scale for now. As the scales still differ, the early return
    // above does not apply to it, and it is tried again on a later call, once it has objects.
    if (grid && grid->count() > 0 && grid->layoutManager()->scale() != m_scale) {
        grid->layoutManager()->setScale(m_scale);
        // Another scale gives the grid another height, so the item has to follow it.
        item->collectionViewFrameDidChange();
    }
    return element;
}

void GXTitleThumbnailStackView::updateFrameSize()
{
    // Loaded groups take the current width first, so that their heights are right. Those off
    // screen that have it already keep their layout: after a long scroll nearly every group is
    // loaded, and laying them all out again on each arrangement is what made it slow.
    const int width = viewport()->width();
    for (qint32 index : loadedIndexes()) {
        GXTitleThumbnailViewItem* item = titleItemAtIndex(index);
        if (item && (subviewIndexes().count(index) || item->view()->width() != width))
            item->updateViewFrameByVisibleFrame();
    }
    GXStackView::updateFrameSize();
}

void GXTitleThumbnailStackView::stackViewDidAddSubview(GXStackViewElement* view)
{
    GXStackView::stackViewDidAddSubview(view);
    // Besides viewAtIndex this is the other way into the map, so a grid that is in the content can
    // be traced back to its group when it calls the stack.
    recordCollectionView(indexOfView(view));
}

// Goes from grid to item to document coordinates. If the item maps the grid point (10, 20) to (10,
// 50) and stands at (0, 400), the result starts at (10, 450). The size is kept, and without an
// item the rectangle comes back unchanged.
QRectF GXTitleThumbnailStackView::stackRectOfCollectionViewRect(qint32 index, const QRectF& rect) const
{
    GXTitleThumbnailViewItem* item = titleItemAtIndex(index);
    if (!item)
        return rect;
    return QRectF(item->itemPointFromCollectionView(rect.topLeft()) + item->origin(), rect.size());
}

void GXTitleThumbnailStackView::arrangeObjects()
{
    // Arranging can set off callbacks that ask for another arrangement; those end here instead of
    // recursing.
    if (isArranging() || m_deallocating)
        return;
    // Remembers whether the focused thumbnail was in view before the layout. Only then is it
    // scrolled back into view afterwards; a user who has scrolled away from it is left where they
    // are.
    bool focusVisible = false;
    if (m_acceptsThumbnailFixedScroll) {
        setAcceptsRelativeScroll(true);
        GXCollectionView* grid = collectionViewOfFocused();
        GXCollectionViewItemObjectPtr focused = focusedCollectionViewObject();
        if (!isScrolling() && grid && focused) {
            const QRectF frame = stackRectOfCollectionViewRect(m_focusedItemIndex,
                                                               grid->layoutManager()->frameOfIndex(grid->indexOfObject(focused.get())));
            if (frame.intersects(visibleRect())) {
                // Makes the focused group the reference for the relative scroll in place of the
                // one at the top, so the content moves around what the user is working on.
                setLastTopView(titleItemAtIndex(m_focusedItemIndex));
                focusVisible = true;
            }
        }
    }
    GXStackView::arrangeObjects();
    // The grids come after the stack, because the base pass decides which groups are visible.
    for (qint32 index : visibleIndexes()) {
        GXCollectionView* grid = collectionViewAtIndex(index);
        if (grid && grid->count() > 0)
            grid->arrangeObjects();
    }
    if (m_acceptsThumbnailFixedScroll) {
        virtualizingSubviews();
        GXCollectionView* grid = collectionViewOfFocused();
        GXCollectionViewItemObjectPtr focused = focusedCollectionViewObject();
        if (focusVisible && grid && focused) {
            // Looked up again with the grid and object fetched afresh, since the layout in between
            // may have changed them; -1 means that the object is not in the grid, and nothing is
            // scrolled.
            const qint32 at = grid->indexOfObject(focused.get());
            if (at != -1)
                scrollRectToVisible(stackRectOfCollectionViewRect(m_focusedItemIndex, grid->layoutManager()->frameOfIndex(at)));
        }
    }
    // Left until the groups have their final places, so that the marker is put at the right spot.
    updateDropMarker();
    if (m_titleDelegate)
        m_titleDelegate->titleThumbnailStackViewDidArrangeObjects(this);
}

// --- Loading and cache ------------------------------------------------------------------------------

void GXTitleThumbnailStackView::reload()
{
    // Empties the cache, then runs the detach and attach steps by hand so that the grids let go of
    // their loads and begin again. The last call brings in what is visible. A paused stack stays
    // paused, because attaching does not release the queue then.
    if (m_cacheManager)
        m_cacheManager->reset();
    thumbnailCacheManagerWillDetach(m_cacheManager);
    thumbnailCacheManagerDidAttach(m_cacheManager);
    virtualizingSubviews();
}

void GXTitleThumbnailStackView::pause()
{
    // The flag is for grids that do not exist yet: viewAtIndex pauses a grid that is loaded later.
    // The shared queue is stopped last, after the grids that feed it.
    m_paused = true;
    for (GXCollectionView* grid : loadedCollectionViewArray())
        grid->pause();
    GXCollectionView::pauseAndWaitAllOperation(m_didAddQueue.get());
}

void GXTitleThumbnailStackView::resume()
{
    m_paused = false;
    for (GXCollectionView* grid : loadedCollectionViewArray())
        grid->resume();
    // The queue may run only when the stack is neither paused nor detached. After detach, pause
    // and attach it stays suspended because of the pause, and resume lets it go; after detach,
    // pause and resume it waits for the attach.
    if (!m_detached)
        m_didAddQueue->setSuspended(false);
}

void GXTitleThumbnailStackView::thumbnailCacheManagerWillDetach(GXThumbnailCacheManager* cache)
{
    // Pending operations are cancelled and waited for before the grids are told, so none of them
    // is still at work while the grids give up the cache.
    GXCollectionView::cancelAndWaitAllOperation(m_didAddQueue.get());
    m_didAddQueue->setSuspended(true);
    m_detached = true;
    for (GXCollectionView* grid : loadedCollectionViewArray())
        grid->thumbnailCacheManagerWillDetach(cache);
}

void GXTitleThumbnailStackView::thumbnailCacheManagerDidAttach(GXThumbnailCacheManager* cache)
{
    if (m_deallocating)
        return;
    // A null cache keeps the present one, so the pointer is not lost.
    if (cache)
        m_cacheManager = cache;
    m_detached = false;
    for (GXCollectionView* grid : loadedCollectionViewArray())
        grid->thumbnailCacheManagerDidAttach(cache);
    if (!m_paused)
        m_didAddQueue->setSuspended(false);
}

// --- Group models ------------------------------------------------------------------------------------

void GXTitleThumbnailStackView::groupWillShowObjects(GXTitleThumbnailViewItemInfo* group, const GXObjectList& objects)
{
    if (m_titleDelegate && group && !objects.empty())
        m_titleDelegate->titleThumbnailStackViewWillShowObjects(this, group, objects);
}

void GXTitleThumbnailStackView::titleThumbnailViewItemInfoDidAddObjects(GXTitleThumbnailViewItemInfo* group,
                                                                       const GXObjectList& objects)
{
    // A loaded grid gets the new objects at once, after the owner has been told that they are
    // about to show. For an unloaded group the objects are just recorded.
    if (GXCollectionView* grid = collectionViewOfObject(group)) {
        groupWillShowObjects(group, objects);
        grid->addObjects(objects);
        grid->arrangeObjects();
    }
    for (const auto& object : objects)
        m_objectAndGroup[object.get()] = group;
    // Runs on every report, so adding objects one at a time to a group that is already in the
    // stack arranges the stack each time. Adding them in one list is much cheaper.
    arrangeObjects();
}

void GXTitleThumbnailStackView::titleThumbnailViewItemInfoDidRemoveObjects(GXTitleThumbnailViewItemInfo* group,
                                                                          const GXObjectList& objects)
{
    if (GXCollectionView* grid = collectionViewOfObject(group))
        grid->removeObjects(objects);
    for (const auto& object : objects) {
        auto it = m_objectAndGroup.find(object.get());
        // The entry goes only if it still names this group. An object that was added to another
        // group before it left this one already points to the new group and has to stay recorded
        // there.
        if (it != m_objectAndGroup.end() && it->second == group)
            m_objectAndGroup.erase(it);
    }
}

void GXTitleThumbnailStackView::titleThumbnailViewItemInfoDidSortUsingFunction(GXTitleThumbnailViewItemInfo* group,
                                                                              GXObjectCompareFunction function,
                                                                              void* context)
{
    // The grid keeps its own order, so it is sorted with the same function and context as the
    // group; otherwise an index in one would mean another object in the other.
    if (GXCollectionView* grid = collectionViewOfObject(group)) {
        grid->sortUsingFunction(
            [function, context](const GXCollectionViewItemObject& a, const GXCollectionViewItemObject& b) {
                return function(a, b, context);
            },
            false);
    }
}

// --- The groups' grids ---------------------------------------------------------------------------------

void GXTitleThumbnailStackView::collectionViewDidSelectionChange(GXCollectionView* view, const GXIndexSet& indexes)
{
    // Keeps the group in both sets as long as its grid has a selection: m_selectedItemIndexes is
    // the stack's selection, and m_selectedViewIndexes the base's set of selected views. The sets
    // are updated even during a range or a full clear; only the call to the owner is held back.
    const qint32 g = indexOfCollectionView(view);
    if (g != -1) {
        if (!indexes.empty()) {
            m_selectedItemIndexes.insert(g);
            m_selectedViewIndexes.insert(g);
        } else {
            m_selectedItemIndexes.erase(g);
            m_selectedViewIndexes.erase(g);
        }
    }
    if (!m_rangeSelecting && !m_allClearing)
        notifySelectionChange();
}

void GXTitleThumbnailStackView::collectionViewDidFocusChange(GXCollectionView* view, qint32)
{
    if (m_rangeSelecting || m_allClearing)
        return;
    GXCollectionView* focused = collectionViewOfFocused();
    // At most one grid shows a focus, so the previous one gives it up. If that grid reports the
    // change, this method runs again with it as the view and sets its index; the line after this
    // then puts the new group in its place, so the order matters.
    if (focused && focused != view)
        focused->layoutManager()->setFocusedIndex(-1);
    m_focusedItemIndex = indexOfCollectionView(view);
    if (m_titleDelegate)
        m_titleDelegate->titleThumbnailStackViewDidFocusChange(this, collectionViewObjectsOfSelection());
    collectionViewDidActiveItemChange(view, nullptr);
}

void GXTitleThumbnailStackView::collectionViewDidBaseItemChange(GXCollectionView* view,
                                                                const GXCollectionViewItemObjectPtr& object)
{
    // The anchor lives in one grid at a time, as the focus does. A report without an object says
    // that an anchor was dropped and leaves m_baseItemIndex as it is.
    GXCollectionView* base = collectionViewOfBase();
    if (base && base != view)
        base->layoutManager()->setBaseItemIndex(-1);
    if (object)
        m_baseItemIndex = indexOfCollectionView(view);
}

void GXTitleThumbnailStackView::collectionViewItemDidSingleSelect(GXCollectionView* view, qint32)
{
    if (m_focusedItemIndex == -1)
        return;
    collectionViewDidAllClear(view);
    const qint32 g = indexOfCollectionView(view);
    if (g == -1)
        return;
    // Added even though collectionViewDidAllClear has just set the selection from the grid's
    // indexes, so the clicked group is in the set whatever the grid answered at that moment. The
    // anchor moves along, and the next range starts from this group.
    m_selectedItemIndexes.insert(g);
    m_baseItemIndex = g;
}

// Clears all selected groups but that of the calling grid, which looks after its own thumbnails.
void GXTitleThumbnailStackView::collectionViewDidAllClear(GXCollectionView* view)
{
    m_allClearing = true;
    const GXIndexSet selected = m_selectedItemIndexes;
    for (qint32 index : selected) {
        GXTitleThumbnailViewItem* item = titleItemAtIndex(index);
        if (item && item->isViewLoaded() && item->collectionView() == view)
            continue;
        clearGroupSelection(index);
    }
    m_selectedItemIndexes.clear();
    // Reset before the two calls below, which tell the owner only when it is off. The first one
    // also puts the calling grid's group back into the emptied set if it still has a selection.
    m_allClearing = false;
    collectionViewDidSelectionChange(view, view->layoutManager()->selectedIndexes());
    collectionViewDidActiveItemChange(view, view->activeObject());
}

// Selects from the anchor to the clicked thumbnail across groups. True means that the stack has
// done the selection, false that it has not, as for a grid it does not know or a call that arrives
// while a range is being made.
bool GXTitleThumbnailStackView::collectionViewItemWillRangeSelect(GXCollectionView* view, const GXRange& range,
                                                                  bool, qint32 focus)
{
    if (m_rangeSelecting)
        return false;
    const qint32 cur = indexOfCollectionView(view);
    if (cur == -1)
        return false;
    // Without an anchor the range starts at the first group, and without an anchor thumbnail, or
    // with the anchor's group unloaded, at index 0 of it.
    const qint32 bg = m_baseItemIndex == -1 ? 0 : std::min(m_baseItemIndex, count() - 1);
    GXCollectionView* baseGrid = collectionViewAtIndex(bg);
    qint32 bi = baseGrid ? baseGrid->layoutManager()->baseItemIndex() : -1;
    if (bi == -1)
        bi = 0;
    if (focus == -1)
        focus = std::max(0, view->layoutManager()->focusedIndex());
    // Keeps the reports of the grids touched below from reaching the owner or moving the focus
    // halfway through.
    m_rangeSelecting = true;

    // The span is always walked downwards, and start and end are the thumbnails in its first and
    // last group. With the anchor at group 1, index 4 and a click on group 3, index 2, group 1 is
    // selected from 4 on, group 2 in full and group 3 from 0 to 2. With the two swapped, upward is
    // true, start is the click's 4 and end the anchor's 2, which gives the same span.
    const qint32 lo = std::min(bg, cur);
    const qint32 hi = std::max(bg, cur);
    const bool upward = bg > cur;
    const qint32 start = upward ? focus : bi;
    const qint32 end = upward ? bi : focus;

    // Groups outside the span lose their selection.
    const GXIndexSet selected = m_selectedItemIndexes;
    for (qint32 index : selected) {
        if (index < lo || index > hi)
            clearGroupSelection(index);
    }
    m_selectedItemIndexes.clear();

    // Anchor and click in one group: the range the grid worked out is used as it is.
    if (lo == hi) {
        view->layoutManager()->selectOfRange(range, false, focus);
        m_selectedItemIndexes.insert(lo);
    } else {
        for (qint32 g = lo; g <= hi; ++g) {
            GXTitleThumbnailViewItem* item = titleItemAtIndex(g);
            GXTitleThumbnailViewItemInfoPtr group = groupAtIndex(g);
            if (!item || !group)
                continue;
            // Loading each group of a long span would be dear, so the flags of the objects are set
            // instead.
            if (!item->isViewLoaded()) {
                for (const auto& object : group->objects())
                    object->setSelected(true);
                m_selectedItemIndexes.insert(g);
                continue;
            }
            GXCollectionView* grid = item->collectionView();
            if (!grid || grid->count() == 0)
                continue;
            GXCollectionViewLayoutManager* layout = grid->layoutManager();
            const qint32 n = layout->itemCount();
            if (g == lo) {
                const qint32 s = std::clamp(start, 0, n - 1);
                // With 10 items and s at 4 the range is 6 long and covers 4 to 9. The focus index
                // is passed only in the group that was clicked, the first one when going upward;
                // the anchor's group gets -1.
                layout->selectOfRange(GXRange {s, n - s}, false, upward ? s : -1);
            } else if (g == hi) {
                const qint32 e = std::clamp(end, 0, n - 1);
                layout->selectOfRange(GXRange {0, e + 1}, false, upward ? -1 : e);
            } else {
                grid->selectAllWithMoveFocus(false);
            }
            m_selectedItemIndexes.insert(g);
        }
    }

    // Has to come before the calls below, which keep quiet while it is set. They pass on the
    // finished range rather than its steps.
    m_rangeSelecting = false;
    collectionViewDidFocusChange(view, view->layoutManager()->focusedIndex());
    collectionViewDidSelectionChange(view, view->layoutManager()->selectedIndexes());
    collectionViewDidActiveItemChange(view, view->activeObject());
    return true;
}

void GXTitleThumbnailStackView::collectionViewDidActiveItemChange(GXCollectionView*, const GXCollectionViewItemObjectPtr&)
{
    // The active object is worked out over all groups, so the grid and object passed in are not
    // used. It is the focused thumbnail if that is selected, else the first selected one, and null
    // when nothing is selected.
    if (m_rangeSelecting || m_allClearing)
        return;
    const GXObjectList selection = collectionViewObjectsOfSelection();
    const GXCollectionViewItemObjectPtr focused = focusedCollectionViewObject();
    GXCollectionViewItemObjectPtr active;
    if (!selection.empty())
        active = (focused && std::find(selection.begin(), selection.end(), focused) != selection.end()) ? focused
                                                                                                       : selection.front();
    m_activeObject = active;
    if (m_titleDelegate)
        m_titleDelegate->titleThumbnailStackViewDidActiveItemChange(this, active);
}

void GXTitleThumbnailStackView::collectionViewDidItemCountChange(GXCollectionView* view)
{
    // A grid that grew or shrank changes its group's height.
    const qint32 g = indexOfCollectionView(view);
    if (GXTitleThumbnailViewItem* item = titleItemAtIndex(g))
        item->collectionViewFrameDidChange();
}

std::optional<qint32> GXTitleThumbnailStackView::collectionViewGetDragItemCount(GXCollectionView*)
{
    // Counts by the rule of collectionViewObjectsOfSelection, with unloaded groups in full, but
    // without building the list.
    qint32 n = 0;
    for (qint32 index : m_selectedItemIndexes) {
        if (GXCollectionView* grid = collectionViewAtIndex(index))
            n += grid->layoutManager()->selectedItemCount();
        else if (auto group = groupAtIndex(index))
            n += qint32(group->objects().size());
    }
    return n;
}

QStringList GXTitleThumbnailStackView::collectionViewWillDragAndDrop(GXCollectionView*)
{
    return QStringList {kFolderViewPasteboardType};
}

std::optional<QStringList> GXTitleThumbnailStackView::collectionViewDropFilenames(GXCollectionView*, const GXObjectList&)
{
    // A drag takes the selection of all groups along, so the list the grid passes is not used.
    // Without an owner, or without an answer from it, the result is an empty list and not nullopt.
    if (m_titleDelegate) {
        if (auto paths = m_titleDelegate->titleThumbnailStackViewDropFilenames(this, collectionViewObjectsOfSelection()))
            return paths;
    }
    return QStringList {};
}

QVariant GXTitleThumbnailStackView::collectionViewDidDragAndDrop(GXCollectionView* view, const QVariant&)
{
    return QVariant(collectionViewDropFilenames(view, {}).value_or(QStringList {}));
}

void GXTitleThumbnailStackView::collectionViewDidDragModeChange(GXCollectionView* view, qint32, qint32 newMode)
{
    // Setting the mode on the other grids can make each of them report here in turn; the flag ends
    // those calls at once.
    if (m_collectionViewDragModeChanging)
        return;
    m_collectionViewDragModeChanging = true;
    // Loops over a copy, in case a grid's change of mode alters the selection meanwhile.
    for (qint32 index : GXIndexSet(m_selectedItemIndexes)) {
        GXCollectionView* grid = collectionViewAtIndex(index);
        if (grid && grid != view)
            grid->setDragMode(newMode);
    }
    m_collectionViewDragModeChanging = false;
}

bool GXTitleThumbnailStackView::collectionViewWillDragImage(GXCollectionView*)
{
    // The drag covers the selection of several groups, so the subviews of each loaded grid among
    // them are brought up to date, not just those of the grid where the drag began.
    for (qint32 index : m_selectedItemIndexes) {
        if (GXCollectionView* grid = collectionViewAtIndex(index))
            grid->virtualizingSubviews();
    }
    return true;
}

bool GXTitleThumbnailStackView::collectionViewDidDragImage(GXCollectionView* view)
{
    return collectionViewWillDragImage(view);
}

bool GXTitleThumbnailStackView::collectionViewWillRightMouseDown(GXCollectionView*, const GXMouseEvent& event)
{
    if (!m_menu)
        return false;
    popUpMenu(m_menu, event.globalLocation.toPoint());
    return true;
}

bool GXTitleThumbnailStackView::collectionViewWillMenuForEvent(GXCollectionView*, const GXMouseEvent&, QMenu** outMenu)
{
    // Answers true even when no menu is set; the caller then receives null as the menu.
    if (outMenu)
        *outMenu = m_menu;
    return true;
}

void GXTitleThumbnailStackView::collectionViewDidItemDoubleClick(GXCollectionView* view,
                                                                 const GXCollectionViewItemObjectPtr& object)
{
    if (m_titleDelegate)
        m_titleDelegate->collectionViewDidItemDoubleClick(view, object);
}

void GXTitleThumbnailStackView::collectionViewDidDoubleClick(GXCollectionView* view)
{
    if (m_titleDelegate)
        m_titleDelegate->collectionViewDidDoubleClick(view);
}

bool GXTitleThumbnailStackView::collectionViewDidChooseItem(GXCollectionView* view, const GXCollectionViewItemObjectPtr& object)
{
    return m_titleDelegate && m_titleDelegate->collectionViewDidChooseItem(view, object);
}

void GXTitleThumbnailStackView::collectionViewDidMouseDown(GXCollectionView* view, const GXMouseEvent& event)
{
    if (m_titleDelegate)
        m_titleDelegate->collectionViewDidMouseDown(view, event);
}

bool GXTitleThumbnailStackView::collectionViewRenameItem(GXCollectionView* view, const GXCollectionViewItemObjectPtr& object)
{
    return m_titleDelegate && m_titleDelegate->collectionViewRenameItem(view, object);
}

quint32 GXTitleThumbnailStackView::draggingViewWillDrag(GXCollectionView* view, QMimeData* data)
{
    return m_titleDelegate ? m_titleDelegate->draggingViewWillDrag(view, data) : 0;
}

quint32 GXTitleThumbnailStackView::draggingViewDidDrop(GXCollectionView* view, QMimeData* data, const QVariant& nodeInfo,
                                                       bool succeeded)
{
    return m_titleDelegate ? m_titleDelegate->draggingViewDidDrop(view, data, nodeInfo, succeeded) : 0;
}

// --- The stack's rubber band --------------------------------------------------------------------------

void GXTitleThumbnailStackView::selectionViewLayerWillMouseDown(GXSelectionViewLayer*, const GXMouseEvent& event)
{
    // A press anywhere in the stack gives it the keyboard: its grids never take it.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (m_titleDelegate)
        m_titleDelegate->titleThumbnailStackViewWillMouseDown(this, event);
}

void GXTitleThumbnailStackView::selectionViewLayerDidMouseDown(GXSelectionViewLayer*, const GXMouseEvent& event)
{
    if (m_titleDelegate)
        m_titleDelegate->titleThumbnailStackViewDidMouseDown(this, event);
}

std::optional<bool> GXTitleThumbnailStackView::selectionViewLayerWillMouseDrag(GXSelectionViewLayer* layer,
                                                                              const GXMouseEvent& event)
{
    const std::optional<bool> answer = GXStackView::selectionViewLayerWillMouseDrag(layer, event);
    // An empty answer counts as yes, so the stack takes the keyboard unless the base refuses the
    // drag.
    if (answer.value_or(true))
        setFocus(Qt::MouseFocusReason);
    return answer;
}

void GXTitleThumbnailStackView::selectionViewLayerInMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event)
{
    GXStackView::selectionViewLayerInMouseDrag(layer, event);
    // Passed on as a plain move as well, so that the stack's handling of mouse moves goes on
    // during the rubber band.
    mouseMoved(event);
}

void GXTitleThumbnailStackView::selectionViewLayerDidMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event)
{
    // A copy, since the calls below can change the set before the grids it names are put back to
    // idle.
    const GXIndexSet touched = selectedViewIndexes();
    const std::vector<GXTitleThumbnailViewItemInfoPtr> groups = objectsOfSelection();
    if (!groups.empty()) {
        // The first thumbnail of the topmost selected group becomes focus and anchor, so a range
        // or a key press after the band starts from there. If that group is not loaded, both stay
        // as they were.
        const qint32 g = indexOfGroup(groups.front().get());
        GXCollectionView* grid = collectionViewAtIndex(g);
        const GXObjectList selected = grid ? grid->objectsOfSelection() : GXObjectList {};
        if (grid && !selected.empty()) {
            const qint32 index = grid->indexOfObject(selected.front().get());
            grid->layoutManager()->setFocusedIndex(index, false);
            grid->layoutManager()->setBaseItemIndex(index);
            m_baseItemIndex = g;
        }
    }
    for (qint32 index : touched) {
        if (GXCollectionView* grid = collectionViewAtIndex(index))
            grid->setDragMode(GXCollectionView::DragIdle);
    }
    GXStackView::selectionViewLayerDidMouseDrag(layer, event);
    // The groups that hold a selection stay in the content.
    m_selectedViewIndexes.clear();
    for (qint32 index : m_selectedItemIndexes) {
        if (collectionViewAtIndex(index))
            m_selectedViewIndexes.insert(index);
    }
}

QList<AccessibleItem> GXTitleThumbnailStackView::accessibleItems()
{
    QList<AccessibleItem> items;
    for (qint32 g = 0; g < count(); ++g) {
        // Lists loaded groups only, in stack order, so asking for the items does not load a grid.
        if (GXCollectionView* grid = collectionViewAtIndex(g))
            items += grid->accessibleItems();
    }
    return items;
}
