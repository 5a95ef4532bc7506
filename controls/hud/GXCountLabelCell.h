// A count badge: the text centred in a rounded box at the right end of the frame; a single
// character gets a box as wide as two.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

class GXCountLabelCell {
public:
    GXCountLabelCell();

    QString stringValue() const { return m_string; }
    void setStringValue(const QString& text) { m_string = text; }
    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; }
    double leftMargin() const { return m_leftMargin; }
    void setLeftMargin(double v) { m_leftMargin = v; }
    double rightMargin() const { return m_rightMargin; }
    void setRightMargin(double v) { m_rightMargin = v; }
    double xRadius() const { return m_xRadius; }
    void setXRadius(double v) { m_xRadius = v; }
    double yRadius() const { return m_yRadius; }
    void setYRadius(double v) { m_yRadius = v; }

    // The badge's rectangle in a frame.
    QRectF badgeRect(const QRectF& frame) const;
    void drawWithFrame(QPainter& painter, const QRectF& frame) const;

private:
    QString m_string;
    QFont m_font;
    QColor m_textColor;
    QColor m_backgroundColor;
    double m_leftMargin = 3.0;
    double m_rightMargin = 3.0;
    double m_xRadius = 2.0;
    double m_yRadius = 2.0;
};
