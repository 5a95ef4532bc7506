/*
 * Paints an action button by giving the base cell its own rectangles for icon and caption.
 * drawWithFrame records the whole button's frame before it calls the base, because drawTitle and
 * drawImage lay out against the full button rather than the frame they are passed. Until a valid
 * frame is recorded, both fall back to their argument.
 */
#include "controls/hud/GXActionButtonCell.h"

#include "controls/appearance/GXSelectFrameColors.h"

#include <QPainter>

#include <algorithm>
#include <QPainterPath>

bool GXActionButtonCell::drawsSelectionBackdrop() const
{
    return isToggle() && isEnabled() && (state() == 1 || isHighlighted());
}

// With a caption, a 100 x 40 button is below the limit of 46, so the band starts at x 40 and is 56
// wide; at 100 x 80 it starts at y 50.
QRectF GXActionButtonCell::titleBandForBounds(const QRectF& bounds) const
{
    // Beside a square icon place as high as the button.
    if (isSideBySide(bounds))
        return QRectF(bounds.height(), 0, std::max(0.0, bounds.width() - bounds.height() - 4), bounds.height());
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
    const QRectF bounds = m_controlBounds.isValid() ? m_controlBounds : frame;
    if (isSideBySide(bounds)) {
        QSizeF size = image.deviceIndependentSize();
        // Fits the icon into a square 4 less than the height: in a 40 high button a 64 x 48 image
        // becomes 36 x 27, centred in the left 40 x 40.
        size.scale(QSizeF(bounds.height() - 4, bounds.height() - 4), Qt::KeepAspectRatio);
        GXHUDButtonCell::drawImage(painter, image,
                                   QRectF(bounds.left() + (bounds.height() - size.width()) / 2,
                                          bounds.top() + (bounds.height() - size.height()) / 2, size.width(), size.height()));
        return;
    }
    QRectF r = frame;
    // Only the top edge moves; x, width and height stay as passed.
    r.moveTop(0);
    GXHUDButtonCell::drawImage(painter, image, r);
}
