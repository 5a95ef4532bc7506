/*
 * Paints the background in two steps: it clears the area to be repainted, then fills a single path
 * with the base colour, so that what lies outside the rounded bottom corners stays transparent.
 */
#include "app/window/ApplicationView.h"

#include "controls/appearance/GXBasicWindowColors.h"

#include <QPaintEvent>
#include <QPainter>

ApplicationView::ApplicationView(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
}

QPainterPath ApplicationView::backgroundShape(const QSizeF& size)
{
    QPainterPath strip;
    strip.addRect(QRectF(0, 0, size.width(), kCornerRadius));
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(QPointF(0, 0), size), kCornerRadius, kCornerRadius);
    // United into one outline, because two overlapping subpaths under the default odd-even rule
    // would leave the shared strip unfilled.
    return strip.united(rounded);
}

void ApplicationView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Source mode replaces the old pixels; blending transparent over them would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(backgroundShape(size()), GXBasicWindowColors::baseColor());
}
