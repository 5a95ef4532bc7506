// The tracking rules of the custom-quality slider: positions 1 to 5 (position p stands for
// quality ID 9 − p), and the knob stops only on levels the printer offers. A press off the
// knob moves straight to an offered position and ends tracking; a press on the current
// position keeps tracking; a drag skips levels that are not offered.
#pragma once

#include "printplugin/tree/PrinterSettingTreeSliderCell.h"

#include <QVariantList>

class CustomQualitySliderCell : public PrinterSettingTreeSliderCell {
public:
    static constexpr double kMinimum = 1.0;
    static constexpr double kMaximum = 5.0;

    QVariantList selectableValues() const { return m_selectableValues; }
    void setSelectableValues(const QVariantList& values) { m_selectableValues = values; }
    bool isEnableItemID(quint32 itemID) const;

    // 1 plus the number of the boundaries 0.5·step, 1.5·step, ... below min(width, x), with
    // step = width / (maximum − 1).
    static int sliderValueFromLocation(double x, double trackWidth);

    // A press at `x` off the knob with the slider at `current`: answers whether tracking goes
    // on; `*moveTo` gets the new position, or 0 for none.
    bool startTrackingAt(double x, double trackWidth, int current, int* moveTo);
    // A drag to `x`: the position to move to, or 0 for none.
    int continueTrackingAt(double x, double trackWidth, int current) const;

private:
    QVariantList m_selectableValues;
};
