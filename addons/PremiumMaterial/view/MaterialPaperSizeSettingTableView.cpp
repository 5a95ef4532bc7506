/*
 * Draws and tracks a list in which the row under the mouse and the chosen row stand out by colour.
 * Mouse events end in setMouseOverRow(), which stores the row and asks for repaints; the delegate
 * reads that row back through mouseOverRow() while painting.
 */
#include "addons/PremiumMaterial/view/MaterialPaperSizeSettingTableView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Paints each row by itself and does not call the base paint, so the style's own selection
// background does not appear.
class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(MaterialPaperSizeSettingTableView* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The extra 27 pixels are the room paint() keeps to the left of the text; the check mark's
        // square takes x 7 to 23 of it.
        return { QStyledItemDelegate::sizeHint(option, index).width() + 27,
                 MaterialPaperSizeSettingTableView::kRowHeight };
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool chosen = option.state & QStyle::State_Selected;
        // With no row under the mouse mouseOverRow() is -1, which matches no painted index.
        const bool hovered = index.row() == m_list->mouseOverRow();
        painter->save();
        painter->setPen(chosen || hovered ? QColor(0x4f, 0xa8, 0xff) : QColor(0xe6, 0xe6, 0xe6));
        painter->drawText(option.rect.adjusted(27, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          index.data(Qt::DisplayRole).toString());
        if (chosen) {
            // The check mark in the 16-pixel square at x 7, 6 below the row's top.
            const QRectF box(option.rect.x() + 7, option.rect.y() + 6, 16, 16);
            QPen pen(QColor(0x4f, 0xa8, 0xff), 2.2);
            pen.setCapStyle(Qt::RoundCap);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(pen);
            painter->drawPolyline(QPolygonF({ box.topLeft() + QPointF(2, 8.5), box.topLeft() + QPointF(6.5, 13),
                                              box.topLeft() + QPointF(14, 3) }));
        }
        painter->restore();
    }

private:
    MaterialPaperSizeSettingTableView* m_list;
};

} // namespace

MaterialPaperSizeSettingTableView::MaterialPaperSizeSettingTableView(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("paperSizeList"));
    setItemDelegate(new RowDelegate(this));
    // Without tracking, move events come only while a button is held, and plain hovering would
    // mark nothing.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
}

void MaterialPaperSizeSettingTableView::mouseMoveEvent(QMouseEvent* event)
{
    // Below the last row indexAt() gives an invalid index, which clears the mark.
    const QModelIndex index = indexAt(event->position().toPoint());
    setMouseOverRow(index.isValid() ? index.row() : -1);
    QListWidget::mouseMoveEvent(event);
}

void MaterialPaperSizeSettingTableView::leaveEvent(QEvent* event)
{
    // No move event follows once the mouse is outside, so the mark has to be taken off here.
    setMouseOverRow(-1);
    QListWidget::leaveEvent(event);
}

void MaterialPaperSizeSettingTableView::setMouseOverRow(int row)
{
    if (row == m_mouseOverRow)
        return;
    // Only the row left and the row entered are drawn again.
    if (QListWidgetItem* old = item(m_mouseOverRow))
        viewport()->update(visualItemRect(old));
    m_mouseOverRow = row;
    // item() gives null for -1, so coming from or going to no row updates just one rectangle.
    if (QListWidgetItem* now = item(row))
        viewport()->update(visualItemRect(now));
}
