// The drawing of a HUD combo box: a text part with rounded left corners and an arrow button
// at the right whose width depends on the control size (17, 15 or 13 points). The text part
// and the arrow light up separately under the pointer.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

class QPainter;

class GXHUDComboBoxCell {
public:
    enum ControlSize { Regular = 0, Small = 1, Mini = 2 };

    int controlSize() const { return m_controlSize; }
    void setControlSize(int size) { m_controlSize = size; }
    double buttonWidth() const;
    bool textMouseEntered() const { return m_textMouseEntered; }
    void setTextMouseEntered(bool entered) { m_textMouseEntered = entered; }
    bool buttonMouseEntered() const { return m_buttonMouseEntered; }
    void setButtonMouseEntered(bool entered) { m_buttonMouseEntered = entered; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered) { m_bordered = bordered; }
    bool drawsBackground() const { return false; }
    bool backgroundFlag() const { return m_background; }
    void setBackgroundFlag(bool flag) { m_background = flag; }

    // `editing`: the text has the keyboard focus in the active window.
    void drawWithFrame(QPainter& painter, const QRectF& frame, bool editing);
    void drawBorderWithPath(QPainter& painter, const QPainterPath& path, bool editing);
    void drawButtonWithFrame(QPainter& painter, const QRectF& frame);
    QColor backgroundColor(bool editing) const;
    QColor textColor(bool editing) const;
    QColor arrowColor() const;
    QPainterPath textPath(const QRectF& frame) const;
    QPolygonF arrowPolygon(const QRectF& workingFrame) const;
    // Hit areas in the control, for its bounds.
    bool ptInButton(const QPointF& point, const QRectF& bounds) const;
    bool ptInText(const QPointF& point, const QRectF& bounds) const;
    // The frame inside which the parts are drawn.
    static QRectF workingFrame(const QRectF& frame) { return QRectF(frame.x(), frame.y() + 1, frame.width() - 4, frame.height() - 4); }

private:
    int m_controlSize = Regular;
    bool m_textMouseEntered = false;
    bool m_buttonMouseEntered = false;
    bool m_enabled = true;
    bool m_editable = true;
    bool m_bordered = true;
    bool m_background = true;
};
