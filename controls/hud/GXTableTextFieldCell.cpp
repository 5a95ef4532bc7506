/*
 * Paints a table cell's text in a colour chosen from the selection state and from the row the
 * table reports under the pointer.
 */
#include "controls/hud/GXTableTextFieldCell.h"

#include "controls/appearance/GXFontColors.h"
#include "controls/hud/GXTableView.h"

#include <QPainter>

GXTableTextFieldCell::GXTableTextFieldCell(GXTableView* table)
    : QStyledItemDelegate(table)
    , m_table(table)
{
}

QColor GXTableTextFieldCell::textColor(bool highlighted, bool mouseEntered)
{
    return highlighted || mouseEntered ? GXFontColors::selectColor() : GXFontColors::normalColor();
}

void GXTableTextFieldCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool highlighted = option.state.testFlag(QStyle::State_Selected);
    // Compares rows only, so every cell of the row lights up together. With no row under the
    // pointer the table answers -1, which matches no valid index.
    const bool mouseEntered = m_table && m_table->mouseOverRow() == index.row();
    painter->save();
    painter->setFont(option.font);
    painter->setPen(textColor(highlighted, mouseEntered));
    // The text is shortened to the padded width: a cell 100 wide leaves 92.
    const QRect text = option.rect.adjusted(4, 0, -4, 0);
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    painter->restore();
}
