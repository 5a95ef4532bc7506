// The drawing of a HUD pop-up button: a flat background, a small down-pointing triangle 3 to
// 13 points from the right edge and the title in the pop-up colours. No outline.
#pragma once

#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <QString>

class QPainter;
class QFont;

class GXHUDPopUpButtonCell {
public:
    bool mouseEntered() const { return m_mouseEntered; }
    void setMouseEntered(bool entered) { m_mouseEntered = entered; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    void drawBorderAndBackgroundWithFrame(QPainter& painter, const QRectF& frame) { drawBezelWithFrame(painter, frame); }
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame);
    QRectF drawTitle(QPainter& painter, const QString& title, const QFont& font, const QRectF& frame);

    QColor backgroundColor() const;
    QColor arrowColor() const;
    QColor titleColor() const;
    static QPolygonF arrowPolygon(const QRectF& frame);

private:
    bool m_mouseEntered = false;
    bool m_enabled = true;
};
