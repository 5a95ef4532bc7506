/*
 * Creates a frameless, translucent tool window at the given rectangle; the longer constructor
 * ignores its three middle arguments.
 */
#include "common/ui/GXTitlelessPanel.h"

GXTitlelessPanel::GXTitlelessPanel(const QRect& contentRect, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowOpacity(1.0);
    setGeometry(contentRect);
}

GXTitlelessPanel::GXTitlelessPanel(const QRect& contentRect, int, int, bool, QWidget* parent)
    : GXTitlelessPanel(contentRect, parent)
{
}
