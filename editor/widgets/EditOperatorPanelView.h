// The background of a floating palette: every press on it first tells the palette's
// controller (which hands the keyboard back to the page) and then does what a panel does.
#pragma once

#include "controls/hud/GXEditPanelView.h"

#include <functional>

class EditOperatorPanelView : public GXEditPanelView {
public:
    explicit EditOperatorPanelView(QWidget* parent = nullptr);
    void setOperatorMouseDown(std::function<void()> callback) { m_operatorMouseDown = std::move(callback); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_operatorMouseDown;
};
