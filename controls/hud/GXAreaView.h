// A flat background pane in one of the two area colours: colour type 2 the darker, 3 the
// lighter; any other type draws nothing.
#pragma once

#include <QColor>
#include <QWidget>

class GXAreaView : public QWidget {
    Q_OBJECT
public:
    explicit GXAreaView(QWidget* parent = nullptr);

    unsigned colorType() const { return m_colorType; }
    // A different type takes that type's colour.
    void setColorType(unsigned type);
    QColor backgroundColor() const { return m_backgroundColor; }
    // Overrides the colour until the next type change.
    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; update(); }
    bool needsBackground() const { return m_needsBackground; }
    void setNeedsBackground(bool needs) { m_needsBackground = needs; update(); }
    int gradientSize() const { return m_gradientSize; }
    void setGradientSize(int size) { m_gradientSize = size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_gradientSize = 6;
    bool m_needsBackground = true;
    QColor m_backgroundColor;
    unsigned m_colorType = 0;
};

class GXColorType2AreaView : public GXAreaView {
    Q_OBJECT
public:
    explicit GXColorType2AreaView(QWidget* parent = nullptr)
        : GXAreaView(parent)
    {
        setColorType(3);
    }
};
