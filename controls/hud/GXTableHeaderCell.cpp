/*
 * Sets up a fixed header row 17 high without clicks or highlighting, and paints each section
 * itself instead of leaving it to the style.
 */
#include "controls/hud/GXTableHeaderCell.h"

#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXFontColors.h"

#include <QPainter>

GXTableHeaderCell::GXTableHeaderCell(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setStretchLastSection(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFixedHeight(17);
}

void GXTableHeaderCell::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The same painter may go on to other sections, so its pen is put back at the end.
    painter->save();
    painter->fillRect(rect, GXBasicWindowColors::baseColor());
    painter->setPen(GXBasicWindowColors::areaBackgroundColor());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    // Goes by logical index: column 0 gets no line at its left edge.
    if (logicalIndex > 0)
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->setPen(GXFontColors::normalColor());
    const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    // Top and bottom both move down by 2, so the title shifts without losing height, while the
    // sides come in by 4.
    painter->drawText(rect.adjusted(4, 2, -4, 2), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter->restore();
}
