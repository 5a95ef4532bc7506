// The pop-up button of the HUD look: a QComboBox that draws itself flat, with a white arrow
// and title under the pointer.
#pragma once

#include "controls/hud/GXHUDPopUpButtonCell.h"

#include <QComboBox>

class GXHUDPopUpButton : public QComboBox {
    Q_OBJECT
public:
    explicit GXHUDPopUpButton(QWidget* parent = nullptr);

    GXHUDPopUpButtonCell* cell() { return &m_cell; }
    void updateMouseEntered();
    void updateMouseEntered(bool entered);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    GXHUDPopUpButtonCell m_cell;
};
