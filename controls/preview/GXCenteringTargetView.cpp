/*
 * Holds a picture with its frame and rotation and announces changes by signal, so that the view
 * showing it can repaint.
 */
#include "controls/preview/GXCenteringTargetView.h"

#include <QPainter>

GXCenteringTargetView::GXCenteringTargetView(QObject* parent)
    : QObject(parent)
{
}

void GXCenteringTargetView::setFrame(const QRectF& frame)
{
    // An equal frame emits nothing, so a repeated layout with the same result stays silent.
    if (frame == m_frame)
        return;
    m_frame = frame;
    emit frameDidChange();
}

void GXCenteringTargetView::setBoundsRotation(double degrees)
{
    m_boundsRotation = degrees;
    setNeedsDisplay();
}

void GXCenteringTargetView::setImage(const QImage& image)
{
    m_image = image;
    setNeedsDisplay();
}

void GXCenteringTargetView::drawContent(QPainter* painter, const QRectF& rect)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(rect, m_image);
}

void GXCenteringTargetView::setNeedsDisplay()
{
    emit needsDisplay();
}
