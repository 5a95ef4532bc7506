/*
 * Chooses colours from the enabled and pointer flags, with disabled taking precedence, and paints
 * the background, the arrow and the title. The title is a separate step that has to follow the
 * bezel, whose fill covers the whole frame.
 */
#include "controls/hud/GXHUDPopUpButtonCell.h"

#include "controls/appearance/GXPullDownColors.h"

#include <QFont>
#include <QPainter>

QColor GXHUDPopUpButtonCell::backgroundColor() const
{
    return m_enabled ? GXPullDownColors::normalBackgroundColor() : GXPullDownColors::grayoutBackgroundColor();
}

QColor GXHUDPopUpButtonCell::arrowColor() const
{
    if (!m_enabled)
        return GXPullDownColors::grayoutButtonColor();
    return m_mouseEntered ? GXPullDownColors::mouseOverButtonColor() : GXPullDownColors::normalButtonColor();
}

QColor GXHUDPopUpButtonCell::titleColor() const
{
    if (!m_enabled)
        return GXPullDownColors::grayoutFontColor();
    return m_mouseEntered ? GXPullDownColors::mouseOverFontColor() : GXPullDownColors::normalFontColor();
}

QPolygonF GXHUDPopUpButtonCell::arrowPolygon(const QRectF& frame)
{
    const double w = frame.width();
    const double h = frame.height();
    const QPointF o = frame.topLeft();
    // In a 100 by 22 frame at the origin the corners are (87, 9), (97, 9) and (92, 17).
    return QPolygonF({o + QPointF(w - 13, h / 2 - 2), o + QPointF(w - 3, h / 2 - 2), o + QPointF(w - 8, h / 2 + 6)});
}

void GXHUDPopUpButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame)
{
    painter.save();
    painter.fillRect(frame, backgroundColor());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(arrowColor());
    painter.drawPolygon(arrowPolygon(frame));
    painter.restore();
}

QRectF GXHUDPopUpButtonCell::drawTitle(QPainter& painter, const QString& title, const QFont& font, const QRectF& frame)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(titleColor());
    // Leaves room for the arrow: a 100 point frame gives the title x 6 to 84, three points short
    // of the triangle.
    const QRectF r = frame.adjusted(6, 0, -16, 0);
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(title, Qt::ElideRight, int(r.width())));
    painter.restore();
    return r;
}
