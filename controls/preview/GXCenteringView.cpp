/*
 * Shows one target scaled, turned and centred in a scroll area. Changes of scale, fit, size or
 * angle and widget resizes lead to centering(), which works out the document size, the target's
 * frame and the clip origin, then updates the scroll bars and the trimming frame. Scrolling by bar
 * or by hand moves m_clipOrigin, and clipViewBoundsDidChange() turns that into m_centerLocation,
 * the fraction of the document at the middle of the view, from which the next centering() starts.
 * m_centeringFlag and m_syncing keep these two paths from running into each other.
 */
#include "controls/preview/GXCenteringView.h"

#include "controls/preview/GXCenteringTargetView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "controls/preview/IGXCenteringViewDelegate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Flips y so that it grows upwards as in document coordinates; moving the mouse 10 points down
// then changes y by -10.
QPointF screenUp(const QPointF& global)
{
    return QPointF(global.x(), -global.y());
}

} // namespace

GXCenteringView::GXCenteringView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    m_actualSize = size();
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers moves without a pressed button, which updateCursor() needs to show the
    // open hand on hover.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
}

GXCenteringView::~GXCenteringView()
{
    m_delegate = nullptr;
}

void GXCenteringView::setTargetView(GXCenteringTargetView* target)
{
    if (m_targetView)
        disconnect(m_targetView, nullptr, this, nullptr);
    m_targetView = target;
    if (m_targetView) {
        connect(m_targetView, &GXCenteringTargetView::needsDisplay, viewport(), qOverload<>(&QWidget::update));
        connect(m_targetView, &GXCenteringTargetView::frameDidChange, viewport(), qOverload<>(&QWidget::update));
        // The default frame is made only when none is set, so a later target keeps the frame
        // already in place.
        if (!m_trimmingFrame)
            setTrimmingFrame(new GXTrimmingFrame(m_targetView));
    }
    centering();
    clipViewBoundsDidChange();
}

void GXCenteringView::setTrimmingFrame(GXTrimmingFrame* frame)
{
    if (frame == m_trimmingFrame)
        return;
    if (m_trimmingFrame) {
        // Trimming ends while the old frame still exists, so that it gets its
        // trimmingFrameWillHide() call. The view deletes the frame it replaces.
        setAcceptsTrimming(false);
        delete m_trimmingFrame.data();
    }
    m_trimmingFrame = frame;
    if (!frame)
        return;
    frame->hide();
    frame->setParent(viewport());
    // An explicit hide after the change of parent keeps the frame from appearing together with the
    // viewport; acceptsTrimming() relies on that hidden state.
    frame->hide();
    frame->setActualSize(m_actualSize);
    frame->setAngle(m_angle);
    connect(frame, &GXTrimmingFrame::frameChanged, this, &GXCenteringView::placeTrimmingFrame);
}

// --- Observed properties ---

void GXCenteringView::setScale(double scale)
{
    // While m_fit is on, centering() overwrites this value with scaleToFit().
    m_scale = scale;
    scaleOrFitDidChange();
}

void GXCenteringView::setFit(bool fit)
{
    m_fit = fit;
    scaleOrFitDidChange();
}

void GXCenteringView::setActualSize(const QSizeF& size)
{
    m_actualSize = size;
    if (m_trimmingFrame)
        m_trimmingFrame->setActualSize(size);
    centering();
}

void GXCenteringView::setAngle(int angle)
{
    m_angle = angle;
    if (m_trimmingFrame)
        m_trimmingFrame->setAngle(angle);
    centering();
}

void GXCenteringView::scaleOrFitDidChange()
{
    // A scroll bar that appears during the first pass can resize the viewport, but the nested
    // centering() returns at once because of m_centeringFlag. Comparing the sizes catches this,
    // and the second pass works with the new area.
    const QSizeF before = visibleSize();
    centering();
    // Scrollers that came or went change the visible area.
    if (visibleSize() != before)
        centering();
    updateCursor(viewport()->mapFromGlobal(QCursor::pos()));
}

// --- Geometry ---

QSizeF GXCenteringView::rotatedActualSize() const
{
    // A quarter turn swaps the sides: 400 by 300 becomes 300 by 400 at 90 or 270 degrees and stays
    // as it is at 180.
    return m_angle % 180 != 0 ? m_actualSize.transposed() : m_actualSize;
}

QSizeF GXCenteringView::visibleSize() const
{
    return viewport()->size();
}

// The smaller ratio wins so that both sides fit inside the margins. With an area of 420 by 320, a
// margin of 10 and a picture of 800 by 400, the ratios are 0.5 and 0.75, and the result is 0.5. An
// empty side gives 0.
double GXCenteringView::scaleToFit() const
{
    const QSizeF area = visibleSize();
    const QSizeF r = rotatedActualSize();
    const double sx = r.width() > 0 ? (area.width() - 2 * m_margin) / r.width() : 0;
    const double sy = r.height() > 0 ? (area.height() - 2 * m_margin) / r.height() : 0;
    return std::min(sx, sy);
}

double GXCenteringView::sizeToFit()
{
    const double s = scaleToFit();
    setScale(s);
    // This is the fitting scale before the limit by m_maxScale, which centering() applies to
    // m_scale.
    return s;
}

void GXCenteringView::centering()
{
    // Besides a missing or foreign target, this stops calls that come back in while a layout is
    // under way, for instance from a resize or the delegate.
    if (!m_targetView || m_targetView->parent() != this || m_centeringFlag)
        return;
    m_centeringFlag = true;

    if (m_targetView->boundsRotation() != double(float(m_angle)))
        m_targetView->setBoundsRotation(float(m_angle));
    if (m_fit)
        m_scale = scaleToFit();
    // The limit comes after the fit, so it also holds for a fitted picture, which then stays
    // smaller than the area. A limit of 0 or less means none.
    if (m_maxScale > 0 && m_scale > m_maxScale)
        m_scale = m_maxScale;

    const QSizeF r = rotatedActualSize();
    const float tw = float(std::floor(r.width() * m_scale));
    const float th = float(std::floor(r.height() * m_scale));
    const double needW = std::floor(double(tw) + 2 * m_margin);
    const double needH = std::floor(double(th) + 2 * m_margin);
    const QSizeF v = visibleSize();

    double docW, offX, scrollX;
    // With 1000 points needed, 400 visible and a centre of 0.5, the origin becomes 500 - 200 =
    // 300. If only 200 are needed, the document is as wide as the view, the content starts at 100
    // and nothing scrolls.
    if (needW > v.width()) {
        docW = needW;
        offX = 0;
        scrollX = m_centerLocation.x() * needW - v.width() / 2;
    } else {
        docW = v.width();
        offX = (v.width() - needW) / 2;
        scrollX = 0;
    }
    double docH, offY, scrollY;
    if (needH > v.height()) {
        docH = needH;
        offY = 0;
        scrollY = m_centerLocation.y() * needH - v.height() / 2;
    } else {
        docH = v.height();
        offY = (v.height() - needH) / 2;
        scrollY = 0;
    }
    m_targetView->setFrame(QRectF(std::trunc(offX + m_margin), std::trunc(offY + m_margin), std::trunc(tw), std::trunc(th)));

    // Not limited here: the origin keeps the centre even where that shows past an edge
    // until the next scroll.
    m_documentSize = QSizeF(docW, docH);
    m_clipOrigin = QPointF(scrollX, scrollY);
    // The bars and the trimming frame are placed from m_documentSize and m_clipOrigin, so both
    // must be set before this.
    syncScrollBars();
    placeTrimmingFrame();
    viewport()->update();

    // The flag is still set here, so a delegate that changes the scale or angle in this call does
    // not start another layout.
    if (m_delegate)
        m_delegate->centeringViewDidCentering(this);
    // The flag must be cleared first, or clipViewBoundsDidChange() would return without storing
    // the centre.
    m_centeringFlag = false;
    clipViewBoundsDidChange();
}

void GXCenteringView::clipViewBoundsDidChange()
{
    if (m_centeringFlag)
        return;
    const QSizeF c = visibleSize();
    const QSizeF d = m_documentSize;
    // Kept as a fraction, the centre survives a change of scale: origin 300 with 400 visible of
    // 1000 gives 0.5. When the document is just as large as the view the result is also 0.5, so
    // content that fits goes back to the middle.
    if (d.width() > 0 && d.height() > 0)
        m_centerLocation = QPointF((m_clipOrigin.x() + c.width() / 2) / d.width(), (m_clipOrigin.y() + c.height() / 2) / d.height());
}

void GXCenteringView::syncScrollBars()
{
    const QSizeF v = visibleSize();
    // Setting range and value makes the bars call scrollContentsBy(), which would write their
    // rounded and limited values back into m_clipOrigin.
    m_syncing = true;
    const int maxX = int(std::max(0.0, std::ceil(m_documentSize.width() - v.width())));
    const int maxY = int(std::max(0.0, std::ceil(m_documentSize.height() - v.height())));
    horizontalScrollBar()->setRange(0, maxX);
    horizontalScrollBar()->setPageStep(int(v.width()));
    horizontalScrollBar()->setSingleStep(10);
    horizontalScrollBar()->setValue(int(std::lround(m_clipOrigin.x())));
    verticalScrollBar()->setRange(0, maxY);
    verticalScrollBar()->setPageStep(int(v.height()));
    verticalScrollBar()->setSingleStep(10);
    // The bar counts from the top; the origin from the bottom.
    verticalScrollBar()->setValue(int(std::lround(m_documentSize.height() - v.height() - m_clipOrigin.y())));
    m_syncing = false;
}

void GXCenteringView::setClipOrigin(const QPointF& origin)
{
    // The origin is taken as given; scrollPoint() is the one that limits it to the document.
    m_clipOrigin = origin;
    syncScrollBars();
    placeTrimmingFrame();
    viewport()->update();
    clipViewBoundsDidChange();
}

void GXCenteringView::scrollContentsBy(int, int)
{
    if (m_syncing)
        return;
    const QSizeF v = visibleSize();
    // The reverse of syncScrollBars(), reached when a bar moves by itself, through the user or the
    // base class.
    m_clipOrigin = QPointF(horizontalScrollBar()->value(), m_documentSize.height() - v.height() - verticalScrollBar()->value());
    placeTrimmingFrame();
    viewport()->update();
    clipViewBoundsDidChange();
}

QPointF GXCenteringView::viewportPointOfDocumentPoint(const QPointF& p) const
{
    // With an origin of 600 and a height of 400, document y 1000 maps to 0 at the top and 600 maps
    // to 400 at the bottom.
    return QPointF(p.x() - m_clipOrigin.x(), m_clipOrigin.y() + visibleSize().height() - p.y());
}

QPointF GXCenteringView::documentPointOfViewportPoint(const QPointF& p) const
{
    return QPointF(p.x() + m_clipOrigin.x(), m_clipOrigin.y() + visibleSize().height() - p.y());
}

QRectF GXCenteringView::viewportRectOfDocumentRect(const QRectF& r) const
{
    // With y upwards the top edge is y plus height, and it becomes the rectangle's origin in the
    // viewport.
    const QPointF topLeft = viewportPointOfDocumentPoint(QPointF(r.x(), r.y() + r.height()));
    return QRectF(topLeft, r.size());
}

void GXCenteringView::scrollPoint(const QPointF& point)
{
    const QSizeF d = m_documentSize;
    const QSizeF c = visibleSize();
    double x = point.x(), y = point.y();
    // The upper limit is applied before the lower one. For a document of 300 in a view of 400 it
    // is -100, which the second check then lifts to 0. Positions below 1 also snap to 0.
    if (x > d.width() - c.width())
        x = d.width() - c.width();
    if (x < 1)
        x = 0;
    if (y > d.height() - c.height())
        y = d.height() - c.height();
    if (y < 1)
        y = 0;
    setClipOrigin(QPointF(x, y));
}

// --- Trimming frame ---

void GXCenteringView::setAcceptsTrimming(bool accepts)
{
    if (!m_trimmingFrame)
        return;
    if (accepts) {
        // Turning trimming on again while it shows keeps the current crop; only a fresh start
        // resets it to the whole picture.
        if (!m_trimmingFrame->isHidden())
            return;
        // The crop is kept unrotated: the whole picture is its unrotated size.
        m_trimmingFrame->setActualSize(m_actualSize);
        m_trimmingFrame->setAngle(m_angle);
        m_trimmingFrame->setTrimmingRect(QRectF(QPointF(0, 0), m_actualSize));
        m_trimmingFrame->show();
        m_trimmingFrame->raise();
        placeTrimmingFrame();
        m_trimmingFrame->trimmingFrameDidShow(this);
    } else if (!m_trimmingFrame->isHidden()) {
        m_trimmingFrame->trimmingFrameWillHide(this);
        m_trimmingFrame->hide();
    }
}

bool GXCenteringView::acceptsTrimming() const
{
    // isHidden() asks for the frame's own state, so the answer holds even while the window is not
    // on screen.
    return m_trimmingFrame && !m_trimmingFrame->isHidden();
}

void GXCenteringView::placeTrimmingFrame()
{
    if (!m_trimmingFrame)
        return;
    // toAlignedRect() rounds outwards, so a fractional scroll position does not cut off the
    // frame's edges.
    m_trimmingFrame->setGeometry(viewportRectOfDocumentRect(m_trimmingFrame->frame()).toAlignedRect());
}

// --- Hand ---

bool GXCenteringView::isHandVisible() const
{
    const QSizeF v = visibleSize();
    return m_handScroll && (m_documentSize.height() > v.height() || m_documentSize.width() > v.width());
}

QRectF GXCenteringView::rectForHandScroll() const
{
    if (!m_targetView)
        return QRectF();
    // The part of the picture now in view, in document coordinates; presses on the margin around
    // it do not start a hand scroll.
    return QRectF(m_clipOrigin, visibleSize()).intersected(m_targetView->frame());
}

void GXCenteringView::updateCursor(const QPointF& viewportPoint)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    // A running press keeps the closed hand wherever the pointer goes, without asking the
    // delegate.
    if (m_closedHand) {
        shape = Qt::ClosedHandCursor;
    } else if ((!m_delegate || m_delegate->centeringViewShouldSetCursor(this)) && isHandVisible()
               && rectForHandScroll().contains(documentPointOfViewportPoint(viewportPoint))) {
        shape = m_handScrolling ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
    }
    if (viewport()->cursor().shape() != shape)
        viewport()->setCursor(shape);
}

void GXCenteringView::mouseDown(const QPointF& location, const QPointF& screenLocation)
{
    setFocus(Qt::MouseFocusReason);
    if (!rectForHandScroll().contains(location))
        return;
    if (isHandVisible()) {
        // Screen coordinates stay put while the content moves under the pointer, whereas document
        // coordinates would shift with every scroll.
        m_dragStartPt = screenLocation;
        m_dragStartOrigin = m_clipOrigin;
        m_handScrolling = true;
    } else if (!(m_alwaysHandVisible && m_handScroll)) {
        return;
    }
    m_closedHand = true;
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void GXCenteringView::mouseDragged(const QPointF& screenLocation)
{
    if (m_handScrolling) {
        // Each move is measured from the start of the drag, so rounding does not add up. Moving 30
        // points right lowers the origin by 30, and the content follows the pointer.
        scrollPoint(QPointF(m_dragStartOrigin.x() - (screenLocation.x() - m_dragStartPt.x()),
                            m_dragStartOrigin.y() - (screenLocation.y() - m_dragStartPt.y())));
    } else if (!(m_alwaysHandVisible && m_handScroll)) {
        return;
    }
    m_closedHand = true;
    if (viewport()->cursor().shape() != Qt::ClosedHandCursor)
        viewport()->setCursor(Qt::ClosedHandCursor);
}

void GXCenteringView::mouseUp(QMouseEvent* event, int clickCount)
{
    if (m_delegate)
        m_delegate->centeringViewWillMouseUp(this, event);
    if (m_handScrolling) {
        // Both flags are cleared before updateCursor(), which would otherwise keep the closed
        // hand.
        m_handScrolling = false;
        m_closedHand = false;
        updateCursor(event ? event->position() : QPointF(-1, -1));
        if (m_delegate)
            m_delegate->centeringViewDidHandScroll(this);
    } else if (m_alwaysHandVisible && m_handScroll) {
        m_closedHand = false;
        updateCursor(event ? event->position() : QPointF(-1, -1));
    }
    if (clickCount == 2 && m_delegate)
        m_delegate->centeringViewDidDoubleClick(this, event);
    if (m_delegate)
        m_delegate->centeringViewDidMouseUp(this, event);
}

void GXCenteringView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    m_clickCount = 1;
    mouseDown(documentPointOfViewportPoint(event->position()), screenUp(event->globalPosition()));
}

void GXCenteringView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    // Qt sends this in place of the second press, so the release that follows reports two clicks;
    // mouseReleaseEvent() then sets the count back to 1.
    m_clickCount = 2;
    mouseDown(documentPointOfViewportPoint(event->position()), screenUp(event->globalPosition()));
}

void GXCenteringView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(screenUp(event->globalPosition()));
    else
        updateCursor(event->position());
}

void GXCenteringView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    mouseUp(event, m_clickCount);
    m_clickCount = 1;
}

void GXCenteringView::wheelEvent(QWheelEvent* event)
{
    // The next drag move starts from m_dragStartOrigin again and would undo a wheel scroll, so the
    // wheel is swallowed meanwhile.
    if (m_handScrolling) {
        event->accept();
        return;
    }
    const int dy = event->angleDelta().y();
    // A delegate that returns true has used the event up. A purely horizontal turn has a dy of 0
    // and goes straight to the base class.
    if (m_delegate && dy > 0 && m_delegate->centeringViewDidWheelUp(this, event)) {
        event->accept();
        return;
    }
    if (m_delegate && dy < 0 && m_delegate->centeringViewDidWheelDown(this, event)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void GXCenteringView::keyPressEvent(QKeyEvent* event)
{
    if (!m_delegate) {
        // An ignored key event travels on to the parent widget.
        event->ignore();
        return;
    }
    m_delegate->centeringViewKeyDown(this, event);
}

void GXCenteringView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    centering();
}

void GXCenteringView::paintEvent(QPaintEvent*)
{
    if (!m_targetView)
        return;
    const QRectF frame = viewportRectOfDocumentRect(m_targetView->frame());
    if (frame.isEmpty())
        return;
    QPainter painter(viewport());
    // Whatever drawContent() paints stays within the target's frame, clear of the margin.
    painter.setClipRect(frame);
    // The content is drawn upright and turned counterclockwise by the bounds rotation.
    const double rotation = m_targetView->boundsRotation();
    const bool quarter = std::lround(rotation) % 180 != 0;
    // The frame already has the turned proportions, so they are swapped back: a 300 by 400 frame
    // at 90 degrees is drawn as 400 by 300.
    const QSizeF upright = quarter ? frame.size().transposed() : frame.size();
    // Moving to the centre before rotating makes the content turn about its middle, which is why
    // its rectangle is centred on (0, 0).
    painter.translate(frame.center());
    // QPainter turns clockwise for positive angles, hence the minus sign.
    painter.rotate(-rotation);
    m_targetView->drawContent(&painter, QRectF(QPointF(-upright.width() / 2, -upright.height() / 2), upright));
}
