/*
 * Paints a picture centred in a fixed 48 by 48 view and passes a left click on to a combo box.
 * faceScale and faceOrigin hold the geometry as pure functions, and paintEvent applies them.
 */
#include "editor/view/CastImageView.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>

CastImageView::CastImageView(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(48, 48);
}

void CastImageView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

qreal CastImageView::faceScale(const QSizeF& image, qreal viewWidth)
{
    const qreal side = std::min(image.width(), image.height());
    return side > 0 ? viewWidth / side : 0;
}

QPointF CastImageView::faceOrigin(const QSizeF& image)
{
    const qreal w = image.width(), h = image.height();
    // A 300 by 200 image starts at (-50, 0). At scale 48 / 200 = 0.24 it is 72 wide, so 12 pixels
    // fall outside on either side.
    return w > h ? QPointF(-(w - h) / 2, 0) : QPointF(0, -(h - w) / 2);
}

void CastImageView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    const QSizeF size = m_image.size();
    const qreal scale = faceScale(size, width());
    if (scale <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Scaling comes first because faceOrigin answers in image units.
    painter.scale(scale, scale);
    painter.drawImage(faceOrigin(size), m_image);
}

void CastImageView::mousePressEvent(QMouseEvent* event)
{
    if (m_popupBtn && event->button() == Qt::LeftButton)
        m_popupBtn->showPopup();
    else
        QWidget::mousePressEvent(event);
}
