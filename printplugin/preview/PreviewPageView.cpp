/*
 * Fills the widget's whole rectangle with white at every paint event, whatever region was exposed.
 */
#include "printplugin/preview/PreviewPageView.h"

#include <QPainter>

PreviewPageView::PreviewPageView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PreviewPageView"));
}

void PreviewPageView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::white);
}
