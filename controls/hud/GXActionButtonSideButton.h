// One of the two arrows of a GXActionButtonView (position 0 left, 1 right): a borderless
// button that, while held, keeps asking the row to scroll one button towards its side.
#pragma once

#include "controls/hud/GXHUDButton.h"

class GXActionButtonSideButton : public GXHUDButton {
    Q_OBJECT
public:
    enum Position { Left = 0, Right = 1 };

    explicit GXActionButtonSideButton(int position, QWidget* parent = nullptr);
    ~GXActionButtonSideButton() override;

    int position() const { return m_Position; }
    // Sends leftButtonAction() or rightButtonAction() to the row the arrow sits in.
    void buttonDown();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    int m_Position;
    ResourceImage m_ButtonImage;
};
