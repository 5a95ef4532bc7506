/*
 * Lights the knob only when the position test and the cover test both pass, and hands presses and
 * left-button drags on to the base slider.
 */
#include "editor/widgets/EditOperatorSlider.h"

#include "editor/widgets/EditOperatorButton.h"

#include <QEnterEvent>
#include <QMouseEvent>

EditOperatorSlider::EditOperatorSlider(QWidget* parent)
    : GXHUDSlider(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and the hover test in
    // mouseMoveEvent would not run.
    setMouseTracking(true);
    // Reached by Tab from the page's object, not taken by a click.
    setFocusPolicy(Qt::TabFocus);
}

bool EditOperatorSlider::hitTestWithEvent(const QPointF& globalPos) const
{
    return EditOperatorButton::hitTest(this, m_baseView, globalPos);
}

void EditOperatorSlider::mouseMoveEvent(QMouseEvent* event)
{
    // A left drag goes wholly to the base class; the hover state is not recomputed until the
    // button is up.
    if (event->buttons() & Qt::LeftButton) {
        GXHUDSlider::mouseMoveEvent(event);
        return;
    }
    const bool onKnob = cell()->ptInKnob(event->position(), value(), minimum(), maximum(), width());
    updateMouseEntered(onKnob && hitTestWithEvent(event->globalPosition()));
}

void EditOperatorSlider::mousePressEvent(QMouseEvent* event)
{
    if (m_operatorMouseDown)
        m_operatorMouseDown();
    GXHUDSlider::mousePressEvent(event);
}

void EditOperatorSlider::enterEvent(QEnterEvent* event)
{
    if (hitTestWithEvent(event->globalPosition()))
        GXHUDSlider::enterEvent(event);
}
