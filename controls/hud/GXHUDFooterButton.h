// A footer tab: an on/off HUD button that a click cannot switch off again.
#pragma once

#include "controls/hud/GXHUDButton.h"

class GXHUDFooterButton : public GXHUDButton {
    Q_OBJECT
public:
    explicit GXHUDFooterButton(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
