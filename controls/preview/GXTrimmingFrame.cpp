/*
 * Converts between a crop in the content's unrotated units and the frame that surrounds it on
 * screen, and edits that crop by dragging. Both directions go through the target's current frame:
 * its size against the turned content size gives the scale, and its origin the offset. A press
 * picks a part and saves the starting state; later moves build a new frame from that state, limit
 * the resulting crop in content units and derive the final frame from it. The content size has to
 * be set before the angle or the crop, because its setter does not recompute the frame.
 */
#include "controls/preview/GXTrimmingFrame.h"

#include "controls/appearance/GXFrameColors.h"
#include "controls/preview/GXCenteringTargetView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

double cut(double v)
{
    return std::trunc(v);
}

// The remainder in C++ keeps the sign of the dividend, hence the added turn and the second
// remainder: -90 gives 270 and 360 gives 0.
int normalisedAngle(int angle)
{
    return ((angle % 360) + 360) % 360;
}

} // namespace

GXTrimmingFrame::GXTrimmingFrame(GXCenteringTargetView* targetView, QWidget* parent)
    : QWidget(parent)
    , m_targetView(targetView)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::ClickFocus);
    hide();
    if (m_targetView)
        connect(m_targetView, &GXCenteringTargetView::frameDidChange, this, &GXTrimmingFrame::targetViewFrameDidChange);
}

GXTrimmingFrame::~GXTrimmingFrame() = default;

// Stores the crop as given; the content's limits and the minimum size are applied by mouseDragged.
// The frame is updated before the signal, so a receiver reads the matching one.
void GXTrimmingFrame::setTrimmingRect(const QRectF& rect)
{
    m_trimmingRect = rect;
    updateFrame();
    emit trimmingRectChanged(m_trimmingRect);
}

// Cut to whole units, so 40.7 x 30.2 becomes 40 x 30. The present crop is left alone until the
// next drag.
void GXTrimmingFrame::setTrimmingMinSize(const QSizeF& size)
{
    m_trimmingMinSize = QSizeF(cut(size.width()), cut(size.height()));
}

// The crop stays in unrotated units; just its place on screen is recomputed. The angle is kept as
// passed and normalised where it is used in a switch.
void GXTrimmingFrame::setAngle(int angle)
{
    m_angle = angle;
    updateFrame();
}

void GXTrimmingFrame::setThumbSize(const QSizeF& size)
{
    m_thumbSize = size;
    update();
}

void GXTrimmingFrame::setMode(int mode)
{
    m_mode = mode;
    update();
}

void GXTrimmingFrame::setFrame(const QRectF& frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    emit frameChanged();
    update();
}

void GXTrimmingFrame::updateFrame()
{
    setFrame(frameOfTrimmingRect(m_trimmingRect));
}

void GXTrimmingFrame::targetViewFrameDidChange()
{
    // Only while shown; showing sets the crop, which places the frame.
    if (!isHidden())
        updateFrame();
}

// --- Parts ---

std::vector<int> GXTrimmingFrame::thumbFlagArray(bool withLines) const
{
    // The order matters to mouseDown, which takes the first part containing the press: bands come
    // last, so handles win over them. In a mode other than 0 or 1 there are no handles, and a
    // press moves the crop unless a band takes it.
    std::vector<int> parts;
    if (m_mode == 1)
        parts = {1, 7, 4, 5, 6, 8, 3, 2};
    else if (m_mode == 0)
        parts = {1, 4, 6, 3};
    if (withLines && m_acceptsLineDrag)
        parts.insert(parts.end(), {9, 10, 11, 12});
    return parts;
}

QRectF GXTrimmingFrame::thumbRect(int part) const
{
    const double fw = m_frame.width(), fh = m_frame.height();
    const double tw = m_thumbSize.width(), th = m_thumbSize.height();
    const double midY = cut((fh - th) / 2), midX = cut((fw - tw) / 2);
    switch (part) {
    case 1: return QRectF(0, fh - th, tw, th);
    case 2: return QRectF(0, midY, tw, th);
    case 3: return QRectF(0, 0, tw, th);
    case 4: return QRectF(fw - tw, fh - th, tw, th);
    case 5: return QRectF(fw - tw, midY, tw, th);
    case 6: return QRectF(fw - tw, 0, tw, th);
    case 7: return QRectF(midX, fh - th, tw, th);
    case 8: return QRectF(midX, 0, tw, th);
    default: break;
    }
    if (!m_acceptsLineDrag)
        return QRectF();
    // The left band covers the 7-point left border; the others the 6-point borders. All
    // four leave the 10-point corners to the handles.
    switch (part) {
    case 9: return QRectF(0, 10, kLeftBorder, fh - 20);
    case 10: return QRectF(fw - kBorder, 10, kBorder, fh - 20);
    case 11: return QRectF(10, fh - kBorder, fw - 20, kBorder);
    case 12: return QRectF(10, 0, fw - 20, kBorder);
    default: return QRectF();
    }
}

// Gives three nested outlines. The half-point insets centre a one-point pen on a row of points: a
// 10-point handle yields squares of 9, 7 and 5, which paintEvent draws dark, light and dark.
QRectF GXTrimmingFrame::thumbRectForPart(int part, int style) const
{
    static const double insets[] = {0.5, 1.5, 2.5};
    if (style < 0 || style > 2)
        return QRectF();
    const double d = insets[style];
    return thumbRect(part).adjusted(d, d, -d, -d);
}

// Indexed by part, the table holds sums of Edge bits: part 1 gives 3, left and top; part 6 gives
// 12, right and bottom. Zero means that no single edge moves.
int GXTrimmingFrame::moveDirectionAtThumb(int part)
{
    static const int edges[] = {0, 3, 1, 9, 6, 4, 12, 2, 8, 1, 4, 2, 8};
    return part >= 1 && part <= 12 ? edges[part] : 0;
}

int GXTrimmingFrame::moveDirectionAtThumb(int part, int angle)
{
    const int e = moveDirectionAtThumb(part);
    // The content is shown turned counterclockwise by the angle: on screen its top edge is
    // on the left at 90 degrees.
    auto map = [e](int left, int top, int right, int bottom) {
        // The arguments name the content edges shown at the screen's left, top, right and bottom.
        // At 90 degrees part 1 thus moves the content's top and right.
        return ((e & kLeft) ? left : 0) | ((e & kTop) ? top : 0) | ((e & kRight) ? right : 0) | ((e & kBottom) ? bottom : 0);
    };
    switch (normalisedAngle(angle)) {
    case 90: return map(kTop, kRight, kBottom, kLeft);
    case 180: return map(kRight, kBottom, kLeft, kTop);
    case 270: return map(kBottom, kLeft, kTop, kRight);
    default: return e;
    }
}

// --- Geometry ---

QSizeF GXTrimmingFrame::rotatedActualSize(const QSizeF& size, int angle)
{
    return angle % 180 != 0 ? size.transposed() : size;
}

// The axes are measured apart because whole-point target sizes round differently: 133 x 99 for 400
// x 300 gives 0.3325 and 0.33. No target or an empty content size gives 0, which
// trimmingRectOfFrame checks before dividing.
QPointF GXTrimmingFrame::scale() const
{
    const QSizeF r = rotatedActualSize(m_actualSize, m_angle);
    const QRectF t = m_targetView ? m_targetView->frame() : QRectF();
    return QPointF(r.width() > 0 ? t.width() / r.width() : 0, r.height() > 0 ? t.height() / r.height() : 0);
}

QRectF GXTrimmingFrame::rotatedTrimmingRect(const QRectF& r, const QSizeF& size, int angle)
{
    // e is the free space right of the rectangle, f the space above it. For (100, 50, 200, 100) in
    // 400 x 300 they are 100 and 150, so 90 degrees gives (150, 100, 100, 200).
    const double e = size.width() - r.x() - r.width();
    const double f = size.height() - r.y() - r.height();
    switch (normalisedAngle(angle)) {
    case 90: return QRectF(f, r.x(), r.height(), r.width());
    case 180: return QRectF(e, f, r.width(), r.height());
    case 270: return QRectF(r.y(), e, r.height(), r.width());
    default: return r;
    }
}

QRectF GXTrimmingFrame::zeroAngleTrimmingRect(const QRectF& rect) const
{
    // The rest of the circle undoes the angle, within the size of the turned content. At 90
    // degrees (150, 100, 100, 200) is turned by 270 in 300 x 400 and comes back as (100, 50, 200,
    // 100).
    const int back = 360 - normalisedAngle(m_angle);
    return rotatedTrimmingRect(rect, rotatedActualSize(m_actualSize, back), back);
}

// The stored crop is already unrotated: it is the crop of the picture at every angle.
QRectF GXTrimmingFrame::zeroAngleTrimmingRect() const
{
    return m_trimmingRect;
}

QRectF GXTrimmingFrame::rotatedTrimmingRect(int angle) const
{
    return rotatedTrimmingRect(m_trimmingRect, m_actualSize, angle);
}

// Rounds the origin up and the size down. The cast to float first removes tiny double errors,
// which could otherwise lift 63.00000000000001 to 64. At scale 0.5 with the target at (20, 30),
// the crop (100, 50, 200, 100) gives x 50 + 20 - 7 = 63 and y 25 + 30 - 6 = 49.
QRectF GXTrimmingFrame::frameOfTrimmingRect(const QRectF& rect) const
{
    const QRectF r = rotatedTrimmingRect(rect, m_actualSize, m_angle);
    const QPointF s = scale();
    const QPointF o = m_targetView ? m_targetView->frame().topLeft() : QPointF();
    const float x = std::ceil(float(r.x() * s.x() + o.x() - kLeftBorder));
    const float y = std::ceil(float(r.y() * s.y() + o.y() - kBorder));
    const float w = std::floor(float(r.width() * s.x() + kLeftBorder + kBorder));
    const float h = std::floor(float(r.height() * s.y() + 2 * kBorder));
    return QRectF(x, y, w, h);
}

QRectF GXTrimmingFrame::trimmingRectOfFrame(const QRectF& frame) const
{
    const QPointF s = scale();
    if (s.x() <= 0 || s.y() <= 0)
        return m_trimmingRect;
    const QPointF o = m_targetView ? m_targetView->frame().topLeft() : QPointF();
    const double a = (frame.x() - o.x() + kLeftBorder) / s.x();
    const double b = (frame.y() - o.y() + kBorder) / s.y();
    const double x = cut(std::round(a));
    const double y = cut(std::round(b));
    // The far edges are rounded from the unrounded a and b; starting from x and y would carry the
    // near edge's rounding error into the size.
    const double right = std::round(a + (frame.width() - kLeftBorder - kBorder) / s.x());
    const double top = std::round(b + (frame.height() - 2 * kBorder) / s.y());
    return zeroAngleTrimmingRect(QRectF(x, y, cut(right - x), cut(top - y)));
}

// --- Dragging ---

void GXTrimmingFrame::mouseDown(const QPointF& location)
{
    setFocus(Qt::MouseFocusReason);
    const QPointF local(location.x() - m_frame.x(), location.y() - m_frame.y());
    m_dragThumb = 0;
    for (int part : thumbFlagArray(true)) {
        const QRectF r = thumbRect(part);
        // Closed on every side, like a hit test of the frame's own rectangle.
        if (local.x() >= r.left() && local.x() <= r.right() && local.y() >= r.top() && local.y() <= r.bottom() && !r.isEmpty()) {
            m_dragThumb = part;
            break;
        }
    }
    m_dragStartLocation = location;
    m_dragStartFrame = m_frame;
    m_dragStartTrimmingRect = m_trimmingRect;
}

void GXTrimmingFrame::mouseDragged(const QPointF& location)
{
    const double dx = location.x() - m_dragStartLocation.x();
    const double dy = location.y() - m_dragStartLocation.y();
    // Built from the starting frame on every call, so rounding from earlier moves does not pile
    // up. With y upwards, a moving bottom edge changes both y and the height, a top edge the
    // height alone.
    QRectF f = m_dragStartFrame;
    switch (m_dragThumb) {
    case 0: f.translate(dx, dy); break;
    case 1: f.setRect(f.x() + dx, f.y(), f.width() - dx, f.height() + dy); break;
    case 2:
    case 9: f.setRect(f.x() + dx, f.y(), f.width() - dx, f.height()); break;
    case 3: f.setRect(f.x() + dx, f.y() + dy, f.width() - dx, f.height() - dy); break;
    case 4: f.setSize(QSizeF(f.width() + dx, f.height() + dy)); break;
    case 5:
    case 10: f.setWidth(f.width() + dx); break;
    case 6: f.setRect(f.x(), f.y() + dy, f.width() + dx, f.height() - dy); break;
    case 7:
    case 11: f.setHeight(f.height() + dy); break;
    case 8:
    case 12: f.setRect(f.x(), f.y() + dy, f.width(), f.height() - dy); break;
    default: break;
    }

    QRectF t = trimmingRectOfFrame(f);
    // The limits below work in content units, so the part's screen edges are first translated to
    // the content's edges.
    const int e = moveDirectionAtThumb(m_dragThumb, m_angle);
    const QRectF cur = m_trimmingRect;
    const double aw = m_actualSize.width(), ah = m_actualSize.height();
    const double minW = m_trimmingMinSize.width(), minH = m_trimmingMinSize.height();

    // The edges that do not move stay exactly where they are.
    if (e & kBottom)
        t.setHeight(cur.y() + cur.height() - t.y());
    if (e & kLeft)
        t.setWidth(cur.x() + cur.width() - t.x());

    if (e == 0) {
        t.setSize(cur.size());
        t.moveTo(std::max(t.x(), 0.0), std::max(t.y(), 0.0));
        t.moveTo(std::min(t.x(), aw - t.width()), std::min(t.y(), ah - t.height()));
    } else if (!m_keepAspectRate) {
        if (e & kLeft) {
            // r is the fixed right edge and so the widest possible crop. With r at 300, a left
            // edge dragged to -100 becomes x 0, width 300; one dragged to 300 becomes x 260, width
            // 40.
            const double r = cut(cur.x() + cur.width());
            if (t.width() > r)
                t.setRect(0, t.y(), r, t.height());
            if (t.width() < minW)
                t.setRect(r - minW, t.y(), minW, t.height());
        }
        if (e & kRight) {
            const double l = cut(aw - t.x());
            if (t.width() > l)
                t.setRect(cur.x(), t.y(), l, t.height());
            if (t.width() < minW)
                t.setWidth(minW);
        }
        if (e & kBottom) {
            const double p = cut(t.y() + t.height());
            if (t.height() > p)
                t.setRect(t.x(), 0, t.width(), p);
            if (t.height() < minH)
                t.setRect(t.x(), p - minH, t.width(), minH);
        }
        if (e & kTop) {
            const double b = cut(ah - t.y());
            if (t.height() > b)
                t.setRect(t.x(), ah - b, t.width(), b);
            if (t.height() < minH)
                t.setHeight(minH);
        }
    } else {
        t = keepAspect(t, e);
    }

    // Set directly, not through setTrimmingRect, so a drag is announced by frameChanged and not by
    // trimmingRectChanged.
    m_trimmingRect = t;

    QRectF nf = frameOfTrimmingRect(t);
    // The frame is on screen, so the part's unturned edges apply here. Origin and size are rounded
    // apart, which could make the edge opposite the pointer jump by a point; it is held at the
    // present frame's place.
    const int screen = moveDirectionAtThumb(m_dragThumb);
    if ((screen & kBottom) && nf.y() + nf.height() != m_frame.y() + m_frame.height())
        nf.setHeight(m_frame.y() + m_frame.height() - nf.y());
    if (screen & kLeft)
        nf.setWidth(m_frame.x() + m_frame.width() - nf.x());
    setFrame(nf);
}

// Limits t, then brings it to the minimum size's proportions; k is height per width, 0.75 for 40 x
// 30. An edge dragged alone grows the crop evenly across the other axis; at a corner the width
// decides the height.
QRectF GXTrimmingFrame::keepAspect(QRectF t, int e) const
{
    const double aw = m_actualSize.width(), ah = m_actualSize.height();
    const double minW = m_trimmingMinSize.width(), minH = m_trimmingMinSize.height();
    const double k = minW != 0 ? minH / minW : 0;
    const QRectF s = m_dragStartTrimmingRect;
    const bool sideAlone = e == kLeft || e == kRight;
    const bool topOrBottomAlone = e == kTop || e == kBottom;
    const bool bottomCorner = e == (kLeft | kBottom) || e == (kRight | kBottom);

    // Inside the content.
    if (t.x() < 0) {
        t.setWidth(t.width() + t.x());
        t.moveLeft(0);
    }
    if (t.y() < 0) {
        t.setHeight(t.height() + t.y());
        t.moveTop(0);
    }
    if (t.x() + t.width() > aw)
        t.setWidth(aw - t.x());
    if (t.y() + t.height() > ah)
        t.setHeight(ah - t.y());

    // At least the minimum.
    if (t.width() < minW)
        t.setWidth(minW);
    if (t.height() < minH) {
        const double grow = minH - t.height();
        t.setHeight(minH);
        if (bottomCorner)
            t.moveTop(t.y() - grow);
    }

    const double hw = std::floor(t.width() * k);
    const double wh = k != 0 ? std::floor(t.height() / k) : 0;
    if (sideAlone) {
        const double grow = std::floor((hw - cut(t.height())) / 2);
        t.setHeight(hw);
        t.moveTop(t.y() - grow);
    } else if (topOrBottomAlone) {
        const double grow = std::floor((wh - cut(t.width())) / 2);
        t.setWidth(wh);
        t.moveLeft(t.x() - grow);
    } else if (e == (kLeft | kTop) || e == (kTop | kRight)) {
        t.setHeight(hw);
    } else if (bottomCorner) {
        const double grow = hw - cut(t.height());
        t.setHeight(hw);
        t.moveTop(t.y() - grow);
    }

    if (topOrBottomAlone) {
        // Symmetric about the start centre where it meets a side of the content.
        if (t.x() < 0) {
            // A crop 80 wide that starts at 20 can grow by 20 on both sides, to 120. The height is
            // then recomputed from that width.
            t.setWidth(2 * s.x() + s.width());
            t.moveLeft(0);
        }
        if (t.x() + t.width() > aw) {
            t.setWidth(2 * cut(aw - s.x() - s.width()) + s.width());
            t.moveLeft(aw - t.width());
        }
        t.setHeight(std::floor(t.width() * k));
        if (e == kBottom)
            t.moveTop(s.y() + s.height() - t.height());
    }

    if (e & (kLeft | kRight)) {
        if (t.y() < 0) {
            t.setHeight(sideAlone ? 2 * s.y() + s.height() : t.y() + t.height());
            t.moveTop(0);
        }
        if (t.y() + t.height() > ah) {
            // A side alone grows equally up and down: a crop from 200 to 260 in 300 has 40 above,
            // giving 140. A corner runs from the starting bottom edge to the content's top.
            t.setHeight(sideAlone ? 2 * cut(ah - s.y() - s.height()) + s.height() : ah - s.y());
            t.moveTop(ah - t.height());
        }
        // The height may just have been cut, so the width follows it: 140 / 0.75 is floored to
        // 186.
        if (k != 0)
            t.setWidth(std::floor(t.height() / k));
        if (e & kLeft)
            t.moveLeft(s.x() + s.width() - t.width());
    }
    return t;
}

// --- Mouse ---

QPointF GXTrimmingFrame::documentLocation(const QMouseEvent* event) const
{
    // The frame's own document coordinates: local x, and y counted upwards from its bottom.
    const QPointF p = event->position();
    return QPointF(m_frame.x() + p.x(), m_frame.y() + (m_frame.height() - p.y()));
}

void GXTrimmingFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The drag is measured on screen so that moving the frame under the pointer does not
    // feed back into the distance.
    const QPointF global = event->globalPosition();
    m_dragging = true;
    mouseDown(documentLocation(event));
    // mouseDown needs the document position for its hit test and stores it as the start. The
    // screen position replaces it afterwards, negated so that y runs upwards.
    m_dragStartLocation = QPointF(global.x(), -global.y());
}

void GXTrimmingFrame::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    const QPointF global = event->globalPosition();
    mouseDragged(QPointF(global.x(), -global.y()));
}

void GXTrimmingFrame::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    // The frame handles no mouse-up itself.
    event->ignore();
}

// --- Drawing ---

void GXTrimmingFrame::paintEvent(QPaintEvent*)
{
    const double fw = m_frame.width(), fh = m_frame.height();
    if (fw <= 0 || fh <= 0)
        return;
    QPainterPath dark, light;
    const bool mode1 = m_mode == 1;
    const double lightInset = mode1 ? 10 : 9;
    const double darkInset = 10;

    // A line along one side from `from` to `to`, broken over that side's middle handle in
    // mode 1. Coordinates are the frame's own, y upwards.
    auto line = [&](QPainterPath& path, bool vertical, double at, double from, double to, int middle) {
        auto seg = [&](double a, double b) {
            if (b <= a)
                return;
            if (vertical) {
                path.moveTo(at, a);
                path.lineTo(at, b);
            } else {
                path.moveTo(a, at);
                path.lineTo(b, at);
            }
        };
        if (mode1) {
            const QRectF h = thumbRect(middle);
            const double near = vertical ? h.top() : h.left();
            const double far = vertical ? h.bottom() : h.right();
            seg(from, near);
            seg(far, to);
        } else {
            seg(from, to);
        }
    };
    // Light lines 1.5 points outside the crop, dark ones a point on either side.
    line(light, true, 5.5, lightInset, fh - lightInset, 2);
    line(light, true, fw - 4.5, lightInset, fh - lightInset, 5);
    line(light, false, 4.5, lightInset, fw - lightInset, 8);
    line(light, false, fh - 4.5, lightInset, fw - lightInset, 7);
    for (double x : {4.5, 6.5})
        line(dark, true, x, darkInset, fh - darkInset, 2);
    for (double x : {fw - 3.5, fw - 5.5})
        line(dark, true, x, darkInset, fh - darkInset, 5);
    for (double y : {3.5, 5.5})
        line(dark, false, y, darkInset, fw - darkInset, 8);
    for (double y : {fh - 3.5, fh - 5.5})
        line(dark, false, y, darkInset, fw - darkInset, 7);
    for (int part : thumbFlagArray()) {
        dark.addRect(thumbRectForPart(part, 0));
        dark.addRect(thumbRectForPart(part, 2));
        light.addRect(thumbRectForPart(part, 1));
    }

    QPainter painter(this);
    // Our y runs upwards from the bottom edge of the frame.
    painter.translate(0, fh);
    painter.scale(1, -1);
    painter.setBrush(Qt::NoBrush);
    // The dark path goes first, so the light one lies on top where they meet.
    painter.setPen(QPen(GXFrameColors::normalCropOutsideFrameColor(), 1));
    painter.drawPath(dark);
    painter.setPen(QPen(GXFrameColors::normalCropCentralFrameColor(), 1));
    painter.drawPath(light);
}

// Empty hooks that a subclass can override to follow showing and hiding.
void GXTrimmingFrame::trimmingFrameDidShow(QWidget*) {}

void GXTrimmingFrame::trimmingFrameWillHide(QWidget*) {}
