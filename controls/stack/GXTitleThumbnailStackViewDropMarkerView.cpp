/*
 * Paints a translucent white frame and fill in a child widget that lets mouse events through to
 * what lies below it; paintEvent only hands the widget's own rectangle to the static drawMarker,
 * which can therefore draw the same marker with another painter.
 */
#include "controls/stack/GXTitleThumbnailStackViewDropMarkerView.h"

#include <QPainter>

GXTitleThumbnailStackViewDropMarkerView::GXTitleThumbnailStackViewDropMarkerView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void GXTitleThumbnailStackViewDropMarkerView::drawMarker(QPainter* painter, const QRectF& bounds)
{
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setRenderHint(QPainter::Antialiasing, false);
    // A frame of width 2 around the bounds, then the inside.
    QPen pen(QColor::fromRgbF(1, 1, 1, 0.25));
    pen.setWidthF(2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The pen is centred on its path, so pulling the path in by 1 keeps the stroke of width 2
    // inside the bounds, and the fill, pulled in by 2, starts where it ends.
    painter->drawRect(bounds.adjusted(1, 1, -1, -1));
    painter->fillRect(bounds.adjusted(2, 2, -2, -2), QColor::fromRgbF(1, 1, 1, 0.1));
    painter->restore();
}

void GXTitleThumbnailStackViewDropMarkerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawMarker(&painter, QRectF(rect()));
}
