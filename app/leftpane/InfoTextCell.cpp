/*
 * Computes the text rectangle from the two insets, then elides and draws the text inside that same
 * rectangle, so the cut always matches the space drawn in.
 */
#include "app/leftpane/InfoTextCell.h"

#include "common/ui/InterfaceFont.h"
#include "controls/appearance/GXFontColors.h"

#include <QFontMetricsF>
#include <QPainter>

InfoTextCell::InfoTextCell()
    : m_font(interfaceFont(11))
{
}

QRectF InfoTextCell::textFrame(const QRectF& frame) const
{
    QRectF r = frame;
    if (m_originXAdjustValue > 0) {
        // Moving the left edge leaves the right one in place, so the width shrinks too: a frame
        // 200 wide with insets 10 and 5 gives a left edge of 10 and a width of 185.
        r.setLeft(r.left() + m_originXAdjustValue);
    }
    if (m_rightEndAdjustValue > 0)
        r.setWidth(r.width() - m_rightEndAdjustValue);
    return r;
}

void InfoTextCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    const QRectF r = textFrame(frame);
    painter.save();
    painter.setFont(m_font);
    painter.setPen(GXFontColors::normalColor());
    const QString shown = QFontMetricsF(m_font).elidedText(m_strValue, Qt::ElideRight, r.width());
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

QRectF InfoTextCell::expansionFrameWithFrame(const QRectF&) const
{
    return {};
}
