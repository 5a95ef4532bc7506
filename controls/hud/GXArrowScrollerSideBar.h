// One arrow bar along an inner edge of a GXArrowScrollView (0 left, 1 top, 2 right, 3 bottom):
// a gradient that is opaque at the outer edge and fades into the content, and an arrow
// button over the whole bar that scrolls one line per step while it is held.
#pragma once

#include "common/image/ResourceImage.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class GXHUDButton;
class GXHUDScrollView;
class GXPartsImage;

class GXArrowScrollerSideBar : public QWidget {
    Q_OBJECT
public:
    GXArrowScrollerSideBar(int position, GXHUDScrollView* scrollView, QWidget* parent = nullptr);
    ~GXArrowScrollerSideBar() override;

    int position() const { return m_position; }
    static float gradientAngleAt(int position);
    static ResourceImage buttonImageAt(int position);
    void setPartsImagead(int position);
    GXHUDButton* button() const { return m_button; }
    QSizeF imageSize() const { return m_imageSize; }

    bool needsBackground() const { return m_needsBackground; }
    void setNeedsBackground(bool needs) { m_needsBackground = needs; update(); }
    QColor bgBaseColor() const { return m_bgBaseColor; }
    void setBgBaseColor(const QColor& color) { m_bgBaseColor = color; update(); }

    // One scroll step towards the bar's edge.
    void scrollStep();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void placeButton();

    int m_position;
    QPointer<GXHUDScrollView> m_scrollView;
    bool m_needsBackground = true;
    GXHUDButton* m_button;
    QSizeF m_imageSize;
    QColor m_bgBaseColor;
};
