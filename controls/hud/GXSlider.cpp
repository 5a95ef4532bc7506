/*
 * Passes the base slider's pressed and released signals to the cell, which runs the owner's
 * callbacks.
 */
#include "controls/hud/GXSlider.h"

GXSlider::GXSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
    connect(this, &QSlider::sliderPressed, this, [this] { m_cell.startTrackingAt(); });
    connect(this, &QSlider::sliderReleased, this, [this] { m_cell.stopTracking(); });
}
