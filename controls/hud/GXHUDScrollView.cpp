/*
 * Lays out a scroll area whose platform scroll bars are hidden but still hold the offset, with two
 * separate scroller widgets placed along its edges. Scrolling sets the bars' values; Qt then calls
 * scrollContentsBy, which moves the document, announces the new bounds and calls tile(). tile()
 * runs arrangeObjects, which sizes the viewport, places the scrollers and stores each direction's
 * position as a fraction. A change of document size refreshes the bars' ranges first and then
 * takes the same layout path.
 */
#include "controls/hud/GXHUDScrollView.h"

#include "controls/hud/GXHUDScrollerView.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

GXHUDScrollView::GXHUDScrollView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // This only hides the bars. Their ranges and values stay in use: clipBounds reads the offset
    // from them and scrollPoint writes it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // A virtual call from a constructor reaches this class's newScrollerView, not an override,
    // which is why a subclass has to run setUpScrollers again itself.
    setUpScrollers();
}

GXHUDScrollView::~GXHUDScrollView()
{
    // The QPointer turns null when the document is destroyed elsewhere, so the filter is removed
    // only from a living widget.
    if (m_document)
        m_document->removeEventFilter(this);
}

GXHUDScrollerView* GXHUDScrollView::newScrollerView()
{
    return new GXHUDScrollerView;
}

void GXHUDScrollView::setUpScrollers()
{
    // A second call replaces the scrollers of the first; on the first call the pointers are null
    // and delete does nothing. Margins and stored positions go back to their starting values too.
    delete m_verticalScroller;
    delete m_horizontalScroller;
    m_verticalScroller = newScrollerView();
    m_horizontalScroller = newScrollerView();
    // The scroll view first: the direction ties the knobs to its positions.
    m_verticalScroller->setScrollView(this);
    m_verticalScroller->setDirection(0);
    m_horizontalScroller->setScrollView(this);
    m_horizontalScroller->setDirection(1);
    m_leftMargin = 0;
    m_topMargin = 0;
    m_rightMargin = 10.0;
    m_bottomMargin = 10.0;
    m_verticalScroller->setMargins(5.0, m_rightMargin * 0.5);
    m_horizontalScroller->setMargins(m_bottomMargin * 0.5, m_bottomMargin * 0.5);
    m_scrollerMargin = 4;
    m_contentFrameXChanged = false;
    m_contentFrameYChanged = false;
    m_verticalScroller->setParent(this);
    m_horizontalScroller->setParent(this);
    // The scrollers are siblings of the viewport and can overlap it, for example when autohiding
    // gives their band back to the content, so they have to be stacked above it.
    m_verticalScroller->raise();
    m_horizontalScroller->raise();
    setUsesAnimation(true);
    m_verticalValue = 0;
    m_horizontalValue = 0;
    tile();
}

void GXHUDScrollView::setDocumentView(QWidget* document)
{
    if (m_document)
        m_document->removeEventFilter(this);
    m_document = document;
    if (document) {
        // setParent hides a widget, hence the show() below. The event filter reports later size
        // changes of the document.
        document->setParent(viewport());
        document->installEventFilter(this);
        document->show();
    }
    // Ranges come first: a smaller range can pull the bars' values in, and placeDocument reads
    // those values.
    updateScrollRanges();
    placeDocument();
    tile();
}

void GXHUDScrollView::setDocumentSize(const QSizeF& size)
{
    m_documentSize = size;
    updateScrollRanges();
    tile();
}

bool GXHUDScrollView::hasDocument() const
{
    // The initial size of -1 by -1 means no document, while 0 by 0 counts as an empty one.
    return m_document || (m_documentSize.width() >= 0 && m_documentSize.height() >= 0);
}

QRectF GXHUDScrollView::documentFrame() const
{
    if (m_document)
        return QRectF(0, 0, m_document->width(), m_document->height());
    if (hasDocument())
        return QRectF(QPointF(0, 0), m_documentSize);
    return {};
}

QRectF GXHUDScrollView::clipBounds() const
{
    return QRectF(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                  viewport()->height());
}

QRect GXHUDScrollView::clipFrame() const
{
    return viewport()->geometry();
}

void GXHUDScrollView::scrollPoint(const QPointF& origin)
{
    // The bar clamps the value to its range, which keeps the origin within the document. Fractions
    // are rounded: 12.5 becomes 13.
    horizontalScrollBar()->setValue(int(std::lround(origin.x())));
    verticalScrollBar()->setValue(int(std::lround(origin.y())));
}

void GXHUDScrollView::pageUp()
{
    const QRectF b = clipBounds();
    // Keeps one line step of the old page in sight: a 300 high viewport with a step of 10 moves by
    // 290. A 15 high one would move by only 5, so it moves by a whole step of 10.
    scrollPoint(QPointF(b.x(), b.y() - std::max(b.height() - m_lineScroll, m_lineScroll)));
}

void GXHUDScrollView::pageDown()
{
    const QRectF b = clipBounds();
    scrollPoint(QPointF(b.x(), b.y() + std::max(b.height() - m_lineScroll, m_lineScroll)));
}

void GXHUDScrollView::setScrollerValue(int direction, double value)
{
    double& stored = direction ? m_horizontalValue : m_verticalValue;
    // Layout stores the position on every pass; the signal goes out only when the number differs.
    if (stored == value)
        return;
    stored = value;
    emit scrollerValueChanged(direction, value);
}

void GXHUDScrollView::setHasVerticalScroller(bool has)
{
    m_hasVerticalScroller = has;
    tile();
}

void GXHUDScrollView::setHasHorizontalScroller(bool has)
{
    m_hasHorizontalScroller = has;
    tile();
}

void GXHUDScrollView::setAutohidesScrollers(bool hides)
{
    m_autohidesScrollers = hides;
    tile();
}

void GXHUDScrollView::setUsesAnimation(bool uses)
{
    m_usesAnimation = uses;
    if (m_verticalScroller)
        m_verticalScroller->setUsesAnimation(uses);
    if (m_horizontalScroller)
        m_horizontalScroller->setUsesAnimation(uses);
}

bool GXHUDScrollView::isVerticalScrollerVisible() const
{
    return m_hasVerticalScroller && documentFrame().height() > viewport()->height();
}

bool GXHUDScrollView::isHorizontalScrollerVisible() const
{
    return m_hasHorizontalScroller && documentFrame().width() > viewport()->width();
}

float GXHUDScrollView::verticalMargin() const
{
    // The extra 5 is the band arrangeObjects takes off the content for a visible horizontal
    // scroller: a bottom margin of 10 gives 15.
    return float(isHorizontalScrollerVisible() ? m_bottomMargin + 5 : m_bottomMargin);
}

void GXHUDScrollView::tile()
{
    if (m_lockScroll || !m_verticalScroller)
        return;
    const bool v = isVerticalScrollerVisible();
    const bool h = isHorizontalScrollerVisible();
    arrangeObjects();
    // The first pass may resize the viewport, and with it the answer to which scrollers are
    // needed. A second pass then reserves the bands for the new answer.
    if (v != isVerticalScrollerVisible() || h != isHorizontalScrollerVisible())
        arrangeObjects();
}

void GXHUDScrollView::arrangeObjects()
{
    // Changing the viewport margins or the ranges below can lead back here through resizeEvent or
    // scrollContentsBy; the flag stops that nested pass.
    if (m_arranging)
        return;
    m_arranging = true;
    bool v = isVerticalScrollerVisible();
    bool h = isHorizontalScrollerVisible();
    const double w = width();
    const double hgt = height();
    QRectF content(m_leftMargin, m_topMargin, w - (m_leftMargin + m_rightMargin), hgt - (m_topMargin + m_bottomMargin));
    // The band is kept for a hidden scroller too unless autohiding is on, so the content does not
    // change size as the scroller comes and goes.
    const double hBand = h ? 5.0 : (m_autohidesScrollers ? 0.0 : 5.0);
    content.setHeight(content.height() - hBand);
    // In a 200 wide view a right margin of 10 puts the scroller at x = 185. A margin of 20 moves
    // it by half the difference, to 180.
    QRectF vFrame((w - 15) + (10 - m_rightMargin) * 0.5, content.y(), 15.0, content.height());
    if (m_contentFrameYChanged) {
        // setY moves only the top edge and so changes the height; setHeight has to follow it.
        vFrame.setY(0);
        vFrame.setHeight(hgt);
    }
    const double vBand = v ? 5.0 : (m_autohidesScrollers ? 0.0 : 5.0);
    content.setWidth(content.width() - vBand);
    // Uses the width left after the vertical band. A 200 by 100 view with default margins and both
    // bands has 185 by 85 content, this scroller at y = 85 and the vertical one at x = 185, so
    // they meet only at the corner.
    QRectF hFrame(content.x(), (hgt - 15) + (10 - m_bottomMargin) * 0.5, content.width(), 15.0);
    if (m_contentFrameXChanged) {
        hFrame.setX(0);
        hFrame.setWidth(w);
    }
    hFrame.setWidth(hFrame.width() - m_hScrollerRightMargin);
    m_verticalScroller->setGeometry(vFrame.toRect());
    m_horizontalScroller->setGeometry(hFrame.toRect());

    const QRect clip = content.toRect();
    if (viewport()->geometry() != clip) {
        // QRect::right() is left + width - 1, hence the extra 1: 185 wide content from 0 in a 200
        // wide view leaves 200 - 184 - 1 = 15.
        setViewportMargins(clip.left(), clip.top(), int(w) - clip.right() - 1, int(hgt) - clip.bottom() - 1);
        updateScrollRanges();
        v = isVerticalScrollerVisible();
        h = isHorizontalScrollerVisible();
    }
    const QRectF d = documentFrame();
    const QRectF b = clipBounds();
    // A 1000 high document in a 200 high viewport scrolled to 400 stores 400 / 800 = 0.5. When the
    // document fits, the divisor would be zero or negative, so the stored value stays as it was.
    if (d.height() > b.height())
        setScrollerValue(0, (b.y() - d.y()) / (d.height() - b.height()));
    if (d.width() > b.width())
        setScrollerValue(1, (b.x() - d.x()) / (d.width() - b.width()));
    m_verticalScroller->setVisible(v);
    m_horizontalScroller->setVisible(h);
    m_arranging = false;
}

void GXHUDScrollView::updateScrollRanges()
{
    const QRectF d = documentFrame();
    // Rounding up keeps a fractional last line reachable: 500.2 in a 200 high viewport scrolls to
    // 301.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(d.height())) - viewport()->height()));
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(d.width())) - viewport()->width()));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    verticalScrollBar()->setSingleStep(int(m_lineScroll));
    horizontalScrollBar()->setSingleStep(int(m_lineScroll));
}

void GXHUDScrollView::placeDocument()
{
    if (m_document)
        m_document->move(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

void GXHUDScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    tile();
}

void GXHUDScrollView::scrollContentsBy(int, int)
{
    // The document moves before listeners hear of the new bounds. The stored fractions follow only
    // in tile(), so a listener of this signal that reads scrollerValue still gets the earlier one.
    placeDocument();
    viewport()->update();
    emit clipViewBoundsChanged();
    tile();
}

bool GXHUDScrollView::eventFilter(QObject* watched, QEvent* event)
{
    // The document changed its own size, so the ranges are out of date. The event is only observed
    // and goes on to the document.
    if (watched == m_document && (event->type() == QEvent::Resize)) {
        updateScrollRanges();
        tile();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}
