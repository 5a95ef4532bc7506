// The grid towards the user: clicks with their modifier rules, double clicks, context menus,
// the rubber band, mouse-over, the keyboard, dragging items out (to other grids, to the
// navigation tree and to the file manager), dropping to reorder and dropping files in.
// Ctrl plays the part of the other platform's Command key; context menus open on the right
// button.
#include "controls/collection/GXCollectionView.h"

#include "common/util/GXHelper.h"
#include "controls/collection/GXDragImage.h"
#include "controls/stack/GXSelectionViewLayer.h"
#include "platform/core/TemporaryFolder.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <utility>

namespace {

// File URLs that are only written when a drop target asks for them.
class GXPromisedFilesMimeData : public QMimeData {
public:
    // The view is held as a QPointer because a drop target may ask for the data after the grid is
    // gone; retrieveData tests it before calling back.
    explicit GXPromisedFilesMimeData(QPointer<GXCollectionView> view)
        : m_view(std::move(view))
    {
    }

    // The list must name text/uri-list before any file exists, since drop targets choose by format
    // first. The base class only knows the types that were stored with setData.
    QStringList formats() const override
    {
        QStringList list = QMimeData::formats();
        if (!list.contains(QStringLiteral("text/uri-list")))
            list.append(QStringLiteral("text/uri-list"));
        return list;
    }

    // QMimeData::hasUrls goes through this, so a target that merely tests for files while the drag
    // hovers gets true without a single file being written.
    bool hasFormat(const QString& type) const override
    {
        return type == QLatin1String("text/uri-list") || QMimeData::hasFormat(type);
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType metaType) const override
    {
        // The other types were stored in the ordinary way and come from the base class, as does
        // the URL list once the grid has been destroyed.
        if (type != QLatin1String("text/uri-list") || !m_view)
            return QMimeData::retrieveData(type, metaType);
        // One drag can be asked for its URLs many times. The flag is set before the delegate is
        // called, so the files are written once and later requests are answered from m_urls, even
        // if the folder could not be created or no name came back.
        if (!m_written) {
            m_written = true;
            const QString folder = platform::TemporaryFolder::createFolder(QStringLiteral("drag"));
            if (!folder.isEmpty()) {
                for (const QString& name : m_view->namesOfPromisedFilesDroppedAtDestination(folder)) {
                    // Only the last part of a returned name counts: "a/b.jpg" is looked for as
                    // "b.jpg" directly in the new folder. A name with no file behind it is left
                    // out, so a target never receives a URL for something the delegate did not
                    // write.
                    const QString path = folder + QLatin1Char('/') + QFileInfo(name).fileName();
                    if (QFileInfo::exists(path))
                        m_urls.append(QUrl::fromLocalFile(path));
                }
            }
        }
        // The text/uri-list format wants each encoded URL on a line of its own, ended by CR LF.
        QByteArray list;
        for (const QUrl& url : m_urls)
            list += url.toEncoded() + "\r\n";
        return list;
    }

private:
    QPointer<GXCollectionView> m_view;
    // Mutable because retrieveData is const in QMimeData, yet has to remember what the first
    // request produced.
    mutable bool m_written = false;
    mutable QList<QUrl> m_urls;
};

} // namespace

// --- Responder -----------------------------------------------------------------------------------

void GXCollectionView::focusInEvent(QFocusEvent* event)
{
    // A refusal is handled before the base class hears of the focus, so no focus handling of the
    // base runs for a grid that gives the focus straight back.
    if (m_delegate && !m_delegate->collectionViewWillBecomeFirstResponder(this)) {
        clearFocus();
        return;
    }
    GXStackViewBase::focusInEvent(event);
}

// --- Mouse -----------------------------------------------------------------------------------------

void GXCollectionView::mouseDown(const GXMouseEvent& event)
{
    // A delegate that refuses the focus only stops setFocus; the press below still selects.
    const bool accepts = !m_delegate || m_delegate->collectionViewWillAcceptsFirstResponder(this);
    if (accepts && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    // A press that the selection overlay passes on has selected already when the grid had no
    // focus; selecting again would take a Ctrl-click straight back out.
    if (std::exchange(m_pressSelected, false))
        return;
    selectWithEvent(event);
}

// Applies the selection rules of a press and sets the drag mode that mouseDragged and mouseUp
// depend on. Answers false only when a text field keeps the press. It is called from mouseDown,
// from rightMouseDown and, for a grid without focus, from selectionViewLayerWillMouseDrag.
bool GXCollectionView::selectWithEvent(const GXMouseEvent& event)
{
    m_clearSelectionByCommandKeyItemIndex = -1;
    // Stored before any early return: mouseUp, mouseDragged, startDrag and draggingUpdated all
    // look up the pressed item from this point.
    m_mouseDownPt = event.location;
    // A text field of this window being edited (a rename) keeps the press. The focus widget
    // of another, active window is no concern of this grid.
    QWidget* editing = window() ? window()->focusWidget() : nullptr;
    if (editing && editing != this && editing->inherits("QLineEdit")) {
        setDragMode(DragIdle);
        return false;
    }
    qint32 index = m_layoutManager.indexOfPoint(event.location);
    // A point inside a cell but off its selectable part counts as empty background, so it clears
    // the selection and may start a rubber band.
    if (index != -1 && !objectOfSelectablePoint(event.location))
        index = -1;
    const bool shift = event.modifiers & Qt::ShiftModifier;
    const bool context = event.type == GXMouseEvent::RightDown;
    // Ctrl is ignored for a right press with Shift held, which then selects like a plain right
    // press.
    const bool command = (event.modifiers & Qt::ControlModifier) && !(shift && context);
    if (index == -1) {
        if (m_layoutManager.acceptsMultipleSelection())
            setDragMode(DragRubberBand);
        m_layoutManager.clearSelection();
        return true;
    }
    setDragMode(DragMouseDownOnItem);
    const qint32 n = m_layoutManager.selectedItemCount();
    const bool wasSelected = m_layoutManager.selectedIndexes().count(index) > 0;
    // A right press with Ctrl moves the focus to the item and leaves the selection as it is.
    if (command && context && !shift) {
        m_layoutManager.setFocusedIndex(index, n < 2);
        return true;
    }
    // A Ctrl press on a selected item is about to deselect it on release, so the focus is not
    // moved there.
    if (!(command && wasSelected))
        m_layoutManager.setFocusedIndex(index, n < 2);
    if (shift && !context) {
        // Without a base item the range starts at the first item. The range is a start and a
        // length and works in both directions: base 5 and a press on 2 give first 2, last 5 and a
        // length of 4.
        const qint32 base = m_layoutManager.baseItemIndex() == -1 ? 0 : m_layoutManager.baseItemIndex();
        const qint32 first = std::min(base, index);
        const qint32 last = std::max(base, index);
        m_layoutManager.selectOfRange(GXRange {first, last - first + 1}, false, index);
        return true;
    }
    // Pressing an item that is already selected changes nothing yet, because the press may begin a
    // drag of the whole selection. The change waits for mouseUp: Ctrl takes the item out, a plain
    // click reduces the selection to it.
    if (wasSelected) {
        if (command)
            m_clearSelectionByCommandKeyItemIndex = index;
        return true;
    }
    m_layoutManager.selectAtIndex(index, command, false, !command);
    return true;
}

// Finishes what the press put off. The double click is reported first, while m_mouseDownPt still
// holds the press; the drag mode is read before it is reset to idle.
void GXCollectionView::mouseUp(const GXMouseEvent& event)
{
    m_pressSelected = false;
    // Pairs with the pushSelectedIndexes in selectionViewLayerWillMouseDrag, for a press that did
    // not become a rubber band.
    m_layoutManager.popSelectedIndexes();
    if (event.clickCount == 2) {
        if (m_delegate) {
            // The press position decides, not the release position, so a small movement between
            // the two cannot turn an item double click into one on the background.
            if (auto object = objectOfSelectablePoint(m_mouseDownPt))
                m_delegate->collectionViewDidItemDoubleClick(this, object);
            else
                m_delegate->collectionViewDidDoubleClick(this);
        }
    }
    const bool shift = event.modifiers & Qt::ShiftModifier;
    const bool command = event.modifiers & Qt::ControlModifier;
    // Still set only if no drag movement came in between, since mouseDragged resets it to -1. The
    // selection is toggled, which removes the item.
    if (m_clearSelectionByCommandKeyItemIndex != -1) {
        m_layoutManager.selectAtIndex(m_clearSelectionByCommandKeyItemIndex, true, false);
        m_clearSelectionByCommandKeyItemIndex = -1;
    } else if (m_dragMode == DragMouseDownOnItem && !shift && !command) {
        // A plain click on one of several selected items ends here: with items 2, 3 and 4 selected
        // and a click on 3, only 3 remains. After a drag the mode is already idle, so the
        // selection survives.
        m_layoutManager.selectAtIndex(m_layoutManager.focusedIndex(), false, false);
    }
    setDragMode(DragIdle);
    m_mouseDownPt = QPointF();
    virtualizingSubviews();
}

// Selects first, then asks the delegate, then opens the menu, so that the menu applies to the item
// under the pointer. A right press on an item that is already selected keeps the whole selection.
void GXCollectionView::rightMouseDown(const GXMouseEvent& event)
{
    // The delegate call and the menu may let further events through; a second right press arriving
    // before they are done is dropped.
    if (m_rightMouseDowning)
        return;
    m_rightMouseDowning = true;
    setDragMode(DragIdle);
    selectWithEvent(event);
    // selectWithEvent leaves a mode meant for a left press. rightMouseUp does nothing, so without
    // this reset the grid would stay in it after the menu closes.
    setDragMode(DragIdle);
    if (auto* object = m_mouseOverObject) {
        object->setMouseOver(false);
        m_mouseOverObject = nullptr;
    }
    if (!(m_delegate && m_delegate->collectionViewWillRightMouseDown(this, event))) {
        if (QMenu* menu = menuForEvent(event))
            popUpMenu(menu, event.globalLocation.toPoint());
    }
    m_rightMouseDowning = false;
}

void GXCollectionView::rightMouseUp(const GXMouseEvent&) {}

// Null means no menu, also when the delegate answers true but leaves the pointer unset; both
// callers test for it.
QMenu* GXCollectionView::menuForEvent(const GXMouseEvent& event)
{
    QMenu* menu = nullptr;
    if (m_delegate && m_delegate->collectionViewWillMenuForEvent(this, event, &menu))
        return menu;
    return nullptr;
}

bool GXCollectionView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return GXStackViewBase::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // Any point of the cell counts here, not just its selectable part as for clicks.
    const GXCollectionViewItemObjectPtr object = objectOfPoint(documentPointFromViewport(help->pos()));
    const GXCollectionViewItem* item = object ? itemOfObject(object) : nullptr;
    const QString text = item ? item->toolTipText() : QString();
    // Hiding the text removes the tip of a neighbouring cell that may still be showing when the
    // pointer moves to a cell without one.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, viewport());
    }
    return true;
}

void GXCollectionView::contextMenuEvent(QContextMenuEvent* event)
{
    // The Menu key: the menu of the focused item, at its cell.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->accept();
        return;
    }
    GXMouseEvent e;
    e.type = GXMouseEvent::RightDown;
    const QRectF cell = m_layoutManager.frameOfIndex(m_layoutManager.focusedIndex());
    // With no cell frame for the focused index, the menu opens at the top left of the visible
    // part. The event goes straight to menuForEvent, so the selection stays and
    // collectionViewWillRightMouseDown is not asked.
    e.location = cell.isNull() ? documentOffset() : cell.center();
    e.viewportLocation = viewportPointFromDocument(e.location);
    e.globalLocation = viewport()->mapToGlobal(e.viewportLocation);
    if (QMenu* menu = menuForEvent(e))
        popUpMenu(menu, e.globalLocation.toPoint());
    event->accept();
}

// Decides whether a press starts a rubber band: true only on a grid that takes several items and
// away from any selectable object. On false the press goes on to the grid as an ordinary
// mouseDown.
std::optional<bool> GXCollectionView::selectionViewLayerWillMouseDrag(GXSelectionViewLayer* layer,
                                                                     const GXMouseEvent& event)
{
    m_pressSelected = false;
    // Balanced by popSelectedIndexes in mouseUp or, after a band, in
    // selectionViewLayerDidMouseDrag.
    m_layoutManager.pushSelectedIndexes();
    GXStackViewBase::selectionViewLayerWillMouseDrag(layer, event);
    if (!acceptsSelectionLayer() || !m_layoutManager.acceptsMultipleSelection())
        return false;
    if (!hasFocus())
        m_pressSelected = selectWithEvent(event);
    return !objectOfSelectablePoint(event.location);
}

std::optional<QObject*> GXCollectionView::selectionViewLayerGetResponderAtLocation(GXSelectionViewLayer*,
                                                                                  const QPointF&)
{
    // Cells are painted: the grid itself takes every press.
    return static_cast<QObject*>(this);
}

void GXCollectionView::selectionViewLayerDidMouseDown(GXSelectionViewLayer*, const GXMouseEvent& event)
{
    if (m_delegate)
        m_delegate->collectionViewDidMouseDown(this, event);
}

void GXCollectionView::selectionViewLayerInMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event)
{
    GXStackViewBase::selectionViewLayerInMouseDrag(layer, event);
    // The selection is worked out anew from the current rectangle at every step, so items the band
    // leaves again can drop out.
    m_layoutManager.selectOfRect(layer->selectionRect(), -1);
    setMouseOverItemFromLocation(event.location);
}

void GXCollectionView::selectionViewLayerDidMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event)
{
    // Copied before the base class ends the band, since that call may change the rows.
    const GXIndexSet rows = selectedViewIndexes();
    GXStackViewBase::selectionViewLayerDidMouseDrag(layer, event);
    // The rows the band held stay until the next press.
    m_selectedViewIndexes = rows;
    // Focus and base move to the first item of the band's selection, so that a following
    // Shift-click or Shift-arrow extends from there. An empty band leaves both where they were.
    if (!m_layoutManager.selectedIndexes().empty()) {
        const qint32 first = *m_layoutManager.selectedIndexes().begin();
        m_layoutManager.setFocusedIndex(first, false);
        m_layoutManager.setBaseItemIndex(first);
    }
    m_layoutManager.popSelectedIndexes();
}

void GXCollectionView::mouseMoved(const GXMouseEvent& event)
{
    // setMouseOverObject shows no highlight unless this grid is the cursor responder, so the role
    // is taken first.
    if (!GXHelper::hasCursorResponder(this))
        GXHelper::setCursorResponder(this);
    setMouseOverItemFromLocation(event.location);
}

void GXCollectionView::mouseEntered()
{
    // Entering a window in the background does not take the role from another view. The pointer
    // position is read from the cursor, as no event comes with this call.
    if (window() && window()->isActiveWindow())
        GXHelper::setCursorResponder(this);
    setMouseOverItemFromLocation(documentPointFromViewport(viewport()->mapFromGlobal(QCursor::pos())));
}

void GXCollectionView::mouseExited()
{
    // Gives the role back only if this grid still holds it; another view may have taken it
    // already.
    if (GXHelper::hasCursorResponder(this))
        GXHelper::resetCursorResponder();
    setMouseOverObject(nullptr);
}

// Another view is taking over the cursor, so the highlight here has to go even though the pointer
// may not have left.
void GXCollectionView::cursorResponderWillChange()
{
    setMouseOverObject(nullptr);
}

void GXCollectionView::setMouseOverItemFromLocation(const QPointF& location)
{
    GXCollectionViewItemObjectPtr object;
    // During a rubber band the pointer can lie outside the visible part; without this test a cell
    // scrolled out of sight would be highlighted.
    if (visibleRect().contains(location))
        object = objectOfSelectablePoint(location);
    setMouseOverObject(object.get());
}

void GXCollectionView::setMouseOverObject(GXCollectionViewItemObject* object)
{
    // Calls that would set a highlight turn into calls that clear it while another view is the
    // cursor responder.
    if (!GXHelper::hasCursorResponder(this))
        object = nullptr;
    if (object == m_mouseOverObject)
        return;
    // The pointer does not keep its object alive, so it is used only if the grid still finds it
    // among its objects. An object removed while highlighted is simply forgotten.
    if (m_mouseOverObject && indexOfObject(m_mouseOverObject) != -1)
        m_mouseOverObject->setMouseOver(false);
    m_mouseOverObject = object;
    if (object)
        object->setMouseOver(true);
    viewport()->update();
}

// --- Keyboard ------------------------------------------------------------------------------------

void GXCollectionView::keyPressEvent(QKeyEvent* event)
{
    if (isSelection())
        return;
    if (m_delegate && !m_delegate->collectionViewWillKeyDown(this, event))
        return;
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool command = event->modifiers() & Qt::ControlModifier;
    if (m_delegate) {
        if (GXCollectionViewItemObjectPtr active = activeObject()) {
            // Return as the platform has it; F2 as Linux desktops do.
            const bool renameKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2;
            // If the delegate does not rename, the key goes on and ends in the default case of
            // interpretKeyEvent, which ignores the event so that a parent, such as a dialog, can
            // use it.
            if (renameKey && m_delegate->collectionViewRenameItem(this, active))
                return;
            if (key == Qt::Key_Space && m_delegate->collectionViewDidChooseItem(this, active))
                return;
        }
    }
    if (command && shift) {
        switch (key) {
        case Qt::Key_Home: m_layoutManager.selectFromBaseIndex(0, true, true); return;
        case Qt::Key_End: m_layoutManager.selectFromBaseIndex(count() - 1, true, true); return;
        case Qt::Key_Left: m_layoutManager.moveSelection(GXCollectionViewLayoutManager::Left, true, true); return;
        case Qt::Key_Right: m_layoutManager.moveSelection(GXCollectionViewLayoutManager::Right, true, true); return;
        case Qt::Key_Down: m_layoutManager.moveSelection(GXCollectionViewLayoutManager::Down, true, true); return;
        case Qt::Key_Up: m_layoutManager.moveSelection(GXCollectionViewLayoutManager::Up, true, true); return;
        case Qt::Key_PageUp: scrollPageUp(); return;
        case Qt::Key_PageDown: scrollPageDown(); return;
        default: break;
        }
    } else if (command) {
        // Ctrl with Home or End moves the focus only. Ctrl with an arrow is not listed here and
        // reaches moveFocusOnly by way of interpretKeyEvent.
        switch (key) {
        case Qt::Key_Home: m_layoutManager.setFocusedIndex(0); return;
        case Qt::Key_End: m_layoutManager.setFocusedIndex(count() - 1); return;
        case Qt::Key_PageUp: scrollPageUp(); return;
        case Qt::Key_PageDown: scrollPageDown(); return;
        default: break;
        }
    }
    interpretKeyEvent(event);
}

void GXCollectionView::interpretKeyEvent(QKeyEvent* event)
{
    // The standard bindings of a text-less list.
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool command = event->modifiers() & Qt::ControlModifier;
    // Tested before the switch because the shortcut is a key with a modifier, and matches follows
    // the platform's own binding.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAllWithMoveFocus(true);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        // Ctrl is tested before Shift. Both together do not arrive here from keyPressEvent, which
        // handles Ctrl+Shift with an arrow itself.
        command ? moveFocusOnly(GXCollectionViewLayoutManager::Left) : shift ? moveLeftAndModifySelection() : moveLeft();
        return;
    case Qt::Key_Right:
        command ? moveFocusOnly(GXCollectionViewLayoutManager::Right) : shift ? moveRightAndModifySelection() : moveRight();
        return;
    case Qt::Key_Up:
        command ? moveFocusOnly(GXCollectionViewLayoutManager::Up) : shift ? moveUpAndModifySelection() : moveUp();
        return;
    case Qt::Key_Down:
        command ? moveFocusOnly(GXCollectionViewLayoutManager::Down) : shift ? moveDownAndModifySelection() : moveDown();
        return;
    case Qt::Key_Home:
        shift ? moveToBeginningOfDocumentAndModifySelection() : scrollToBeginningOfDocument();
        return;
    case Qt::Key_End:
        shift ? moveToEndOfDocumentAndModifySelection() : scrollToEndOfDocument();
        return;
    case Qt::Key_PageUp: scrollPageUp(); return;
    case Qt::Key_PageDown: scrollPageDown(); return;
    case Qt::Key_Delete:
        // With deleting switched off the key is still used up: the event is not ignored, so no
        // parent acts on it.
        if (m_acceptsKeyDelete)
            deleteForward();
        return;
    case Qt::Key_Backspace:
        if (m_acceptsKeyDelete)
            deleteBackward();
        return;
    default:
        event->ignore();
        return;
    }
}

void GXCollectionView::moveFocusOnly(GXCollectionViewLayoutManager::Direction direction)
{
    const qint32 next = m_layoutManager.indexOfDirection(direction, m_layoutManager.focusedIndex());
    // An answer of -1 means there is no item in that direction, and the focus stays.
    if (next != -1)
        m_layoutManager.setFocusedIndex(next);
}

// Selects the first item instead of only scrolling, so Home replaces the selection. An empty grid
// is left alone.
void GXCollectionView::scrollToBeginningOfDocument()
{
    if (count() > 0)
        m_layoutManager.selectAtIndex(0, false, false);
}

void GXCollectionView::scrollToEndOfDocument()
{
    if (count() > 0)
        m_layoutManager.selectAtIndex(count() - 1, false, false);
}

void GXCollectionView::moveToBeginningOfDocumentAndModifySelection()
{
    if (count() > 0)
        m_layoutManager.selectFromBaseIndex(0, true, false);
}

void GXCollectionView::moveToEndOfDocumentAndModifySelection()
{
    if (count() > 0)
        m_layoutManager.selectFromBaseIndex(count() - 1, true, false);
}

// Moves the scroll bar of the stacking direction by one page; selection and focus are not touched.
void GXCollectionView::scrollPageUp()
{
    verticalStack() ? verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub)
                    : horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
}

void GXCollectionView::scrollPageDown()
{
    verticalStack() ? verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd)
                    : horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

void GXCollectionView::selectAllWithMoveFocus(bool moveFocus)
{
    m_layoutManager.selectAll();
    // Keyboard focus is taken only if something was selected. An item that already has the focus
    // keeps it; otherwise the first gets it, so the arrow keys have a place to start.
    if (!m_layoutManager.selectedIndexes().empty() && moveFocus) {
        setFocus(Qt::OtherFocusReason);
        if (m_layoutManager.focusedIndex() == -1)
            m_layoutManager.setFocusedIndex(0);
    }
}

void GXCollectionView::deleteForward()
{
    removeSelectedObjects();
}

void GXCollectionView::deleteBackward()
{
    // With two or more items selected, Backspace removes the selection like Delete. Otherwise it
    // works like a caret before the focused item and removes the one in front: focus 3 removes
    // item 2, while focus 0 or none removes nothing.
    if (m_layoutManager.selectedItemCount() >= 2) {
        deleteForward();
        return;
    }
    const qint32 focus = m_layoutManager.focusedIndex();
    if (focus > 0)
        removeObjectAtIndex(focus - 1);
}

// --- Drag out --------------------------------------------------------------------------------------

std::unique_ptr<QMimeData> GXCollectionView::newDragMimeData()
{
    // Files travel in one of two ways: promised, with the names asked for and the files written
    // when a target reads them, or as a list of paths the delegate supplies now. The kind of data
    // object must be settled before anything is stored in it.
    std::unique_ptr<QMimeData> data;
    if (m_acceptsDropFinder && m_useDropFinderCallback)
        data = std::make_unique<GXPromisedFilesMimeData>(QPointer<GXCollectionView>(this));
    else
        data = std::make_unique<QMimeData>();
    // The grid writes no payload of its own; the delegate writes the application's.
    data->setData(kPasteboardType, QByteArray());
    if (m_acceptsDropFinder && !m_useDropFinderCallback && m_delegate) {
        if (auto paths = m_delegate->collectionViewDropFilenames(this, objectsOfSelection())) {
            QList<QUrl> urls;
            for (const QString& path : *paths)
                urls.append(QUrl::fromLocalFile(path));
            data->setUrls(urls);
        } else {
            data->setUrls({});
        }
    }
    if (m_acceptsDropGMenu) {
        data->setData(kPasteboardTypeGMenu, QByteArray());
        if (m_delegate)
            m_delegate->draggingViewWillDrag(this, data.get());
    }
    if (m_delegate) {
        for (const QString& type : m_delegate->collectionViewWillDragAndDrop(this)) {
            // Only a marker: a drop target calls the grid it finds as the drag's source.
            if (!type.isEmpty() && type != kPasteboardType && type != kPasteboardTypeGMenu)
                data->setData(type, kDragAndDropCallbackName.toUtf8());
        }
    }
    return data;
}

QImage GXCollectionView::dragImageOfObject(const GXCollectionViewItemObjectPtr& object, qint32 count)
{
    // Without an item view there is nothing to paint; startDrag then sets no pixmap.
    GXCollectionViewItem* item = itemOfObject(object);
    if (!item)
        return {};
    // The item may name a part of its view as the drag picture; by default the whole view is used.
    // The size is kept to at least one pixel each way, since QPainter cannot paint on an empty
    // image.
    const QRectF part = item->dragImageViewFrame(item->viewSize()).value_or(QRectF(QPointF(0, 0), item->viewSize()));
    QImage picture(part.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        // Shifts the part to the corner of the picture: with a part starting at (10, 20), that
        // point of the item lands on (0, 0). The inner block ends the painter before the picture
        // is used.
        painter.translate(-part.topLeft());
        // The item is painted fully opaque for the picture, and its own value is put back
        // afterwards, as the same item is also drawn in the grid.
        const double alpha = item->dragImageAlpha();
        item->setDragImageAlpha(1.0);
        item->paint(&painter, this);
        item->setDragImageAlpha(alpha);
    }
    return GXDragImage::imageOfDragOperation(picture, count);
}

Qt::DropActions GXCollectionView::draggingSourceOperationMask(bool local) const
{
    if (local)
        return Qt::CopyAction | Qt::MoveAction;
    return m_acceptsDropFinder ? Qt::CopyAction : Qt::IgnoreAction;
}

void GXCollectionView::mouseDragged(const GXMouseEvent& event)
{
    // Movement cancels the pending Ctrl deselection, so an item dragged with Ctrl held is not
    // taken out of the selection on release.
    m_clearSelectionByCommandKeyItemIndex = -1;
    if (!m_acceptsItemDrag || m_dragMode != DragMouseDownOnItem)
        return;
    // The distance is the sum of both axes: a movement of 3 and 4 counts as 7 and, with a start
    // distance of 10, does not begin a drag.
    if ((event.location - m_mouseDownPt).manhattanLength() < QApplication::startDragDistance())
        return;
    GXCollectionViewItemObjectPtr pressed = objectOfSelectablePoint(m_mouseDownPt);
    // The pointer must still be over the pressed item, and that item must be selected, because the
    // drag carries the selection.
    if (!pressed || !pressed->selected() || objectOfSelectablePoint(event.location) != pressed || !itemOfObject(pressed))
        return;
    startDrag(event);
}

void GXCollectionView::startDrag(const GXMouseEvent& event)
{
    GXCollectionViewItemObjectPtr pressed = objectOfSelectablePoint(m_mouseDownPt);
    setDragMode(DragDragging);
    // The delegate may give its own count for the drag picture; otherwise it is the number of
    // selected items.
    const qint32 n = (m_delegate ? m_delegate->collectionViewGetDragItemCount(this) : std::nullopt)
                         .value_or(m_layoutManager.selectedItemCount());
    const QImage image = dragImageOfObject(pressed, n);
    std::unique_ptr<QMimeData> data = newDragMimeData();

    // The drag runs its own event loop, in which the grid can be destroyed. The guard is tested
    // before any member is used again; the QDrag is a child of the grid and would be gone as well.
    QPointer<GXCollectionView> self(this);
    auto* drag = new QDrag(this);
    // The QDrag takes ownership of the data here.
    drag->setMimeData(data.release());
    if (!image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(image));
        if (m_draggedImageFollowCentering) {
            drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
        } else {
            // Keeps the picture under the pointer where the item was grabbed: a pointer at (130,
            // 90), a cell at (100, 50) and a part at (10, 5) give the hot spot (20, 35).
            const QRectF cell = m_layoutManager.frameOfIndex(indexOfObject(pressed.get()));
            const QRectF part = pressed->dragImageFrameInView();
            drag->setHotSpot((event.location - cell.topLeft() - part.topLeft()).toPoint());
        }
    }
    if (!(m_delegate && m_delegate->collectionViewWillDragImage(this)))
        virtualizingSubviews();

    // A move accepted outside the window removes the dragged objects.
    m_dragOffset = QPointF();
    // An executor, if set, stands in for exec and supplies the resulting action; the steps after
    // it are the same.
    const Qt::DropAction result = m_dragExecutor ? m_dragExecutor(drag)
                                                 : drag->exec(draggingSourceOperationMask(true), Qt::MoveAction);
    if (!self)
        return;
    if (m_acceptsDropRemove)
        draggedImageEndedAt(QCursor::pos(), result);
    setDragMode(DragIdle);
    drag->deleteLater();
    if (!(m_delegate && m_delegate->collectionViewDidDragImage(this)))
        virtualizingSubviews();
}

void GXCollectionView::draggedImageEndedAt(const QPoint& globalPosition, Qt::DropAction operation)
{
    if (!m_acceptsDropRemove || !window())
        return;
    // Only a move that a target outside the window accepted takes the items away; a copy, a
    // refused drop or a release over nothing leaves them where they are.
    if (operation == Qt::MoveAction && !window()->frameGeometry().contains(globalPosition))
        removeObjects(objectsOfSelection());
}

QStringList GXCollectionView::namesOfPromisedFilesDroppedAtDestination(const QString& folder)
{
    // Writing files can take a while and may let events through; a request that arrives during the
    // delegate's call gets an empty list instead of starting a second write.
    if (m_promisedDragging || !m_delegate)
        return {};
    m_promisedDragging = true;
    const QStringList names = m_delegate->collectionViewNamesOfPromisedFilesDroppedAtDestination(this, folder);
    m_promisedDragging = false;
    return names;
}

StatusCode GXCollectionView::prepareDrop(QMimeData* data, const QVariantMap& nodeInfo)
{
    // Without a delegate there is nobody to object, so the answer is kStatusOK, here and in
    // disposeDrop.
    return m_delegate ? m_delegate->draggingViewWillDrop(this, data, nodeInfo) : kStatusOK;
}

StatusCode GXCollectionView::disposeDrop(QMimeData* data, const QVariantMap& nodeInfo, bool succeeded)
{
    return m_delegate ? m_delegate->draggingViewDidDrop(this, data, nodeInfo, succeeded) : kStatusOK;
}

QVariant GXCollectionView::collectionViewDidDragAndDrop(const QVariant& parameter)
{
    return m_delegate ? m_delegate->collectionViewDidDragAndDrop(this, parameter) : QVariant();
}

// --- Drop in ---------------------------------------------------------------------------------------

bool GXCollectionView::collectionViewWillItemMoveByDragging(qint32 toIndex, const GXIndexSet& fromIndexes)
{
    return m_delegate && m_delegate->collectionViewWillItemMoveByDragging(this, toIndex, fromIndexes);
}

Qt::DropAction GXCollectionView::draggingEntered(const GXDraggingInfo& info)
{
    if (!info.mimeData)
        return Qt::IgnoreAction;
    // The grid's own type is tested before URLs, here and in the later steps, because a drag from
    // a grid can carry both. In the other order, reordering could be taken for a drop of files.
    if (info.mimeData->hasFormat(kPasteboardType))
        return Qt::MoveAction;
    if (m_acceptsDropFromFinder && info.mimeData->hasUrls() && m_delegate)
        return m_delegate->collectionViewDraggingEnteredFromFinder(this, info);
    return Qt::IgnoreAction;
}

// Finds the item and the side of it where a drop would insert, and stores them for painting and
// for performDragOperation. Only a drag that began in this grid gets a target.
Qt::DropAction GXCollectionView::draggingUpdated(const GXDraggingInfo& info)
{
    if (!info.mimeData)
        return Qt::IgnoreAction;
    if (info.mimeData->hasFormat(kPasteboardType)) {
        if (m_delegate && !m_delegate->collectionViewWillDraggingUpdated(this, info))
            return Qt::IgnoreAction;
        if (info.source == this && m_acceptsMoveItem) {
            // Takes back the forbidden cursor that a drag from another source may have left.
            unsetCursor();
            qint32 target = m_layoutManager.indexOfPoint(info.location);
            if (target != -1) {
                const QRectF cell = m_layoutManager.frameOfIndex(target);
                // In a single column the insertion point is above or below an item, so the
                // vertical middle decides; in several columns it is left or right of it.
                if (m_layoutManager.columns() == 1) {
                    m_dropDownSide = info.location.y() >= cell.center().y();
                } else if (auto object = objectAtIndex(target)) {
                    const QRectF last = object->lastFrame();
                    // The middle is that of the item's last frame, which can be narrower than its
                    // cell: a cell starting at 100 with a frame 80 wide has it at 140, so a
                    // pointer at 150 means the right side.
                    const double middle = cell.left() + (last.isNull() ? cell.width() : last.width()) / 2;
                    m_dropRightSide = info.location.x() >= middle;
                } else {
                    target = -1;
                }
            }
            if (target != -1) {
                const bool lowerSide = m_layoutManager.columns() == 1 ? m_dropDownSide : m_dropRightSide;
                const qint32 pressed = m_layoutManager.indexOfPoint(m_mouseDownPt);
                // Leaves out places that would not move the pressed item. With item 4 pressed
                // these are item 4 itself, the near side of item 5 and the far side of item 3.
                if (pressed == target || (pressed == target - 1 && !lowerSide) || (pressed == target + 1 && lowerSide))
                    target = -1;
            }
            m_dropTargetIndex = target;
            viewport()->update();
            // Move is answered even without a target, so the drag stays accepted over such places;
            // performDragOperation refuses the drop there.
            return Qt::MoveAction;
        }
        if (info.source == this)
            return Qt::IgnoreAction;
        if (m_acceptsMoveItem)
            setCursor(Qt::ForbiddenCursor);
        return Qt::IgnoreAction;
    }
    if (m_acceptsDropFromFinder && info.mimeData->hasUrls() && m_delegate)
        return m_delegate->collectionViewDraggingUpdatedFromFinder(this, info);
    return Qt::IgnoreAction;
}

void GXCollectionView::draggingExited(const GXDraggingInfo& info)
{
    if (info.mimeData && info.mimeData->hasFormat(kPasteboardType)) {
        m_dropTargetIndex = -1;
        viewport()->update();
    }
    unsetCursor();
}

bool GXCollectionView::performDragOperation(const GXDraggingInfo& info)
{
    if (!info.mimeData)
        return false;
    if (info.mimeData->hasFormat(kPasteboardType)) {
        // No target means that the drop would change nothing or that the drag came from another
        // grid.
        if (m_dropTargetIndex == -1)
            return false;
        const bool lowerSide = m_layoutManager.columns() == 1 ? m_dropDownSide : m_dropRightSide;
        // The destination is a gap counted in the order before the move: the near side of item 3
        // gives 3, its far side gives 4.
        const qint32 destination = m_dropTargetIndex + (lowerSide ? 1 : 0);
        // A copy, because the delegate or the move can change the selection while it is in use.
        // All selected items move, not just the pressed one.
        const GXIndexSet from = m_layoutManager.selectedIndexes();
        if (!collectionViewWillItemMoveByDragging(destination, from))
            m_layoutManager.moveToIndexSet(destination, from);
        m_dropTargetIndex = -1;
        viewport()->update();
        return true;
    }
    if (m_acceptsDropFromFinder && info.mimeData->hasUrls() && m_delegate) {
        QStringList paths;
        for (const QUrl& url : info.mimeData->urls()) {
            // Only local files have a path; other URLs, such as links to web pages, are left out,
            // so the delegate may get an empty list.
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
        return m_delegate->collectionViewDidDragAndDropFromFinder(this, paths);
    }
    return false;
}

void GXCollectionView::draggingEnded(const GXDraggingInfo& info)
{
    if (info.mimeData && info.mimeData->hasUrls() && m_delegate && QRectF(QPointF(0, 0), frameSize()).contains(info.location))
        m_delegate->collectionViewDraggingEndedFromFinder(this, info);
}

GXDraggingInfo GXCollectionView::draggingInfoOf(const QDropEvent* event) const
{
    // The mime data belongs to the running drag, so the struct is good only while the event is
    // handled. The source is null for a drag from another application. Positions are turned into
    // document coordinates, which the layout manager's lookups expect.
    GXDraggingInfo info;
    info.mimeData = event->mimeData();
    info.source = event->source();
    info.location = documentPointFromViewport(event->position());
    info.possibleActions = event->possibleActions();
    return info;
}

void GXCollectionView::dragEnterEvent(QDragEnterEvent* event)
{
    GXDraggingInfo info = draggingInfoOf(event);
    info.location = documentPointFromViewport(event->position());
    const Qt::DropAction action = draggingEntered(info);
    // Ignoring the enter event also means that Qt sends no move events for this drag, so
    // draggingUpdated runs only for drags accepted here.
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void GXCollectionView::dragMoveEvent(QDragMoveEvent* event)
{
    GXDraggingInfo info = draggingInfoOf(event);
    info.location = documentPointFromViewport(event->position());
    const Qt::DropAction action = draggingUpdated(info);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void GXCollectionView::dragLeaveEvent(QDragLeaveEvent*)
{
    GXDraggingInfo info;
    info.mimeData = nullptr;
    // A leave event brings neither data nor a position, so the insertion mark and the cursor are
    // reset whatever was being dragged.
    m_dropTargetIndex = -1;
    viewport()->update();
    unsetCursor();
}

void GXCollectionView::dropEvent(QDropEvent* event)
{
    GXDraggingInfo info = draggingInfoOf(event);
    info.location = documentPointFromViewport(event->position());
    if (performDragOperation(info)) {
        // This action becomes the result of the drag in startDrag. A reorder reports a move, but
        // draggedImageEndedAt removes nothing for it, as the pointer is then inside the window.
        // Files are reported as copied, so their source has no reason to delete them.
        event->setDropAction(info.mimeData->hasFormat(kPasteboardType) ? Qt::MoveAction : Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
    // Runs after a refused drop as well as an accepted one, so the delegate can end what it began
    // on entering.
    draggingEnded(info);
}
