// The cell of the navigation button at the bottom of the main window: a light grey plate
// with rounded ends and a black title, white while the pointer is over it.
#pragma once

#include "controls/hud/GXHUDButtonCell.h"

class SelectMenuButtonCell : public GXHUDButtonCell {
public:
    SelectMenuButtonCell();

    void initSettings() override;
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame) override;

    // The plate's colour for the current states.
    QColor plateColor() const;
};
