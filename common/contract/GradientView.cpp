#include "common/contract/GradientView.h"

#include "platform/core/Geometry.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

QColor toColor(const GradientView::Color& c)
{
    return QColor::fromRgbF(c[0], c[1], c[2], c[3]);
}

} // namespace

GradientView::GradientView(QWidget* parent)
    : QWidget(parent)
{
}

void GradientView::awakeFromNib()
{
    m_start = { 0.8f, 0.8f, 0.8f, 1.0f };
    m_end = { 0.62745f, 0.62745f, 0.62745f, 1.0f };
    update();
}

void GradientView::setStartColor(const Color& color)
{
    m_start = color;
    update();
}

void GradientView::setEndColor(const Color& color)
{
    m_end = color;
    update();
}

void GradientView::paintEvent(QPaintEvent*)
{
    // The axis runs, in bottom-left coordinates, from y = 0 to the frame's top edge in its
    // superview (frame origin y + height); nothing is painted beyond either end.
    const qreal h = height();
    const qreal frameOriginY = parentWidget() ? parentWidget()->height() - (y() + h) : 0.0;
    const qreal axisEnd = frameOriginY + h;
    if (axisEnd <= 0)
        return;
    const QPointF start = platform::flippedPoint(QPointF(width() / 2.0, 0.0), h);
    const QPointF end = platform::flippedPoint(QPointF(width() / 2.0, axisEnd), h);
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, toColor(m_start));
    gradient.setColorAt(1, toColor(m_end));
    QPainter painter(this);
    painter.save();
    painter.fillRect(QRectF(0, end.y(), width(), start.y() - end.y()), gradient);
    painter.restore();
}
