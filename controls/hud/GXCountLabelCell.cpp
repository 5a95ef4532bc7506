/*
 * Measures the text to size a rounded badge, then draws both.
 */
#include "controls/hud/GXCountLabelCell.h"

#include "common/ui/InterfaceFont.h"
#include "controls/appearance/GXTextBoxColors.h"

#include <QFontMetricsF>
#include <QPainter>

GXCountLabelCell::GXCountLabelCell()
    : m_font(interfaceFont(11))
    , m_textColor(GXTextBoxColors::counterFontColor())
    , m_backgroundColor(GXTextBoxColors::counterBackgroundColor())
{
}

QRectF GXCountLabelCell::badgeRect(const QRectF& frame) const
{
    double width = m_string.isEmpty() ? 0.0 : QFontMetricsF(m_font).boundingRect(m_string).width();
    // size() counts UTF-16 units. A single digit 6 wide counts as 12, so with margins of 3 the box
    // is 18 wide, as for a text of 12.
    if (m_string.size() == 1)
        width *= 2;
    // An empty text still gets a box as wide as both margins, 6 by default.
    const double b = width + m_leftMargin + m_rightMargin;
    return QRectF(frame.width() - b, frame.y(), b, frame.height());
}

void GXCountLabelCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    const QRectF badge = badgeRect(frame);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_backgroundColor);
    painter.drawRoundedRect(badge, m_xRadius, m_yRadius);
    painter.setFont(m_font);
    painter.setPen(m_textColor);
    painter.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, m_string);
    painter.restore();
}
