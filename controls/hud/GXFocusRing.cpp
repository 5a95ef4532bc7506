/*
 * Strokes a rounded outline, inset by half the pen width to stay within the bounds, and restores
 * the painter.
 */
#include "controls/hud/GXFocusRing.h"

#include <QPainter>

void GXFocusRing::draw(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 3, 3);
    painter.restore();
}
