// One text line of the information panel: the text in the normal font colour, cut off at
// its end when it is too long, indented by originXAdjustValue and kept rightEndAdjustValue
// off the right edge.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

class InfoTextCell {
public:
    InfoTextCell();

    QString strValue() const { return m_strValue; }
    void setStrValue(const QString& value) { m_strValue = value; }
    float originXAdjustValue() const { return m_originXAdjustValue; }
    void setOriginXAdjustValue(float value) { m_originXAdjustValue = value; }
    float rightEndAdjustValue() const { return m_rightEndAdjustValue; }
    void setRightEndAdjustValue(float value) { m_rightEndAdjustValue = value; }
    QFont font() const { return m_font; }

    // The rectangle the text is drawn in.
    QRectF textFrame(const QRectF& frame) const;
    void drawWithFrame(QPainter& painter, const QRectF& frame) const;
    // The platform never shows an expansion of its own: always empty.
    QRectF expansionFrameWithFrame(const QRectF& frame) const;

private:
    QString m_strValue;
    float m_originXAdjustValue = 0;
    float m_rightEndAdjustValue = 0;
    QFont m_font;
};
