// The rating line of the information panel: `rate` filled stars, then blank ones up to
// imageMaxCount, in one row from the cell's left edge (indented by originXAdjustValue).
#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

class InfoImageCell {
public:
    QImage imageStar() const { return m_imageStar; }
    void setImageStar(const QImage& image) { m_imageStar = image; }
    QImage imageBlank() const { return m_imageBlank; }
    void setImageBlank(const QImage& image) { m_imageBlank = image; }
    quint32 rate() const { return m_rate; }
    // Never above imageMaxCount.
    void setRate(quint32 rate);
    quint32 imageMaxCount() const { return m_imageMaxCount; }
    void setImageMaxCount(quint32 count);
    float originXAdjustValue() const { return m_originXAdjustValue; }
    void setOriginXAdjustValue(float value) { m_originXAdjustValue = value; }
    float rightEndAdjustValue() const { return m_rightEndAdjustValue; }
    void setRightEndAdjustValue(float value) { m_rightEndAdjustValue = value; }

    // Where each image goes, stars first; each at the image's own size.
    QList<QRectF> imageFrames(const QRectF& frame) const;
    void drawWithFrame(QPainter& painter, const QRectF& frame) const;

private:
    QImage m_imageStar;
    QImage m_imageBlank;
    quint32 m_rate = 0;
    quint32 m_imageMaxCount = 0;
    float m_originXAdjustValue = 0;
    float m_rightEndAdjustValue = 0;
};
