// A HUD scroll view with four arrow bars along the inner edges of its content: a bar shows
// only while the document can still be scrolled towards its edge, and scrolls it one line
// per step while its arrow is held. The HUD scrollers can be kept or switched off.
#pragma once

#include "controls/hud/GXHUDScrollView.h"

class GXArrowScrollerSideBar;

class GXArrowScrollView : public GXHUDScrollView {
    Q_OBJECT
public:
    explicit GXArrowScrollView(QWidget* parent = nullptr);

    void arrangeObjects() override;
    bool isVerticalScrollerVisible() const override;
    bool isHorizontalScrollerVisible() const override;
    void setNeedsArrowGradient(bool needs);

    GXArrowScrollerSideBar* leftBar() const { return m_leftBar; }
    GXArrowScrollerSideBar* topBar() const { return m_topBar; }
    GXArrowScrollerSideBar* rightBar() const { return m_rightBar; }
    GXArrowScrollerSideBar* bottomBar() const { return m_bottomBar; }
    bool acceptsArrow() const { return m_acceptsArrow; }
    // A change re-lays the view.
    void setAcceptsArrow(bool accepts);
    bool needsScroller() const { return m_needsScroller; }
    void setNeedsScroller(bool needs) { m_needsScroller = needs; }
    int sideBarSize() const { return m_sideBarSize; }
    void setSideBarSize(int size) { m_sideBarSize = size; }

private:
    GXArrowScrollerSideBar* m_leftBar = nullptr;
    GXArrowScrollerSideBar* m_topBar = nullptr;
    GXArrowScrollerSideBar* m_rightBar = nullptr;
    GXArrowScrollerSideBar* m_bottomBar = nullptr;
    bool m_acceptsArrow = true;
    bool m_needsScroller = true;
    int m_sideBarSize = 35;
};
