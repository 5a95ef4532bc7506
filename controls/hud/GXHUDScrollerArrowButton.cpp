/*
 * Draws a triangle as wide or as tall as the button and picks its colour by whether the pointer is
 * over it. Enter, leave, move and show events all end in updateMouseEntered(bool), which stores
 * the state and asks for a repaint. Clicks and their repetition come from QAbstractButton.
 */
#include "controls/hud/GXHUDScrollerArrowButton.h"

#include "controls/appearance/GXBasicColors.h"
#include "common/util/GXHelper.h"

#include <QMouseEvent>
#include <QPainter>

GXHUDScrollerArrowButton::GXHUDScrollerArrowButton(int position, QWidget* parent)
    : QAbstractButton(parent)
    , m_arrowPosition(position)
{
    setMouseTracking(true);
    // Clicking an arrow must not take the keyboard focus from the widget being scrolled.
    setFocusPolicy(Qt::NoFocus);
    // Continuous, at the platform's usual repeat pace.
    setAutoRepeat(true);
    setAutoRepeatDelay(400);
    setAutoRepeatInterval(75);
}

QPolygonF GXHUDScrollerArrowButton::arrowPolygon() const
{
    const double w = width();
    const double h = height();
    // Direction 1 is horizontal. The margins shorten only the base: a vertical increment button of
    // 10 by 6 with both margins 2 gives (5, 6), (2, 0), (8, 0).
    if (m_direction == 1) {
        if (m_arrowPosition == 1)
            return QPolygonF({QPointF(w, h / 2), QPointF(0, m_rightMargin), QPointF(0, h - m_leftMargin)});
        return QPolygonF({QPointF(0, h / 2), QPointF(w, m_rightMargin), QPointF(w, h - m_leftMargin)});
    }
    if (m_arrowPosition == 1)
        return QPolygonF({QPointF(w / 2, h), QPointF(m_leftMargin, 0), QPointF(w - m_rightMargin, 0)});
    return QPolygonF({QPointF(w / 2, 0), QPointF(m_leftMargin, h), QPointF(w - m_rightMargin, h)});
}

void GXHUDScrollerArrowButton::paintEvent(QPaintEvent*)
{
    if (m_alpha <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(m_alpha);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_mouseState == 1 ? GXBasicColors::mouseOverColor() : GXBasicColors::normalColor());
    painter.drawPolygon(arrowPolygon());
}

void GXHUDScrollerArrowButton::updateMouseEntered()
{
    updateMouseEntered(rect().contains(GXHelper::currentMouseLocationInView(this).toPoint()));
}

void GXHUDScrollerArrowButton::updateMouseEntered(bool entered)
{
    m_mouseState = entered ? 1 : 0;
    update();
}

void GXHUDScrollerArrowButton::enterEvent(QEnterEvent*)
{
    updateMouseEntered(true);
}

void GXHUDScrollerArrowButton::leaveEvent(QEvent*)
{
    updateMouseEntered(false);
}

void GXHUDScrollerArrowButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    // A held button keeps the mouse grabbed, so moves from outside the widget arrive as well and
    // the test can answer false.
    updateMouseEntered(rect().contains(event->position().toPoint()));
}

void GXHUDScrollerArrowButton::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    // The button may appear under a resting pointer, or carry a state from before it was hidden,
    // so the position is read afresh.
    updateMouseEntered();
}
