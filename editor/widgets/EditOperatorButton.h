// A palette button that reacts to the pointer only where it is really visible: with a base
// view set, a point counts as on the button only when the base view's topmost widget there is
// the button itself, so a palette or menu lying over it keeps it from lighting up.
#pragma once

#include "controls/hud/GXHUDButton.h"

#include <QPointer>

class EditOperatorButton : public GXHUDButton {
public:
    explicit EditOperatorButton(QWidget* parent = nullptr);

    QWidget* baseView() const { return m_baseView; }
    void setBaseView(QWidget* view) { m_baseView = view; }
    // Whether the pointer at `globalPos` is on this button as the base view sees it.
    bool hitTestWithEvent(const QPointF& globalPos) const;
    // The same test for any widget over a base view.
    static bool hitTest(const QWidget* control, const QWidget* baseView, const QPointF& globalPos);

protected:
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> m_baseView;
};
