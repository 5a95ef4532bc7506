// A pale yellow tool-tip window above the other windows with one line (or, with `stretch`,
// a block broken at the window's width) of text, sized to its text plus the two margins.
#pragma once

#include <QPoint>
#include <QString>

#include <memory>

class QLabel;
class QWidget;

class GXTooltipWindowController {
public:
    GXTooltipWindowController();
    ~GXTooltipWindowController();
    GXTooltipWindowController(const GXTooltipWindowController&) = delete;
    GXTooltipWindowController& operator=(const GXTooltipWindowController&) = delete;

    QWidget* window() const { return m_window.get(); }
    QLabel* textField() const { return m_textField; }

    void setTooltip(const QString& text);
    // Moves the window's top-left corner to `point` (screen coordinates) and shows it.
    void showTooltip(const QPoint& point);
    void setWidth(double width);

    int stretch() const { return m_stretch; }
    void setStretch(int stretch) { m_stretch = stretch; }
    double topMargin() const { return m_topMargin; }
    void setTopMargin(double margin) { m_topMargin = margin; }
    double bottomMargin() const { return m_bottomMargin; }
    void setBottomMargin(double margin) { m_bottomMargin = margin; }

private:
    std::unique_ptr<QWidget> m_window;
    QLabel* m_textField = nullptr;
    int m_stretch = 1;
    double m_topMargin = 2.0;
    double m_bottomMargin = 2.0;
};
