/*
 * Does the arithmetic of a grid of equal cells and keeps track of the selected, focused, anchor
 * (base) and active indexes. recalcGrid turns item count, frame and cell size into the column and
 * row counts that the index and frame methods read, so it has to run again after one of these
 * changes; setFrameSize does so itself. Selection requests come together in selectOfIndexSet,
 * which applies them item by item through select and then reports the change. Edits renumber the
 * stored indexes to follow the items. The delegate is optional and is called synchronously, often
 * between two steps of an update.
 */
#include "controls/collection/GXCollectionViewLayoutManager.h"

#include <algorithm>
#include <cmath>

namespace {

qint32 trunc32(double v)
{
    // Converting a double that does not fit into a 32-bit integer is undefined in C++, so NaN and
    // infinity become 0 and the rest is clamped first. Truncation goes towards zero: -0.5 gives 0.
    if (!std::isfinite(v))
        return 0;
    return qint32(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

} // namespace

// --- Properties -----------------------------------------------------------------------------

void GXCollectionViewLayoutManager::setItemCount(qint32 count)
{
    const qint32 old = m_itemCount;
    m_itemCount = count;
    if (old == count)
        return;
    // The anchor must stay a valid index: with base 7, shrinking to 5 items moves it to 4, and an
    // empty grid sets it to -1. Selection, focus, columns and rows are not touched here.
    if (count == 0)
        setBaseItemIndex(-1);
    else if (m_baseItemIndex >= count - 1)
        setBaseItemIndex(count - 1);
    if (m_delegate)
        m_delegate->layoutManagerItemCountDidChange(this, old, count);
}

void GXCollectionViewLayoutManager::setFocusedIndex(qint32 index)
{
    // The old index is read before the member is overwritten, because the longer overload needs it
    // to report which item lost the focus. Setting the same index again raises no event.
    const qint32 old = m_focusedIndex;
    m_focusedIndex = index;
    setFocusedIndex(index, old, true, true, index != old);
}

void GXCollectionViewLayoutManager::setBaseItemIndex(qint32 index)
{
    if (m_baseItemIndex == index)
        return;
    m_baseItemIndex = index;
    if (m_delegate)
        m_delegate->layoutManagerDidBaseItemIndexChange(this, index);
}

void GXCollectionViewLayoutManager::setActiveItemIndex(qint32 index)
{
    setActiveItemIndexValue(index);
}

void GXCollectionViewLayoutManager::setActiveItemIndexValue(qint32 index)
{
    if (m_activeItemIndex == index)
        return;
    m_activeItemIndex = index;
    if (m_delegate)
        m_delegate->layoutManagerDidActiveItemIndexChange(this, index);
}

void GXCollectionViewLayoutManager::setFrameSize(const QSizeF& size)
{
    m_frameSize = size;
    recalcGrid();
}

void GXCollectionViewLayoutManager::setItemSize(const QSizeF& size)
{
    const bool changed = size != m_itemSize;
    m_itemSize = size;
    if (changed && m_delegate)
        m_delegate->layoutManagerItemSizeDidChange(this, size);
}

void GXCollectionViewLayoutManager::setScale(double scale)
{
    const double old = m_scale;
    m_scale = scale;
    // Unlike setItemSize, this notifies even when the value is unchanged.
    if (m_delegate)
        m_delegate->layoutManagerScaleDidChange(this, old, scale);
}

void GXCollectionViewLayoutManager::recalcGrid()
{
    if (m_itemCount <= 0) {
        // Zero columns and rows are the mark of "no grid" that the other methods test before they
        // divide by these counts.
        m_columns = 0;
        m_rows = 0;
        if (m_vertical)
            m_frameSize.setHeight(0);
        else
            m_frameSize.setWidth(0);
        return;
    }
    const QSizeF item = displayItemSize();
    const QSizeF margin = displayMarginSize();
    const double across = item.width() + margin.width();
    const double down = item.height() + margin.height();
    if (m_vertical) {
        // n items have only n - 1 gaps, so one margin is added before dividing. With width 500,
        // side margins 10, items 100 wide and gaps of 20, (500 - 20 + 20) / 120 gives 4 columns.
        // The minimum of 1 keeps the division below valid in a very narrow frame.
        m_columns = across > 0
            ? std::max(1, trunc32((m_frameSize.width() - 2 * m_leftMargin + margin.width()) / across))
            : 1;
        m_rows = m_itemCount / m_columns + (m_itemCount % m_columns ? 1 : 0);
        // The frame length along the scrolling axis is a result, not an input: 10 items in 4
        // columns make 3 rows, and with top margin 10 and a row step of 120 including a gap of 20
        // the height is 20 + 360 - 20 = 360.
        m_frameSize.setHeight(2 * m_topMargin + m_rows * down - margin.height());
    } else {
        m_rows = down > 0
            ? std::max(1, trunc32((m_frameSize.height() - 2 * m_topMargin + margin.height()) / down))
            : 1;
        m_columns = m_itemCount / m_rows + (m_itemCount % m_rows ? 1 : 0);
        m_frameSize.setWidth(2 * m_leftMargin + m_columns * across - margin.width());
    }
}

// --- Geometry -------------------------------------------------------------------------------

QSizeF GXCollectionViewLayoutManager::calcDisplayItemSize(const QSizeF& size, double scale)
{
    // Rounding down keeps cells at whole units: 99 at scale 1.5 gives 148, not 148.5.
    return QSizeF(std::floor(size.width() * scale), std::floor(size.height() * scale));
}

QSizeF GXCollectionViewLayoutManager::displayItemSize()
{
    const QSizeF computed = calcDisplayItemSize();
    // The delegate may replace the computed size. Grid, frames and hit tests all ask this method,
    // so they stay in step with its answer.
    if (m_delegate) {
        if (auto answer = m_delegate->layoutManagerGetDisplayItemSize(this, computed))
            return *answer;
    }
    return computed;
}

QSizeF GXCollectionViewLayoutManager::displayMarginSize()
{
    if (m_fixedMarginMode)
        return QSizeF(m_horizontalMargin, m_verticalMargin);
    // Both margins derive from the displayed width. A width of 120 gives 25 + 10 = 35 across and
    // floor(33.3) = 33 down.
    const double w = displayItemSize().width();
    return QSizeF(std::floor(w * 5 / 24) + 10, std::floor(w * 5 / 18));
}

QRectF GXCollectionViewLayoutManager::frameOfIndex(qint32 index)
{
    if (m_columns == 0 || m_rows == 0)
        return {};
    const QSizeF item = displayItemSize();
    const QSizeF margin = displayMarginSize();
    // Items are numbered row by row in both orientations. With 4 columns, a step of 120 and
    // margins of 10, index 6 is column 2 of row 1, so x is 250 and y is 130. The index is not
    // checked against the item count.
    const double x = trunc32((index % m_columns) * (item.width() + margin.width()) + m_leftMargin);
    const double y = trunc32((index / m_columns) * (item.height() + margin.height()) + m_topMargin);
    return QRectF(x, y, item.width(), item.height());
}

GXIndexSet GXCollectionViewLayoutManager::indexSetOfRect(const QRectF& rect)
{
    GXIndexSet result;
    if (m_columns == 0 || m_rows == 0)
        return result;
    const QSizeF item = displayItemSize();
    const QSizeF margin = displayMarginSize();
    QRectF content(m_leftMargin, m_topMargin, m_frameSize.width() - 2 * m_leftMargin,
                   m_frameSize.height() - 2 * m_topMargin);
    // A frame smaller than one cell would otherwise shrink the hit area below the single column or
    // row that recalcGrid still lays out.
    content.setWidth(std::max(content.width(), item.width()));
    content.setHeight(std::max(content.height(), item.height()));
    // A zero-size rectangle still hits the cell it lies in.
    const QRectF probe(rect.x(), rect.y(), std::max(rect.width(), 1e-9), std::max(rect.height(), 1e-9));
    if (!content.intersects(probe))
        return result;
    const double across = item.width() + margin.width();
    const double down = item.height() + margin.height();
    if (across <= 0 || down <= 0)
        return result;
    // Dividing by the full step counts the gap behind a cell as part of it: with step 120 and left
    // margin 10, x 115 is still column 0 although a 100 wide cell ends at 110. The far edge is
    // inclusive, so a rectangle ending exactly where column 1 starts also takes in column 1.
    const qint32 firstColumn = std::max(0, trunc32((rect.x() - m_leftMargin) / across));
    const qint32 lastColumn = trunc32((rect.x() - m_leftMargin + rect.width()) / across);
    const qint32 firstRow = std::max(0, trunc32((rect.y() - m_topMargin) / down));
    const qint32 lastRow = trunc32((rect.y() - m_topMargin + rect.height()) / down);
    if (firstRow > lastRow)
        return result;
    for (qint32 row = firstRow; row < m_rows && row <= lastRow; ++row) {
        for (qint32 column = firstColumn; column < m_columns && column <= lastColumn; ++column) {
            // Computed in 64 bits so that the product cannot overflow. The check against the item
            // count drops the empty places at the end of the last row.
            const qint64 index = qint64(row) * m_columns + column;
            if (index < m_itemCount)
                result.insert(qint32(index));
        }
    }
    return result;
}

qint32 GXCollectionViewLayoutManager::indexOfPoint(const QPointF& point)
{
    const GXIndexSet set = indexSetOfRect(QRectF(point, QSizeF(1, 1)));
    // The 1 by 1 probe can touch two neighbouring cells; the lowest index wins. A point in the gap
    // after a cell therefore answers that cell, and -1 means outside the content.
    return set.empty() ? -1 : *set.begin();
}

qint32 GXCollectionViewLayoutManager::rowOfIndex(qint32 index) const
{
    if (m_columns == 0)
        return 0;
    // Row and column swap roles in horizontal mode: with 4 columns, index 6 is row 1, column 2
    // when vertical, but row 2, column 1 when horizontal.
    return m_vertical ? index / m_columns : index % m_columns;
}

qint32 GXCollectionViewLayoutManager::columnOfIndex(qint32 index) const
{
    if (m_columns == 0)
        return 0;
    return m_vertical ? index % m_columns : index / m_columns;
}

qint32 GXCollectionViewLayoutManager::fullVisibleRows(const QSizeF& size)
{
    const QSizeF item = displayItemSize();
    const QSizeF margin = displayMarginSize();
    if (m_vertical) {
        const double down = item.height() + margin.height();
        return down > 0 ? trunc32(size.height() / down) : 0;
    }
    const double across = item.width() + margin.width();
    return across > 0 ? trunc32(size.width() / across) : 0;
}

qint32 GXCollectionViewLayoutManager::itemCountFilling(const QSizeF& size)
{
    const QSizeF item = displayItemSize();
    const QSizeF margin = displayMarginSize();
    const double across = item.width() + margin.width();
    const double down = item.height() + margin.height();
    if (across <= 0 || down <= 0 || size.width() <= 0 || size.height() <= 0)
        return 0;
    if (m_vertical) {
        const qint32 columns = std::max(1, trunc32((size.width() - 2 * m_leftMargin + margin.width()) / across));
        // Works from the given size alone, without the stored column count, so it can be asked
        // before the grid exists. The extra row covers one that is cut off at the bottom: height
        // 500 with top margin 10 and step 120 gives 4 + 1 rows, or 20 items in 4 columns.
        return columns * (trunc32(std::max(0.0, size.height() - m_topMargin) / down) + 1);
    }
    const qint32 rows = std::max(1, trunc32((size.height() - 2 * m_topMargin + margin.height()) / down));
    return rows * (trunc32(std::max(0.0, size.width() - m_leftMargin) / across) + 1);
}

bool GXCollectionViewLayoutManager::isAllVisibleAtIndex(qint32 index, const QRectF& rect)
{
    // Without a grid the frame is a null rectangle, for which QRectF::contains answers false.
    return rect.contains(frameOfIndex(index));
}

qint32 GXCollectionViewLayoutManager::focusedColumn() const
{
    return m_columns == 0 ? -1 : m_focusedIndex % m_columns;
}

qint32 GXCollectionViewLayoutManager::focusedRow() const
{
    return m_columns == 0 ? -1 : m_focusedIndex / m_columns;
}

bool GXCollectionViewLayoutManager::isFocusUppermost() const
{
    if (m_rows == 0 || m_columns == 0)
        return false;
    return m_focusedIndex / m_columns == 0;
}

bool GXCollectionViewLayoutManager::isFocusLowermost() const
{
    if (m_rows == 0 || m_columns == 0)
        return false;
    return m_focusedIndex / m_columns == m_rows - 1;
}

void GXCollectionViewLayoutManager::setScaleByWidth(double width)
{
    if (m_itemSize.width() > 0)
        setScale(width / m_itemSize.width());
}

void GXCollectionViewLayoutManager::setScaleByHeight(double height)
{
    if (m_itemSize.height() > 0)
        setScale(height / m_itemSize.height());
}

// --- Selection and focus ----------------------------------------------------------------------

void GXCollectionViewLayoutManager::selectOfIndexSet(const GXIndexSet& requested, bool toggle, qint32 focus,
                                                     bool scroll, bool fire)
{
    GXIndexSet set = requested;
    // Two requests would leave nothing selected: an empty set, and toggling exactly what is
    // selected now. Where an empty selection is not accepted, the cached selection is applied
    // instead as a plain one, or the request is dropped if there is no cache.
    const bool empties = (set.empty() && !toggle) || (toggle && set == m_selected);
    if (empties && !m_acceptsEmptySelection) {
        if (!m_selectedCache)
            return;
        set = *m_selectedCache;
        toggle = false;
    }
    // -1 asks to keep the current focus.
    if (focus == -1)
        focus = m_focusedIndex;
    // When the selection would stay the same, only the focus moves and no selection change is
    // reported.
    if (set == m_selected && !toggle) {
        setFocusedIndex(focus, scroll);
        return;
    }
    // In single selection the focus decides which item is taken, not the requested set; with no
    // focus either, the set ends up empty.
    if (!m_acceptsMultipleSelection) {
        set.clear();
        if (focus != -1)
            set.insert(focus);
        toggle = false;
    }
    // A copy, because select changes m_selected during the loop.
    const GXIndexSet current = m_selected;
    for (qint32 index : current) {
        // Without toggle these items are cleared. With toggle, select inverts the false flag and
        // they stay: toggling {2, 3} on a selection of {1, 2} keeps 1, drops 2 and adds 3.
        if (!set.count(index))
            select(index, false, toggle, false, scroll);
    }
    // The focus moves only if its index is a member of the set, since the item equal to it carries
    // the focus flag.
    for (qint32 index : set)
        select(index, true, toggle, index == focus, scroll);
    if (fire)
        layoutManagerDidSelectionChange();
}

void GXCollectionViewLayoutManager::select(qint32 index, bool flag, bool toggle, bool focus, bool scroll)
{
    if (index >= m_itemCount)
        return;
    // Comes before the early return below, so an item that is already selected can still take the
    // focus.
    if (focus)
        setFocusedIndex(index, scroll);
    const bool already = m_selected.count(index) > 0;
    if (!toggle && already && flag)
        return;
    // Toggle reverses the flag only for an item that is selected now; an unselected one follows
    // the flag as given.
    const bool add = (toggle && already) ? !flag : flag;
    if (add) {
        m_selected.insert(index);
        if (m_delegate)
            m_delegate->layoutManagerDidSetSelection(this, index);
    } else {
        m_selected.erase(index);
        if (m_delegate)
            m_delegate->layoutManagerDidClearSelection(this, index);
    }
}

void GXCollectionViewLayoutManager::selectAtIndex(qint32 index, bool toggle, bool append, bool moveFocus,
                                                  bool scroll)
{
    if (index < 0 || index >= m_itemCount)
        return;
    const qint32 focus = moveFocus ? index : -1;
    if (append) {
        GXIndexSet set = m_selected;
        set.insert(index);
        selectOfIndexSet(set, toggle, focus, scroll);
        return;
    }
    selectOfIndexSet(GXIndexSet {index}, toggle, focus, scroll);
    // A plain selection also becomes the anchor from which later ranges are measured. The append
    // path above returns earlier and leaves the anchor alone.
    setBaseItemIndex(index);
    if (!toggle && m_delegate)
        m_delegate->layoutManagerItemDidSingleSelect(this, index);
}

void GXCollectionViewLayoutManager::selectOfRange(const GXRange& range, bool toggle, qint32 focus)
{
    // A delegate that answers true has taken over the range, and nothing is selected here.
    if (m_delegate && m_delegate->layoutManagerItemWillRangeSelect(this, range, toggle, focus))
        return;
    selectOfIndexSet(gxIndexSetOfRange(range), toggle, focus);
}

void GXCollectionViewLayoutManager::selectOfRect(const QRectF& rect, qint32 focus)
{
    GXIndexSet set;
    for (qint32 index : indexSetOfRect(rect)) {
        // The delegate can refuse single items in the rectangle, and refused ones are left out of
        // the new selection.
        if (!m_delegate || m_delegate->layoutManagerWillSetSelectionInRect(this, rect, index))
            set.insert(index);
    }
    selectOfIndexSet(set, false, focus);
}

GXRange GXCollectionViewLayoutManager::rangeOfBaseIndex(qint32 index) const
{
    // Without an anchor the range starts at item 0. The second field is a length: anchor 7 and
    // index 3 give first 3 and length 5, both ends included.
    const qint32 base = m_baseItemIndex == -1 ? 0 : m_baseItemIndex;
    const qint32 first = std::min(index, base);
    const qint32 last = std::max(index, base);
    return GXRange {first, last - first + 1};
}

void GXCollectionViewLayoutManager::selectFromBaseIndex(qint32 index, bool isRange, bool isAppend)
{
    if (index == -1)
        return;
    if (isRange) {
        // Appending joins the range to the current selection and does not pass through the
        // delegate's range hook; a plain range replaces the selection and does.
        if (isAppend) {
            GXIndexSet set = m_selected;
            set.merge(gxIndexSetOfRange(rangeOfBaseIndex(index)));
            selectOfIndexSet(set, false, index);
        } else {
            selectOfRange(rangeOfBaseIndex(index), false, index);
        }
        return;
    }
    selectAtIndex(index, false, false);
}

void GXCollectionViewLayoutManager::moveSelection(Direction direction, bool isRange, bool isAppend)
{
    const qint32 next = indexOfDirection(direction, m_focusedIndex);
    if (next == -1)
        return;
    // Append extends from the anchor whatever isRange says. The anchor stays put, so repeated
    // moves keep measuring from the same item.
    if (isAppend) {
        GXIndexSet set = m_selected;
        set.merge(gxIndexSetOfRange(rangeOfBaseIndex(next)));
        selectOfIndexSet(set, false, next);
        return;
    }
    selectFromBaseIndex(next, isRange, false);
}

void GXCollectionViewLayoutManager::movePageSelection(bool up, const QRectF& rect, bool isRange, bool isAppend)
{
    selectFromBaseIndex(indexOfPageDirection(up, rect), isRange, isAppend);
}

void GXCollectionViewLayoutManager::selectAll()
{
    selectOfIndexSet(gxIndexSetOfRange(0, m_itemCount), false, -1);
}

void GXCollectionViewLayoutManager::clearSelection()
{
    selectOfIndexSet(GXIndexSet {}, false, -1);
    // These notifications go out even if the request above kept a selection because an empty one
    // is not accepted.
    if (m_delegate)
        m_delegate->layoutManagerDidAllClear(this);
    layoutManagerDidSelectionChange();
}

void GXCollectionViewLayoutManager::setFocusedIndex(qint32 index, qint32 oldIndex, bool scroll, bool fire, bool force)
{
    // Force lets events repeat for an unchanged index, which removals need: the number may be the
    // same while another item now sits there.
    if (index == oldIndex && !force)
        return;
    // The item losing the focus is reported before the one gaining it, and -1 on either side is
    // not reported.
    if (fire && oldIndex != -1 && m_delegate)
        m_delegate->layoutManagerDidClearFocus(this, oldIndex);
    m_focusedIndex = index;
    if (fire && index != -1 && m_delegate)
        m_delegate->layoutManagerDidSetFocus(this, index, scroll);
    updateActiveItemIndex();
}

void GXCollectionViewLayoutManager::setFocusedIndex(qint32 index, bool scroll, bool fire, bool force)
{
    setFocusedIndex(index, m_focusedIndex, scroll, fire, force);
}

void GXCollectionViewLayoutManager::updateActiveItemIndex()
{
    qint32 active = -1;
    // The active item is the focused one if it is selected, otherwise the lowest selected index,
    // and -1 when nothing is selected.
    if (!m_selected.empty())
        active = m_selected.count(m_focusedIndex) ? m_focusedIndex : *m_selected.begin();
    setActiveItemIndexValue(active);
}

qint32 GXCollectionViewLayoutManager::activeItemIndexOfSelectedIndexes() const
{
    if (m_activeItemIndex == -1)
        return -1;
    // Gives the position within the sorted selection: for {2, 5, 9} with 5 active the answer is 1.
    qint32 ordinal = 0;
    for (qint32 index : m_selected) {
        if (index == m_activeItemIndex)
            return ordinal;
        ++ordinal;
    }
    return -1;
}

qint32 GXCollectionViewLayoutManager::indexOfDirection(qint32 direction, qint32 index) const
{
    // With no focus yet, a move in any direction lands on the first item.
    if (index == -1 && m_itemCount > 0)
        return 0;
    if (m_columns == 0)
        return -1;
    const qint32 row = index / m_columns;
    switch (direction) {
    case Up:
        if (row == 0)
            return index;
        return std::clamp(index - m_columns, 0, m_itemCount - 1);
    case Down:
        if (row + 1 == m_rows)
            return index;
        // The last row may be shorter, so the target is held to the last item: with 10 items in 4
        // columns, down from 7 would be 11 and becomes 9.
        return std::min(index + m_columns, m_itemCount - 1);
    case Left:
    case Right: {
        const qint32 next = direction == Left ? index - 1 : index + 1;
        // Left and Right answer -1 at the ends, which makes moveSelection do nothing, whereas Up
        // and Down at the edge answer the same index, which is then selected again.
        if (next < 0 || next >= m_itemCount)
            return -1;
        if (!m_acceptsMoveHorizontalNewLine && rowOfIndex(next) != rowOfIndex(index))
            return -1;
        return next;
    }
    default:
        return -1;
    }
}

qint32 GXCollectionViewLayoutManager::indexOfPageDirection(bool up, const QRectF& rect)
{
    if (m_itemCount == 0)
        return -1;
    if (up && rowOfIndex(m_focusedIndex) == 0)
        return 0;
    if (!up && rowOfIndex(m_focusedIndex) + 1 == m_rows)
        return m_itemCount - 1;
    const qint32 fit = fullVisibleRows(rect.size());
    // One fully visible row is kept in view for orientation: 3 visible rows of 4 columns give a
    // step of 8. At least one row is always stepped, even when less than two fit.
    const qint32 step = (fit >= 2 ? fit - 1 : 1) * m_columns;
    if (up)
        return std::max(m_focusedIndex - step, 0);
    return std::min(m_focusedIndex + step, m_itemCount - 1);
}

void GXCollectionViewLayoutManager::layoutManagerDidSelectionChange()
{
    // The delegate hears of the selection before the active index is updated, so during this call
    // the active index is still the earlier one.
    if (m_delegate)
        m_delegate->layoutManagerDidSelectionChange(this, m_selected);
    updateActiveItemIndex();
}

// --- Edits ------------------------------------------------------------------------------------

void GXCollectionViewLayoutManager::insertIndex(qint32 index, qint32 count, bool selected)
{
    // The count grows first, so its notification arrives while selection and focus still use the
    // old numbering.
    setItemCount(m_itemCount + count);
    GXIndexSet moved;
    // Inserting 2 items at 3 turns a selection of {1, 3} into {1, 5}. If asked, only the first of
    // the new items is selected.
    for (qint32 i : m_selected)
        moved.insert(i >= index ? i + count : i);
    if (selected)
        moved.insert(index);
    m_selected = std::move(moved);
    // Focus and anchor are written directly, because the same items keep their roles and only
    // their numbers change.
    if (m_focusedIndex != -1 && m_focusedIndex >= index)
        m_focusedIndex += count;
    if (m_baseItemIndex != -1 && m_baseItemIndex >= index)
        m_baseItemIndex += count;
    if (m_delegate)
        m_delegate->layoutManagerDidInsertIndex(this, index);
}

qint32 GXCollectionViewLayoutManager::nextFocusIndexOfRemove(qint32 tracked, qint32 removed, qint32 count)
{
    // Handles one removal, with count taken before it. If the tracked item itself goes, the next
    // one slides into its index, the last one falls back to its predecessor, and the only one
    // leaves -1. A tracked -1 stays -1.
    if (tracked != removed)
        return removed < tracked ? tracked - 1 : tracked;
    if (count == 1)
        return -1;
    if (tracked >= count - 1)
        return tracked - 1;
    return tracked;
}

void GXCollectionViewLayoutManager::removeIndexes(const GXIndexSet& indexes)
{
    if (indexes.empty())
        return;
    const qint32 oldFocus = m_focusedIndex;
    qint32 f = m_focusedIndex;
    // Starting from the highest removed index puts the focus behind the whole removed group.
    // Removing {2, 5} from 10 items with focus 2 ends at 4, which is the former item 6.
    if (indexes.size() > 1 && indexes.count(f))
        f = *indexes.rbegin();
    qint32 b = m_baseItemIndex;
    qint32 n = m_itemCount;
    bool selectionChanged = false;
    // Each kept selected index moves down by the removed ones below it: one pass over both
    // sets (shifting the whole selection once per removed index made emptying a grid with
    // every item selected quadratic).
    GXIndexSet kept;
    auto removedIt = indexes.begin();
    qint32 below = 0;
    for (const qint32 i : m_selected) {
        for (; removedIt != indexes.end() && *removedIt < i; ++removedIt)
            ++below;
        if (removedIt != indexes.end() && *removedIt == i) {
            selectionChanged = true;
            continue;
        }
        // Indexes arrive in ascending order, so the hint at the end avoids a search for each
        // insertion.
        kept.insert(kept.end(), i - below);
    }
    m_selected = std::move(kept);
    // Going from the highest index down keeps the remaining removed indexes valid in the old
    // numbering.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        const qint32 removed = *it;
        f = nextFocusIndexOfRemove(f, removed, n);
        b = nextFocusIndexOfRemove(b, removed, n);
        --n;
    }
    if (selectionChanged)
        layoutManagerDidSelectionChange();
    // The unsigned comparison makes a focus of -1 the largest value, so it counts as lying after
    // the removal. A focus before the first removed index is unaffected and raises no event.
    const bool after = quint32(oldFocus) >= quint32(*indexes.begin());
    setFocusedIndex(f, oldFocus, after, true, after);
    setBaseItemIndex(b);
    // The count changes last, after selection, focus and anchor already fit the smaller grid.
    setItemCount(n);
}

void GXCollectionViewLayoutManager::removeAllIndexes()
{
    if (m_itemCount <= 0)
        return;
    const qint32 oldFocus = m_focusedIndex;
    qint32 f = m_focusedIndex;
    // Same starting point as in removeIndexes when the focus is among several removed items; the
    // loop below then brings any valid focus or anchor down to -1.
    if (m_itemCount > 1 && f >= 0 && f < m_itemCount)
        f = m_itemCount - 1;
    qint32 b = m_baseItemIndex;
    // As removeIndexes takes them: from the last index down.
    for (qint32 n = m_itemCount; n > 0; --n) {
        f = nextFocusIndexOfRemove(f, n - 1, n);
        b = nextFocusIndexOfRemove(b, n - 1, n);
    }
    const bool selectionChanged = !m_selected.empty();
    m_selected.clear();
    if (selectionChanged)
        layoutManagerDidSelectionChange();
    // The old focus is reported as cleared, while the new index -1 raises no set event.
    setFocusedIndex(f, oldFocus, true, true, true);
    setBaseItemIndex(b);
    setItemCount(0);
}

void GXCollectionViewLayoutManager::moveToIndexSet(qint32 destination, const GXIndexSet& from)
{
    if (destination < 0 || destination > m_itemCount || from.empty())
        return;
    // The destination is a gap in the old numbering, from 0 to the item count. Moved items in
    // front of it free their places: moving {1, 4} to 3 has one below, so the block lands on 2 and
    // 3 and the affected range is 1 to 4.
    const qint32 below = qint32(std::count_if(from.begin(), from.end(), [&](qint32 i) { return i < destination; }));
    const qint32 firstTarget = destination - below;
    const GXIndexSet to = gxIndexSetOfRange(firstTarget, qint32(from.size()));
    const qint32 rangeStart = std::min(*from.begin(), destination);
    const qint32 rangeEnd = std::max(*from.rbegin() + 1, destination);
    // The delegate is called while focus and selection still hold their old indexes.
    if (m_delegate)
        m_delegate->layoutManagerItemDidMove(this, from, to, GXRange {rangeStart, rangeEnd - rangeStart});

    // Focus and anchor follow without events.
    if (m_focusedIndex != -1) {
        // A moved focus keeps its order within the block; otherwise it shifts past the moved items
        // that cross it. In the example above, focus 4 becomes 3, focus 2 becomes 1 and focus 3
        // becomes 4.
        if (from.count(m_focusedIndex)) {
            const qint32 ordinal = qint32(std::distance(from.begin(), from.find(m_focusedIndex)));
            m_focusedIndex = firstTarget + ordinal;
            m_baseItemIndex = m_focusedIndex;
        } else if (m_focusedIndex < destination) {
            m_focusedIndex -= qint32(std::count_if(from.begin(), from.end(), [&](qint32 i) { return i < m_focusedIndex; }));
        } else {
            m_focusedIndex += qint32(std::count_if(from.begin(), from.end(), [&](qint32 i) { return i >= m_focusedIndex; }));
        }
    }

    bool anySelected = false;
    // Takes the moved items out of the selection from the highest down, closing up the indexes
    // each time, so the lower ones still to come remain correct.
    for (auto it = from.rbegin(); it != from.rend(); ++it) {
        const qint32 moved = *it;
        if (m_selected.erase(moved))
            anySelected = true;
        GXIndexSet shifted;
        for (qint32 i : m_selected)
            shifted.insert(i > moved ? i - 1 : i);
        m_selected = std::move(shifted);
    }
    // Opens room for the block at its target in the closed-up numbering.
    GXIndexSet opened;
    for (qint32 i : m_selected)
        opened.insert(i >= firstTarget ? i + qint32(from.size()) : i);
    m_selected = std::move(opened);
    // One selected item among the moved ones is enough to select the whole block: with {2, 4}
    // selected, the example ends with {1, 2, 3}.
    if (anySelected)
        m_selected.merge(GXIndexSet(to));
    layoutManagerDidSelectionChange();
}
