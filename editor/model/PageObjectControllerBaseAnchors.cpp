// The selection handles of a page object and the move, resize and turn arithmetic behind them.
#include "editor/model/PageObjectControllerBase.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/helper/EditGeometry.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/PageObjectViewBase.h"
#include "editor/page/EditPageManagerBase.h"

#include "controls/appearance/GXBasicColors.h"

#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

Qt::KeyboardModifiers g_currentModifiers;
// Until the first setCurrentModifiers() call, currentModifiers() asks the application for the
// keyboard state instead.
bool g_currentModifiersSet = false;

// R(θ)·v with y growing downwards, so a positive angle turns clockwise on screen.
QPointF rotated(const QPointF& v, double degrees)
{
    return CommonEditHelper::getRotatePoint(QPointF(), v, float(degrees));
}

bool isResizeAnchor(int type)
{
    return type >= PageObjectControllerBase::kAnchorBottom && type <= PageObjectControllerBase::kAnchorTopLeft;
}

// The cursor step of each resize anchor, from the bottom (3) to the top-left one (10).
constexpr int kCursorStep[8] = { 0, 0, 2, 2, 3, 1, 1, 3 };

const QCursor& rotateCursor()
{
    // Built at the first use and then shared; a pixmap needs the running application, so this must
    // not become a global.
    static const QCursor cursor = [] {
        QPixmap pixmap(24, 24);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath arc;
        // Without this move arcTo() would first draw a line from (0, 0) to the arc. Qt counts
        // angles counter-clockwise, so the arc runs clockwise from 200 to -50 degrees and the
        // arrow head sits at the lower right.
        arc.arcMoveTo(QRectF(4, 4, 16, 16), 200);
        arc.arcTo(QRectF(4, 4, 16, 16), 200, -250);
        const QPointF tip = arc.currentPosition();
        QPainterPath head;
        head.moveTo(tip + QPointF(-4, -3));
        head.lineTo(tip + QPointF(3, -2));
        head.lineTo(tip + QPointF(0, 5));
        head.closeSubpath();
        // The wide white pass goes first and the narrow black one over it, which leaves a white
        // rim that keeps the cursor visible on dark content.
        for (const auto& [width, colour] : { std::pair { 4.0, QColor(Qt::white) }, std::pair { 2.0, QColor(Qt::black) } }) {
            p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(arc);
            p.setPen(QPen(colour, width - 1.5));
            p.setBrush(colour);
            p.drawPath(head);
        }
        // The painter would otherwise live until after the return expression and still be active
        // on the pixmap while the cursor is made from it.
        p.end();
        return QCursor(pixmap, 12, 12);
    }();
    return cursor;
}

// Where the segment a-b meets the line c-d, moved onto the segment; none for parallel or
// degenerate lines.
std::optional<QPointF> nearestOnSegmentToCrossing(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d)
{
    QPointF crossing;
    // Both lines count as endless here: a crossing outside the segments is reported as unbounded,
    // not as no intersection, and goes on to the clamp below.
    if (QLineF(a, b).intersects(QLineF(c, d), &crossing) == QLineF::NoIntersection)
        return std::nullopt;
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    if (len2 <= 0)
        return std::nullopt;
    // The crossing's place along a-b, 0 at a and 1 at b. With a = (0, 0), b = (0, 100) and a
    // crossing at (0, 130), t is 1.3, is cut to 1 and gives (0, 100).
    const double t = std::clamp(QPointF::dotProduct(crossing - a, ab) / len2, 0.0, 1.0);
    return a + ab * t;
}

QPainterPath square(double x, double y, double side)
{
    QPainterPath p;
    p.addRect(QRectF(x, y, side, side));
    return p;
}

} // namespace

void PageObjectControllerBase::setCurrentModifiers(Qt::KeyboardModifiers modifiers)
{
    g_currentModifiers = modifiers;
    g_currentModifiersSet = true;
}

Qt::KeyboardModifiers PageObjectControllerBase::currentModifiers()
{
    return g_currentModifiersSet ? g_currentModifiers : QGuiApplication::keyboardModifiers();
}

int PageObjectControllerBase::translateTypeOfAnchor(int anchorType)
{
    switch (anchorType) {
    case kAnchorTop:
    case kAnchorTopRight:
        return 2;
    case kAnchorLeft:
    case kAnchorBottomLeft:
        return 1;
    case kAnchorTopLeft:
        return 3;
    // The right, bottom and bottom-right handles leave the top-left corner alone, so the origin
    // does not move; the other types have no scale.
    default:
        return 0;
    }
}

// ---- Geometry ----------------------------------------------------------------------------------

QPointF PageObjectControllerBase::centerOfFrame() const
{
    return GetCenterOfRect(controlFrame(), controlRotation());
}

QPointF PageObjectControllerBase::calculateMovedOrigin(const QSizeF& delta) const
{
    const QRectF& f = controlFrame();
    const QSizeF page = pageSize();
    QPointF origin = f.topLeft() + QPointF(delta.width(), delta.height());
    // An object without a page has no limits.
    if (page.isEmpty())
        return origin;
    // The frame turns about its top-left corner, so its centre is not that of the unturned
    // rectangle: a 100 x 40 frame at (0, 0) turned by 90 degrees has its centre at (-20, 50).
    // Shifting the origin shifts the centre by the same amount, so what the centre is over the
    // edge is simply taken off the origin: on a page 600 wide, a centre at x = 630 moves the
    // origin back by 30.
    const QPointF c = origin + rotated(QPointF(f.width() / 2, f.height() / 2), controlRotation());
    if (c.x() < 0)
        origin.rx() += -c.x();
    else if (c.x() > page.width())
        origin.rx() -= c.x() - page.width();
    if (c.y() < 0)
        origin.ry() += -c.y();
    else if (c.y() > page.height())
        origin.ry() -= c.y() - page.height();
    return origin;
}

QRectF PageObjectControllerBase::calculateScaledRect(const QSizeF& factors, int translateType) const
{
    const QRectF& f = controlFrame();
    const double sx = factors.width(), sy = factors.height();
    // The shift of the origin, in the object's axes, that holds the opposite edge still. A frame
    // 200 wide scaled by 1.5 from the left has u = -100: the left edge goes out by 100 and the
    // right one stays. The shift is turned with the object before it is added to the page
    // position.
    const double u = (translateType & 1) ? (1 - sx) * f.width() : 0;
    const double v = (translateType & 2) ? (1 - sy) * f.height() : 0;
    return QRectF(f.topLeft() + rotated(QPointF(u, v), controlRotation()), QSizeF(sx * f.width(), sy * f.height()));
}

QRectF PageObjectControllerBase::calculateResizedFrame(const QSizeF& factors, int anchorType) const
{
    const QRectF& f = controlFrame();
    const double w = f.width(), h = f.height();
    const QSizeF page = pageSize();
    // A side of no length cannot be scaled (and would give no finite factor); without a page
    // there are no limits to keep it within.
    if (!(w > 0) || !(h > 0) || page.isEmpty())
        return f;
    const double W = page.width(), H = page.height();
    const double m = std::min(W, H);
    double sx = factors.width(), sy = factors.height();
    // An edge handle changes one side only, but anchorOperationResult() fills in both factors, so
    // the one from the sideways part of the drag is dropped here.
    if (anchorType == kAnchorRight || anchorType == kAnchorLeft)
        sy = 1;
    if (anchorType == kAnchorBottom || anchorType == kAnchorTop)
        sx = 1;
    // On a 600 x 800 page a side stays between 30 and 1200. The factor is adjusted rather than the
    // finished size, so that calculateScaledRect() works out the matching origin. The side an edge
    // handle leaves at factor 1 is held to the limits too: a height of 20 becomes 30 when the
    // right handle is dragged.
    const double least = m / 20, most = 2 * m;
    if (sx * w < least)
        sx = least / w;
    else if (sx * w > most)
        sx = most / w;
    if (sy * h < least)
        sy = least / h;
    else if (sy * h > most)
        sy = most / h;
    const int t = translateTypeOfAnchor(anchorType);
    const QRectF rect = calculateScaledRect(QSizeF(sx, sy), t);

    const float theta = controlRotation();
    const QPointF c = rect.topLeft() + rotated(QPointF(rect.width() / 2, rect.height() / 2), theta);
    // The page edges the new centre has crossed: 1 top, 2 bottom, 4 left, 8 right.
    // calculateAdditionalCorrectedCenter() reads the same bits, and the masks 12 and 3 below pick
    // out the horizontal and the vertical pair.
    int flags = 0;
    if (c.x() < 0)
        flags |= 4;
    else if (c.x() > W)
        flags |= 8;
    if (c.y() < 0)
        flags |= 1;
    else if (c.y() > H)
        flags |= 2;
    if (flags == 0)
        return rect;
    const QPointF clamped((flags & 4) ? 0 : (flags & 8) ? W : c.x(), (flags & 1) ? 0 : (flags & 2) ? H : c.y());

    QPointF corrected;
    // At a multiple of 90 degrees the object's axes run along the page's, so clamping one
    // coordinate changes one side of the object and needs no further correction.
    if (std::fmod(double(theta), 90.0) == 0) {
        corrected = clamped;
    } else if (anchorType >= kAnchorBottomRight) {
        corrected = calculateAdditionalCorrectedCenter(clamped, flags, t);
    } else {
        // Pulled back along the line from the old centre until it touches the page edge.
        const QPointF c0 = centerOfFrame();
        // The share of the way from the old centre to the new one at which the page edge is met,
        // or 1 when no edge of that direction was crossed. From x = 500 to 700 on a page 600 wide
        // it is 0.5. The smaller share is the edge met first. Staying on this line matters for an
        // edge handle: its centre moves along one axis of the object, so the other side keeps its
        // length.
        const double fx = (c.x() != c0.x() && (flags & 12)) ? (clamped.x() - c0.x()) / (c.x() - c0.x()) : 1;
        const double fy = (c.y() != c0.y() && (flags & 3)) ? (clamped.y() - c0.y()) / (c.y() - c0.y()) : 1;
        if (fy <= fx)
            corrected = QPointF(c0.x() + (c.x() - c0.x()) * fy, clamped.y());
        else
            corrected = QPointF(clamped.x(), c0.y() + (c.y() - c0.y()) * fx);
    }
    // Turns the corrected centre back into factors. In the object's axes the centre lies half a
    // side from the fixed edge, so with a width of 200 and the left edge fixed, a centre at 150
    // gives 2 * 150 / 200 = 1.5.
    const QPointF d = corrected - f.topLeft();
    const double r = GetRadians(theta);
    double nx = 2 * (std::cos(r) * d.x() + std::sin(r) * d.y()) / w;
    double ny = 2 * (std::cos(r) * d.y() - std::sin(r) * d.x()) / h;
    // With the left edge moving, the centre is measured from the old left edge but the right one
    // is fixed. The same factor of 1.5 puts the centre at 50, which gives nx = 0.5, and 2 - 0.5 is
    // 1.5 again.
    if (t & 1)
        nx = 2 - nx;
    if (t & 2)
        ny = 2 - ny;
    return calculateScaledRect(QSizeF(nx, ny), t);
}

QPointF PageObjectControllerBase::calculateAdditionalCorrectedCenter(const QPointF& center, int correctType,
                                                                     int translateType) const
{
    // Worked in the object's own axes (y downwards): the centre lines of the smallest size
    // with the fixed corner kept are u = X and v = Y.
    const QRectF& f = controlFrame();
    const float theta = controlRotation();
    const QSizeF page = pageSize();
    const double W = page.width(), H = page.height();
    // The smallest side, the same twentieth of the shorter page side that calculateResizedFrame()
    // uses; the two must change together.
    const double g = std::min(W, H) / 20;
    const auto toLocal = [&](const QPointF& p) { return rotated(p - f.topLeft(), -theta); };
    const auto toPage = [&](const QPointF& p) { return f.topLeft() + rotated(p, theta); };
    // Where the centre lies when the side has its smallest length and the fixed edge holds. With g
    // = 30 and a width of 200, X is 15 when the left edge is fixed and 185 when the right one is.
    const double X = (translateType & 1) ? f.width() - g / 2 : g / 2;
    const double Y = (translateType & 2) ? f.height() - g / 2 : g / 2;
    const QPointF q = toLocal(center);

    // The crossed page edges, carried into the object's axes so that they can be met with the
    // lines u = X and v = Y. At most two are listed, the left or right one first.
    std::vector<std::pair<QPointF, QPointF>> edges;
    if (correctType & 4)
        edges.emplace_back(toLocal(QPointF(0, 0)), toLocal(QPointF(0, H)));
    else if (correctType & 8)
        edges.emplace_back(toLocal(QPointF(W, 0)), toLocal(QPointF(W, H)));
    if (correctType & 1)
        edges.emplace_back(toLocal(QPointF(0, 0)), toLocal(QPointF(W, 0)));
    else if (correctType & 2)
        edges.emplace_back(toLocal(QPointF(0, H)), toLocal(QPointF(W, H)));

    QPointF result = q;
    for (const auto& [a, b] : edges) {
        // Positive when the centre is nearer to the fixed edge than X, which means a width below
        // the smallest. The tenth of a unit allowed keeps rounding from setting off a correction.
        const double beyondX = (translateType & 1) ? result.x() - X : X - result.x();
        if (beyondX > 0.1) {
            // Slides the centre along the page edge to the point where the width is just the
            // smallest one, but no further than the ends of that edge. When the lines do not meet,
            // the clamped centre is taken again.
            const auto p = nearestOnSegmentToCrossing(a, b, QPointF(X, 0), QPointF(X, Y));
            result = p ? *p : q;
        }
        // The same for the height, starting from the result of the width step, so the order of the
        // two steps matters.
        const double beyondY = (translateType & 2) ? result.y() - Y : Y - result.y();
        if (beyondY > 0.1) {
            const auto p = nearestOnSegmentToCrossing(a, b, QPointF(0, Y), QPointF(X, Y));
            result = p ? *p : q;
        }
    }
    return toPage(result);
}

float PageObjectControllerBase::calculateRotation(float a, float b)
{
    double r = std::fmod(double(a) + double(b), 360.0);
    // fmod() keeps the sign of the sum: 10 and -30 give -20, which becomes 340 here.
    if (r < 0)
        r += 360;
    // Rounds to the nearest step, halves upwards: 352 becomes 345 and 353 becomes 360.
    if (currentModifiers() & Qt::ShiftModifier)
        r = 15 * std::trunc((r + 7.5) / 15);
    return float(r);
}

QPointF PageObjectControllerBase::calculateRotatedOrigin(float newRotation) const
{
    const QRectF& f = controlFrame();
    const QPointF half(f.width() / 2, f.height() / 2);
    // The old origin plus the old turned half diagonal is the centre; taking off the half diagonal
    // at the new angle gives the new origin. A 100 x 40 frame at (0, 0) turned from 0 to 90
    // degrees moves to (50, 20) - (-20, 50) = (70, -30).
    return f.topLeft() + rotated(half, controlRotation()) - rotated(half, newRotation);
}

double PageObjectControllerBase::calculateAngleOfPointFromCenter(const QPointF& point) const
{
    const QPointF v = point - centerOfFrame();
    return GetAngle(float(v.x()), float(v.y()));
}

QPointF PageObjectControllerBase::calcRotateApex(const QPointF& point) const
{
    const QPointF o = controlFrame().topLeft();
    return o + rotated(point - o, controlRotation());
}

void PageObjectControllerBase::updateControlWithOperationResult(const QRectF& frame, float rotation)
{
    setControlFrame(frame);
    setControlRotation(rotation);
    updateAnchor();
}

void PageObjectControllerBase::rotate90()
{
    // The Shift snap applies here as well: with Shift held, a turn from 20 degrees ends at 105,
    // not 110. The origin must be worked out before the update, because it is computed from the
    // rotation still stored.
    const float angle = calculateRotation(controlRotation(), 90);
    const QPointF origin = calculateRotatedOrigin(angle);
    updateControlWithOperationResult(QRectF(origin, controlFrame().size()), angle);
}

// ---- Anchor shapes -----------------------------------------------------------------------------

QRectF PageObjectControllerBase::borderRectForDisplay(const QRectF& frame)
{
    const double s = CommonEditHelper::pageScale();
    // The edges are rounded, not the size, so the border agrees with scaledTransformForPoint(),
    // which rounds the same origin. At scale 1, edges at 10.4 and 20.6 become 10 and 21, and the
    // result runs from -0.5 to 11.5.
    const double x0 = std::round(frame.left() * s), x1 = std::round(frame.right() * s);
    const double y0 = std::round(frame.top() * s), y1 = std::round(frame.bottom() * s);
    return QRectF(-0.5, -0.5, x1 - x0 + 1, y1 - y0 + 1);
}

QTransform PageObjectControllerBase::scaledTransformForPoint(const QPointF& origin, float rotation)
{
    const double s = CommonEditHelper::pageScale();
    // QTransform applies the call made last first: a point is turned about the object's corner and
    // then moved to its place on the page.
    return QTransform().translate(std::round(origin.x() * s), std::round(origin.y() * s)).rotate(rotation);
}

void PageObjectControllerBase::updateAnchor()
{
    m_anchors.valid = false;
}

const PageObjectControllerBase::AnchorShapes& PageObjectControllerBase::anchorShapes() const
{
    const float s = CommonEditHelper::pageScale();
    AnchorShapes& a = m_anchors;
    // A new frame, rotation or scale is noticed here without any call. A change in the view's
    // outline alone is not, and needs updateAnchor().
    if (a.valid && a.frame == controlFrame() && a.rotation == controlRotation() && a.scale == s)
        return a;
    // Starts from empty paths, so that an object without a view keeps no old body shape.
    a = AnchorShapes();
    a.frame = controlFrame();
    a.rotation = controlRotation();
    a.scale = s;
    a.valid = true;
    if (const PageObjectViewBase* view = controlView()) {
        // The body shapes are stored as the view returns them, without the transform used for the
        // handles, so the view must give them in scaled page coordinates.
        a.display[kAnchorBody] = view->stickOutPath(0.5, s);
        QPainterPath band = view->stickOutPath(5, s);
        band.addPath(view->stickInPath(5, s));
        // The outer and inner paths overlap; the odd-even rule would cut holes where they do.
        band.setFillRule(Qt::WindingFill);
        a.hit[kAnchorBody] = band;
    }
    const QRectF B = borderRectForDisplay(a.frame);
    const double Bl = B.left(), Br = B.right(), Bt = B.top(), Bb = B.bottom();
    // The start of a handle centred on a side, kept on a half unit. For a border ending at 100.5
    // the drawn square runs from 46.5 to 53.5 and the hit square from 43.5 to 57.5.
    const auto mid = [](double far, double k) { return std::floor((far - k) / 2) + 0.5; };
    const double Mx7 = mid(Br, 8), My7 = mid(Bb, 8), Mx14 = mid(Br, 14), My14 = mid(Bb, 14);
    const QTransform t = scaledTransformForPoint(a.frame.topLeft(), a.rotation);
    const auto put = [&](int type, const QPainterPath& drawn, const QPainterPath& hit) {
        a.display[type] = t.map(drawn);
        a.hit[type] = t.map(hit);
    };
    // The drawn squares are 7 units wide and the hit squares 14, so a handle is easier to catch
    // than it looks. The offsets -4 and -3 put the drawn centres half a unit outside the border on
    // opposite sides alike.
    put(kAnchorTop, square(Mx7, Bt - 4, 7), square(Mx14, Bt - 7, 14));
    put(kAnchorBottom, square(Mx7, Bb - 3, 7), square(Mx14, Bb - 6, 14));
    put(kAnchorLeft, square(Bl - 4, My7, 7), square(Bl - 7, My14, 14));
    put(kAnchorRight, square(Br - 3, My7, 7), square(Br - 6, My14, 14));
    put(kAnchorTopLeft, square(Bl - 4, Bt - 4, 7), square(Bl - 7, Bt - 7, 14));
    put(kAnchorTopRight, square(Br - 3, Bt - 4, 7), square(Br - 6, Bt - 7, 14));
    put(kAnchorBottomLeft, square(Bl - 4, Bb - 3, 7), square(Bl - 7, Bb - 6, 14));
    put(kAnchorBottomRight, square(Br - 3, Bb - 3, 7), square(Br - 6, Bb - 6, 14));
    // Four squares around the corners, reaching mostly outwards, form one hit shape. They also
    // cover the corner handles, which win because hitTestToAnchor() asks for the higher types
    // first. Winding fill keeps the squares of a small object from cancelling each other where
    // they overlap. Nothing is stored for display, so the rotation anchor has no drawn shape.
    QPainterPath rotation;
    rotation.setFillRule(Qt::WindingFill);
    for (const QPointF& at : { QPointF(Bl - 21, Bt - 21), QPointF(Bl - 21, Bb - 6), QPointF(Br - 6, Bb - 6),
                               QPointF(Br - 6, Bt - 21) })
        rotation.addRect(QRectF(at, QSizeF(28, 28)));
    a.hit[kAnchorRotation] = t.map(rotation);
    return a;
}

QPainterPath PageObjectControllerBase::anchorPath(int anchorType, bool forDisplay) const
{
    // The type is the index into arrays of 11 paths, so other values must stop here.
    if (anchorType < kAnchorBody || anchorType > kAnchorTopLeft)
        return {};
    const AnchorShapes& a = anchorShapes();
    return forDisplay ? a.display[anchorType] : a.hit[anchorType];
}

int PageObjectControllerBase::hitTestToAnchor(const QPointF& scaledPoint) const
{
    if (!wantsTracker())
        return kAnchorNone;
    if (!m_isSelected)
        return anchorPath(kAnchorBody, false).contains(scaledPoint) ? kAnchorBody : kAnchorNone;
    // The order settles overlaps: corners before edges, edges before rotation, and the body band
    // last.
    for (int type = kAnchorTopLeft; type >= kAnchorBody; --type)
        if (anchorPath(type, false).contains(scaledPoint))
            return type;
    return kAnchorNone;
}

int PageObjectControllerBase::checkAnchorType(int anchorType, Qt::KeyboardModifiers modifiers) const
{
    // No point is passed in, so it is for the caller to make sure that the press lies inside the
    // object.
    if (anchorType == kAnchorNone && wantsTracker() && (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
        return kAnchorBody;
    return anchorType;
}

QCursor PageObjectControllerBase::cursorWithAnchor(int anchorType) const
{
    if (anchorType == kAnchorBody)
        return QCursor(Qt::SizeAllCursor);
    if (anchorType == kAnchorRotation)
        return rotateCursor();
    if (!isResizeAnchor(anchorType))
        return QCursor(Qt::ArrowCursor);
    // Steps of 45 degrees, rounded to the nearest. The right handle at 0 degrees gives 2.5, so
    // step 2, the horizontal arrow; at 90 degrees it gives 4.5, so step 4, which wraps to 0, the
    // vertical one.
    const double steps = (double(controlRotation()) + 22.5) / 45 + kCursorStep[anchorType - kAnchorBottom];
    // The remainder of a negative number is negative in C++, so 4 is added before the second one:
    // a top handle at -45 degrees goes from -1 to 3.
    const int i = ((int(std::floor(steps)) % 4) + 4) % 4;
    static constexpr Qt::CursorShape kShapes[4] = { Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                                    Qt::SizeFDiagCursor };
    return QCursor(kShapes[i]);
}

void PageObjectControllerBase::drawAnchor(QPainter& painter) const
{
    if (!m_isSelected)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const QPainterPath border = anchorPath(kAnchorBody, true);
    // The wide line goes first, and the narrow one over it leaves a rim of the first colour on
    // both sides.
    painter.setPen(QPen(GXBasicColors::grayoutColor(), 3));
    painter.drawPath(border);
    painter.setPen(QPen(GXBasicColors::selectColor(), 1));
    painter.drawPath(border);
    painter.setPen(QPen(GXBasicColors::grayoutColor(), 1));
    painter.setBrush(GXBasicColors::selectColor());
    // Starts after the rotation anchor, which has nothing to draw.
    for (int type = kAnchorBottom; type <= kAnchorTopLeft; ++type)
        painter.drawPath(anchorPath(type, true));
    painter.restore();
}

// ---- Operations --------------------------------------------------------------------------------

std::optional<PageObjectControllerBase::OperationResult>
PageObjectControllerBase::anchorOperationResult(int anchorType, const QPointF& start, const QPointF& end)
{
    OperationResult result;
    if (anchorType == kAnchorBody) {
        result.translate = QSizeF(end.x() - start.x(), end.y() - start.y());
    } else if (anchorType == kAnchorRotation) {
        // The difference jumps by a full turn when the drag crosses the +x axis, and
        // calculateRotation() takes that out: from 350 to 10 degrees gives -340, and an object at
        // 30 degrees still ends at 50.
        result.rotate = (calculateAngleOfPointFromCenter(end) - calculateAngleOfPointFromCenter(start)) * 180 / std::numbers::pi;
    } else if (isResizeAnchor(anchorType)) {
        const QRectF& f = controlFrame();
        // Both sides are divided by below; written this way, the test also stops a size that is
        // not a number.
        if (!(f.width() > 0) || !(f.height() > 0))
            return std::nullopt;
        // The drag in the object's own axes, y downwards.
        const QPointF d = rotated(end - start, -controlRotation());
        double sx = d.x() / f.width(), sy = d.y() / f.height();
        const int t = translateTypeOfAnchor(anchorType);
        // Dragging a moving left or top edge outwards is a negative distance but must enlarge. The
        // left handle of a frame 200 wide, pulled 50 to the left, gives -0.25, turned to 0.25, and
        // so a factor of 1.25.
        if (t & 1)
            sx = -sx;
        if (t & 2)
            sy = -sy;
        result.resize = QSizeF(1 + sx, 1 + sy);
    } else {
        return std::nullopt;
    }
    return result;
}

void PageObjectControllerBase::doAnchorOperation(int anchorType, const OperationResult& result, bool forDisplay,
                                                 QPainter* painter)
{
    // Works on copies, since the calculations below read the stored frame and rotation. A result
    // is relative to that state, so applying it twice would move, turn or scale the object twice.
    QRectF frame = controlFrame();
    float rotation = controlRotation();
    if (isResizeAnchor(anchorType)) {
        if (!result.resize)
            return;
        frame = calculateResizedFrame(*result.resize, anchorType);
    } else if (anchorType == kAnchorRotation) {
        if (!result.rotate)
            return;
        rotation = calculateRotation(rotation, float(*result.rotate));
        frame.moveTopLeft(calculateRotatedOrigin(rotation));
    } else if (anchorType == kAnchorBody) {
        if (!result.translate)
            return;
        frame.moveTopLeft(calculateMovedOrigin(*result.translate));
    }
    if (forDisplay) {
        if (painter)
            drawOperationResult(*painter, frame, rotation);
        return;
    }
    updateControlWithOperationResult(frame, rotation);
    prepareDrawing();
    if (EditPageManagerBase* page = editablePageManager()) {
        // The hover frame is taken down and set again once the object has its new geometry; an
        // object without a view is left with none.
        page->removeHoverFrame();
        if (PageObjectViewBase* view = controlView())
            page->setHoverFrame(view);
    }
}

void PageObjectControllerBase::drawAnchorOperationPrediction(QPainter& painter, int anchorType,
                                                             const OperationResult& result)
{
    if (m_isSelected)
        doAnchorOperation(anchorType, result, true, &painter);
}

void PageObjectControllerBase::anchorOperationDidEnd(int anchorType, const OperationResult& result)
{
    // Unlike the prediction, this does not ask whether the object is selected.
    doAnchorOperation(anchorType, result, false);
}

void PageObjectControllerBase::drawOperationResult(QPainter&, const QRectF&, float)
{
}

// ---- Selection and editing ---------------------------------------------------------------------

EditPageManagerBase* PageObjectControllerBase::editablePageManager() const
{
    // Gives null both for no manager and for one that implements only the interface, so callers
    // need a single test.
    return dynamic_cast<EditPageManagerBase*>(m_pageManager);
}

bool PageObjectControllerBase::canMultipleSelection(const PageObjectControllerBase* primary) const
{
    return primary && isEditable() && primary->isEditable();
}

void PageObjectControllerBase::setPageObjectSelected(bool selected)
{
    if (selected == m_isSelected)
        return;
    // Cleared before the editing mode ends, so that setPageObjectEditing(false) finds the object
    // already deselected and does not ask the page to deselect it again.
    m_isSelected = selected;
    if (!selected && m_isEditing)
        setPageObjectEditing(false);
}

void PageObjectControllerBase::setPageObjectEditing(bool editing)
{
    EditPageManagerBase* page = editablePageManager();
    const bool changed = editing != m_isEditing;
    if (changed) {
        if (editing) {
            // Done before the flag is set: if this deselects the object itself,
            // setPageObjectSelected(false) would otherwise end the editing mode that is just
            // beginning.
            if (page)
                page->unselectAllObjects();
            m_isEditing = true;
            if (page)
                page->selectObject(this, false);
        } else {
            // Cleared before the page is called, so a deselection that comes back to this object
            // does not enter this method a second time.
            m_isEditing = false;
            if (page && !isEditable() && m_isSelected)
                page->unselectObjects({ this }, true);
        }
    }
    // Runs even when the mode stays the same, as does the undo button update at the end; only the
    // order list depends on a change.
    showInnerOperator(editing);
    if (changed && page)
        page->relocateOrderList();
    if (page && page->dataManager())
        page->dataManager()->setEnabledToUndoButton();
}
