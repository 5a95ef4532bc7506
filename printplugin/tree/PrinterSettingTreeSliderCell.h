// The slider cell of the printer-settings tree: the HUD slider cell without tick marks.
#pragma once

#include "controls/hud/GXHUDSliderCell.h"

#include <QRectF>

class PrinterSettingTreeSliderCell : public GXHUDSliderCell {
public:
    // No tick marks are drawn or hit.
    QRectF rectOfTickMarkAtIndex(int index) const
    {
        (void)index;
        return {};
    }
};
