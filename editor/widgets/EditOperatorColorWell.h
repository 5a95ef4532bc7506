// A palette colour well that reacts to the pointer only where nothing covers it and tells its
// palette of every press first.
#pragma once

#include "controls/hud/GXColorWell.h"

#include <QPointer>

#include <functional>

class EditOperatorColorWell : public GXColorWell {
public:
    explicit EditOperatorColorWell(QWidget* parent = nullptr);
    void setBaseView(QWidget* view) { m_baseView = view; }
    void setOperatorMouseDown(std::function<void()> callback) { m_operatorMouseDown = std::move(callback); }
    bool hitTestWithEvent(const QPointF& globalPos) const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> m_baseView;
    std::function<void()> m_operatorMouseDown;
};
