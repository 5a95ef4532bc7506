/*
 * Paints the background as three nested rounded shapes, each covering the middle of the one
 * before. The widget's paint event and the image maker both go through drawBackground, so the two
 * look alike. That function restores the painter's state before it returns.
 */
#include "common/ui/GXSettingDialogView.h"

#include <QIcon>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace {

QColor grey(int level)
{
    return QColor(level, level, level, 255);
}

// A linear gradient across `r` at `degrees`, measured counter-clockwise from the x axis with
// y upwards as the platform's gradients are, so that 110 degrees runs from the lower right
// towards the upper left.
QLinearGradient angledGradient(const QRectF& r, double degrees, const QColor& from, const QColor& to)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const QPointF direction(std::cos(radians), -std::sin(radians));
    // Half the rectangle's extent along the direction, so that the end colours fall on opposite
    // corners. At 110 degrees a 200 x 100 rectangle gives (68.4 + 94.0) / 2, about 81.2.
    const double half = (std::fabs(r.width() * direction.x()) + std::fabs(r.height() * direction.y())) / 2.0;
    const QPointF centre = r.center();
    QLinearGradient gradient(centre - direction * half, centre + direction * half);
    gradient.setColorAt(0.0, from);
    gradient.setColorAt(1.0, to);
    return gradient;
}

QPainterPath rounded(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

} // namespace

GXSettingDialogView::GXSettingDialogView(QWidget* parent)
    : QWidget(parent)
{
}

void GXSettingDialogView::drawBackground(QPainter& painter, const QRectF& frame)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(rounded(frame, 4.0), angledGradient(frame, 110.0, grey(96), grey(176)));
    // The inset of 2 leaves a bevel 2 units wide; the face's inset of 3 then leaves 1 unit of rim.
    const QRectF rim = frame.adjusted(2, 2, -2, -2);
    painter.fillPath(rounded(rim, 3.0), angledGradient(rim, 110.0, grey(128), grey(96)));
    const QPainterPath face = rounded(frame.adjusted(3, 3, -3, -3), 3.0);
    // Intersecting keeps any clip the caller has set, such as the region being repainted.
    painter.setClipPath(face, Qt::IntersectClip);
    painter.fillPath(face, grey(24));
    painter.restore();
}

void GXSettingDialogView::makeSettingDialogViewImage(const QRectF& frame, QIcon* outImg)
{
    // A frame under one unit in either direction leaves the icon as it was.
    if (!outImg || frame.width() < 1 || frame.height() < 1)
        return;
    QImage image(frame.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope destroys the painter, and so finishes the drawing, before the image is
        // converted to a pixmap.
        QPainter painter(&image);
        drawBackground(painter, QRectF(QPointF(0, 0), frame.size()));
    }
    outImg->addPixmap(QPixmap::fromImage(image));
}

void GXSettingDialogView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawBackground(painter, QRectF(rect()));
}
