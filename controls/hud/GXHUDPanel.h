// A translucent HUD panel: a titled, closable tool window on black at 70 % opacity (opaque
// where the display has no compositor), which stays when the application is deactivated.
#pragma once

#include <QColor>
#include <QWidget>

class GXHUDPanel : public QWidget {
    Q_OBJECT
public:
    // The window flags asked for are replaced: the panel is always titled and closable.
    explicit GXHUDPanel(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor& color) { m_bgColor = color; update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_bgColor;
};
