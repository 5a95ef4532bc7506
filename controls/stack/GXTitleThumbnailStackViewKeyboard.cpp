// The titled stack towards the user: the keyboard cursor that runs through all groups as if
// they were one grid, Select All of one group, the scrolling that keeps the focused
// thumbnail and a jumped-to group in view, hover over the groups' grids, and the drop of
// thumbnails onto a group with its marker. Ctrl plays the part of the other platform's
// Command key.
#include "controls/stack/GXTitleThumbnailStackView.h"

#include "common/util/GXHelper.h"
#include "controls/stack/GXSelectionViewLayer.h"
#include "controls/stack/GXTitleThumbnailStackViewDropMarkerView.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <cmath>

// --- Neighbouring groups ------------------------------------------------------------------------------

qint32 GXTitleThumbnailStackView::indexOfNextFocusItem() const
{
    // With no focused group (-1) the search begins at group 0, otherwise one past the focused
    // group. Empty groups are skipped, since the cursor needs a thumbnail to stand on.
    for (qint32 g = m_focusedItemIndex == -1 ? 0 : m_focusedItemIndex + 1; g < count(); ++g) {
        auto group = groupAtIndex(g);
        if (group && !group->objects().empty())
            return g;
    }
    return -1;
}

qint32 GXTitleThumbnailStackView::indexOfPreviousFocusItem() const
{
    // For group 0, and for no focused group (-1), the start is already negative, so the loop does
    // not run and the answer is -1.
    for (qint32 g = m_focusedItemIndex - 1; g >= 0; --g) {
        auto group = groupAtIndex(g);
        if (group && !group->objects().empty())
            return g;
    }
    return -1;
}

namespace {

// The column the cursor stands in, in the focused group.
qint32 focusedColumnOf(GXCollectionView* grid)
{
    if (!grid)
        return 0;
    const qint32 columns = grid->layoutManager()->columns();
    const qint32 focus = grid->layoutManager()->focusedIndex();
    // Zero columns would divide by zero below, and a negative focus would give a negative
    // remainder; both count as column 0.
    if (columns == 0 || focus < 0)
        return 0;
    // Thumbnails fill row after row: with 4 columns, index 6 stands in column 2.
    return focus % columns;
}

// Entering a group at `t`: a range from the group's anchor, or a new anchor with or
// without selecting it.
void enterGroup(GXCollectionView* grid, qint32 t, bool modifySelection, bool withSelect)
{
    GXCollectionViewLayoutManager* layout = grid->layoutManager();
    if (modifySelection) {
        // Without an anchor the range is the single thumbnail `t`. With anchor 5 and `t` 2 it
        // starts at 2 and has length 4, as both ends belong to it.
        const qint32 b = layout->baseItemIndex() < 0 ? t : layout->baseItemIndex();
        const qint32 first = std::min(b, t);
        const qint32 last = std::max(b, t);
        layout->selectOfRange(GXRange {first, last - first + 1}, false, t);
        return;
    }
    // The anchor is set even when only the focus moves, so that a later range in this group has a
    // start.
    layout->setBaseItemIndex(t);
    if (withSelect)
        layout->selectAtIndex(t, false, false);
    else
        layout->setFocusedIndex(t);
}

} // namespace

// Brings a group into view and returns its grid for the cursor to enter. It takes -1, so callers
// can pass the result of a neighbour search unchecked, but they must test for null.
GXCollectionView* GXTitleThumbnailStackView::loadGroupForCursor(qint32 g)
{
    if (g == -1)
        return nullptr;
    // Scrolling to the group loads it.
    scrollRectToVisible(QRectF(0, viewOriginAtIndex(g), 1, 1));
    // The scroll above does nothing when the group's top is already visible, so the view is asked
    // for here too, before its grid is fetched.
    viewAtIndex(g);
    return collectionViewAtIndex(g);
}

void GXTitleThumbnailStackView::movePreviousFocusItem(bool modifySelection, bool lastFocus, bool withSelect)
{
    // The column belongs to the group being left, so it is read before the cursor enters the other
    // one.
    const qint32 col = focusedColumnOf(collectionViewOfFocused());
    GXCollectionView* grid = loadGroupForCursor(indexOfPreviousFocusItem());
    if (!grid)
        return;
    GXCollectionViewLayoutManager* layout = grid->layoutManager();
    const qint32 n = layout->itemCount();
    if (n == 0)
        return;
    qint32 t = n - 1;
    // Same column in the bottom row, capped at the last thumbnail: with 10 thumbnails in 4 columns
    // (3 rows), column 0 gives 0 + 4 * 2 = 8, while column 3 gives 11 and is cut to 9. The inner
    // max keeps a row count of 0 from giving a negative index.
    if (!lastFocus && col < n)
        t = std::min(col + layout->columns() * std::max(0, layout->rows() - 1), n - 1);
    enterGroup(grid, t, modifySelection, withSelect);
}

void GXTitleThumbnailStackView::moveNextFocusItem(bool modifySelection, bool firstFocus, bool withSelect)
{
    const qint32 col = focusedColumnOf(collectionViewOfFocused());
    GXCollectionView* grid = loadGroupForCursor(indexOfNextFocusItem());
    if (!grid)
        return;
    const qint32 n = grid->layoutManager()->itemCount();
    if (n == 0)
        return;
    // In the top row the index equals the column. A group too short for it takes its last
    // thumbnail: column 2 in a group of 2 gives index 1.
    const qint32 t = firstFocus ? 0 : (col < n ? col : n - 1);
    enterGroup(grid, t, modifySelection, withSelect);
}

// --- Move actions ---------------------------------------------------------------------------------------

namespace {

using Direction = GXCollectionViewLayoutManager::Direction;

// Right and Down lead to higher indexes, Left and Up to lower ones. The helpers below take this
// one flag, so each move is written once for both ways.
bool isForward(Direction d)
{
    return d == GXCollectionViewLayoutManager::Right || d == GXCollectionViewLayoutManager::Down;
}

// The focus stands on the group's first (backwards) or last (forwards) thumbnail.
bool isFocusAtEnd(const GXCollectionViewLayoutManager* layout, bool forward)
{
    return forward ? layout->isFocusLastIndex() : layout->isFocusFirstIndex();
}

// The focus stands in the group's top (backwards) or bottom (forwards) row.
bool isFocusOnEdgeRow(const GXCollectionViewLayoutManager* layout, bool forward)
{
    return forward ? layout->isFocusLowermost() : layout->isFocusUppermost();
}

// With 10 thumbnails this is 9 forwards and 0 backwards; an empty group gives -1 forwards.
qint32 endIndex(const GXCollectionViewLayoutManager* layout, bool forward)
{
    return forward ? layout->itemCount() - 1 : 0;
}

} // namespace

GXCollectionView* GXTitleThumbnailStackView::focusedGrid() const
{
    return count() > 0 ? collectionViewOfFocused() : nullptr;
}

// Enters the neighbour at the end nearest to the group being left: its first thumbnail going
// forward, its last going back. The column is not kept. Without a neighbour that holds thumbnails
// nothing happens, so the cursor stops at the ends of the stack.
void GXTitleThumbnailStackView::moveIntoNeighbourGroup(bool forward, bool modifySelection, bool withSelect)
{
    if (forward)
        moveNextFocusItem(modifySelection, true, withSelect);
    else
        movePreviousFocusItem(modifySelection, true, withSelect);
}

// Left and right treat all groups as one line: from the last thumbnail of a group, Right goes to
// the first of the next group that is not empty. `withSelect` chooses between moving the selection
// and moving only the focus.
void GXTitleThumbnailStackView::moveAlongLine(Direction direction, bool withSelect)
{
    GXCollectionView* grid = focusedGrid();
    if (!grid) {
        // Nothing has the cursor yet (the keys came by Tab): an arrow enters at the first thumbnail.
        moveNextFocusItem(false, true, withSelect);
        return;
    }
    GXCollectionViewLayoutManager* layout = grid->layoutManager();
    const bool forward = isForward(direction);
    if (isFocusAtEnd(layout, forward))
        moveIntoNeighbourGroup(forward, false, withSelect);
    else if (withSelect)
        layout->moveSelection(direction, false);
    else
        grid->moveFocusOnly(direction);
}

// Up and down stay within the group until the focus is on its edge row; only there does this
// method choose the next position itself.
void GXTitleThumbnailStackView::moveAcrossRows(Direction direction, bool withSelect)
{
    GXCollectionView* grid = focusedGrid();
    if (!grid) {
        // Nothing has the cursor yet (the keys came by Tab): an arrow enters at the first thumbnail.
        moveNextFocusItem(false, true, withSelect);
        return;
    }
    GXCollectionViewLayoutManager* layout = grid->layoutManager();
    const bool forward = isForward(direction);
    if (!isFocusOnEdgeRow(layout, forward)) {
        if (withSelect)
            layout->moveSelection(direction, false);
        else
            grid->moveFocusOnly(direction);
        return;
    }
    // On the edge row the cursor first goes to the group's end thumbnail, then on.
    const qint32 end = endIndex(layout, forward);
    // With 10 thumbnails in 4 columns and the focus on 8, Down first goes to 9, and only the next
    // Down enters the following group, at its first thumbnail.
    if (layout->focusedIndex() == end)
        moveIntoNeighbourGroup(forward, false, withSelect);
    else if (withSelect)
        layout->selectAtIndex(end, false, false);
    else
        layout->setFocusedIndex(end);
}

void GXTitleThumbnailStackView::moveAndModifySelection(Direction direction)
{
    GXCollectionView* grid = focusedGrid();
    // Unlike the plain moves, an extending move does not enter the stack when no group has the
    // cursor.
    if (!grid)
        return;
    GXCollectionViewLayoutManager* layout = grid->layoutManager();
    const bool forward = isForward(direction);
    const bool vertical = direction == GXCollectionViewLayoutManager::Up || direction == GXCollectionViewLayoutManager::Down;
    // Taken before the selection moves, because the move can shift the focus; tested afterwards, a
    // step that merely arrives at the edge would cross into the next group at once.
    const bool edge = vertical ? isFocusOnEdgeRow(layout, forward) : isFocusAtEnd(layout, forward);
    // The layout gets the move on the edge as well; the crossing, or the step to the end
    // thumbnail, comes on top of it.
    layout->moveSelection(direction, true);
    if (!edge)
        return;
    // Up and down stop at the group's end thumbnail before they cross into the next group.
    if (!vertical || isFocusAtEnd(layout, forward))
        moveIntoNeighbourGroup(forward, true, true);
    else
        layout->selectFromBaseIndex(endIndex(layout, forward), true, false);
}

void GXTitleThumbnailStackView::moveUp() { moveAcrossRows(GXCollectionViewLayoutManager::Up, true); }
void GXTitleThumbnailStackView::moveDown() { moveAcrossRows(GXCollectionViewLayoutManager::Down, true); }
void GXTitleThumbnailStackView::moveLeft() { moveAlongLine(GXCollectionViewLayoutManager::Left, true); }
void GXTitleThumbnailStackView::moveRight() { moveAlongLine(GXCollectionViewLayoutManager::Right, true); }
// This and the next three take a single step with the focus alone, not a jump to the end of the
// document or line, whatever their names say. Ctrl with an arrow key leads here.
void GXTitleThumbnailStackView::moveToBeginningOfDocument() { moveAcrossRows(GXCollectionViewLayoutManager::Up, false); }
void GXTitleThumbnailStackView::moveToEndOfDocument() { moveAcrossRows(GXCollectionViewLayoutManager::Down, false); }
void GXTitleThumbnailStackView::moveToLeftEndOfLine() { moveAlongLine(GXCollectionViewLayoutManager::Left, false); }
void GXTitleThumbnailStackView::moveToRightEndOfLine() { moveAlongLine(GXCollectionViewLayoutManager::Right, false); }
void GXTitleThumbnailStackView::moveLeftAndModifySelection() { moveAndModifySelection(GXCollectionViewLayoutManager::Left); }
void GXTitleThumbnailStackView::moveRightAndModifySelection() { moveAndModifySelection(GXCollectionViewLayoutManager::Right); }
void GXTitleThumbnailStackView::moveUpAndModifySelection() { moveAndModifySelection(GXCollectionViewLayoutManager::Up); }
void GXTitleThumbnailStackView::moveDownAndModifySelection() { moveAndModifySelection(GXCollectionViewLayoutManager::Down); }

void GXTitleThumbnailStackView::selectAll()
{
    // Clears before the group is chosen, so that only one group ends up selected: the focused one,
    // or else the one searched for from the visible top.
    clearSelection();
    GXCollectionView* grid = collectionViewOfFocused();
    if (!grid)
        grid = searchEffectiveCollectionViewFromVisibleTop();
    if (!grid)
        return;
    const bool autoScroll = grid->acceptsAutoScroll();
    // Selecting everything also moves the focus, which must not scroll the view. The former
    // setting is put back afterwards, as it may have been off already.
    grid->setAcceptsAutoScroll(false);
    grid->selectAllWithMoveFocus(true);
    grid->setAcceptsAutoScroll(autoScroll);
    // Keyboard focus is taken only when something was selected; an empty group leaves it where it
    // was.
    if (grid->layoutManager()->selectedItemCount() > 0)
        setFocus(Qt::OtherFocusReason);
}

// --- Keys -------------------------------------------------------------------------------------------------

void GXTitleThumbnailStackView::keyPressEvent(QKeyEvent* event)
{
    // Returning without ignore() leaves the event accepted, so the key does not travel on to the
    // parents.
    if (isSelection())
        return;
    // A key the grid ignores travels up through its parents and arrives here again while sendEvent
    // below is still running. Without this flag it would be sent back to the grid over and over.
    if (m_forwardingKey) {
        // The focused grid did not take it; it goes on to the parents of the stack.
        event->ignore();
        return;
    }
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool command = event->modifiers() & Qt::ControlModifier;
    if (GXCollectionView* grid = collectionViewOfFocused()) {
        // These keys act on the focused thumbnail, so its grid gets them before any shortcut of
        // the stack is tried.
        if (key == Qt::Key_Return || key == Qt::Key_Space || key == Qt::Key_Enter) {
            m_forwardingKey = true;
            QCoreApplication::sendEvent(grid, event);
            m_forwardingKey = false;
            // Delivered once: a key the grid ignored has reached the stack's parents already.
            event->accept();
            return;
        }
    }
    if (command && shift) {
        // Both perform methods report whether they took the key; a key they refuse falls through
        // to the standard bindings at the end.
        if (performCommandShiftKey(key))
            return;
    } else if (command) {
        // In this case Ctrl+Right and Ctrl+Left move the focus before performCommandKey sees them.
        // Otherwise performCommandKey has the first chance, and interpretKeyEvent makes the same
        // moves if it declines.
        if (!GXHelper::isSnowLeopardLater()) {
            if (key == Qt::Key_Right) {
                moveToRightEndOfLine();
                return;
            }
            if (key == Qt::Key_Left) {
                moveToLeftEndOfLine();
                return;
            }
        }
        if (performCommandKey(key))
            return;
    }
    interpretKeyEvent(event);
}

void GXTitleThumbnailStackView::interpretKeyEvent(QKeyEvent* event)
{
    // The standard bindings of a list that holds no text.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool command = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    // For the arrows Ctrl wins over Shift: Ctrl+Shift+Up, if no shortcut took it, moves the focus
    // only and does not extend the selection.
    case Qt::Key_Up: command ? moveToBeginningOfDocument() : shift ? moveUpAndModifySelection() : moveUp(); return;
    case Qt::Key_Down: command ? moveToEndOfDocument() : shift ? moveDownAndModifySelection() : moveDown(); return;
    case Qt::Key_Left: command ? moveToLeftEndOfLine() : shift ? moveLeftAndModifySelection() : moveLeft(); return;
    case Qt::Key_Right: command ? moveToRightEndOfLine() : shift ? moveRightAndModifySelection() : moveRight(); return;
    // From here on only Shift counts, so Ctrl+Home does the same as Home. Without Shift these keys
    // call the scrolling methods instead of the ones that extend the selection.
    case Qt::Key_Home: shift ? moveToBeginningOfDocumentAndModifySelection() : scrollToBeginningOfDocument(); return;
    case Qt::Key_End: shift ? moveToEndOfDocumentAndModifySelection() : scrollToEndOfDocument(); return;
    case Qt::Key_PageUp: shift ? pageUpAndModifySelection() : scrollPageUp(); return;
    case Qt::Key_PageDown: shift ? pageDownAndModifySelection() : scrollPageDown(); return;
    // Ignoring an unknown key lets Qt offer it to the parent widget.
    default: event->ignore(); return;
    }
}

// --- Scrolling -------------------------------------------------------------------------------------------

bool GXTitleThumbnailStackView::scrollRectToVisible(const QRectF& rect)
{
    // The visible part of the document, in the same coordinates as `rect`. The result tells
    // whether a scroll was asked for.
    const QRectF c(documentOffset(), QSizeF(viewport()->size()));
    if (c.contains(rect))
        return false;
    double y = rect.y();
    // A rectangle that starts below the view's top and fits is aligned at the bottom, which is the
    // shortest way: view 100 to 500, rectangle at 450 with height 100, scrolls to 150. One that
    // starts above the view, or is taller than it, is aligned at its top.
    if (c.y() <= rect.y() && rect.height() <= c.height())
        y = rect.y() + rect.height() - c.height();
    scrollPoint(QPointF(0, y));
    return true;
}

bool GXTitleThumbnailStackView::collectionViewWillScrollAtIndex(GXCollectionView* view, qint32, const QRectF& frame)
{
    const qint32 g = indexOfCollectionView(view);
    // A grid that is not in this stack causes no scroll; the answer is true in either case.
    if (g == -1)
        return true;
    GXTitleThumbnailViewItem* item = titleItemAtIndex(g);
    const double title = item ? item->titleHeight() : 0;
    QRectF rect = frame;
    // `frame` is relative to the grid, the scroll needs document coordinates: a cell at 200 in a
    // group at 1000 under a title of 30 lies at 1230.
    rect.moveTop(frame.y() + viewOriginAtIndex(g) + title);
    scrollRectToVisible(rect);
    return true;
}

void GXTitleThumbnailStackView::scrollAt(qint32 index, bool toUpper, bool)
{
    GXTitleThumbnailViewItem* item = titleItemAtIndex(index);
    if (!item)
        return;
    double p = 0.0;
    // Each pass can load groups that move the target; it settles when two passes agree, and
    // gives up after a few rather than chase groups whose heights keep changing.
    for (int pass = 0; pass < kMaxJumpPasses; ++pass) {
        // Read anew in each pass, as the scroll of the previous pass may have loaded groups and so
        // moved this one.
        const double origin = viewOriginAtIndex(index);
        const double visibleHeight = viewport()->height();
        double y;
        if (toUpper) {
            y = origin;
            // Skips the title so that the thumbnails start at the view's top. Truncating, 30.7 to
            // 30, can leave a sliver of title but never cuts into the thumbnails.
            if (m_hideTitleAtJump)
                y += std::trunc(item->titleHeight());
        } else {
            // Puts the group's lower edge plus the margin at the view's bottom: origin 1000,
            // height 600, margin 10 and a view of 500 give 1110.
            y = origin + item->frame().height() + margin() - visibleHeight;
        }
        // The limit at 0 has to come last: a document of 300 in a view of 500 gives an upper limit
        // of -200, which must end as 0.
        y = std::max(0.0, std::min(y, heightOfFrame() - visibleHeight));
        if (documentOffset().y() != y)
            scrollPoint(QPointF(0, y));
        // `p` holds the previous pass's target. It starts at 0, so a jump to the very top is done
        // after one pass.
        if (y == p)
            break;
        p = y;
    }
}

// --- Mouse -----------------------------------------------------------------------------------------------

void GXTitleThumbnailStackView::mouseDown(const GXMouseEvent&)
{
    setFocus(Qt::MouseFocusReason);
}

void GXTitleThumbnailStackView::mouseUp(const GXMouseEvent& event)
{
    // The double click is reported on the second release, and for the focused group; the position
    // of the release is not looked at.
    if (event.clickCount == 2) {
        if (GXCollectionView* grid = collectionViewOfFocused())
            collectionViewDidDoubleClick(grid);
    }
}

void GXTitleThumbnailStackView::mouseMoved(const GXMouseEvent& event)
{
    // The grid hovered last gets the event first, even when the pointer has left it, so that it
    // can end its hover. A pointer that stays within one group therefore sends that grid the event
    // twice.
    if (GXTitleThumbnailViewItem* item = titleItemAtIndex(m_mouseOverItemIndex)) {
        if (GXCollectionView* grid = collectionViewAtIndex(m_mouseOverItemIndex))
            grid->mouseMoved(item->collectionViewEvent(event));
    }
    m_mouseOverItemIndex = -1;
    for (qint32 index : visibleIndexes()) {
        GXTitleThumbnailViewItem* item = titleItemAtIndex(index);
        GXCollectionView* grid = collectionViewAtIndex(index);
        if (!item || !grid)
            continue;
        // The grid's frame is relative to its group and is shifted by the group's origin to
        // compare with the document position. A pointer on a title matches no grid and leaves the
        // index at -1.
        if (item->collectionViewFrame().translated(item->origin()).contains(event.location)) {
            m_mouseOverItemIndex = index;
            grid->mouseMoved(item->collectionViewEvent(event));
            break;
        }
    }
}

void GXTitleThumbnailStackView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key (or Shift+F10): what a right click on the focused thumbnail opens, at that
    // thumbnail; the pointer's own press was handled as a right mouse down already.
    event->accept();
    if (event->reason() != QContextMenuEvent::Keyboard)
        return;
    GXMouseEvent e;
    e.type = GXMouseEvent::RightDown;
    // The view's upper left corner serves as the position when no group has the focus.
    e.location = documentOffset();
    const GXTitleThumbnailViewItem* item = titleItemAtIndex(m_focusedItemIndex);
    if (GXCollectionView* grid = collectionViewAtIndex(m_focusedItemIndex); item && grid) {
        const QRectF frame = item->collectionViewFrame().translated(item->origin());
        const QRectF cell = grid->layoutManager()->frameOfIndex(grid->layoutManager()->focusedIndex());
        // Without a frame for the focused thumbnail the middle of the grid is used; otherwise the
        // cell, which is relative to the grid, is shifted into document coordinates.
        e.location = cell.isNull() ? frame.center() : cell.center() + frame.topLeft();
    }
    // All three positions must name the same point: rightMouseDown finds the group by the document
    // position but opens the stack's own menu at the global one.
    e.viewportLocation = viewportPointFromDocument(e.location);
    e.globalLocation = viewport()->mapToGlobal(e.viewportLocation);
    rightMouseDown(e);
}

void GXTitleThumbnailStackView::rightMouseDown(const GXMouseEvent& event)
{
    const qint32 index = indexOfPoint(event.location);
    GXTitleThumbnailViewItem* item = titleItemAtIndex(index);
    // The index alone does not prove a hit, so the frame is tested too, as in draggingUpdated. A
    // click beside the groups opens the stack's own menu, if it has one.
    if (item && item->frame().contains(event.location)) {
        GXStackView::rightMouseDown(event);
        return;
    }
    if (m_menu)
        popUpMenu(m_menu, event.globalLocation.toPoint());
}

// --- Drop target -----------------------------------------------------------------------------------------

void GXTitleThumbnailStackView::setAcceptsDropThumbnail(bool accepts)
{
    m_acceptsDropThumbnail = accepts;
    setAcceptDrops(accepts);
    // In a Qt scroll area the viewport is the widget under the pointer, so it has to accept drops
    // as well.
    viewport()->setAcceptDrops(accepts);
}

void GXTitleThumbnailStackView::setDropMarkerMargins(double left, double top, double right, double bottom)
{
    m_dropMarkerMargins[0] = left;
    m_dropMarkerMargins[1] = top;
    m_dropMarkerMargins[2] = right;
    m_dropMarkerMargins[3] = bottom;
    // A marker that is showing takes the new margins at once.
    updateDropMarker();
}

void GXTitleThumbnailStackView::setDropTargetIndex(qint32 index)
{
    // Drag moves arrive in quick succession, mostly over the same group; the marker is placed anew
    // only when the target changes.
    if (index == m_dropTargetIndex)
        return;
    m_dropTargetIndex = index;
    updateDropMarker();
}

void GXTitleThumbnailStackView::updateDropMarker()
{
    if (!m_dropMarkerView)
        return;
    GXTitleThumbnailViewItem* item = titleItemAtIndex(m_dropTargetIndex);
    // Clearing the target to -1 hides the marker through this branch, as does a target whose view
    // is not loaded.
    if (!item || !item->isViewLoaded()) {
        m_dropMarkerView->hide();
        return;
    }
    // The origin table is right for every group; a loaded group off screen may keep the
    // place it had when it was last shown.
    QRectF frame = item->frame();
    frame.moveTop(viewOriginAtIndex(m_dropTargetIndex));
    // Margins shrink the frame on each side: a group of 300 x 200 with margins of 5 left and right
    // and 10 above and below gets a marker of 290 x 180.
    const QRectF marker(frame.x() + dropMarkerLeftMargin(), frame.y() + dropMarkerTopMargin(),
                        frame.width() - dropMarkerLeftMargin() - dropMarkerRightMargin(),
                        frame.height() - dropMarkerTopMargin() - dropMarkerBottomMargin());
    // The marker is placed in viewport coordinates and does not follow the document by itself,
    // which is why scrollContentsBy updates it.
    m_dropMarkerView->setGeometry(QRectF(viewportPointFromDocument(marker.topLeft()), marker.size()).toRect());
    m_dropMarkerView->show();
    // The order of the two raises matters: the marker goes above the groups, then the selection
    // layer above the marker.
    m_dropMarkerView->raise();
    if (acceptsSelectionLayer())
        selectionLayer()->raise();
}

void GXTitleThumbnailStackView::scrollContentsBy(int dx, int dy)
{
    // The base class scrolls first, so that the marker is computed from the new position.
    GXStackView::scrollContentsBy(dx, dy);
    updateDropMarker();
}

Qt::DropAction GXTitleThumbnailStackView::draggingEntered(const GXDraggingInfo&)
{
    // A drag starts without a target; the first move event picks one.
    setDropTargetIndex(-1);
    return Qt::MoveAction;
}

Qt::DropAction GXTitleThumbnailStackView::draggingUpdated(const GXDraggingInfo& info)
{
    qint32 target = indexOfPoint(info.location);
    GXTitleThumbnailViewItem* item = titleItemAtIndex(target);
    if (!item || !item->frame().contains(info.location))
        target = -1;
    if (target != -1) {
        // The delegate's answer has three states: yes, no, or none. With no answer, or no
        // delegate, the rule below decides.
        const std::optional<bool> can = m_titleDelegate
            ? m_titleDelegate->titleThumbnailStackViewCanDropOperation(this, info, target)
            : std::nullopt;
        if (can.has_value()) {
            // The cast gives null for a drag from another kind of widget or another application,
            // and a grid outside this stack has index -1, so none of these is refused here.
            if (!*can)
                target = -1;
        } else if (auto* source = qobject_cast<GXCollectionView*>(info.source);
                   source && indexOfCollectionView(source) == target) {
            // No drop onto the group the drag comes from.
            target = -1;
        }
    }
    setDropTargetIndex(target);
    // The action is the same with and without a target; dragMoveEvent goes by the target index
    // instead.
    return Qt::MoveAction;
}

void GXTitleThumbnailStackView::draggingExited(const GXDraggingInfo&)
{
    setDropTargetIndex(-1);
}

bool GXTitleThumbnailStackView::performDragOperation(const GXDraggingInfo& info)
{
    // The target is the one the last drag move settled on; the drop's own position is not looked
    // up again.
    if (m_dropTargetIndex == -1)
        return false;
    // No delegate, or a delegate without an answer, counts as a successful drop.
    const bool result = m_titleDelegate
        ? m_titleDelegate->titleThumbnailStackViewDidPerformDropOperation(this, info, m_dropTargetIndex).value_or(true)
        : true;
    // Cleared only after the delegate has been given the index; this also hides the marker.
    setDropTargetIndex(-1);
    return result;
}

GXDraggingInfo GXTitleThumbnailStackView::draggingInfoOf(const QDropEvent* event) const
{
    GXDraggingInfo info;
    info.mimeData = event->mimeData();
    info.source = event->source();
    // Group frames are in document coordinates, so the pointer's position is converted here once
    // for all drag handlers.
    info.location = documentPointFromViewport(event->position());
    info.possibleActions = event->possibleActions();
    return info;
}

void GXTitleThumbnailStackView::dragEnterEvent(QDragEnterEvent* event)
{
    // The format is tested on entry only, as Qt sends no move events to a widget that refused the
    // enter event.
    if (!m_acceptsDropThumbnail || !event->mimeData() || !event->mimeData()->hasFormat(GXCollectionView::kPasteboardType)) {
        event->ignore();
        return;
    }
    draggingEntered(draggingInfoOf(event));
    // Sets the move explicitly, so the action does not depend on what the modifier keys propose.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void GXTitleThumbnailStackView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_acceptsDropThumbnail) {
        event->ignore();
        return;
    }
    draggingUpdated(draggingInfoOf(event));
    // Over no acceptable group the pointer says so.
    if (m_dropTargetIndex == -1) {
        // Refuses the drop at this place only; the drag stays entered, and a later move over a
        // suitable group is accepted again.
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void GXTitleThumbnailStackView::dragLeaveEvent(QDragLeaveEvent*)
{
    // A leave event carries neither position nor data, so an empty info is passed; draggingExited
    // does not read it.
    draggingExited(GXDraggingInfo {});
}

void GXTitleThumbnailStackView::dropEvent(QDropEvent* event)
{
    if (performDragOperation(draggingInfoOf(event))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        // Reached when there is no target or the delegate reports failure, so the source is not
        // told that a move took place.
        event->ignore();
    }
}
