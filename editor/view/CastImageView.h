// The face of a cast cell: the picture fills the square view from its centre, cropped on its
// longer side. A click opens the cell's priority pop-up.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <QComboBox>

class CastImageView : public QWidget {
    Q_OBJECT
public:
    explicit CastImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    void setPopupBtn(QComboBox* button) { m_popupBtn = button; }
    // The scale (view width over the shorter side) and where the whole image is drawn, in
    // image units.
    static qreal faceScale(const QSizeF& image, qreal viewWidth);
    static QPointF faceOrigin(const QSizeF& image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_image;
    QPointer<QComboBox> m_popupBtn;
};
