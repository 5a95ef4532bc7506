// Points, sizes and rectangles as the text the stored documents and settings files hold:
// "{x, y}", "{w, h}" and "{{x, y}, {w, h}}", numbers in their shortest exact decimal form.
// Reading is as lenient as the platform's was: the first numbers found in the text are taken
// in order, missing ones count as 0, and text without numbers gives the zero value.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace platform {

QString stringFromPoint(const QPointF& point);
QString stringFromSize(const QSizeF& size);
QString stringFromRect(const QRectF& rect);
QPointF pointFromString(const QString& text);
QSizeF sizeFromString(const QString& text);
QRectF rectFromString(const QString& text);

} // namespace platform
