// Conversions between the bottom-left origin in which some layouts are given and Qt's
// top-left origin. `height` is the height of the space the coordinates live in.
#pragma once

#include <QPointF>
#include <QRectF>

namespace platform {

inline QPointF flippedPoint(const QPointF& p, qreal height)
{
    return QPointF(p.x(), height - p.y());
}

inline QRectF flippedRect(const QRectF& r, qreal height)
{
    return QRectF(r.x(), height - r.y() - r.height(), r.width(), r.height());
}

} // namespace platform
