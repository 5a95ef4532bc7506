/*
 * Overwrites its area on each paint; Source mode is needed because blending a transparent colour
 * normally would change nothing.
 */
#include "common/ui/GXTransparentView.h"

#include <QPainter>

GXTransparentView::GXTransparentView(QWidget* parent)
    : QWidget(parent)
{
}

void GXTransparentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.restore();
}
