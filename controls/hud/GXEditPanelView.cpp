/*
 * Paints a translucent, outlined panel and keeps the mouse events that reach it from going
 * further.
 */
#include "controls/hud/GXEditPanelView.h"

#include <QMouseEvent>
#include <QPainter>

GXEditPanelView::GXEditPanelView(QWidget* parent)
    : QWidget(parent)
    , m_bgColor(QColor::fromRgbF(24 / 255.0f, 24 / 255.0f, 24 / 255.0f, 0.85f))
    , m_lineColor(QColor::fromRgbF(64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1.0f))
{
}

void GXEditPanelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double w = width();
    const double h = height();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // In a width of 100 the fill covers 1 to 99 and leaves the outermost point to the line, whose
    // centre runs at 0.5.
    painter.fillRect(QRectF(1, 1, w - 2, h - 2), m_bgColor);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_lineColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 2.0, 2.0);
}

void GXEditPanelView::mousePressEvent(QMouseEvent* event)
{
    // QWidget's own handler ignores the event, which passes it to the parent; accepting it ends it
    // here.
    event->accept();
}

void GXEditPanelView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void GXEditPanelView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}
