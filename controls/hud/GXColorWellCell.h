// A colour swatch of the HUD look: a 1-point outline whose colour tells the state (grey at
// rest, white under the pointer, white while selected or linked to the colour dialog, dark
// grey when disabled), a 1-point black ring and the colour inside.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

class GXColorWellCell {
public:
    GXColorWellCell() = default;
    virtual ~GXColorWellCell() = default;

    QColor cellColor() const { return m_cellColor; }
    void setCellColor(const QColor& color) { m_cellColor = color; }
    // 2 while the pointer is over the swatch, else 0.
    unsigned cellState() const { return m_cellState; }
    void setCellState(unsigned state) { m_cellState = state; }
    bool bColorPanelActive() const { return m_colorPanelActive; }
    void setBColorPanelActive(bool active) { m_colorPanelActive = active; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // The on state (a matrix in radio mode turns its selected cell on).
    int state() const { return m_state; }
    void setState(int state) { m_state = state; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    QColor outlineColor() const;
    // The colour filled inside the ring.
    virtual QColor fillColor() const { return m_cellColor; }
    void drawWithFrame(QPainter& painter, const QRectF& frame) const;

private:
    QColor m_cellColor = Qt::black;
    unsigned m_cellState = 0;
    bool m_colorPanelActive = false;
    bool m_enabled = true;
    int m_state = 0;
    int m_tag = 0;
};

// The swatch with its colour shown as device RGB; a colour that has no RGB form shows black.
class GXDevRGBColorWellCell : public GXColorWellCell {
public:
    QColor fillColor() const override;
};
