/*
 * Maps pointer positions on a ring-shaped text box to handles, and drags on them to a new frame,
 * rotation and direction. A drag runs in two stages: anchorOperationResult boils the pointer's
 * path down to one relative value in a map, and operationResult applies it to the box's ArcSector
 * under the page limits and turns the sector back into a frame through ArcTextView.
 * doAnchorOperation then puts the outcome on the box. createArcInfo and shiftedArcInfo need no
 * box: they yield records of text values and take the middle of the page as the ring's centre.
 */
#include "editor/objects/ArcTextBoxOperations.h"

#include "editor/helper/EditGeometry.h"
#include "editor/model/EditDataKeys.h"
#include "editor/objects/TextBoxViewController.h"

#include "controls/appearance/GXBasicColors.h"
#include "platform/core/GeometryStrings.h"

#include <QPainter>
#include <QSizeF>
#include <QTransform>

#include <cmath>

using namespace editkeys;

namespace {

constexpr double kPi = 3.141592653589793;
// 40 mm in points: the ring width and chord a too small drag gets.
constexpr double kMinDragLength = 40.0 * 72.0 / 25.4;

float roundHalfAway(double v)
{
    return float(std::round(v));
}

struct PageLimits {
    float rMax;
    float tMin;
};

// On a page of 595 by 842 points the outside radius may reach 297.5, and the least thickness or
// width is 29.75.
PageLimits limitsOf(const QSizeF& page)
{
    const float m = float(std::min(page.width(), page.height()));
    return { m / 2, m / 20 };
}

// The points drawn and hit are the top left corners of a 7 and a 14 pixel square in the handle's
// own frame, where y points away from the ring's centre and x runs along the ring towards smaller
// angles.
struct HandleSpec {
    int type;
    int side; // 0 start, 1 end, 2 middle
    int ring; // 0 outer, 1 middle, 2 inner
    QPointF drawn;
    QPointF hit;
};

constexpr int kSideStart = 0, kSideEnd = 1, kSideMiddle = 2;
constexpr int kOuter = 0, kMiddle = 1, kInner = 2;

// The drawn squares of the outer and inner handles sit one pixel off the edge, away from the
// ring's body: radially an outer one covers -2.5 to 4.5 and an inner one -4.5 to 2.5. A hit square
// reaches 3 pixels past the drawn one on the low side and 4 on the high side.
const HandleSpec kHandles[] = {
    { ArcTextBoxOperations::kAnchorTopLeft, kSideStart, kOuter, { -2.5, -2.5 }, { -5.5, -5.5 } },
    { ArcTextBoxOperations::kAnchorLeft, kSideStart, kMiddle, { -2.5, -3.5 }, { -5.5, -6.5 } },
    { ArcTextBoxOperations::kAnchorBottomLeft, kSideStart, kInner, { -2.5, -4.5 }, { -5.5, -7.5 } },
    { ArcTextBoxOperations::kAnchorTopRight, kSideEnd, kOuter, { -4.5, -2.5 }, { -7.5, -5.5 } },
    { ArcTextBoxOperations::kAnchorRight, kSideEnd, kMiddle, { -4.5, -3.5 }, { -7.5, -6.5 } },
    { ArcTextBoxOperations::kAnchorBottomRight, kSideEnd, kInner, { -4.5, -4.5 }, { -7.5, -7.5 } },
    { ArcTextBoxOperations::kAnchorTop, kSideMiddle, kOuter, { -3.5, -2.5 }, { -6.5, -5.5 } },
    { ArcTextBoxOperations::kAnchorBottom, kSideMiddle, kInner, { -3.5, -4.5 }, { -6.5, -7.5 } },
};

// QTransform products apply from left to right: push out by rho along y, turn by phi, then move to
// the centre. As the push is along y and not x, callers pass the ring angle less a quarter turn;
// angle 0 gives a phi of -90 degrees and lands at (rho, 0).
QTransform placeOnRing(float rho, double phi, const QPointF& t)
{
    return QTransform::fromTranslate(0, rho) * QTransform().rotateRadians(phi) * QTransform::fromTranslate(t.x(), t.y());
}

std::optional<ArcSector> arcOfInfo(const QPointF& c, const QVariantMap& info)
{
    const QRectF box(platform::pointFromString(info.value(kObjectOrigin).toString()),
                     platform::sizeFromString(info.value(kObjectSize).toString()));
    // A non-zero whole number or a text that begins with Y in either case means reversed; anything
    // else, a missing key included, does not.
    const QString rev = info.value(kTextIsReverse).toString();
    return ArcTextView::getArchParameter(c, box, float(info.value(kObjectRotate).toString().toDouble()),
                                         rev.toInt() != 0 || rev.startsWith(u'Y', Qt::CaseInsensitive));
}

void putFrame(QVariantMap* info, const QRectF& rect, float rotation)
{
    info->insert(kObjectOrigin, platform::stringFromPoint(rect.topLeft()));
    info->insert(kObjectSize, platform::stringFromSize(rect.size()));
    // The turn is rounded to six decimals here, so rings read back from records have to be
    // compared with a tolerance, as shiftedArcInfo does.
    info->insert(kObjectRotate, QString::asprintf("%f", double(rotation)));
}

// A closed outline drawn by moves relative to the last point, with runs of `stairs` two-move
// steps for the pixel staircases of the handle shapes.
class RelativePath {
public:
    RelativePath(const QPointF& start, int stairs)
        : m_at(start)
        , m_stairs(stairs)
    {
        m_path.moveTo(start);
    }
    void line(double dx, double dy)
    {
        m_at += QPointF(dx, dy);
        m_path.lineTo(m_at);
    }
    void steps(double x1, double y1, double x2, double y2)
    {
        for (int i = 0; i < m_stairs; ++i) {
            line(x1, y1);
            line(x2, y2);
        }
    }
    QPainterPath closed()
    {
        m_path.closeSubpath();
        return m_path;
    }

private:
    QPainterPath m_path;
    QPointF m_at;
    int m_stairs;
};

} // namespace

// ---- Path functions -----------------------------------------------------------------------------

std::optional<QPainterPath> CreateRhombusPath(int h, int w)
{
    if (w < 1)
        w = 1;
    const int d = h - w;
    // A size one short of the tip width still passes: the integer division makes k 0, and the
    // outline is a plain square of w by w, as it is for d of 0 or 1.
    if (d < -1)
        return std::nullopt;
    const int k = d / 2;
    // Sizes 7 and 3 give k = 2: the outline starts at (-2, -3), goes 3 right, takes two stairs to
    // (3, -1), 3 down, and so on back to its start, filling a box of 7 by 7 units.
    RelativePath p(QPointF(-((w - 1) / 2) - 1, (1 - h) / 2), k);
    p.line(w, 0);
    if (d < 2) {
        p.line(0, w);
    } else {
        p.steps(0, 1, 1, 0);
        p.line(0, w);
        p.steps(-1, 0, 0, 1);
    }
    p.line(-w, 0);
    if (d < 2) {
        p.line(0, -w);
    } else {
        p.steps(0, -1, -1, 0);
        p.line(0, -w);
        p.steps(1, 0, 0, -1);
    }
    return p.closed();
}

std::optional<QPainterPath> CreateDoubleHeadArrowPath(int a, int b, int c)
{
    const int k = (c - 1) / 2;
    // The bare shaft between the heads is u + 1 long. Sizes 21, 3 and 7 give k = 3 and u = 10:
    // each head takes 5 units, 3 of stairs and 2 straight, and the shaft 11, which makes 21. A
    // negative shaft means that the heads do not fit.
    const int u = a - (2 * k - 2) - c;
    if (u + 1 < 0)
        return std::nullopt;
    // The head overhangs the shaft by j on each side, 2 units for a head of 7 on a shaft of 3.
    const int j = (c - b) / 2;
    const bool heads = c - 1 > 1;
    RelativePath p(QPointF(-1, -(a / 2)), k);
    if (heads)
        p.steps(0, 1, -1, 0);
    p.line(0, k - 1);
    p.line(j, 0);
    p.line(0, u + 1);
    p.line(-j, 0);
    p.line(0, k - 1);
    p.line(1, 0);
    if (heads) {
        p.steps(0, 1, 1, 0);
        p.steps(0, -1, 1, 0);
    }
    p.line(0, 1 - k);
    p.line(-j, 0);
    p.line(0, -u - 1);
    p.line(j, 0);
    p.line(0, 1 - k);
    if (heads)
        p.steps(-1, 0, 0, -1);
    return p.closed();
}

// ---- Handles ---------------------------------------------------------------------------------

ArcTextBoxOperations::Handles ArcTextBoxOperations::handles(const ArcTextView& view, float s)
{
    Handles h;
    h.borderForHitTest = view.stickOutPath(5, s);
    h.borderForHitTest.addPath(view.stickInPath(5, s));
    h.borderForDisplay = view.stickOutPath(1, s);
    // Radii and centre are rounded to whole view pixels before a square is placed. M comes from
    // the rounded radii, so the middle handles lie halfway between the edges as rounded.
    const float R = roundHalfAway(view.outsideRadius() * s), r = roundHalfAway(view.insideRadius() * s);
    const float M = roundHalfAway((R + r) / 2);
    const QPointF T(roundHalfAway(view.center().x() * s), roundHalfAway(view.center().y() * s));
    // The quarter turn is what placeOnRing expects. The mean of the two angles is the ring's
    // middle only while endAngle is the larger, unwrapped one.
    const double a0 = view.startAngle() - kPi / 2, a1 = view.endAngle() - kPi / 2;
    for (const HandleSpec& spec : kHandles) {
        const double phi = spec.side == kSideStart ? a0 : spec.side == kSideEnd ? a1 : (a0 + a1) / 2;
        const float rho = spec.ring == kOuter ? R : spec.ring == kMiddle ? M : r;
        const QTransform t = placeOnRing(rho, phi, T);
        QPainterPath drawn, hit;
        drawn.addRect(QRectF(spec.drawn, QSizeF(7, 7)));
        hit.addRect(QRectF(spec.hit, QSizeF(14, 14)));
        h.drawn.insert(spec.type, t.map(drawn));
        h.hit.insert(spec.type, t.map(hit));
    }
    QPainterPath center;
    center.addRect(QRectF(-15.5, -15.5, 32, 32));
    h.centerHit = placeOnRing(M, (a0 + a1) / 2, T).map(center);
    return h;
}

int ArcTextBoxOperations::hitTestToAnchor(const ArcTextView& view, float s, const QPointF& point)
{
    const Handles h = handles(view, s);
    // The zones overlap on a small ring and the first match wins, so the order of the tests
    // decides: the 32 pixel centre zone beats the handles, and the handles beat the body band.
    if (h.centerHit.contains(point))
        return kAnchorCenter;
    // The bottom handle first, then corners before edges.
    for (int type : { kAnchorBottom, kAnchorTopLeft, kAnchorTopRight, kAnchorBottomLeft, kAnchorBottomRight,
                      kAnchorTop, kAnchorRight, kAnchorLeft })
        if (h.hit.value(type).contains(point))
            return type;
    if (h.borderForHitTest.contains(point))
        return kAnchorBody;
    return kAnchorNone;
}

int ArcTextBoxOperations::cursorIndex(const ArcTextView& view, int type)
{
    double a = 0;
    int k = 0;
    switch (type) {
    case kAnchorBody: return 4;
    case kAnchorBottom:
    case kAnchorTop:
    case kAnchorCenter: a = view.middleAngle(); k = 2; break;
    case kAnchorRight: a = view.endAngle(); k = 0; break;
    case kAnchorLeft: a = view.startAngle(); k = 0; break;
    case kAnchorBottomRight: a = view.endAngle(); k = 1; break;
    case kAnchorBottomLeft: a = view.startAngle(); k = 3; break;
    case kAnchorTopRight: a = view.endAngle(); k = 3; break;
    case kAnchorTopLeft: a = view.startAngle(); k = 1; break;
    default: return -1;
    }
    // The angle is rounded to the nearest eighth of a turn, shifted by the handle's own direction
    // k, and opposite directions fall together through the remainder. A right handle at 90 degrees
    // gives 112.5 / 45 = 2.5, so 2, left-right; a top handle there gives 4.5, so 4 % 4 = 0,
    // up-down.
    return int(std::trunc((CorrectDegrees(GetDegrees(a)) + 22.5) / 45 + k)) % 4;
}

void ArcTextBoxOperations::drawAnchor(QPainter& painter, const ArcTextView& view, float s)
{
    const Handles h = handles(view, s);
    const QColor grey = GXBasicColors::grayoutColor(), select = GXBasicColors::selectColor();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // The 1 pixel line goes over the 3 pixel one, which leaves a grey rim on both sides.
    painter.strokePath(h.borderForDisplay, QPen(grey, 3));
    painter.strokePath(h.borderForDisplay, QPen(select, 1));
    // The bottom handle (3) is painted last and so lies on top where squares overlap, in step with
    // hitTestToAnchor, which tries it before the other squares.
    for (int type : { 4, 5, 6, 7, 8, 9, 10, 3 }) {
        painter.fillPath(h.drawn.value(type), select);
        painter.strokePath(h.drawn.value(type), QPen(grey, 1));
    }
    const QTransform t = QTransform::fromTranslate(0, std::ceil((view.insideRadius() * s + view.outsideRadius() * s) / 2))
        * QTransform().rotateRadians((double(view.startAngle()) + view.endAngle()) / 2 - kPi / 2)
        * QTransform::fromTranslate(std::floor(view.center().x() * s), std::floor(view.center().y() * s));
    // The order matters, as later shapes cover earlier ones: the grey arrow fills the inside of
    // the selection coloured one, and the diamonds then hide the middle of the shaft.
    const std::pair<std::optional<QPainterPath>, QColor> shapes[] = {
        { CreateDoubleHeadArrowPath(21, 3, 7), select },
        { CreateDoubleHeadArrowPath(19, 1, 5), grey },
        { CreateRhombusPath(7, 3), grey },
        { CreateRhombusPath(5, 3), select },
    };
    for (const auto& [path, color] : shapes)
        if (path)
            painter.fillPath(t.map(*path), color);
    painter.restore();
}

// ---- Operations -------------------------------------------------------------------------------

QVariantMap ArcTextBoxOperations::anchorOperationResult(const TextBoxViewController& box, int type,
                                                        const QPointF& start, const QPointF& end)
{
    const ArcTextView* view = box.arcTextView();
    if (!view)
        return {};
    const QPointF c = view->center();
    const float theta = box.controlRotation();
    const float sign = box.isReverse() ? -1.f : 1.f;
    // The distance carries a sign: operationResult reads a negative one as a ring pulled through
    // the page centre to the other side.
    if (type == kAnchorCenter)
        return { { kRadialTranslate, double(GetDistance(c, theta, end) * sign) } };
    if (type == kAnchorBody) {
        const QPointF e = end - c, b = start - c;
        // Only the difference between the two pointer angles counts, so a ring grabbed away from
        // its middle does not jump to the pointer.
        return { { kRotate, GetAngle(float(e.x()), float(e.y())) - GetAngle(float(b.x()), float(b.y())) } };
    }
    if (type < kAnchorBottom || type > kAnchorTopLeft)
        return {};
    const QPointF d = end - c;
    const float out = view->outsideRadius(), in = view->insideRadius();
    float B = 0;
    // The top and bottom handles measure with the box's own rotation, the corners by straight
    // distance from the centre. This leans on the numeric order of the anchor constants. The left
    // and right handles leave B and A at 0, which keeps the thickness.
    if (type == kAnchorBottom || type == kAnchorTop)
        B = GetDistance(c, theta, end) * sign;
    else if (type >= kAnchorBottomRight)
        B = float(std::hypot(d.x(), d.y()));
    float A = 0;
    // A is the change in thickness as a share of the old one. With radii 200 and 150, an inner
    // handle pulled to 140 gives (150 - 140) / 50 = 0.2, stored below as the factor 1.2.
    if (type == kAnchorBottom || type == kAnchorBottomRight || type == kAnchorBottomLeft)
        A = (in - B) / (out - in);
    else if (type == kAnchorTop || type == kAnchorTopRight || type == kAnchorTopLeft)
        A = (B - out) / (out - in);
    // The angle from the ring's middle to the pointer is taken the short way round, so a
    // difference of 340 degrees becomes 20. It is half the new span, as both ends move together.
    double alpha = std::abs(GetAngle(float(d.x()), float(d.y())) - view->middleAngle());
    if (alpha >= kPi)
        alpha = 2 * kPi - alpha;
    // The size is just a pair: the width holds the half span in radians, the height the thickness
    // factor.
    return { { kRadialResize, QSizeF(alpha, A + 1) } };
}

bool ArcTextBoxOperations::operationResult(const TextBoxViewController& box, int type, const QVariantMap& result,
                                           QRectF* frame, float* rotation, bool* reverse, ArcSector* accepted)
{
    const ArcTextView* view = box.arcTextView();
    if (!view)
        return false;
    const QPointF c = view->center();
    const PageLimits lim = limitsOf(box.pageFrame().size());
    const float theta = box.controlRotation();
    const float t = float(box.controlFrame().height());
    ArcSector s = view->sector();
    const double am = view->middleAngle();
    bool rev = box.isReverse();
    if (type >= kAnchorBottom && type <= kAnchorTopLeft) {
        if (!result.contains(kRadialResize))
            return false;
        const QSizeF v = result.value(kRadialResize).toSizeF();
        const double alpha = v.width();
        // The frame's height is the ring's thickness. With a shorter page side of 600, a thickness
        // of 50 and a factor of 0.4, the wanted 20 is raised to 30, and an inner handle then sets
        // the inside radius to 170 when the outside one is 200.
        const float n = std::max(lim.tMin, float(v.height()) * t);
        const bool inner = type == kAnchorBottom || type == kAnchorBottomRight || type == kAnchorBottomLeft;
        const bool outer = type == kAnchorTop || type == kAnchorTopRight || type == kAnchorTopLeft;
        if (inner)
            s.insideRadius = std::max(0.f, s.outsideRadius - n);
        if (outer)
            s.outsideRadius = std::min(lim.rMax, s.insideRadius + n);
        // Types 5 to 10, the sides and corners, open or close the span evenly about the old
        // middle; the top and bottom handles leave the angles alone.
        if (type >= kAnchorRight) {
            s.startAngle = float(am - alpha);
            s.endAngle = float(am + alpha);
        }
        // Only a ring of less than half a turn is tested for being too narrow.
        if (s.endAngle - s.startAngle < kPi) {
            QRectF rect;
            if (!ArcTextView::getRectParameter(c, rev, s, &rect, nullptr))
                return false;
            if (rect.width() < lim.tMin) {
                if (type == kAnchorTop) {
                    if (rect.width() <= 0)
                        return false;
                    // The top handle changes no angles, so a narrow ring is widened by growing its
                    // outside radius in proportion: a width of 20 against a least width of 30
                    // turns a radius of 100 into 150.
                    s.outsideRadius = float(s.outsideRadius * lim.tMin / rect.width());
                } else {
                    // For the other handles the frame is set to the least width and turned back
                    // into a sector to find the angles that go with it. The side handles take only
                    // these angles, since they must not change the radii.
                    rect.setWidth(lim.tMin);
                    const auto back = ArcTextView::getArchParameter(c, rect, theta, rev);
                    if (!back)
                        return false;
                    s.startAngle = back->startAngle;
                    s.endAngle = back->endAngle;
                    if (type != kAnchorRight && type != kAnchorLeft) {
                        s.outsideRadius = back->outsideRadius;
                        s.insideRadius = back->insideRadius;
                    }
                }
            }
        }
    } else if (type == kAnchorCenter) {
        if (!result.contains(kRadialTranslate))
            return false;
        const double d = result.value(kRadialTranslate).toDouble();
        const float h = t / 2;
        // The middle of the ring follows the pointer but stops where the outer edge would pass the
        // limit. A thickness of 50 at distance 200 gives radii 175 and 225; at distance 10 the
        // inside radius stops at 0 and the outside one falls to 20, or to the least thickness if
        // that is more.
        const float rho = std::min(float(std::abs(d)), lim.rMax - h);
        s.insideRadius = std::max(0.f, rho - h);
        s.outsideRadius = std::max(lim.tMin, 2 * rho - s.insideRadius);
        bool narrow = false;
        if (s.endAngle - s.startAngle < kPi) {
            QRectF rect;
            if (!ArcTextView::getRectParameter(c, rev, s, &rect, nullptr))
                return false;
            if (rect.width() < lim.tMin) {
                if (rect.width() <= 0)
                    return false;
                narrow = true;
                s.outsideRadius = float(s.outsideRadius * lim.tMin / rect.width());
                s.insideRadius = std::max(0.f, s.outsideRadius - t);
                // Close to the centre the chord gets too short, so the span and direction fall
                // back to the last arc that doAnchorOperation saved with setValidArc. That arc
                // already holds its own direction, hence no flip for a negative distance here.
                s.startAngle = box.validStartAngle();
                s.endAngle = box.validEndAngle();
                rev = box.validIsReverse();
            }
        }
        if (!narrow) {
            // Past the centre the ring moves to the opposite side by half a turn, and its
            // direction flips with it; a middle of 270 degrees becomes 450, the same as 90.
            if (d < 0) {
                s.startAngle = float(s.startAngle + kPi);
                s.endAngle = float(s.endAngle + kPi);
                rev = !box.isReverse();
            }
            // Only a centre move that was wide enough is reported, so a narrow fallback cannot
            // replace the arc it was taken from.
            if (accepted)
                *accepted = s;
        }
    } else if (type == kAnchorBody) {
        if (!result.contains(kRotate))
            return false;
        const double g = GetDegrees(am);
        // calculateRotation gives the new angle of the ring's middle and not the turn, so the old
        // angle is taken off again. From 80 to 95 degrees both ends move by 15, which keeps the
        // span.
        const double g2 = PageObjectControllerBase::calculateRotation(float(g), float(GetDegrees(result.value(kRotate).toDouble())));
        const double add = GetRadians(g2 - g);
        s.startAngle = float(s.startAngle + add);
        s.endAngle = float(s.endAngle + add);
    } else {
        return false;
    }
    // The box's present frame and turn are the starting values, which stand if getRectParameter
    // leaves them unwritten.
    QRectF rect = box.controlFrame();
    float rot = box.controlRotation();
    ArcTextView::getRectParameter(c, rev, s, &rect, &rot);
    if (frame)
        *frame = rect;
    if (rotation)
        *rotation = rot;
    if (reverse)
        *reverse = rev;
    return true;
}

bool ArcTextBoxOperations::doAnchorOperation(TextBoxViewController& box, int type, const QVariantMap& result)
{
    QRectF frame;
    float rotation = 0;
    bool reverse = false;
    // The negative outside radius means that no arc was accepted. It survives every operation but
    // a centre move of sufficient width, and setValidArc is then left out.
    ArcSector accepted { -1, -1, 0, 0 };
    // The outcome is worked out in locals first, so a result that does not apply leaves the box as
    // it was.
    if (!operationResult(box, type, result, &frame, &rotation, &reverse, &accepted))
        return false;
    box.setIsReverse(reverse);
    box.setControlRotation(rotation);
    box.setControlFrame(frame);
    box.prepareDrawing();
    if (accepted.outsideRadius >= 0)
        box.setValidArc(accepted.startAngle, accepted.endAngle, reverse);
    return true;
}

bool ArcTextBoxOperations::rotate90(TextBoxViewController& box)
{
    // A quarter turn takes the same path as a drag of the body, so radii and span stay and the
    // angle goes through calculateRotation as well.
    return doAnchorOperation(box, kAnchorBody, { { kRotate, GetRadians(90) } });
}

// ---- Adding and pasting -------------------------------------------------------------------------

std::optional<QVariantMap> ArcTextBoxOperations::createArcInfo(const QPointF& start, const QPointF& end,
                                                               const QSizeF& pageSize, bool* reverse)
{
    const QPointF c(pageSize.width() / 2, pageSize.height() / 2);
    const float half = float(std::min(c.x(), c.y()));
    const float m = float(std::min(pageSize.width(), pageSize.height()));
    ArcSector s;
    const bool rev = ArcTextView::getArchParameter(c, start, end, &s);
    if (s.outsideRadius > half)
        return std::nullopt;
    if (s.outsideRadius - s.insideRadius < m / 20) {
        // A thin drag gets a 40 mm ring, kept inside the page on small papers.
        s.outsideRadius = std::min(half, std::max(s.outsideRadius, float(kMinDragLength)));
        // An outside radius of 200 gets an inside one of about 86.6; one of 80 grows to about
        // 113.4, where the page allows it, with an inside radius of 0.
        s.insideRadius = std::max(0.f, float(s.outsideRadius - kMinDragLength));
    }
    QRectF rect;
    float rotation = 0;
    if (!ArcTextView::getRectParameter(c, rev, s, &rect, &rotation))
        return std::nullopt;
    if (rect.width() < m / 20) {
        // This is the angle whose chord on the outer circle is 40 mm: about 33 degrees at a radius
        // of 200. A circle with a diameter of 40 mm or less has no longer chord to offer, and asin
        // has no value above 1, so half a turn is used.
        const double D = kMinDragLength >= 2 * s.outsideRadius ? kPi : 2 * std::asin(kMinDragLength / (2 * s.outsideRadius));
        // A reversed ring keeps its end angle and a normal one its start angle, and the other end
        // moves. The frame computed before no longer fits and has to be made again.
        if (rev)
            s.startAngle = float(s.endAngle - D);
        else
            s.endAngle = float(s.startAngle + D);
        if (!ArcTextView::getRectParameter(c, rev, s, &rect, &rotation))
            return std::nullopt;
    }
    if (reverse)
        *reverse = rev;
    QVariantMap info;
    putFrame(&info, rect, rotation);
    return info;
}

std::optional<QVariantMap> ArcTextBoxOperations::shiftedArcInfo(const QVariantMap& copied,
                                                                const QList<QVariantMap>& pageInfos,
                                                                const QSizeF& pageSize)
{
    const QPointF c(pageSize.width() / 2, pageSize.height() / 2);
    const auto arc = arcOfInfo(c, copied);
    if (!arc)
        return std::nullopt;
    const double am = CorrectRadians((double(arc->startAngle) + arc->endAngle) / 2);
    const double span = double(arc->endAngle) - arc->startAngle;
    QList<QVariantMap> list = pageInfos;
    double g = am;
    // Step 0 tries the copied ring's own place, so a copy is turned only if that place is taken.
    // With copies at 0 and 10 degrees, in that order in the list, the new one goes to 20.
    for (int n = 0;; ++n) {
        g = CorrectRadians(n * kPi / 18 + am);
        bool matched = false;
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            const auto other = arcOfInfo(c, list[i]);
            if (!other) {
                // Records that give no arc are dropped for the later rounds too. Going backwards
                // keeps the indexes still to be visited valid.
                list.removeAt(i);
                continue;
            }
            const double otherMiddle = CorrectRadians((double(other->startAngle) + other->endAngle) / 2);
            const double otherSpan = double(other->endAngle) - other->startAngle;
            // Radii may differ by less than 0.1 point and angles by less than 0.0001 radians,
            // which absorbs the rounding of values kept as text and floats.
            if (std::abs(arc->outsideRadius - other->outsideRadius) < 0.1
                && std::abs(arc->insideRadius - other->insideRadius) < 0.1 && std::abs(g - otherMiddle) < 0.0001
                && std::abs(span - otherSpan) < 0.0001) {
                // The match and all records before it are dropped, so the next step searches only
                // those after it. The list shrinks with each match, which is what makes the outer
                // loop end.
                list.erase(list.begin(), list.begin() + i + 1);
                matched = true;
                break;
            }
        }
        if (!matched)
            break;
    }
    ArcSector s = *arc;
    // The old span is laid evenly about the free middle angle; the radii stay as copied.
    s.startAngle = float(g - span / 2);
    s.endAngle = float(g + span / 2);
    QRectF rect;
    float rotation = 0;
    const QString rev = copied.value(kTextIsReverse).toString();
    if (!ArcTextView::getRectParameter(c, rev.toInt() != 0, s, &rect, &rotation))
        return std::nullopt;
    // The copy keeps its other values, and only origin, size and rotation are replaced.
    QVariantMap out = copied;
    putFrame(&out, rect, rotation);
    return out;
}
