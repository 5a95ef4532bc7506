// The view-free model behind a thumbnail grid: item count, grid shape from the frame, item
// size, scale and margins, the cell of every index, the selection, focus, active item and
// range anchor, and the keyboard arithmetic. It knows nothing of objects or views; every
// change goes to its delegate (the collection view), which maps indexes to objects.
#pragma once

#include "controls/collection/GXIndexSet.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

// Declared ahead because the callbacks below take a manager pointer while the manager stores a
// delegate pointer, so neither class can be defined without the other's name.
class GXCollectionViewLayoutManager;

// Callbacks of the layout manager; every one is optional.
class IGXCollectionViewLayoutManagerDelegate {
public:
    // Virtual so that deleting a delegate through this interface runs the derived destructor. The
    // manager keeps only a raw pointer and does not delete it.
    virtual ~IGXCollectionViewLayoutManagerDelegate() = default;
    // The empty bodies here and below let a delegate override just what it needs. An override
    // whose signature differs hides the callback instead of replacing it, so mark overrides with
    // override.
    virtual void layoutManagerDidSetSelection(GXCollectionViewLayoutManager*, qint32) {}
    virtual void layoutManagerDidClearSelection(GXCollectionViewLayoutManager*, qint32) {}
    virtual void layoutManagerDidSelectionChange(GXCollectionViewLayoutManager*, const GXIndexSet&) {}
    virtual void layoutManagerDidSetFocus(GXCollectionViewLayoutManager*, qint32, bool /*scroll*/) {}
    virtual void layoutManagerDidClearFocus(GXCollectionViewLayoutManager*, qint32) {}
    virtual void layoutManagerDidActiveItemIndexChange(GXCollectionViewLayoutManager*, qint32) {}
    virtual void layoutManagerDidBaseItemIndexChange(GXCollectionViewLayoutManager*, qint32) {}
    virtual void layoutManagerItemDidSingleSelect(GXCollectionViewLayoutManager*, qint32) {}
    // True: the delegate handled the range and the manager does nothing.
    virtual bool layoutManagerItemWillRangeSelect(GXCollectionViewLayoutManager*, const GXRange&, bool /*toggle*/,
                                                  qint32 /*focus*/) { return false; }
    virtual void layoutManagerDidAllClear(GXCollectionViewLayoutManager*) {}
    // False leaves the index out of a rectangle selection.
    virtual bool layoutManagerWillSetSelectionInRect(GXCollectionViewLayoutManager*, const QRectF&, qint32)
    {
        return true;
    }
    virtual void layoutManagerItemDidMove(GXCollectionViewLayoutManager*, const GXIndexSet& /*from*/,
                                          const GXIndexSet& /*to*/, const GXRange& /*moveRange*/) {}
    virtual void layoutManagerDidInsertIndex(GXCollectionViewLayoutManager*, qint32) {}
    virtual void layoutManagerItemCountDidChange(GXCollectionViewLayoutManager*, qint32, qint32) {}
    // None: the computed size is used.
    virtual std::optional<QSizeF> layoutManagerGetDisplayItemSize(GXCollectionViewLayoutManager*, const QSizeF&)
    {
        return std::nullopt;
    }
    virtual void layoutManagerItemSizeDidChange(GXCollectionViewLayoutManager*, const QSizeF&) {}
    virtual void layoutManagerScaleDidChange(GXCollectionViewLayoutManager*, double /*old*/, double /*new*/) {}
};

class GXCollectionViewLayoutManager {
public:
    // Unscoped on purpose of use: a Direction converts implicitly to the qint32 that
    // indexOfDirection takes, so the numbers are part of that call's contract and must stay in
    // step with it.
    enum Direction { Left = 0, Right = 1, Up = 2, Down = 3 };

    GXCollectionViewLayoutManager() = default;

    // --- Properties ---
    qint32 itemCount() const { return m_itemCount; }
    void setItemCount(qint32 count);
    qint32 columns() const { return m_columns; }
    qint32 rows() const { return m_rows; }
    // A reference to the live set, so its contents follow later selection changes. Copy it when
    // the state before a change is needed for comparison.
    const GXIndexSet& selectedIndexes() const { return m_selected; }
    // Returned by value, so editing the result leaves the cache alone. Nullopt means no snapshot
    // was taken, which differs from a snapshot of an empty selection.
    std::optional<GXIndexSet> selectedIndexesCache() const { return m_selectedCache; }
    void setSelectedIndexesCache(std::optional<GXIndexSet> set) { m_selectedCache = std::move(set); }
    qint32 focusedIndex() const { return m_focusedIndex; }
    // The plain setter: a change becomes a forced, scrolling focus change.
    void setFocusedIndex(qint32 index);
    qint32 baseItemIndex() const { return m_baseItemIndex; }
    void setBaseItemIndex(qint32 index);
    qint32 activeItemIndex() const { return m_activeItemIndex; }
    void setActiveItemIndex(qint32 index);
    bool vertical() const { return m_vertical; }
    // Only stores the flag, as the margin and mode setters below do: columns and rows keep their
    // old values until the grid is next recomputed, and no callback is made.
    void setVertical(bool vertical) { m_vertical = vertical; }
    bool acceptsMultipleSelection() const { return m_acceptsMultipleSelection; }
    void setAcceptsMultipleSelection(bool v) { m_acceptsMultipleSelection = v; }
    bool acceptsEmptySelection() const { return m_acceptsEmptySelection; }
    void setAcceptsEmptySelection(bool v) { m_acceptsEmptySelection = v; }
    double verticalMargin() const { return m_verticalMargin; }
    void setVerticalMargin(double v) { m_verticalMargin = v; }
    double horizontalMargin() const { return m_horizontalMargin; }
    void setHorizontalMargin(double v) { m_horizontalMargin = v; }
    double leftMargin() const { return m_leftMargin; }
    void setLeftMargin(double v) { m_leftMargin = v; }
    double topMargin() const { return m_topMargin; }
    void setTopMargin(double v) { m_topMargin = v; }
    QSizeF frameSize() const { return m_frameSize; }
    // Recomputes the grid; the stacking-axis extent becomes the content's.
    void setFrameSize(const QSizeF& size);
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF& size);
    double scale() const { return m_scale; }
    void setScale(double scale);
    IGXCollectionViewLayoutManagerDelegate* delegate() const { return m_delegate; }
    // The pointer is not owned. A delegate that goes away before the manager has to be replaced
    // with null first, or later callbacks would go through a dangling pointer.
    void setDelegate(IGXCollectionViewLayoutManagerDelegate* delegate) { m_delegate = delegate; }
    bool fixedMarginMode() const { return m_fixedMarginMode; }
    void setFixedMarginMode(bool v) { m_fixedMarginMode = v; }
    bool acceptsMoveHorizontalNewLine() const { return m_acceptsMoveHorizontalNewLine; }
    void setAcceptsMoveHorizontalNewLine(bool v) { m_acceptsMoveHorizontalNewLine = v; }

    // --- Geometry ---
    static QSizeF calcDisplayItemSize(const QSizeF& size, double scale);
    // Uses the current item size and scale alone. The static overload has no manager whose
    // delegate it could ask, so a size supplied through layoutManagerGetDisplayItemSize is not
    // reflected here.
    QSizeF calcDisplayItemSize() const { return calcDisplayItemSize(m_itemSize, m_scale); }
    QSizeF displayItemSize();
    QSizeF displayMarginSize();
    QRectF frameOfIndex(qint32 index);
    GXIndexSet indexSetOfRect(const QRectF& rect);
    qint32 indexOfPoint(const QPointF& point);
    qint32 rowOfIndex(qint32 index) const;
    qint32 columnOfIndex(qint32 index) const;
    qint32 fullVisibleRows(const QSizeF& size);
    // How many items fill a visible area of that size from the grid's start, a row (column)
    // cut by its edge included; 0 before the items have a size.
    qint32 itemCountFilling(const QSizeF& size);
    bool isAllVisibleAtIndex(qint32 index, const QRectF& rect);
    qint32 focusedColumn() const;
    qint32 focusedRow() const;
    bool isFocusUppermost() const;
    bool isFocusLowermost() const;
    bool isFocusFirstIndex() const { return m_focusedIndex == 0; }
    // With 5 items this holds for focus 4. On an empty grid without focus it holds too, since -1
    // equals 0 - 1, so check itemCount before using the focus as an index.
    bool isFocusLastIndex() const { return m_focusedIndex == m_itemCount - 1; }
    void setScaleByWidth(double width);
    void setScaleByHeight(double height);

    // --- Selection and focus ---
    void selectOfIndexSet(const GXIndexSet& set, bool toggle, qint32 focus = -1, bool scroll = true, bool fire = true);
    void select(qint32 index, bool flag, bool toggle, bool focus, bool scroll = true);
    void selectAtIndex(qint32 index, bool toggle, bool append, bool moveFocus = true, bool scroll = true);
    void selectOfRange(const GXRange& range, bool toggle, qint32 focus);
    void selectOfRect(const QRectF& rect, qint32 focus = -1);
    void selectFromBaseIndex(qint32 index, bool isRange, bool isAppend);
    void moveSelection(Direction direction, bool isRange, bool isAppend = false);
    void movePageSelection(bool up, const QRectF& rect, bool isRange, bool isAppend);
    void selectAll();
    void clearSelection();
    // Narrows the set's size to the signed type used for indexes, so it compares with itemCount
    // without mixing signed and unsigned values.
    qint32 selectedItemCount() const { return qint32(m_selected.size()); }
    void setFocusedIndex(qint32 index, qint32 oldIndex, bool scroll, bool fire, bool force);
    // The argument count picks the overload: one argument reaches the plain setter, two to four
    // this one, five the one with oldIndex. Bool and qint32 convert into each other silently, so a
    // dropped or added argument can still compile and mean something else.
    void setFocusedIndex(qint32 index, bool scroll, bool fire = true, bool force = false);
    // -1 stands for no focus, as in the field's initial value. Going through the plain setter
    // makes clearing follow the same path as any other focus change.
    void clearFocus() { setFocusedIndex(-1); }
    void updateActiveItemIndex();
    qint32 activeItemIndexOfSelectedIndexes() const;
    GXRange rangeOfBaseIndex(qint32 index) const;
    qint32 indexOfDirection(qint32 direction, qint32 index) const;
    qint32 indexOfPageDirection(bool up, const QRectF& rect);
    // There is one slot, not a stack: a second push overwrites the first snapshot.
    void pushSelectedIndexes() { m_selectedCache = m_selected; }
    // Drops the snapshot without restoring it. After a push at {1, 2} and a change to {5}, a pop
    // leaves {5} selected; a caller that wants {1, 2} back must read the cache before popping.
    void popSelectedIndexes() { m_selectedCache.reset(); }
    void layoutManagerDidSelectionChange();

    // --- Edits ---
    void insertIndex(qint32 index, qint32 count, bool selected);
    // Wraps the index in a one-element set so that single and multiple removal share one path.
    void removeIndex(qint32 index) { removeIndexes(GXIndexSet {index}); }
    void removeIndexes(const GXIndexSet& indexes);
    // removeIndexes of every index, without the set of them.
    void removeAllIndexes();
    // The destination comes first and the source second. Both are qint32, so swapped arguments
    // compile without a warning.
    void moveToIndex(qint32 destination, qint32 from) { moveToIndexSet(destination, GXIndexSet {from}); }
    void moveToIndexSet(qint32 destination, const GXIndexSet& from);
    // Static, so the answer depends on the three arguments alone and not on the manager's state at
    // the time of the call.
    static qint32 nextFocusIndexOfRemove(qint32 tracked, qint32 removed, qint32 count);

private:
    void recalcGrid();
    void setActiveItemIndexValue(qint32 index);

    qint32 m_itemCount = 0;
    // Zero until a grid has been computed, so arithmetic that divides by columns or rows has to
    // rule out zero first.
    qint32 m_columns = 0;
    qint32 m_rows = 0;
    // Holds positions, not items. After an insertion or removal at a lower index the same number
    // names a different item, so edits have to shift this set as well as the focus, range anchor
    // and active index.
    GXIndexSet m_selected;
    std::optional<GXIndexSet> m_selectedCache;
    // -1 means none, for this and the next two fields; 0 is a real item, so test against -1 and
    // not for a false value.
    qint32 m_focusedIndex = -1;
    qint32 m_baseItemIndex = -1;
    qint32 m_activeItemIndex = -1;
    bool m_vertical = true;
    bool m_acceptsMultipleSelection = true;
    bool m_acceptsEmptySelection = true;
    double m_verticalMargin = 20.0;
    double m_horizontalMargin = 10.0;
    double m_leftMargin = 10.0;
    double m_topMargin = 15.0;
    // The zeros are spelled out because a default QSizeF is -1 by -1, which would put negative
    // extents into the geometry before a size is set.
    QSizeF m_frameSize {0, 0};
    QSizeF m_itemSize {0, 0};
    double m_scale = 1.0;
    // Null until setDelegate is called, so a callback has to be guarded by a null check.
    IGXCollectionViewLayoutManagerDelegate* m_delegate = nullptr;
    bool m_fixedMarginMode = false;
    bool m_acceptsMoveHorizontalNewLine = true;
};
