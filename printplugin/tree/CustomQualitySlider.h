// The custom-quality slider: a HUD slider from 1 to 5 whose presses and drags follow the
// custom-quality cell, so that the knob stops only on levels the printer offers.
#pragma once

#include "printplugin/tree/CustomQualitySliderCell.h"

#include "controls/hud/GXHUDSlider.h"

class CustomQualitySlider : public GXHUDSlider {
    Q_OBJECT
public:
    explicit CustomQualitySlider(QWidget* parent = nullptr);

    CustomQualitySliderCell* qualityCell() { return &m_qualityCell; }
    void setSelectableValues(const QVariantList& values) { m_qualityCell.setSelectableValues(values); }

signals:
    // The user moved the knob to a new position.
    void positionChosen(int position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void moveTo(int position);

    CustomQualitySliderCell m_qualityCell;
    bool m_tracking = false;
};
