/*
 * Shows the navigation tree and turns mouse, keyboard, menu and drag events into calls on its
 * TreeViewController, which decides what they mean. Expansion, editing and drops each pass through
 * one path here, so that the controller can refuse or follow them. The sideways position is kept
 * in m_sideways apart from the scroll bar, whose value is clamped whenever the column or the tree
 * narrows; m_placing marks the moves made here. While m_followSelection is set, each new layout
 * brings the selected row back into sight.
 */
#include "app/tree/GlobalMenuOutlineView.h"

#include "app/tree/DirectoryInfo.h"
#include "app/tree/GMenuTextFieldCell.h"
#include "app/tree/GMenuTextFieldCellColors.h"
#include "app/tree/GlobalMenuPasteboard.h"
#include "app/tree/GlobalMenuTreeModel.h"
#include "app/tree/TreeViewController.h"

#include "common/ui/FocusRing.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXFontColors.h"
#include "controls/appearance/GXGlobalMenuColors.h"
#include "controls/appearance/GXPartsImage.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int kIndentation = 16;
constexpr int kDropMargin = 5;

} // namespace

GlobalMenuOutlineView::GlobalMenuOutlineView(TreeViewController* controller, QWidget* parent)
    : QTreeView(parent)
    , m_controller(controller)
{
    FocusRing::setDrawsOwnRing(this);
    setHeaderHidden(true);
    // The column's width is set by showHideHorizontalScroller(); a stretching last section would
    // override it.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    setUniformRowHeights(false);
    // Every expansion and collapse goes through expandItem()/collapseItem().
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setRootIsDecorated(true);
    setIndentation(kIndentation);
    // A scroll bar moved by the user ends following the selection.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { m_followSelection = false; });
    // Wherever the scroller is moved from (the wheel, the scroll view's own scroller, a drag
    // near the edge), that is where the tree stands sideways; a scroller pushed back by a
    // column too narrow keeps the place to come back to.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // With 120 remembered, a column that now allows only 80 sends the value 80, which is also
        // the maximum; 120 is kept, and the tree can return there once the column widens.
        if (!m_placing && !(value == horizontalScrollBar()->maximum() && m_sideways > value))
            m_sideways = value;
    });
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setMouseTracking(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The hidden bars still hold the range and value that all scrolling here reads and sets.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAutoScroll(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, GMenuTextFieldCellColors::normalBackgroundColor());
    colours.setColor(QPalette::Window, GMenuTextFieldCellColors::normalBackgroundColor());
    colours.setColor(QPalette::Text, GXFontColors::normalColor());
    setPalette(colours);
    viewport()->setAutoFillBackground(true);
}

GlobalMenuOutlineView::~GlobalMenuOutlineView() = default;

void GlobalMenuOutlineView::setDisplayName(const QString& name)
{
    // A null name is ignored, while an empty one that is not null is taken.
    if (!name.isNull() && name != m_displayName)
        m_displayName = name;
}

// --- Expansion -------------------------------------------------------------------------------

void GlobalMenuOutlineView::expandItem(const QModelIndex& item)
{
    // Leaves and rows already open stop here, so the controller gets no expansion calls for them.
    if (!item.isValid() || isExpanded(item) || !model()->hasChildren(item))
        return;
    if (!m_controller->outlineViewShouldExpandItem())
        return;
    // The controller may change the model while it prepares the expansion. The persistent index
    // follows the row if it moves and turns invalid if it is removed, in which case nothing is
    // opened and no closing call is made.
    const QPersistentModelIndex keep(item);
    m_controller->outlineViewItemWillExpand(keep);
    if (!keep.isValid())
        return;
    expand(keep);
    m_controller->outlineViewItemDidExpand(keep);
}

void GlobalMenuOutlineView::collapseItem(const QModelIndex& item)
{
    // The controller is told before and after, as with expanding, but it is not asked for
    // permission.
    if (!item.isValid() || !isExpanded(item))
        return;
    const QPersistentModelIndex keep(item);
    m_controller->outlineViewItemWillCollapse(keep);
    if (!keep.isValid())
        return;
    collapse(keep);
    m_controller->outlineViewItemDidCollapse(keep);
}

void GlobalMenuOutlineView::toggleItem(const QModelIndex& item)
{
    if (isExpanded(item))
        collapseItem(item);
    else
        expandItem(item);
}

// The triangle's place is the strip one indentation wide just left of the cell: a cell starting at
// x 48 has it from 32 to 47. Leaves and rows not laid out give an empty rectangle, which contains
// no point, so callers can test it directly.
QRect GlobalMenuOutlineView::disclosureRect(const QModelIndex& item) const
{
    if (!item.isValid() || !model()->hasChildren(item))
        return {};
    const QRect cell = visualRect(item);
    if (!cell.isValid())
        return {};
    return QRect(cell.left() - indentation(), cell.top(), indentation(), cell.height());
}

// --- Drawing ---------------------------------------------------------------------------------

void GlobalMenuOutlineView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Filled from the viewport's left edge over its full width, so that the selection covers the
    // indentation and stays put when the tree scrolls sideways.
    if (selectionModel() && selectionModel()->isSelected(index)) {
        painter->save();
        painter->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()),
                          GXGlobalMenuColors::selectBackgroundColor());
        painter->restore();
    }
    // The row's own fill is drawn above; the style draws none.
    QStyleOptionViewItem plain = option;
    plain.palette.setColor(QPalette::Highlight, Qt::transparent);
    plain.state &= ~QStyle::State_HasFocus;
    QTreeView::drawRow(painter, plain, index);
}

void GlobalMenuOutlineView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    // The base class is not called, so the style draws no branch lines or arrows of its own;
    // leaves get nothing.
    if (!model()->hasChildren(index))
        return;
    const auto images = isExpanded(index) ? m_controller->outlineCellAlternateImage() : m_controller->outlineCellImage();
    if (!images)
        return;
    const QImage image = m_hoverTriangle == QPersistentModelIndex(index) ? images->select() : images->normal();
    if (image.isNull())
        return;
    // The rectangle spans all the indentation left of the cell, and only its last step holds the
    // triangle. With 48 pixels from x 0 the slot starts at 32, the same place disclosureRect()
    // gives for clicks.
    const QRect slot(rect.right() + 1 - indentation(), rect.top(), indentation(), rect.height());
    const QSizeF size = image.deviceIndependentSize();
    const QPointF origin(slot.left() + std::floor((slot.width() - size.width()) / 2),
                         slot.top() + std::floor((slot.height() - size.height()) / 2));
    const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(index);
    painter->save();
    // The triangle fades together with its row while setOpaque() has the node marked as dragged.
    if (node && !node->isOpaque())
        painter->setOpacity(GMenuTextFieldCell::kDragNodeColorAlpha);
    painter->drawImage(origin, image);
    painter->restore();
}

void GlobalMenuOutlineView::paintEvent(QPaintEvent* event)
{
    // The rows are painted first, since the ring and the drop mark must lie on top of them.
    QTreeView::paintEvent(event);
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    // Where the keys go shows: a ring round the tree while it has the keyboard.
    if (hasFocus()) {
        // The two-pixel pen is centred on its path, so the rectangle is drawn in by one pixel to
        // keep the whole stroke inside the viewport.
        painter.setPen(QPen(FocusRing::color(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
    if (!m_dropTarget.valid || m_dropTarget.operation == 0)
        return;
    const QColor mark = GXFontColors::selectColor();
    // A negative child index means a drop onto the item itself, shown as a frame round its row;
    // otherwise a line shows where between the rows it would go.
    if (m_dropTarget.childIndex < 0) {
        const QRect row = visualRect(m_dropTarget.item);
        painter.setPen(QPen(mark, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(row).adjusted(1, 1, -1, -1), 3, 3);
        return;
    }
    const int y = insertionY(m_dropTarget.item, m_dropTarget.childIndex);
    int depth = 0;
    for (QModelIndex i = m_dropTarget.item; i.isValid(); i = i.parent())
        ++depth;
    // The line starts where the new row's cell would: at 16 for a top-level place, at 32 under a
    // top-level item, less the distance scrolled sideways.
    const int x = (depth + 1) * indentation() - horizontalScrollBar()->value();
    painter.setPen(QPen(mark, 2));
    painter.drawLine(x, y, viewport()->width() - 4, y);
    painter.setBrush(mark);
    painter.drawEllipse(QPointF(x, y), 3, 3);
}

// Gives the viewport height at which a row inserted at childIndex would begin. Before an existing
// child that is the child's top; in a parent without children it is just below the parent, or 0
// for an empty tree.
int GlobalMenuOutlineView::insertionY(const QModelIndex& parent, int childIndex) const
{
    const int rows = model()->rowCount(parent);
    if (childIndex < rows)
        return visualRect(model()->index(childIndex, 0, parent)).top();
    if (childIndex == 0)
        return parent.isValid() ? visualRect(parent).bottom() + 1 : 0;
    // After the last child the line must clear everything open beneath it. If that child is open
    // and shows three rows, the walk goes down to the third and returns the pixel below it.
    QModelIndex last = model()->index(childIndex - 1, 0, parent);
    while (isExpanded(last) && model()->rowCount(last) > 0)
        last = model()->index(model()->rowCount(last) - 1, 0, last);
    return visualRect(last).bottom() + 1;
}

QPixmap GlobalMenuOutlineView::dragImageForRows(const QList<QModelIndex>& items) const
{
    // Only the first item is drawn, however many are passed; an empty list or an index without a
    // node gives a null pixmap.
    if (items.isEmpty())
        return {};
    const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(items.first());
    if (!node)
        return {};
    const QFont font = items.first().data(Qt::FontRole).value<QFont>();
    const QFontMetricsF metrics(font);
    const double tw = std::ceil(metrics.horizontalAdvance(node->displayName()));
    const double th = std::ceil(metrics.height());
    const QImage icon = node->icon();
    const double iw = icon.isNull() ? 0 : GMenuTextFieldCell::kNodeIconSize;
    const double ih = icon.isNull() ? 0 : GMenuTextFieldCell::kNodeIconSize;
    const double m = kDragImgEdgeWidthMargin;
    const QSizeF size(m + iw + GMenuTextFieldCell::kColumnWidthMargin + tw + m, th + 4);
    const qreal dpr = devicePixelRatioF();
    // The pixmap is allocated in device pixels, and the ratio set next lets the drawing below use
    // logical units. At ratio 2 a 100 by 20 image holds 200 by 40 pixels.
    QPixmap pixmap((size * dpr).toSize());
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor back = GXBasicWindowColors::baseColor();
    back.setAlphaF(float(kDragImgBackColorAlpha));
    QColor frame = QColor::fromRgbF(0.8f, 0.8f, 0.8f, float(kDragImgFrameColorAlpha));
    painter.setPen(QPen(frame, kDragImgFrameLineWidth));
    painter.setBrush(back);
    painter.drawRoundedRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), kDragImgFrameRadius, kDragImgFrameRadius);
    if (!icon.isNull())
        painter.drawImage(QRectF(m, std::floor((size.height() - ih) / 2), iw, ih), icon);
    painter.setFont(font);
    painter.setPen(GXFontColors::normalColor());
    painter.drawText(QRectF(iw + m + GMenuTextFieldCell::kColumnWidthMargin, std::floor((size.height() - th) / 2), tw, th),
                     Qt::AlignLeft | Qt::AlignVCenter, node->displayName());
    return pixmap;
}

void GlobalMenuOutlineView::setOpaque(bool opaque, const QList<QPersistentModelIndex>& items)
{
    // Recurses through the model rather than the visible rows, so that children of collapsed items
    // are marked too. An invalid index stands for the root, so the walk then covers the whole
    // tree.
    const std::function<void(const QModelIndex&)> mark = [&](const QModelIndex& item) {
        if (DirectoryInfo* node = m_controller->oTreeController()->nodeAt(item))
            node->setIsOpaque(opaque);
        for (int row = 0; row < model()->rowCount(item); ++row)
            mark(model()->index(row, 0, item));
    };
    for (const QPersistentModelIndex& item : items)
        mark(item);
    viewport()->update();
}

void GlobalMenuOutlineView::showHideHorizontalScroller()
{
    if (!model())
        return;
    // The column is never narrower than this, so that short names still fill the tree. Only when
    // some row needs more does the sideways scroll bar get a range.
    double width = viewport()->width() - GMenuTextFieldCell::kColumnWidthMargin;
    // Kept within bounds: names seen long ago are measured again.
    constexpr qsizetype kMaxNameWidths = 100000;
    if (m_nameWidthCount > kMaxNameWidths) {
        m_nameWidths.clear();
        m_nameWidthCount = 0;
    }
    const auto nameWidth = [this](const QFont& font, const QString& name) {
        // Widths are kept per font, because the same name measures differently in another one. The
        // search yields an entry of the list, whose own table is then looked up by name.
        auto known = std::find_if(m_nameWidths.begin(), m_nameWidths.end(),
                                  [&font](const auto& entry) { return entry.first == font; });
        if (known == m_nameWidths.end()) {
            m_nameWidths.emplace_back(font, QHash<QString, double>());
            // The iterator from the search was the old end, so it is taken anew to reach the entry
            // just added.
            known = std::prev(m_nameWidths.end());
        }
        auto found = known->second.constFind(name);
        if (found != known->second.constEnd())
            return *found;
        const double measured = QFontMetricsF(font).horizontalAdvance(name);
        known->second.insert(name, measured);
        ++m_nameWidthCount;
        return measured;
    };
    // Every row that is shown: its indentation, icon and name.
    const std::function<void(const QModelIndex&, int)> measure = [&](const QModelIndex& parent, int depth) {
        for (int row = 0; row < model()->rowCount(parent); ++row) {
            const QModelIndex item = model()->index(row, 0, parent);
            const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(item);
            if (!node)
                continue;
            const double x = (depth + 1) * indentation();
            const double t = std::floor(nameWidth(item.data(Qt::FontRole).value<QFont>(), node->displayName()));
            // For a row one level down with an icon and a name 80 wide, this is 32 + 21 + 80 + 1 +
            // 8 = 142, plus the margin twice.
            const double needed = x + GMenuTextFieldCell::kColumnWidthMargin + (node->icon().isNull() ? 0 : 21) + t + 1
                + GMenuTextFieldCell::kColumnWidthMargin + 8;
            width = std::max(width, needed);
            // Closed branches do not count, so the width holds only for what is open now and has
            // to be measured again after an expansion or collapse.
            if (isExpanded(item))
                measure(item, depth + 1);
        }
    };
    measure(QModelIndex(), 0);
    const int w = int(std::ceil(width));
    // An unchanged width is not set again, which spares the tree a needless layout.
    if (header()->sectionSize(0) != w)
        header()->resizeSection(0, w);
}

void GlobalMenuOutlineView::scrollSelectRowToVisible(ScrollHint hint)
{
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (!selected.isEmpty())
        scrollTo(selected.first(), hint);
}

// Remembers the place asked for even where the scroll bar cannot reach it: with a maximum of 150,
// a request for 200 shows 150 but keeps 200. The flag is a plain bool cleared at the end, so this
// must not be called from inside another stretch that relies on m_placing.
void GlobalMenuOutlineView::setSideways(int x)
{
    m_sideways = std::max(0, x);
    m_placing = true;
    horizontalScrollBar()->setValue(m_sideways);
    m_placing = false;
}

void GlobalMenuOutlineView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    // The one column is as wide as the widest name, so the standard scroll would also move
    // sideways, to the column's start or its middle: here it moves the rows up or down only.
    m_placing = true;
    QTreeView::scrollTo(index, hint);
    // Undoes any sideways move of the standard scroll before the place for this row is worked out,
    // so that sidewaysShowing() measures from the remembered position.
    horizontalScrollBar()->setValue(m_sideways);
    m_placing = false;
    // A tree being hidden (a screen that takes the whole window) passes through a width of
    // nothing, and one shown again through its narrowest: no place sideways is taken there.
    if (!isVisible() || viewport()->width() < 4 * indentation())
        return;
    const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(index);
    if (!node)
        return;
    const QFontMetricsF metrics(index.data(Qt::FontRole).value<QFont>());
    int need = int(std::ceil(metrics.horizontalAdvance(node->displayName())));
    // While the tree follows the selection at the start, it stays at its left edge as long as
    // the name can be read there, and otherwise moves no further than that needs: the same
    // place whatever widths the tree passed through on the way.
    if (m_followSelection) {
        // Asks for the first letters and an ellipsis at most; a shorter name asks only for its own
        // width. A long name therefore does not pull the tree away from its left edge.
        const double few = kFollowedNameLetters * metrics.averageCharWidth() + metrics.horizontalAdvance(QChar(0x2026));
        need = std::min(need, int(std::ceil(few)));
        setSideways(sidewaysShowing(index, 0, need, true));
        return;
    }
    // Starting from the present place, the tree moves only if the name is not already in sight.
    setSideways(sidewaysShowing(index, m_sideways, need, true));
}

// Returns the scroll position nearest to from that shows the wanted part of the row, without
// scrolling. A row not laid out gives from back unchanged.
int GlobalMenuOutlineView::sidewaysShowing(const QModelIndex& item, int from, int need, bool withIcon) const
{
    const QRect row = visualRect(item);
    if (!row.isValid())
        return from;
    const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(item);
    const int margin = int(GMenuTextFieldCell::kColumnWidthMargin);
    const int width = viewport()->width();
    // In the column's coordinates.
    const int rowLeft = row.left() + horizontalScrollBar()->value();
    const int triangle = rowLeft - indentation();
    const int nameStart = rowLeft + margin
        + (node && !node->icon().isNull() ? int(GMenuTextFieldCell::kNodeIconSize) + margin : 0);
    // From the icon (or the name's start) to the end of what is read, that end no further in
    // than the tree is wide.
    const int start = withIcon ? rowLeft : nameStart - margin;
    // Capping the end at one tree width past the start keeps end - width from exceeding start,
    // which std::clamp requires of its bounds. A name too long to fit is thus shown from its
    // start.
    const int end = std::min(nameStart + need + margin, start + width);
    int x = std::clamp(from, end - width, start);
    // The triangle is brought in too when the end still fits. In a tree 200 wide, with start 40,
    // end 150 and from 100, the clamp gives 40 and the triangle at 24 then draws x back to 24.
    if (triangle >= end - width)
        x = std::min(x, triangle);
    return std::max(0, x);
}

void GlobalMenuOutlineView::followSelection()
{
    // Stays set until a key, a press, the wheel, a scroll bar action or the start of editing
    // clears it.
    m_followSelection = true;
    scrollSelectRowToVisible(PositionAtCenter);
}

void GlobalMenuOutlineView::updateGeometries()
{
    // The column's width or the tree's may push the scroller back: where the tree stands
    // sideways stays, and it goes back there as far as the column now allows.
    m_placing = true;
    QTreeView::updateGeometries();
    horizontalScrollBar()->setValue(m_sideways);
    m_placing = false;
    // Rows arriving, the column growing (and its scroll bar coming) or the window's size move
    // the selected row; it is brought back until the user takes the tree over.
    if (m_followSelection && !m_following) {
        // Scrolling may lay out the tree and so come back into this method; the flag stops it from
        // calling itself again.
        m_following = true;
        scrollSelectRowToVisible(PositionAtCenter);
        m_following = false;
    }
}

void GlobalMenuOutlineView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    // A row chosen by a click, too (the standard press holds the scroll back), comes into sight
    // with its name.
    if (current.isValid() && isVisible() && state() != QAbstractItemView::EditingState)
        scrollTo(current);
}

void GlobalMenuOutlineView::mainWindowDidEndEditing()
{
    setFocus(Qt::OtherFocusReason);
}

// --- Selection and editing -------------------------------------------------------------------

QItemSelectionModel::SelectionFlags GlobalMenuOutlineView::selectionCommand(const QModelIndex& index,
                                                                            const QEvent* event) const
{
    // One row is always selected: a click elsewhere, or with Ctrl, changes nothing else.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    if (event && event->type() == QEvent::MouseButtonRelease)
        return QItemSelectionModel::NoUpdate;
    // Moving with the button down must not select the rows passed over; the press has already made
    // the choice.
    if (event && event->type() == QEvent::MouseMove)
        return QItemSelectionModel::NoUpdate;
    // Key presses and calls without an event end here as well, so modifiers neither extend nor
    // toggle the selection.
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void GlobalMenuOutlineView::editColumn(const QModelIndex& item)
{
    if (m_isShowMenu || !item.isValid())
        return;
    // Remembers the name as it stood before editing.
    if (const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(item))
        m_displayName = node->displayName();
    m_clickedRowEdit = item.row();
    m_editedIndex = item;
    // The name is edited where it is read: its row in sight, the start of its name and the
    // field beside it inside the tree, the tree held there while the field is open.
    m_followSelection = false;
    scrollTo(item);
    // In a tree narrower than the field, only as much as fits is asked for. The icon is left out
    // of the reckoning below, so the room goes to the field.
    const int field = std::min(viewport()->width() - int(GMenuTextFieldCell::kColumnWidthMargin), GMenuTextFieldCell::kFieldWidth);
    setSideways(sidewaysShowing(item, m_sideways, field, false));
    QTreeView::edit(item, QAbstractItemView::AllEditTriggers, nullptr);
}

// Only the trigger that editColumn() passes gets through, so clicks, keys and timers of the base
// class cannot open an editor and skip the preparation there.
bool GlobalMenuOutlineView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger != QAbstractItemView::AllEditTriggers)
        return false;
    return QTreeView::edit(index, trigger, event);
}

void GlobalMenuOutlineView::endEditing()
{
    if (state() != QAbstractItemView::EditingState || !m_editedIndex.isValid())
        return;
    // The text is committed first, because closing releases the editor. NoHint keeps the view from
    // moving on to edit another item.
    if (QWidget* editor = indexWidget(m_editedIndex)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GlobalMenuOutlineView::focusInEvent(QFocusEvent* event)
{
    m_isFirstResponder = true;
    QTreeView::focusInEvent(event);
    // paintEvent() draws the focus ring over the whole viewport, so gaining the focus repaints all
    // of it, and losing it does the same.
    viewport()->update();
}

void GlobalMenuOutlineView::focusOutEvent(QFocusEvent* event)
{
    m_isFirstResponder = false;
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

// --- Pointer ---------------------------------------------------------------------------------

void GlobalMenuOutlineView::updateHover(const QPoint& point)
{
    const bool inside = viewport()->rect().contains(point);
    const QModelIndex row = inside ? indexAt(point) : QModelIndex();
    QModelIndex triangle;
    if (inside) {
        // The triangle lies one indentation left of its cell, so the point is also looked up that
        // much further right; whichever row's triangle really contains the point is taken.
        const QModelIndex at = indexAt(QPoint(point.x() + indentation(), point.y()));
        for (const QModelIndex& candidate : { row, at }) {
            if (candidate.isValid() && disclosureRect(candidate).contains(point))
                triangle = candidate;
        }
    }
    if (QPersistentModelIndex(triangle) != m_hoverTriangle) {
        // The old triangle's rectangle is derived from m_hoverTriangle, so it has to be marked for
        // repainting before the member changes; the new one follows. The hovered row below is
        // handled in the same order.
        viewport()->update(disclosureRect(m_hoverTriangle));
        m_hoverTriangle = triangle;
        viewport()->update(disclosureRect(triangle));
    }
    if (QPersistentModelIndex(row) != m_hoverIndex) {
        // The cell's rectangle leaves out the indentation, so it is widened far to both sides to
        // repaint the row across the tree.
        if (m_hoverIndex.isValid())
            viewport()->update(visualRect(m_hoverIndex).adjusted(-1000, 0, 1000, 0));
        m_hoverIndex = row;
        if (row.isValid())
            viewport()->update(visualRect(row).adjusted(-1000, 0, 1000, 0));
    }
}

void GlobalMenuOutlineView::mouseMoveEvent(QMouseEvent* event)
{
    updateHover(event->position().toPoint());
    // The base class was not given this press, so it must not see the moves either, or it could
    // start a drag or a selection from them.
    if (m_pressHandled)
        return;
    QTreeView::mouseMoveEvent(event);
}

void GlobalMenuOutlineView::dropHover()
{
    // Forgets the hovered row only; a highlighted triangle stays until the next move or leave
    // event.
    if (m_hoverIndex.isValid())
        viewport()->update(visualRect(m_hoverIndex).adjusted(-1000, 0, 1000, 0));
    m_hoverIndex = QPersistentModelIndex();
}

void GlobalMenuOutlineView::leaveEvent(QEvent* event)
{
    if (m_hoverIndex.isValid() || m_hoverTriangle.isValid()) {
        m_hoverIndex = QPersistentModelIndex();
        m_hoverTriangle = QPersistentModelIndex();
        viewport()->update();
    }
    QTreeView::leaveEvent(event);
}

void GlobalMenuOutlineView::wheelEvent(QWheelEvent* event)
{
    m_followSelection = false;
    updateHover(event->position().toPoint());
    QTreeView::wheelEvent(event);
}

void GlobalMenuOutlineView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    m_followSelection = false;
    m_pressHandled = false;
    m_isMouseDragged = false;
    if (!viewport()->rect().contains(point))
        return;
    // Read before the standard press below can change the selection, so that the release can tell
    // the controller what was selected before the click.
    m_pressLastNode = m_controller->savedSelectionNode();
    if (window() && !window()->isActiveWindow())
        window()->activateWindow();
    const QModelIndex item = indexAt(point);
    // startDrag() drags this row, the one under the press, rather than the one the pointer has
    // reached since.
    m_pressIndex = item;
    // A triangle opens or closes its item alone, with or without Alt.
    const QModelIndex at = indexAt(QPoint(point.x() + indentation(), point.y()));
    for (const QModelIndex& candidate : { item, at }) {
        if (event->button() == Qt::LeftButton && candidate.isValid() && disclosureRect(candidate).contains(point)) {
            m_pressHandled = true;
            toggleItem(candidate);
            return;
        }
    }
    if (event->button() == Qt::RightButton) {
        // The menu acts on the row under the pointer without selecting it.
        m_pressHandled = true;
        return;
    }
    QTreeView::mousePressEvent(event);
}

void GlobalMenuOutlineView::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is cleared on every release, and the base class gets the release only if it also
    // got the press.
    const bool handled = m_pressHandled;
    m_pressHandled = false;
    if (!handled)
        QTreeView::mouseReleaseEvent(event);
    // startDrag() sets this, so that the end of a drag is not reported as a click.
    if (m_isMouseDragged) {
        m_isMouseDragged = false;
        return;
    }
    // Clicks on a triangle and double clicks are reported too; only the button is tested here, not
    // who handled the press.
    if (event->button() == Qt::LeftButton)
        m_controller->didClickNodeItem(event->position().toPoint(), m_pressLastNode);
    m_pressLastNode.reset();
}

void GlobalMenuOutlineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The second click of a double click is a click too (a selected add-on node refreshes).
    m_pressLastNode = m_controller->savedSelectionNode();
    m_isMouseDragged = false;
    const QModelIndex item = indexAt(point);
    if (item.isValid() && disclosureRect(item).contains(point)) {
        // The second click on a triangle: another toggle.
        m_pressHandled = true;
        toggleItem(item);
        return;
    }
    // Keeps the release that follows away from the base class, which did not see this double
    // click.
    m_pressHandled = true;
    doubleActionWithLocation(point);
}

void GlobalMenuOutlineView::doubleActionWithLocation(const QPoint& point)
{
    if (!viewport()->rect().contains(point))
        return;
    const QModelIndex item = indexAt(point);
    if (!item.isValid())
        return;
    const QRect triangle = disclosureRect(item);
    // Leaves have an empty triangle rectangle and do nothing. For the others only a point right of
    // the triangle counts, so clicks in the indentation do not toggle.
    if (!triangle.isEmpty() && point.x() > triangle.right())
        toggleItem(item);
}

// --- Keys ------------------------------------------------------------------------------------

bool GlobalMenuOutlineView::isFolderCommandKey(const QKeyEvent* event)
{
    const int key = event->key();
    // Keys on the number pad carry an extra modifier; without removing it, Delete there would not
    // match. Any other addition, such as Shift with Ctrl, makes the key not one of the tree's own.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier)
        return key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_Backspace || key == Qt::Key_Delete;
    // Delete and F2 as Linux desktops have them, beside Ctrl+Delete and the menu's Rename.
    return modifiers == Qt::NoModifier && (key == Qt::Key_Delete || key == Qt::Key_F2);
}

bool GlobalMenuOutlineView::event(QEvent* event)
{
    // The tree's own keys act on the tree's folder, not through the window's menus on the
    // folder view's photos.
    if (event->type() == QEvent::ShortcutOverride && isFolderCommandKey(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // triggering a shortcut, so it arrives in keyPressEvent() and goes on to the controller.
        event->accept();
        return true;
    }
    return QTreeView::event(event);
}

void GlobalMenuOutlineView::keyPressEvent(QKeyEvent* event)
{
    m_followSelection = false;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Without a current index, the selected row stands in, so that the arrow keys still have an
    // item to act on.
    const QModelIndex current = currentIndex().isValid() ? currentIndex()
                                                         : (selectionModel() && !selectionModel()->selectedRows().isEmpty()
                                                                ? selectionModel()->selectedRows().first()
                                                                : QModelIndex());
    bool standard = true;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        standard = false;
    } else if (key == Qt::Key_Right || key == Qt::Key_Left) {
        // Left and Right, with or without Alt, open or close only the item.
        standard = false;
        if (current.isValid()) {
            // Left first closes an open item; on a closed one or a leaf it moves to the parent,
            // unless that parent cannot be selected.
            if (key == Qt::Key_Right)
                expandItem(current);
            else if (isExpanded(current))
                collapseItem(current);
            else if (current.parent().isValid() && (model()->flags(current.parent()) & Qt::ItemIsSelectable))
                setCurrentIndex(current.parent());
        }
    } else if (isFolderCommandKey(event)) {
        standard = false;
    }
    if (standard)
        QTreeView::keyPressEvent(event);
    else
        event->accept();
    // Called for every key, including those kept from the base class, and only after the tree has
    // dealt with it, so that the controller sees the resulting selection.
    m_controller->didKeyDown(key, modifiers);
}

// --- Context menu ----------------------------------------------------------------------------

void GlobalMenuOutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    // Commits a name still being edited before the menu can act on the tree.
    endEditing();
    // From the Menu key: the selected row's menu.
    const QPoint point = event->reason() == QContextMenuEvent::Keyboard ? visualRect(currentIndex()).center() : event->pos();
    updateHover(point);
    const QModelIndex item = indexAt(point);
    const DirectoryInfo* node = m_controller->oTreeController()->nodeAt(item);
    if (!node || !node->isSelect()) {
        event->accept();
        return;
    }
    m_clickedRow = item.row();
    // The item is handed over before the menu is validated, so the entries can be judged for the
    // row under the pointer, which need not be the selected one. exec() blocks until the menu
    // closes, so the end of tracking is not reported while it is open.
    m_controller->setContextMenuItem(item);
    m_controller->validateMenu();
    m_controller->menuDidBeginTracking();
    m_controller->menu()->exec(event->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(point) : event->globalPos());
    m_controller->menuDidEndTracking();
    event->accept();
}

// --- Dragging rows ---------------------------------------------------------------------------

void GlobalMenuOutlineView::startDrag(Qt::DropActions)
{
    if (!m_pressIndex.isValid())
        return;
    const QList<QModelIndex> items { m_pressIndex };
    auto* data = new QMimeData;
    // Until it is given to the QDrag nobody owns the data, so a refusal has to delete it here;
    // from setMimeData() on, the drag does.
    if (!m_controller->outlineViewWriteItems(items, data)) {
        delete data;
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QPixmap image = dragImageForRows(items);
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(int(image.deviceIndependentSize().width() / 2), int(image.deviceIndependentSize().height() / 2)));
    const QList<QPersistentModelIndex> dragged = m_controller->dragNodesArray();
    // The dragged rows fade before exec(), which returns only when the drag is over; they are then
    // restored from the controller's list, read afresh, before that list is emptied.
    setOpaque(false, dragged);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    setOpaque(true, m_controller->dragNodesArray());
    m_controller->setDragNodesArray({});
    // Both flags concern the release after the drag: it is neither passed to the base class nor
    // reported as a click.
    m_isMouseDragged = true;
    m_pressHandled = true;
    m_dropTarget = {};
    viewport()->update();
}

// --- Drops -----------------------------------------------------------------------------------

GlobalMenuDraggingInfo GlobalMenuOutlineView::draggingInfo(const QDropEvent* event)
{
    GlobalMenuDraggingInfo info;
    info.source = event->source();
    info.modifierFlags = event->modifiers();
    info.sourceOperationMask = event->possibleActions();
    if (event->source()) {
        // A drag of this process: its handlers read and write the very pasteboard.
        info.pasteboard = const_cast<QMimeData*>(event->mimeData());
    } else {
        // Made once per drag and reused for each move and the drop, so that the handlers meet the
        // same object throughout. info.pasteboard is a bare pointer into it, valid only while a
        // shared pointer keeps it.
        if (!m_foreignPasteboard)
            m_foreignPasteboard = GlobalMenuPasteboard::foreignView(event->mimeData());
        info.pasteboard = m_foreignPasteboard.get();
    }
    return info;
}

GlobalMenuOutlineView::DropTarget GlobalMenuOutlineView::proposeDrop(const QPoint& point) const
{
    DropTarget target;
    const QModelIndex item = indexAt(point);
    if (!item.isValid()) {
        // Below the last row the drop goes to the end of the top level; the item stays invalid,
        // which means the root.
        target.childIndex = model()->rowCount();
        return target;
    }
    const QRect row = visualRect(item);
    // A row from y 100 to 123 takes a drop above it up to 104, one onto itself from 105 to 118,
    // and one below it from 119 on.
    if (point.y() < row.top() + kDropMargin) {
        target.item = item.parent();
        target.childIndex = item.row();
    } else if (point.y() > row.bottom() - kDropMargin) {
        // What lies directly beneath an open row is its first child, so the place there is index 0
        // inside it, not after it among its siblings.
        if (isExpanded(item) && model()->rowCount(item) > 0) {
            target.item = item;
            target.childIndex = 0;
        } else {
            target.item = item.parent();
            target.childIndex = item.row() + 1;
        }
    } else {
        target.item = item;
        target.childIndex = -1;
    }
    return target;
}

GlobalMenuOutlineView::DropTarget GlobalMenuOutlineView::validate(QDropEvent* event)
{
    DropTarget target = proposeDrop(event->position().toPoint());
    target.valid = true;
    // From another program only its files are believed; without any there is nothing to offer.
    if (!event->source() && !GlobalMenuPasteboard::fileNames(event->mimeData()))
        return target;
    // Preset with the proposal, so that the target stays as proposed unless the controller writes
    // another one.
    QModelIndex retarget = target.item;
    int retargetIndex = target.childIndex;
    target.operation = m_controller->outlineViewValidateDrop(draggingInfo(event), target.item, target.childIndex,
                                                             &retarget, &retargetIndex);
    target.item = retarget;
    target.childIndex = retargetIndex;
    target.valid = true;
    return target;
}

void GlobalMenuOutlineView::dragEnterEvent(QDragEnterEvent* event)
{
    // A new drag must not meet the pasteboard or the mark left from an earlier one.
    m_foreignPasteboard.reset();
    m_dropTarget = {};
    const QMimeData* data = event->mimeData();
    // Only the kinds of data are looked at here; whether a place takes the drop is decided on each
    // move.
    if (data && (data->hasFormat(GlobalMenuPasteboard::kGMenuType) || data->hasFormat(GlobalMenuPasteboard::kPasteboardType)
                 || data->hasUrls()))
        event->accept();
    else
        event->ignore();
}

void GlobalMenuOutlineView::dragMoveEvent(QDragMoveEvent* event)
{
    m_dropTarget = validate(event);
    if (m_dropTarget.operation != 0) {
        // Operation 16 is offered as a move, any other nonzero one as a copy; dropEvent() uses the
        // same rule.
        event->setDropAction(m_dropTarget.operation == 16 ? Qt::MoveAction : Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
    // The pointer near the top or bottom scrolls the tree.
    const int y = int(event->position().y());
    // This also runs where the drop is refused, so that rows out of sight can be reached across
    // places that take nothing.
    if (y < 12)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 8);
    else if (y > viewport()->height() - 12)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 8);
    viewport()->update();
}

void GlobalMenuOutlineView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dropTarget = {};
    m_controller->changeCursor(16);
    viewport()->update();
    QTreeView::dragLeaveEvent(event);
}

void GlobalMenuOutlineView::dropEvent(QDropEvent* event)
{
    // Validated once more for the drop's own position and modifiers, which may differ from those
    // of the last move.
    const DropTarget target = validate(event);
    m_dropTarget = {};
    viewport()->update();
    if (target.operation == 0) {
        event->ignore();
        return;
    }
    const GlobalMenuDraggingInfo info = draggingInfo(event);
    const bool foreign = !event->source();
    // Taken after draggingInfo(), which may only now have created the pasteboard. This second
    // owner keeps it alive when the member is reset below, and the late step needs it then.
    std::shared_ptr<QMimeData> keep = m_foreignPasteboard;
    if (!m_controller->outlineViewAcceptDrop(info, target.item, target.childIndex)) {
        event->ignore();
        m_foreignPasteboard.reset();
        return;
    }
    event->setDropAction(target.operation == 16 ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
    m_foreignPasteboard.reset();
    if (foreign && keep) {
        // The late step runs once the other program has been released from the drag.
        QPointer<GlobalMenuOutlineView> self(this);
        // The lambda's copy of keep holds the pasteboard until the step has run. Only that member
        // of the late info is filled in, since the drop event no longer exists by then.
        QTimer::singleShot(0, this, [self, keep] {
            if (!self)
                return;
            GlobalMenuDraggingInfo late;
            late.pasteboard = keep.get();
            self->m_controller->outlineViewDidDrop(late);
        });
    }
}
