/*
 * Draws the disc to scale in the largest square that fits the widget, with the millimetre sizes
 * turned into pixels by circleRect. The disc size has to be set for the circles to show; changing
 * a label diameter asks for a repaint.
 */
#include "addons/disclabelprint/DiscLabelPrintDiscPreviewView.h"

#include <QPainter>

#include <cmath>

DiscLabelPrintDiscPreviewView::DiscLabelPrintDiscPreviewView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(160, 160);
}

void DiscLabelPrintDiscPreviewView::setDiscSize(float disc, float hole)
{
    m_disc = disc;
    m_hole = hole;
}

void DiscLabelPrintDiscPreviewView::setLabelOuterDiameter(float mm)
{
    if (mm == m_labelOuter)
        return;
    m_labelOuter = mm;
    update();
}

void DiscLabelPrintDiscPreviewView::setLabelInnerDiameter(float mm)
{
    if (mm == m_labelInner)
        return;
    m_labelInner = mm;
    update();
}

QRectF DiscLabelPrintDiscPreviewView::discRect(const QRectF& bounds)
{
    // The 6 leaves 3 pixels on each side: 160 by 160 gives a side of 154 at (3, 3).
    const double side = std::min(bounds.width(), bounds.height()) - 6;
    return QRectF(std::round(bounds.center().x() - side / 2), std::round(bounds.center().y() - side / 2), side, side);
}

QRectF DiscLabelPrintDiscPreviewView::circleRect(const QRectF& disc, float discDiameter, float diameter)
{
    // Before setDiscSize the diameter is 0; the empty rectangle avoids dividing by it.
    if (discDiameter <= 0)
        return {};
    // With a 154-pixel disc of 120 mm, 116 mm becomes 148.87, rounded to 149.
    const double side = std::round(diameter * disc.width() / discDiameter);
    return QRectF(std::round(disc.center().x() - side / 2), std::round(disc.center().y() - side / 2), side, side);
}

// Paints from back to front: each filled circle covers the middle of the one before, and what
// stays white is the printable ring. The hole takes the background's colour, as if seen through.
void DiscLabelPrintDiscPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF bounds = rect();
    painter.fillRect(bounds, QColor(160, 160, 160));
    const QRectF disc = discRect(bounds);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(180, 180, 180));
    painter.drawEllipse(disc);
    painter.setBrush(Qt::white);
    painter.drawEllipse(circleRect(disc, m_disc, m_labelOuter));
    painter.setBrush(QColor(180, 180, 180));
    painter.drawEllipse(circleRect(disc, m_disc, m_labelInner));
    painter.setBrush(QColor(160, 160, 160));
    const QRectF hole = circleRect(disc, m_disc, m_hole);
    painter.drawEllipse(hole);
    // The outlines come last so that no fill covers them.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawEllipse(disc);
    painter.drawEllipse(hole);
}
