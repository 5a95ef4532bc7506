/*
 * Paints a scroll bar in flat colours while leaving its geometry to the widget style. The style is
 * asked where the knob and the two arrow buttons lie, and the shapes are drawn into those
 * rectangles. Scrolling and mouse handling stay with QScrollBar, so the drawing has to follow the
 * style's layout to match what a click hits.
 */
#include "controls/hud/GXHUDScroller.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

GXHUDScroller::GXHUDScroller(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
    , m_knobColor(QColor::fromRgbF(0.706f, 0.706f, 0.706f, 1.0f))
    , m_backgroundColor(Qt::black)
{
}

namespace {

QRect subControl(const QScrollBar* bar, QStyle::SubControl control)
{
    // The option is filled by hand because QScrollBar::initStyleOption is protected and out of
    // reach of a free function. Range, page step and slider position together decide the knob's
    // length and place.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, control, bar);
}

} // namespace

QRect GXHUDScroller::knobRect() const
{
    return subControl(this, QStyle::SC_ScrollBarSlider);
}

QRect GXHUDScroller::decrementRect() const
{
    return subControl(this, QStyle::SC_ScrollBarSubLine);
}

QRect GXHUDScroller::incrementRect() const
{
    return subControl(this, QStyle::SC_ScrollBarAddLine);
}

void GXHUDScroller::drawArrow(QPainter& painter, const QRect& part, bool decrement) const
{
    // A style without arrow buttons can answer an empty rectangle; nothing is drawn then.
    if (part.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(part).center();
    QPolygonF triangle;
    // The tip lies 3 from the centre on one side and the base 3 on the other. In a 16 by 16 part
    // at the origin, the up arrow has its tip at (8, 5) and its base along y = 11 from x = 5 to
    // 11.
    if (orientation() == Qt::Vertical) {
        if (decrement)
            triangle << QPointF(c.x(), c.y() - 3) << QPointF(c.x() - 3, c.y() + 3) << QPointF(c.x() + 3, c.y() + 3);
        else
            triangle << QPointF(c.x(), c.y() + 3) << QPointF(c.x() + 3, c.y() - 3) << QPointF(c.x() - 3, c.y() - 3);
    } else {
        if (decrement)
            triangle << QPointF(c.x() - 3, c.y()) << QPointF(c.x() + 3, c.y() - 3) << QPointF(c.x() + 3, c.y() + 3);
        else
            triangle << QPointF(c.x() + 3, c.y()) << QPointF(c.x() - 3, c.y() + 3) << QPointF(c.x() - 3, c.y() - 3);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_knobColor);
    painter.drawPolygon(triangle);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(m_knobColor);
    // The half point inset puts the one wide pen on pixel centres, so the outline is sharp and
    // stays inside the part.
    painter.drawRect(QRectF(part).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

void GXHUDScroller::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
    drawArrow(painter, decrementRect(), true);
    drawArrow(painter, incrementRect(), false);
    QPainterPath knob;
    // The inset leaves a rim of track colour around the knob.
    knob.addRoundedRect(QRectF(knobRect()).adjusted(1, 1, -1, -1), 3.0, 3.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(knob, m_knobColor);
}
