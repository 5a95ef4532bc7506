// What a centering view scales, turns and places: the picture, PDF page or movie frame of a
// preview. It is drawn, not a widget, so that a zoomed picture never needs a widget of its
// zoomed size. Its frame is in the centering view's document coordinates (origin at the
// bottom left, y upwards); drawContent() paints the content upright into a rectangle and the
// centering view turns it by the bounds rotation.
//
// The centering view that owns it (its QObject parent) is its superview; a target owned by
// anything else is not laid out.
#pragma once

#include <QImage>
#include <QObject>
#include <QRectF>

class QPainter;

class GXCenteringTargetView : public QObject {
    Q_OBJECT
public:
    explicit GXCenteringTargetView(QObject* parent = nullptr);

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);
    double boundsRotation() const { return m_boundsRotation; }
    void setBoundsRotation(double degrees);
    // The default drawing: this picture, fitted into the content rectangle.
    QImage image() const { return m_image; }
    void setImage(const QImage& image);

    // Paints the content upright into `rect`, which has the content's proportions.
    virtual void drawContent(QPainter* painter, const QRectF& rect);
    void setNeedsDisplay();

signals:
    void frameDidChange();
    void needsDisplay();

private:
    QRectF m_frame;
    double m_boundsRotation = 0;
    QImage m_image;
};
