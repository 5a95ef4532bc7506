// The paper-size pop-up of the printer-settings tree: while isDisabledWhenOneItem is set and
// it holds a single size (a project's own), it neither opens, nor lights up under the
// pointer, nor shows its bezel.
#pragma once

#include "printplugin/tree/PaperSizePopUpButtonCell.h"

#include "controls/hud/GXHUDPopUpButton.h"

class PaperSizePopUpButton : public GXHUDPopUpButton {
    Q_OBJECT
public:
    explicit PaperSizePopUpButton(QWidget* parent = nullptr);

    bool isDisabledWhenOneItem() const { return m_disabledWhenOneItem; }
    void setDisabledWhenOneItem(bool disabled);
    PaperSizePopUpButtonCell* paperSizeCell() { return &m_paperSizeCell; }
    void updateMouseEntered(bool entered);
    void showPopup() override;
    // Refuses to open now.
    bool isLocked() const { return m_disabledWhenOneItem && count() < 2; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    PaperSizePopUpButtonCell m_paperSizeCell;
    bool m_disabledWhenOneItem = false;
};
