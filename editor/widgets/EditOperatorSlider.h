// A palette slider that lights its knob only while the pointer is over the knob and nothing
// covers it (the base view's topmost widget there is the slider), and tells its palette of
// every press first.
#pragma once

#include "controls/hud/GXHUDSlider.h"

#include <QPointer>

#include <functional>

class EditOperatorSlider : public GXHUDSlider {
public:
    explicit EditOperatorSlider(QWidget* parent = nullptr);
    void setBaseView(QWidget* view) { m_baseView = view; }
    void setOperatorMouseDown(std::function<void()> callback) { m_operatorMouseDown = std::move(callback); }
    bool hitTestWithEvent(const QPointF& globalPos) const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    QPointer<QWidget> m_baseView;
    std::function<void()> m_operatorMouseDown;
};
