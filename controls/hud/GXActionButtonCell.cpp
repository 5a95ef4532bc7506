#include "controls/hud/GXActionButtonCell.h"

#include "controls/appearance/GXSelectFrameColors.h"

#include <QPainter>
#include <QPainterPath>

bool GXActionButtonCell::drawsSelectionBackdrop() const
{
    return isToggle() && isEnabled() && (state() == 1 || isHighlighted());
}

QRectF GXActionButtonCell::titleBandForBounds(const QRectF& bounds) const
{
    return QRectF(0, bounds.height() - kTitleBandHeight, bounds.width(), kTitleBandHeight);
}

void GXActionButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame)
{
    m_controlBounds = frame;
    if (drawsSelectionBackdrop()) {
        const QRectF r(frame.x() + 0.5, frame.y() + 0.5, frame.width() - 1, frame.height() - 3);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(GXSelectFrameColors::frameColor(), 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.setBrush(GXSelectFrameColors::innerColor());
        painter.drawRoundedRect(r, 2, 2);
        painter.restore();
    }
    GXHUDButtonCell::drawWithFrame(painter, frame);
}

QRectF GXActionButtonCell::drawTitle(QPainter& painter, const QString& title, const QRectF& frame)
{
    GXHUDButtonCell::drawTitle(painter, title, titleBandForBounds(m_controlBounds.isValid() ? m_controlBounds : frame));
    return frame;
}

void GXActionButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame)
{
    QRectF r = frame;
    r.moveTop(0);
    GXHUDButtonCell::drawImage(painter, image, r);
}
