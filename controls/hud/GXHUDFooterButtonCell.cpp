/*
 * Puts a plate behind the normal button drawing while the tab is on or pressed, and draws its
 * image slightly larger.
 */
#include "controls/hud/GXHUDFooterButtonCell.h"

#include "controls/appearance/GXSelectFrameColors.h"

#include <QPainter>

void GXHUDFooterButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame)
{
    if (state() == 1 || isHighlighted()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(GXSelectFrameColors::frameColor(), 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.setBrush(GXSelectFrameColors::innerColor());
        // The half-point inset keeps the one-point outline inside the frame and on whole pixels.
        painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter.restore();
    }
    GXHUDButtonCell::drawWithFrame(painter, frame);
}

void GXHUDFooterButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame)
{
    // One point more on each side: 20 by 20 becomes 22 by 22.
    GXHUDButtonCell::drawImage(painter, image, frame.adjusted(-1, -1, 1, 1));
}
