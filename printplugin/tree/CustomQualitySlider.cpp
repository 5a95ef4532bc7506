/*
 * Turns presses and drags on a quality slider into moves between whole positions. The cell turns x
 * into a position and refuses levels that are not offered; moveTo then sets the value and emits
 * positionChosen. m_tracking, set by the press and cleared by the release, decides who handles the
 * moves between.
 */
#include "printplugin/tree/CustomQualitySlider.h"

#include <QMouseEvent>

CustomQualitySlider::CustomQualitySlider(QWidget* parent)
    : GXHUDSlider(parent)
{
    setRange(int(CustomQualitySliderCell::kMinimum), int(CustomQualitySliderCell::kMaximum));
    setPageStep(1);
    setSingleStep(1);
}

void CustomQualitySlider::moveTo(int position)
{
    // 0, the cell's answer for no move, falls below the minimum of 1 and is dropped here.
    if (position < minimum() || position > maximum() || position == value())
        return;
    setValue(position);
    emit positionChosen(position);
}

void CustomQualitySlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    // A press on the knob tracks as usual.
    if (knobRect().contains(event->position())) {
        m_tracking = true;
        return;
    }
    int target = 0;
    m_tracking = m_qualityCell.startTrackingAt(event->position().x(), width(), value(), &target);
    if (target)
        moveTo(target);
    update();
}

void CustomQualitySlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking) {
        GXHUDSlider::mouseMoveEvent(event);
        return;
    }
    if (const int target = m_qualityCell.continueTrackingAt(event->position().x(), width(), value()))
        moveTo(target);
}

void CustomQualitySlider::mouseReleaseEvent(QMouseEvent* event)
{
    m_tracking = false;
    m_qualityCell.setMouseState(0);
    GXHUDSlider::mouseReleaseEvent(event);
    update();
}
