/*
 * Reads one path segment from text, writes it back as text and appends it to a QPainterPath. The
 * type decides how many numbers are read and which fields they fill. createPath takes the path's
 * current position as the start point, so segments must be appended in their order in the data.
 * Arcs are turned from end points and radii into a centre and angles, the form in which
 * addArcSweep receives them.
 */
#include "workdocs/svg/SVGPathSeg.h"

#include "platform/graphics/CGPathArc.h"

#include <cmath>

namespace {

int numberCount(SVGPathSeg::Type t)
{
    switch (t) {
    case SVGPathSeg::MovetoAbs: case SVGPathSeg::MovetoRel: case SVGPathSeg::LinetoAbs: case SVGPathSeg::LinetoRel:
        return 2;
    case SVGPathSeg::CurvetoCubicAbs: case SVGPathSeg::CurvetoCubicRel: return 6;
    case SVGPathSeg::CurvetoQuadraticAbs: case SVGPathSeg::CurvetoQuadraticRel: return 4;
    case SVGPathSeg::ArcAbs: case SVGPathSeg::ArcRel: return 7;
    case SVGPathSeg::LinetoHorizontalAbs: case SVGPathSeg::LinetoHorizontalRel:
    case SVGPathSeg::LinetoVerticalAbs: case SVGPathSeg::LinetoVerticalRel:
        return 1;
    default: return 0;
    }
}

// Returns the angle from 0 to pi for a cosine; the direction of the turn is lost and the caller
// restores it.
float clampCos(double v)
{
    return float(std::acos(std::clamp(v, -1.0, 1.0)));
}

} // namespace

SVGPathSeg SVGPathSeg::fromScanner(Type type, NSScanner& scanner)
{
    SVGPathSeg s(type);
    const int n = numberCount(type);
    float v[7] = { 0, 0, 0, 0, 0, 0, 0 };
    for (int i = 0; i < n; ++i) {
        bool ok;
        // Numbers 3 and 4 of an arc, counted from 0, are its flags, read as integers; any value
        // but 0 counts as set.
        if ((type == ArcAbs || type == ArcRel) && (i == 3 || i == 4)) {
            int flag = 0;
            ok = scanner.parseInt(&flag);
            v[i] = flag != 0 ? 1 : 0;
        } else {
            ok = scanner.parseCGFloat(&v[i]);
        }
        // Numbers go to the fields only after all were read, so a segment cut short keeps the
        // values it was created with.
        if (!ok)
            return s;
    }
    switch (type) {
    case MovetoAbs: case MovetoRel: case LinetoAbs: case LinetoRel:
        s.x = v[0]; s.y = v[1]; break;
    case CurvetoCubicAbs: case CurvetoCubicRel:
        s.x1 = v[0]; s.y1 = v[1]; s.x2 = v[2]; s.y2 = v[3]; s.x = v[4]; s.y = v[5]; break;
    case CurvetoQuadraticAbs: case CurvetoQuadraticRel:
        s.x1 = v[0]; s.y1 = v[1]; s.x = v[2]; s.y = v[3]; break;
    case ArcAbs: case ArcRel:
        s.rx = v[0]; s.ry = v[1]; s.angle = v[2]; s.largeArcFlag = v[3] != 0; s.sweepFlag = v[4] != 0;
        s.x = v[5]; s.y = v[6]; break;
    case LinetoHorizontalAbs: case LinetoHorizontalRel: s.x = v[0]; break;
    case LinetoVerticalAbs: case LinetoVerticalRel: s.y = v[0]; break;
    default: break;
    }
    return s;
}

SVGPathSeg SVGPathSeg::fromString(Type type, const QString& text)
{
    NSScanner scanner(text);
    return fromScanner(type, scanner);
}

QString SVGPathSeg::pathSegTypeAsLetter() const
{
    // Indexed by m_type, so the letters must stay in the order of the Type values.
    static const char* kLetters[] = { "", "z", "M", "m", "L", "l", "C", "c", "Q", "q", "A", "a", "H", "h", "V", "v" };
    return QString::fromLatin1(kLetters[m_type]);
}

QString SVGPathSeg::parseToString() const
{
    const QByteArray l = pathSegTypeAsLetter().toLatin1();
    switch (m_type) {
    case ClosePath: return QStringLiteral("z");
    case MovetoAbs: case MovetoRel: case LinetoAbs: case LinetoRel:
        return QString::asprintf("%s %g %g", l.constData(), x, y);
    case CurvetoCubicAbs: case CurvetoCubicRel:
        return QString::asprintf("%s %g %g %g %g %g %g", l.constData(), x1, y1, x2, y2, x, y);
    case CurvetoQuadraticAbs: case CurvetoQuadraticRel:
        return QString::asprintf("%s %g %g %g %g", l.constData(), x1, y1, x, y);
    case ArcAbs: case ArcRel:
        return QString::asprintf("%s %g %g %g %d %d %g %g", l.constData(), rx, ry, angle, int(largeArcFlag),
                                 int(sweepFlag), x, y);
    case LinetoHorizontalAbs: case LinetoHorizontalRel: return QString::asprintf("%s %g", l.constData(), x);
    case LinetoVerticalAbs: case LinetoVerticalRel: return QString::asprintf("%s %g", l.constData(), y);
    default: return QString();
    }
}

void SVGPathSeg::createPath(QPainterPath* path) const
{
    // An empty path starts at the origin, so a relative first segment counts from (0, 0).
    const QPointF c = path->elementCount() ? path->currentPosition() : QPointF();
    const qreal px = c.x(), py = c.y();
    auto line = [&](qreal tx, qreal ty) {
        if (path->elementCount() == 0)
            path->moveTo(0, 0);
        path->lineTo(tx, ty);
    };
    switch (m_type) {
    case ClosePath: path->closeSubpath(); break;
    case MovetoAbs: path->moveTo(x, y); break;
    case MovetoRel: path->moveTo(px + x, py + y); break;
    case LinetoAbs: line(x, y); break;
    case LinetoRel: line(px + x, py + y); break;
    case CurvetoCubicAbs:
        if (!path->elementCount())
            path->moveTo(0, 0);
        path->cubicTo(x1, y1, x2, y2, x, y);
        break;
    case CurvetoCubicRel:
        if (!path->elementCount())
            path->moveTo(0, 0);
        path->cubicTo(px + x1, py + y1, px + x2, py + y2, px + x, py + y);
        break;
    case CurvetoQuadraticAbs:
        if (!path->elementCount())
            path->moveTo(0, 0);
        path->quadTo(x1, y1, x, y);
        break;
    case CurvetoQuadraticRel:
        if (!path->elementCount())
            path->moveTo(0, 0);
        path->quadTo(px + x1, py + y1, px + x, py + y);
        break;
    case ArcAbs: addArc(path, x, y, rx, ry, angle, largeArcFlag, sweepFlag); break;
    case ArcRel: addArc(path, float(px + x), float(py + y), rx, ry, angle, largeArcFlag, sweepFlag); break;
    case LinetoHorizontalAbs: line(x, py); break;
    case LinetoHorizontalRel: line(px + x, py); break;
    case LinetoVerticalAbs: line(px, y); break;
    case LinetoVerticalRel: line(px, py + y); break;
    default: break;
    }
}

void SVGPathSeg::addArc(QPainterPath* path, float x2, float y2, float rx, float ry, float angle, bool fA, bool fS)
{
    if (path->elementCount() == 0)
        path->moveTo(0, 0);
    const QPointF start = path->currentPosition();
    const double x1 = start.x(), y1 = start.y();
    // With equal end points no single ellipse is defined, so nothing is added.
    if (x1 == x2 && y1 == y2)
        return;
    // An ellipse without width or height becomes a straight line; this also keeps zero radii out
    // of the divisions below.
    if (rx == 0 || ry == 0) {
        path->lineTo(x2, y2);
        return;
    }
    double Rx = std::fabs(rx), Ry = std::fabs(ry);
    const float phi = float(angle * 3.141592653589793 / 180.0);
    const double s = std::sin(phi), c = std::cos(phi);
    // Half the vector from end to start, turned into the ellipse's own axes.
    const double x1p = c * (x1 - x2) * 0.5 + s * (y1 - y2) * 0.5;
    const double y1p = c * (y1 - y2) * 0.5 - s * (x1 - x2) * 0.5;
    const double lambda = (x1p / Rx) * (x1p / Rx) + (y1p / Ry) * (y1p / Ry);
    // Above 1 the radii are too small to reach both points and grow just enough. From (0, 0) to
    // (10, 0) with radii 2, x1p is -5 and lambda 6.25, so the radii become 5 and the centre falls
    // on (5, 0).
    if (lambda > 1) {
        Rx *= std::sqrt(lambda);
        Ry *= std::sqrt(lambda);
    }
    const double N = (Rx * Ry) * (Rx * Ry) - (Rx * y1p) * (Rx * y1p) - (Ry * x1p) * (Ry * x1p);
    const double D = (Ry * x1p) * (Ry * x1p) + (Rx * y1p) * (Rx * y1p);
    // Rounding can leave N just below 0 after the radii grew; k is then 0 and the centre is the
    // midpoint.
    const double k = (N > 0 && D > 0) ? std::sqrt(N / D) : 0;
    double cxp = k * Rx * y1p / Ry, cyp = -k * Ry * x1p / Rx;
    // Two ellipses of this size can pass through both points, with centres on opposite sides of
    // the chord; equal flags pick the other one.
    if (fA == fS) {
        cxp = -cxp;
        cyp = -cyp;
    }
    const double cx = c * cxp - s * cyp + (x1 + x2) / 2;
    const double cy = s * cxp + c * cyp + (y1 + y2) / 2;
    // u and v point from the centre to the start and the end, scaled so that the ellipse becomes a
    // unit circle.
    const double ux = (x1p - cxp) / Rx, uy = (y1p - cyp) / Ry;
    const double vx = (-x1p - cxp) / Rx, vy = (-y1p - cyp) / Ry;
    const double ulen = std::hypot(ux, uy), vlen = std::hypot(vx, vy);
    if (ulen == 0 || vlen == 0 || !std::isfinite(cx) || !std::isfinite(cy)) {
        path->lineTo(x2, y2);
        return;
    }
    // The cosines are held to [-1, 1]: rounding can push them just outside.
    double theta1 = clampCos(ux / ulen);
    if (!(uy > 0))
        theta1 = -theta1;
    double dtheta = clampCos((ux * vx + uy * vy) / (ulen * vlen));
    // The cross product gives the sign of the turn. In a half circle it is 0, so dtheta is -pi; a
    // set sweep flag then makes it pi.
    if (!(ux * vy - uy * vx > 0))
        dtheta = -dtheta;
    // The sweep in the direction the flag asks for.
    constexpr double kTwoPi = 6.283185307179586;
    if (fS && dtheta < 0)
        dtheta += kTwoPi;
    else if (!fS && dtheta > 0)
        dtheta -= kTwoPi;
    // Applied from left to right: a circle of radius Rx is scaled to height Ry, turned and moved
    // to the centre.
    const QTransform m = QTransform::fromScale(1, Ry / Rx) * QTransform(c, s, -s, c, 0, 0)
                         * QTransform::fromTranslate(cx, cy);
    platform::CGPathArc::addArcSweep(path, m, QPointF(0, 0), Rx, theta1, dtheta);
}
