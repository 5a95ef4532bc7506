/*
 * Chooses a swatch's outline by its state and paints the swatch from the outside in.
 */
#include "controls/hud/GXColorWellCell.h"

#include "controls/appearance/GXBasicColors.h"

#include <QPainter>

QColor GXColorWellCell::outlineColor() const
{
    // The first match wins: disabled hides the other states, and selection outranks the pointer.
    if (!m_enabled)
        return GXBasicColors::grayoutColor();
    if (m_colorPanelActive || m_state == 1)
        return GXBasicColors::selectColor();
    if (m_cellState == 2)
        return GXBasicColors::mouseOverColor();
    return GXBasicColors::normalColor();
}

void GXColorWellCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Source replaces what was there, alpha included; the later SourceOver lets a translucent
    // colour show over this black.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(frame, Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(outlineColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    // A 16 by 16 frame at 0, 0 keeps 12 by 12 for the colour, from 2 to 14.
    const QRectF inner(frame.x() + 2, frame.y() + 2, frame.width() - 4, frame.height() - 4);
    painter.setClipRect(inner);
    painter.fillRect(inner, fillColor());
    painter.restore();
}

QColor GXDevRGBColorWellCell::fillColor() const
{
    const QColor color = cellColor();
    if (!color.isValid())
        return Qt::black;
    const QColor rgb = color.toRgb();
    if (!rgb.isValid())
        return Qt::black;
    return rgb;
}
