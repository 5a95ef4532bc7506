// The expand and collapse button of a palette: a strip in the separator-line colour that
// takes the mouse-over colour while the pointer is really over it (window active, button
// shown and enabled).
#pragma once

#include "controls/hud/GXHUDButton.h"

#include <QColor>

class EditOpenCloseButton : public GXHUDButton {
public:
    explicit EditOpenCloseButton(QWidget* parent = nullptr);
    // Decides the colour from where the pointer is now.
    void updateCellBackgroundColor();
    QColor cellBackgroundColor() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor m_background;
};
