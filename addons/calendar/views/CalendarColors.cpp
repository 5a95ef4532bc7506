/*
 * Draws the picture-count badge and fetches the weekday colour from the shared font colours.
 */
#include "addons/calendar/views/CalendarColors.h"

#include "controls/appearance/GXColorType1FontColors.h"

#include <QPainter>
#include <QString>

#include <algorithm>

QColor CalendarColors::weekFontColor()
{
    return GXColorType1FontColors::normalColor();
}

void CalendarColors::drawImageCountBadge(QPainter* painter, const QString& count, double right, double top)
{
    // Five points of padding each side, at least 20 wide: a 7-point digit gives 20, a 21-point
    // number 31. The painter's pen, brush and antialiasing stay changed afterwards.
    const double width = std::max(20, painter->fontMetrics().horizontalAdvance(count) + 10);
    const QRectF badge(right - width - 3, top, width, 16);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 170));
    painter->drawRoundedRect(badge, 8, 8);
    painter->setPen(imageCountFontColor());
    painter->drawText(badge, Qt::AlignCenter, count);
}
