/*
 * A transparent widget lies over the target view's viewport, catches the mouse there and decides
 * at each left press whether to draw a rubber band or pass the gesture on. Qt events become
 * GXMouseEvent values in document coordinates; mouseDown picks a responder and sets m_selection,
 * which steers the drags and the release that follow. With m_selection set, drags grow the band
 * and scroll the view until endSelection closes it; otherwise they go to the responder found at
 * the press. The target view is consulted through callbacks throughout, and a menu opening
 * mid-selection ends it by way of an application event filter.
 */
#include "controls/stack/GXSelectionViewLayer.h"

#include "controls/stack/GXStackViewBase.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

GXSelectionViewLayer::GXSelectionViewLayer(GXStackViewBase* targetView)
    : QWidget(targetView ? targetView->viewport() : nullptr)
    , m_targetView(targetView)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, Qt delivers moves only while a button is held, and the hover branch of
    // mouseMoveEvent would never run.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    targetFrameDidChange();
}

GXSelectionViewLayer::~GXSelectionViewLayer()
{
    setMenuWatch(false);
}

// Affects painting only: with the frame off, a selection still tracks, scrolls and reports to the
// target.
void GXSelectionViewLayer::setSelectionFrameDisplayed(bool displayed)
{
    m_selectionFrameDisplayed = displayed;
    update();
}

// The layer covers the viewport, not the whole document, so this has to run again whenever the
// viewport changes size.
void GXSelectionViewLayer::targetFrameDidChange()
{
    if (m_targetView)
        setGeometry(m_targetView->viewport()->rect());
}

QRectF GXSelectionViewLayer::frameInDocument() const
{
    return m_targetView ? QRectF(QPointF(0, 0), m_targetView->frameSize()) : QRectF();
}

GXMouseEvent GXSelectionViewLayer::makeEvent(QMouseEvent* event, GXMouseEvent::Type type, int clickCount) const
{
    GXMouseEvent e;
    e.type = type;
    // The parent is the viewport, so mapping to the parent gives viewport coordinates.
    e.viewportLocation = mapToParent(event->position());
    e.location = m_targetView ? m_targetView->documentPointFromViewport(e.viewportLocation) : e.viewportLocation;
    e.globalLocation = event->globalPosition();
    e.button = event->button();
    e.buttons = event->buttons();
    e.modifiers = event->modifiers();
    e.clickCount = clickCount;
    return e;
}

// Takes a document point. The target's own answer wins, even when it holds null, which leaves the
// press without a responder; only when there is no answer does the child widget under the point,
// or else the target itself, take it.
QObject* GXSelectionViewLayer::responderAtPoint(const QPointF& point)
{
    if (!m_targetView)
        return nullptr;
    // Transparent for the hit test while the target looks.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QObject* responder = nullptr;
    if (auto answer = m_targetView->selectionViewLayerGetResponderAtLocation(this, point)) {
        responder = *answer;
    } else {
        // childAt skips widgets that are transparent for mouse events; otherwise it could return
        // this layer, which covers the viewport.
        QWidget* child = m_targetView->viewport()->childAt(m_targetView->viewportPointFromDocument(point).toPoint());
        responder = child ? static_cast<QObject*>(child) : static_cast<QObject*>(m_targetView);
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return responder;
}

// The target gets the event through its own methods, and any other widget gets a rebuilt
// QMouseEvent. Responders that are neither receive nothing.
void GXSelectionViewLayer::forward(QObject* responder, const GXMouseEvent& event)
{
    if (!responder || !m_targetView)
        return;
    if (responder == m_targetView) {
        switch (event.type) {
        case GXMouseEvent::Down: m_targetView->mouseDown(event); break;
        case GXMouseEvent::Dragged: m_targetView->mouseDragged(event); break;
        case GXMouseEvent::Up: m_targetView->mouseUp(event); break;
        default: break;
        }
        return;
    }
    auto* widget = qobject_cast<QWidget*>(responder);
    if (!widget)
        return;
    const QEvent::Type type = event.type == GXMouseEvent::Down
        ? (event.clickCount >= 2 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress)
        : event.type == GXMouseEvent::Up ? QEvent::MouseButtonRelease
                                         : QEvent::MouseMove;
    // Goes through global coordinates because event.location is in document space, which the
    // widget knows nothing about.
    const QPointF local = widget->mapFromGlobal(event.globalLocation);
    QMouseEvent synthetic(type, local, local, event.globalLocation, event.button, event.buttons, event.modifiers);
    QCoreApplication::sendEvent(widget, &synthetic);
}

void GXSelectionViewLayer::mouseDown(const GXMouseEvent& event)
{
    if (!m_targetView)
        return;
    // Stored before any callback, because menuDidBeginTracking ends the selection with this event
    // if a menu opens while the press is being handled.
    m_lastEvent = event;
    m_targetView->selectionViewLayerWillMouseDown(this, event);
    m_mouseDownLocation = event.location;
    m_mouseDownResponder = responderAtPoint(m_mouseDownLocation);
    // Without an answer from the target, the press starts a selection. The responder still
    // receives the press in either case.
    m_selection = m_targetView->selectionViewLayerWillMouseDrag(this, event).value_or(true);
    setMenuWatch(m_selection);
    if (QObject* responder = m_mouseDownResponder.data()) {
        if (auto* widget = qobject_cast<QWidget*>(responder)) {
            if (widget->focusPolicy() & Qt::ClickFocus && !widget->hasFocus())
                widget->setFocus(Qt::MouseFocusReason);
        }
        forward(responder, event);
    }
    m_selectionRect = QRectF();
    update();
    m_targetView->selectionViewLayerDidMouseDown(this, event);
}

void GXSelectionViewLayer::mouseDragged(const GXMouseEvent& event)
{
    if (!m_targetView)
        return;
    m_lastEvent = event;
    if (!m_selection) {
        QObject* responder = m_mouseDownResponder.data();
        if (!responder)
            return;
        forward(responder, event);
        // Without an answer, the responder is let go after its first drag; later drags and the
        // release then reach nobody.
        if (!m_targetView->selectionViewLayerCanReleaseMouseDownResponderInDragged(this, event).value_or(true))
            return;
        m_mouseDownResponder = nullptr;
        return;
    }
    m_dragging = true;
    const QRectF frame = frameInDocument();
    QPointF p = event.location;
    p.setX(std::clamp(p.x(), 0.0, frame.width()));
    p.setY(std::clamp(p.y(), 0.0, frame.height()));
    // Dragging up or left gives a negative size, which normalizeRect turns round: a press at (100,
    // 80) dragged to (40, 120) gives x 40, y 80, width 60, height 40.
    QRectF band = normalizeRect(QRectF(m_mouseDownLocation, QSizeF(p.x() - m_mouseDownLocation.x(),
                                                                    p.y() - m_mouseDownLocation.y())));
    // A straight horizontal or vertical drag would otherwise give an empty rect, which intersects
    // nothing.
    band.setWidth(std::max(band.width(), 1.0));
    band.setHeight(std::max(band.height(), 1.0));
    m_selectionRect = band;

    const QRectF visible = m_targetView->visibleRect();
    if (!visible.contains(p)) {
        // Past the bottom, the view scrolls just far enough to bring the point to its lower edge:
        // with top 200 and height 300, a point at 530 gives 230. Above the top, the point itself
        // becomes the new top.
        const double y = p.y() > visible.top() ? p.y() - visible.height() : p.y();
        const double x = p.x() > visible.left() ? p.x() - visible.width() : p.x();
        // Only the axis that left the visible area moves.
        QPointF target = visible.topLeft();
        if (p.y() < visible.top() || p.y() > visible.bottom())
            target.setY(std::max(0.0, y));
        if (p.x() < visible.left() || p.x() > visible.right())
            target.setX(std::max(0.0, x));
        m_targetView->scrollPoint(target);
    }
    m_targetView->selectionViewLayerInMouseDrag(this, event);
    update();
}

void GXSelectionViewLayer::mouseUp(const GXMouseEvent& event)
{
    if (!m_targetView)
        return;
    m_lastEvent = event;
    if (m_selection) {
        // Runs while m_selection and the band are still set; endSelection clears them afterwards.
        m_targetView->mouseUp(event);
        endSelection(event);
        return;
    }
    if (QObject* responder = m_mouseDownResponder.data())
        forward(responder, event);
    m_mouseDownResponder = nullptr;
}

void GXSelectionViewLayer::rightMouseDown(const GXMouseEvent& event)
{
    // Closes a running selection first, so the target has its final drag callback before it
    // handles the right press.
    endSelection(event);
    if (m_targetView)
        m_targetView->rightMouseDown(event);
}

void GXSelectionViewLayer::endSelection(const GXMouseEvent& event)
{
    if (!m_selection)
        return;
    // Cleared before the callback, so a nested call, such as from a menu opened there, returns at
    // the check above.
    m_selection = false;
    m_dragging = false;
    m_mouseDownResponder = nullptr;
    setMenuWatch(false);
    if (m_targetView)
        m_targetView->selectionViewLayerDidMouseDrag(this, event);
    update();
    // The band stays intact during the callback and is dropped only now; update() merely schedules
    // the repaint, so the order is harmless.
    m_selectionRect = QRectF();
}

void GXSelectionViewLayer::menuDidBeginTracking()
{
    // A menu's show event carries no mouse data, so the latest mouse event stands in.
    endSelection(m_lastEvent);
}

// Makes the size positive, then clips to the document: x -10 with width 50 becomes x 0 with width
// 40.
QRectF GXSelectionViewLayer::normalizeRect(const QRectF& rect) const
{
    QRectF r = rect;
    if (r.width() < 0) {
        r.setX(r.x() + r.width());
        // setX keeps the right edge in place and so has already changed r's width; the original
        // width has to be read from rect.
        r.setWidth(-rect.width());
    }
    if (r.height() < 0) {
        r.setY(r.y() + r.height());
        r.setHeight(-rect.height());
    }
    double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    const QRectF frame = frameInDocument();
    if (x + w > frame.width())
        w = frame.width() - x;
    if (y + h > frame.height())
        h = frame.height() - y;
    return QRectF(x, y, w, h);
}

void GXSelectionViewLayer::paintEvent(QPaintEvent*)
{
    if (!m_selection || !m_selectionFrameDisplayed || m_selectionRect.isNull() || !m_targetView)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPointF offset = m_targetView->documentOffset();
    // The half-pixel inset centres the one-pixel pen on whole pixels, and the offset turns
    // document into viewport coordinates.
    const QRectF band = normalizeRect(m_selectionRect).adjusted(0.5, 0.5, -0.5, -0.5).translated(-offset);
    painter.fillRect(band, QColor::fromRgbF(160 / 255.f, 160 / 255.f, 160 / 255.f, 0.25f));
    QPen pen(Qt::white);
    pen.setWidthF(1.0);
    pen.setDashPattern({2.0, 2.0});
    pen.setDashOffset(0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(band);
}

void GXSelectionViewLayer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        rightMouseDown(makeEvent(event, GXMouseEvent::RightDown, 1));
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Kept for the moves and the release, whose Qt events carry no click count.
    m_clickCount = 1;
    mouseDown(makeEvent(event, GXMouseEvent::Down, 1));
}

void GXSelectionViewLayer::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_clickCount = 2;
    mouseDown(makeEvent(event, GXMouseEvent::Down, 2));
}

void GXSelectionViewLayer::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        mouseDragged(makeEvent(event, GXMouseEvent::Dragged, m_clickCount));
        return;
    }
    if (m_targetView)
        m_targetView->mouseMoved(makeEvent(event, GXMouseEvent::Moved, 0));
}

void GXSelectionViewLayer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (m_targetView)
            m_targetView->rightMouseUp(makeEvent(event, GXMouseEvent::RightUp, 1));
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mouseUp(makeEvent(event, GXMouseEvent::Up, m_clickCount));
}

void GXSelectionViewLayer::wheelEvent(QWheelEvent* event)
{
    // Swallows the wheel during a selection; otherwise the ignored event travels on to the
    // viewport.
    if (m_selection) {
        event->accept();
        return;
    }
    event->ignore();
}

void GXSelectionViewLayer::enterEvent(QEnterEvent* event)
{
    if (m_targetView)
        m_targetView->mouseEntered();
    QWidget::enterEvent(event);
}

void GXSelectionViewLayer::leaveEvent(QEvent* event)
{
    if (m_targetView)
        m_targetView->mouseExited();
    QWidget::leaveEvent(event);
}

void GXSelectionViewLayer::hideEvent(QHideEvent* event)
{
    // Leaving the window ends the gesture without callbacks.
    m_selection = false;
    m_mouseDownResponder = nullptr;
    setMenuWatch(false);
    update();
    QWidget::hideEvent(event);
}

void GXSelectionViewLayer::contextMenuEvent(QContextMenuEvent* event)
{
    // The press has been handled as a right mouse down already.
    event->accept();
}

void GXSelectionViewLayer::setMenuWatch(bool on)
{
    // Keeps install and remove paired, and copes with a destructor that runs after the application
    // object is gone.
    if (on == m_menuWatch || !qApp)
        return;
    m_menuWatch = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// Sees the whole application's events while the watch is on. Returning false lets each one
// continue, so the menu still opens.
bool GXSelectionViewLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched))
        menuDidBeginTracking();
    return false;
}
