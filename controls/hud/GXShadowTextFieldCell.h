// Text with a soft dark glow around it, and an image of it with room for the glow on every
// side (the drag images show the number of dragged items with it).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

class GXShadowTextFieldCell {
public:
    GXShadowTextFieldCell();

    QString stringValue() const { return m_string; }
    void setStringValue(const QString& text) { m_string = text; }
    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    float blurRadius() const { return m_blurRadius; }
    void setBlurRadius(float radius) { m_blurRadius = radius; }
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color) { m_shadowColor = color; }

    void drawWithFrame(QPainter& painter, const QRectF& frame) const;
    // The text's size with the glow's room on every side.
    QSizeF sizeToFit() const;
    QImage imageOfCell() const;

private:
    QSizeF textSize() const;

    QString m_string;
    QFont m_font;
    QColor m_textColor;
    float m_blurRadius = 5.0f;
    QColor m_shadowColor;
};
