// A view that paints a vertical gradient from startColor (bottom) to endColor (top).
#pragma once

#include <QColor>
#include <QWidget>

#include <array>

class GradientView : public QWidget {
public:
    using Color = std::array<float, 4>; // red, green, blue, alpha in 0..1

    explicit GradientView(QWidget* parent = nullptr);

    // The colours of the window layouts that use this view; a view made in code without
    // calling it keeps both colours transparent.
    void awakeFromNib();

    Color startColor() const { return m_start; }
    void setStartColor(const Color& color);
    Color endColor() const { return m_end; }
    void setEndColor(const Color& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color m_start { 0, 0, 0, 0 };
    Color m_end { 0, 0, 0, 0 };
};
