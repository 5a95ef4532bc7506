/*
 * Lays four arrow bars over the edges of the clip area and decides which of them show. A layout
 * pass runs the base class's first, then places the bars by the clip frame and sets their
 * visibility from the scroll values. Two switches act apart: m_acceptsArrow governs the bars,
 * m_needsScroller only the HUD scrollers.
 */
#include "controls/hud/GXArrowScrollView.h"

#include "controls/hud/GXArrowScrollerSideBar.h"
#include "controls/hud/GXHUDScrollerView.h"

GXArrowScrollView::GXArrowScrollView(QWidget* parent)
    : GXHUDScrollView(parent)
{
    m_topBar = new GXArrowScrollerSideBar(1, this, this);
    m_leftBar = new GXArrowScrollerSideBar(0, this, this);
    m_rightBar = new GXArrowScrollerSideBar(2, this, this);
    m_bottomBar = new GXArrowScrollerSideBar(3, this, this);
    m_sideBarSize = 35;
    m_acceptsArrow = true;
    m_needsScroller = true;
    // Where the bars cross, the left and right ones lie over the top one, the bottom over all.
    for (GXArrowScrollerSideBar* bar : {m_topBar, m_leftBar, m_rightBar, m_bottomBar})
        bar->raise();
    // Raised after the bars, so that the scrollers stay on top where the two overlap.
    hudVerticalScroller()->raise();
    hudHorizontalScroller()->raise();
    setTopMargin(5.0);
    setLeftMargin(5.0);
    setContentFrameXChanged(true);
    setContentFrameYChanged(true);
    tile();
}

bool GXArrowScrollView::isVerticalScrollerVisible() const
{
    return m_needsScroller && GXHUDScrollView::isVerticalScrollerVisible();
}

bool GXArrowScrollView::isHorizontalScrollerVisible() const
{
    return m_needsScroller && GXHUDScrollView::isHorizontalScrollerVisible();
}

void GXArrowScrollView::setAcceptsArrow(bool accepts)
{
    m_acceptsArrow = accepts;
    arrangeObjects();
}

void GXArrowScrollView::setNeedsArrowGradient(bool needs)
{
    for (GXArrowScrollerSideBar* bar : {m_leftBar, m_topBar, m_rightBar, m_bottomBar})
        bar->setNeedsBackground(needs);
    arrangeObjects();
}

void GXArrowScrollView::arrangeObjects()
{
    GXHUDScrollView::arrangeObjects();
    // Without bars there is nothing to place, and the lines below dereference all four.
    if (!m_leftBar)
        return;
    const QRect c = clipFrame();
    const int s = m_sideBarSize;
    m_leftBar->setGeometry(c.x(), c.y(), s, c.height());
    m_topBar->setGeometry(c.x(), c.y(), c.width(), s);
    // With a clip frame of 200 by 100 at 5, 5 and a bar size of 35, the right bar starts at x = 5
    // + 200 - 35 = 170 and the bottom one at y = 70.
    m_rightBar->setGeometry(c.x() + c.width() - s, c.y(), s, c.height());
    m_bottomBar->setGeometry(c.x(), c.y() + c.height() - s, c.width(), s);
    // The base rules, whatever needsScroller says.
    const bool horizontal = hasHorizontalScroller() && documentFrame().width() > clipBounds().width();
    const bool vertical = hasVerticalScroller() && documentFrame().height() > clipBounds().height();
    if (horizontal && m_acceptsArrow) {
        const double v = horizontalScrollerValue();
        // At 0 the document is at its left end, at 1 at its right end; in between both bars show.
        m_leftBar->setVisible(v != 0.0);
        m_rightBar->setVisible(v != 1.0);
    } else {
        m_leftBar->hide();
        m_rightBar->hide();
    }
    if (vertical && m_acceptsArrow) {
        const double v = verticalScrollerValue();
        m_topBar->setVisible(v != 0.0);
        m_bottomBar->setVisible(v != 1.0);
    } else {
        m_topBar->hide();
        m_bottomBar->hide();
    }
}
