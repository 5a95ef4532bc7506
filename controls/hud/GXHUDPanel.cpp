/*
 * Sets up a translucent tool window and paints its background.
 */
#include "controls/hud/GXHUDPanel.h"

#include <QPainter>

GXHUDPanel::GXHUDPanel(QWidget* parent, Qt::WindowFlags)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_bgColor(QColor::fromRgbF(0, 0, 0, 0.7f))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
}

void GXHUDPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode replaces the pixels, so the colour's alpha becomes the window's own instead of
    // blending with what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), m_bgColor);
}
