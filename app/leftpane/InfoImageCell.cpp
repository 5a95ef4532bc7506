/*
 * Lays out and paints a row of star images. One layout serves both callers and painting, and the
 * rate is kept within the maximum count whichever of the two is set.
 */
#include "app/leftpane/InfoImageCell.h"

#include <QPainter>

#include <algorithm>

void InfoImageCell::setRate(quint32 rate)
{
    // The maximum starts at 0, so it has to be set first: a rate of 3 given before it is stored as
    // 0.
    m_rate = std::min(rate, m_imageMaxCount);
}

void InfoImageCell::setImageMaxCount(quint32 count)
{
    m_imageMaxCount = count;
    // Lowering the maximum from 5 to 3 cuts a rate of 5 to 3; raising it again does not bring the
    // 5 back.
    m_rate = std::min(m_rate, m_imageMaxCount);
}

QList<QRectF> InfoImageCell::imageFrames(const QRectF& frame) const
{
    QList<QRectF> frames;
    double x = frame.x() + (m_originXAdjustValue > 0 ? m_originXAdjustValue : 0);
    for (quint32 i = 0; i < m_imageMaxCount; ++i) {
        const QImage& image = i < m_rate ? m_imageStar : m_imageBlank;
        const QSizeF size = image.size();
        frames.append(QRectF(QPointF(x, frame.y() + (frame.height() - size.height()) / 2), size));
        x += size.width();
    }
    return frames;
}

void InfoImageCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    const QList<QRectF> frames = imageFrames(frame);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    for (int i = 0; i < frames.size(); ++i)
        painter.drawImage(frames.at(i), quint32(i) < m_rate ? m_imageStar : m_imageBlank);
    painter.restore();
}
