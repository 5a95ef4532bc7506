/*
 * Strokes the outline from the stored frame colour on each paint event.
 */
#include "controls/hud/GXHUDView.h"

#include <QPainter>

GXHUDView::GXHUDView(QWidget* parent)
    : QWidget(parent)
    , m_frameColor(QColor::fromRgbF(1, 1, 1, 1))
{
}

void GXHUDView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_frameColor, 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QRectF r(rect());
    // The inset keeps the one-point stroke inside the widget: a 100 x 40 view gets a 96 x 36
    // outline.
    painter.drawRoundedRect(QRectF(r.x() + 2, r.y() + 2, r.width() - 4, r.height() - 4), 2, 2);
}
