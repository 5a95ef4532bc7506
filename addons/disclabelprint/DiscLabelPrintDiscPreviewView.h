// The small drawing of the disc in the diameter dialog: the disc with its centre hole and the
// printable ring between the two chosen diameters.
#pragma once

#include <QRectF>
#include <QWidget>

class DiscLabelPrintDiscPreviewView : public QWidget {
public:
    explicit DiscLabelPrintDiscPreviewView(QWidget* parent = nullptr);

    // Millimetres; no redraw.
    void setDiscSize(float disc, float hole);
    void setLabelOuterDiameter(float mm);
    void setLabelInnerDiameter(float mm);
    float labelOuterDiameter() const { return m_labelOuter; }
    float labelInnerDiameter() const { return m_labelInner; }

    // The disc's square in `bounds` (its side min(w, h) - 6, centred) and a circle of
    // `diameter` mm centred on it; origins and sides rounded.
    static QRectF discRect(const QRectF& bounds);
    static QRectF circleRect(const QRectF& disc, float discDiameter, float diameter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float m_disc = 0, m_hole = 0, m_labelOuter = 0, m_labelInner = 0;
};
