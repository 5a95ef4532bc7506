/*
 * Turns a text box into a sector of a ring and draws its text round it. prepareDrawing has to run
 * first, and again after the box changes: it sets the centre, the sector, the radius reversed
 * lines start from and the height lines may fill, which the outlines, the hit test and the drawing
 * then read. draw gets the radial shift from alignedOffset, which lays the text out through
 * layoutText, and places glyphs by angle and radius. Layout and drawing both ask lineWidthAt
 * whether a line has room.
 */
#include "editor/objects/ArcTextView.h"

#include "editor/helper/EditGeometry.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/objects/TextGlyphPainter.h"

#include "platform/graphics/CGPathArc.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
// Line fragment padding at both ends of every line.
constexpr float kPadding = 2;

float roundHalfAway(double v)
{
    return float(std::round(v));
}

QPointF along(const QPointF& from, double angle, double length)
{
    return from + QPointF(length * std::cos(angle), length * std::sin(angle));
}

} // namespace

ArcTextView::ArcTextView(const QRectF& pageFrame, TextBoxViewController* controller)
    : PageObjectViewBase(controller)
    , m_ctrl(controller)
    , m_frame(pageFrame)
{
}

ArcTextView::~ArcTextView() = default;

// ---- Conversions ------------------------------------------------------------------------------

std::optional<ArcSector> ArcTextView::getArchParameter(const QPointF& c, const QRectF& box, float rotation,
                                                       bool isReverse)
{
    if (box.isEmpty())
        return std::nullopt;
    const QPointF q = GetCenterOfRect(box, rotation);
    const float delta = GetDistance(c, rotation, q);
    const float f = float(box.width() / 2);
    ArcSector s;
    // Half the width and the distance from the centre are the legs of a right triangle with the
    // outer radius as hypotenuse: width 160 and delta 60 give 100, and a height of 30 leaves 70
    // inside. The cap changes the radii alone, as the angles come from the uncapped values.
    s.outsideRadius = std::min(std::sqrt(delta * delta + f * f), float(std::min(c.x(), c.y())));
    s.insideRadius = std::max(0.f, float(s.outsideRadius - box.height()));
    const double alpha = GetAngle(delta, f);
    const double rho = GetRadians(rotation);
    if (!isReverse) {
        const double b = CorrectRadians(rho - kPi / 2);
        s.startAngle = float(b - alpha);
        s.endAngle = float(b + alpha);
    } else {
        const double b = CorrectRadians(rho + kPi / 2);
        // Reversed text takes the supplement: delta -60 and f 80 make alpha about 127 degrees, so
        // the half span is about 53.
        const double lambda = kPi - alpha;
        s.startAngle = float(b - lambda);
        s.endAngle = float(b + lambda);
    }
    return s;
}

bool ArcTextView::getRectParameter(const QPointF& c, bool isReverse, const ArcSector& s, QRectF* box,
                                   float* rotation)
{
    const float R = s.outsideRadius, r = s.insideRadius;
    if (!(r < R) || r < 0 || s.startAngle > s.endAngle)
        return false;
    double mu = (double(s.startAngle) + s.endAngle) / 2;
    if (isReverse)
        mu += kPi;
    const double kappa = isReverse ? s.endAngle : s.startAngle;
    if (box) {
        // The origin is a corner of the turned box: from the end of the outer arc where the text
        // begins, half the ring's width along the box's upward direction. The width is the chord,
        // so R = 100 over 106.26 degrees gives 160.
        const QPointF origin = along(along(c, kappa, R), mu, (R - r) / 2.0);
        const double width = std::sqrt(2.0 * R * R * (1 - std::cos(double(s.endAngle) - s.startAngle)));
        *box = QRectF(QPointF(float(origin.x()), float(origin.y())), QSizeF(float(width), R - r));
    }
    // The turn is not wrapped: a reversed sector centred on pi/2 gives 360, not 0.
    if (rotation)
        *rotation = float((mu + kPi / 2) * 180 / kPi);
    return true;
}

bool ArcTextView::getArchParameter(const QPointF& c, const QPointF& p0, const QPointF& p1, ArcSector* sector)
{
    const QPointF e0 = p0 - c, e1 = p1 - c;
    const double a0 = GetAngle(float(e0.x()), float(e0.y()));
    double g = GetAngle(float(e1.x()), float(e1.y())) - a0;
    // Takes the shorter way round: from 170 to -170 degrees the difference of -340 becomes 20, and
    // the sector ends at 190, so an end angle may pass pi.
    while (g > kPi)
        g -= 2 * kPi;
    while (g <= -kPi)
        g += 2 * kPi;
    const float l0 = float(std::hypot(e0.x(), e0.y())), l1 = float(std::hypot(e1.x(), e1.y()));
    ArcSector s;
    s.outsideRadius = std::max(l0, l1);
    s.insideRadius = std::min(l0, l1);
    if (g < 0) {
        s.startAngle = float(a0 + g);
        s.endAngle = float(a0);
    } else {
        s.startAngle = float(a0);
        s.endAngle = float(a0 + g);
    }
    if (sector)
        *sector = s;
    return g < 0;
}

QPainterPath ArcTextView::getArchPath(const QPointF& c, float k, const ArcSector& s)
{
    QPainterPath p;
    const QPointF ck = c * k;
    platform::CGPathArc::addArc(&p, QTransform(), ck, s.outsideRadius * k, s.startAngle, s.endAngle, false);
    platform::CGPathArc::addArc(&p, QTransform(), ck, s.insideRadius * k, s.endAngle, s.startAngle, true);
    p.closeSubpath();
    return p;
}

// ---- Outlines ---------------------------------------------------------------------------------

QPainterPath ArcTextView::path(double k) const
{
    return getArchPath(m_center, float(k), m_sector);
}

QPainterPath ArcTextView::stickOutPath(double dd, double kk) const
{
    const float d = float(dd), k = float(kk);
    const float R = roundHalfAway(m_sector.outsideRadius * k), r = roundHalfAway(m_sector.insideRadius * k);
    const QPointF c(roundHalfAway(m_center.x() * k), roundHalfAway(m_center.y() * k));
    const double a0 = startAngle(), a1 = endAngle();
    QPainterPath p;
    platform::CGPathArc::addArc(&p, QTransform(), c, R + d, a0, a1, false);
    // The sides step d beyond the end edges and cross the ring plus both margins: with R = 100, r
    // = 70 and d = 5 that is 40, from radius 105 to 65.
    p.lineTo(along(p.currentPosition(), a1 + kPi / 2, d));
    p.lineTo(along(p.currentPosition(), a1 + kPi, 2 * d + R - r));
    platform::CGPathArc::addArc(&p, QTransform(), c, std::max(0.f, r - d), a1, a0, true);
    p.lineTo(along(p.currentPosition(), a0 - kPi / 2, d));
    p.lineTo(along(p.currentPosition(), a0, 2 * d + R - r));
    p.closeSubpath();
    return p;
}

QPainterPath ArcTextView::stickInPath(double dd, double kk) const
{
    const float d = float(dd), k = float(kk);
    const float R = roundHalfAway(m_sector.outsideRadius * k), r = roundHalfAway(m_sector.insideRadius * k);
    if (2 * d > R - r)
        return {};
    const QPointF c(roundHalfAway(m_center.x() * k), roundHalfAway(m_center.y() * k));
    const double a0 = startAngle(), a1 = endAngle(), am = middleAngle();
    const double beta = GetAngle(R - d, d);
    if (a1 - am < beta)
        return {};
    QPainterPath p;
    platform::CGPathArc::addArc(&p, QTransform(), c, R - d, a1 - beta, a0 + beta, true);
    const float m = r + d;
    const double beta2 = GetAngle(m, d);
    // With a narrow sector the shrunk sides meet before they reach the inner arc, so one point on
    // the bisector replaces it, d away from both edges: for r = 0, d = 5 and a half span of 30
    // degrees it lies 5 / sin 30 = 10 from the centre.
    if (a1 - am < beta2)
        p.lineTo(along(c, am, d / std::sin(a1 - am)));
    else
        platform::CGPathArc::addArc(&p, QTransform(), c, m, a0 + beta2, a1 - beta2, false);
    p.closeSubpath();
    return p;
}

bool ArcTextView::hitTest(const QPointF& pagePoint) const
{
    return path(1).contains(pagePoint);
}

// ---- Layout -----------------------------------------------------------------------------------

void ArcTextView::prepareDrawing()
{
    m_center = QPointF(float(m_frame.width() / 2), float(m_frame.height() / 2));
    if (!m_ctrl)
        return;
    const auto sector
        = getArchParameter(m_center, m_ctrl->controlFrame(), m_ctrl->controlRotation(), m_ctrl->isReverse());
    // An empty box leaves the previous sector in place.
    if (sector)
        m_sector = *sector;
    const TextBoxAttributedString a = m_ctrl->attributedStringFromString(m_ctrl->textToDisplay());
    const QFontMetricsF fm(a.font);
    float tallest = 0;
    float firstWidth = -1;
    for (qsizetype i = 0; i < a.text.size(); ++i) {
        const QChar ch = a.text.at(i);
        if (ch == u'\n' || ch == u'\r')
            continue;
        tallest = std::max(tallest, float(fm.height()));
        if (firstWidth < 0)
            firstWidth = float(fm.boundingRect(QString(ch)).width());
    }
    m_innerRadiusForDraw = m_sector.insideRadius;
    // Reversed lines start at the inner circle, so its radius is raised until the chord there
    // holds the first character: width 20 over 60 degrees needs 20 / (2 * 0.5) = 20. Beyond half a
    // turn the diameter counts.
    if (m_ctrl->isReverse() && firstWidth > 0) {
        const double central = centralAngle();
        const double sigma = central > kPi ? 1.0 : std::sin(central / 2);
        if (sigma > 0)
            m_innerRadiusForDraw = std::max(m_innerRadiusForDraw, float(firstWidth / (2 * sigma)));
    }
    const float D = m_sector.outsideRadius - m_innerRadiusForDraw;
    // The height is rounded up to whole lines so that a partly fitting last line is still drawn
    // and cut by the clip: depth 50 with lines of 20 gives 60. A ring as deep as half the page's
    // shorter side keeps its exact depth.
    if (tallest <= 0 || D >= std::min(m_center.x(), m_center.y()))
        m_containerHeight = D;
    else
        m_containerHeight = (std::floor(D / tallest) + 1) * tallest;
}

// The arc length at the line's edge nearest the centre, its shortest: the top for reversed text,
// the bottom otherwise. With R = 100, a bottom of 20 and a span of 2 radians it is 160. It falls
// to zero or below once a line passes the centre, which callers test for.
float ArcTextView::lineWidthAt(float top, float bottom, float offset) const
{
    const float rho = m_ctrl && m_ctrl->isReverse() ? top + offset + m_innerRadiusForDraw
                                                     : m_sector.outsideRadius - (bottom + offset);
    return rho * centralAngle();
}

float ArcTextView::layoutText(QTextLayout& layout, float offset) const
{
    const TextBoxAttributedString a = m_ctrl->attributedStringFromString(m_ctrl->textToDisplay());
    TextGlyphPainter::prepareLayout(layout, a);
    const float lineHeight = float(QFontMetricsF(a.font).height());
    float y = 0;
    float used = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        const float width = lineWidthAt(y, y + lineHeight, offset);
        // Lines past the ring, or without room, still take their text but are not drawn.
        line.setLineWidth(std::max(0.f, width - 2 * kPadding));
        line.setPosition(QPointF(kPadding, y));
        if (width > 0 && y + lineHeight <= m_containerHeight + 0.01f)
            used = y + float(line.height());
        y += float(line.height());
    }
    layout.endLayout();
    return used;
}

float ArcTextView::alignedOffset(QTextLayout& layout) const
{
    const float D = m_sector.outsideRadius - m_innerRadiusForDraw;
    float offset = 0;
    const float U = layoutText(layout, 0);
    if (!(U > 0 && U < D) || !m_ctrl)
        return 0;
    const quint32 valign = m_ctrl->valignmentType();
    if (valign == 0)
        return 0;
    if (valign == 1) {
        float used = U;
        // Each step lays the text out again, since a shift changes the line widths and perhaps the
        // line count. For D = 50 and a steady height of 20 it stops at 15, with equal gaps on both
        // sides.
        while (D - used - offset > offset) {
            offset += 1;
            used = layoutText(layout, offset);
        }
    } else {
        offset = D - U;
        // Starts flush with the far circle and backs off while the shorter lines there wrap into
        // more height than at offset 0.
        while (offset > 0 && layoutText(layout, offset) > U)
            offset -= 1;
    }
    // draw reads the lines from this layout, so it must end up laid out at the offset returned.
    layoutText(layout, offset);
    return offset;
}

// ---- Drawing ----------------------------------------------------------------------------------

void ArcTextView::draw(QPainter& painter) const
{
    if (!m_ctrl || m_ctrl->isEditing())
        return;
    painter.save();
    const QPainterPath outline = path(1);
    painter.setClipPath(outline, Qt::IntersectClip);
    if (m_ctrl->isFill()) {
        QColor bg = m_ctrl->bgColor();
        bg.setAlphaF(bg.alphaF() * std::clamp(m_ctrl->opacity(), 0.f, 1.f));
        painter.fillPath(outline, bg);
    }
    QTextLayout layout;
    m_offset = alignedOffset(layout);
    const TextBoxAttributedString a = m_ctrl->attributedStringFromString(m_ctrl->textToDisplay());
    const bool reverse = m_ctrl->isReverse();
    const float R = m_sector.outsideRadius;
    const float lineHeight = float(QFontMetricsF(a.font).height());
    painter.translate(m_center);
    painter.setOpacity(painter.opacity() * std::clamp(m_ctrl->viewOpacity(), 0.f, 1.f));
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const float top = float(line.y());
        // The same test as in layoutText, so the lines it left out of the used height are skipped
        // here.
        if (lineWidthAt(top, top + lineHeight, m_offset) <= 0 || top + lineHeight > m_containerHeight + 0.01f)
            continue;
        const float bottom = top + float(line.height());
        // The radius lineWidthAt measured the line at, so a distance along the line becomes an
        // angle that fits the sector: at radius 80, a glyph centred on x = 40 stands 0.5 radians
        // from the start.
        const float radiusAtLine = reverse ? m_innerRadiusForDraw + m_offset + top : R - m_offset - bottom;
        if (radiusAtLine <= 0)
            continue;
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
            for (qsizetype g = 0; g < glyphs.size(); ++g) {
                const float w = float(advances.value(g).x());
                const float M = float(positions[g].x()) + w / 2;
                const float N = float(positions[g].y());
                // The radius of the baseline itself; the angle uses the line's radius, so glyphs
                // on one line share one angular scale.
                const float h = reverse ? N + m_innerRadiusForDraw + m_offset : R - m_offset - N;
                const double angle = reverse ? endAngle() - M / radiusAtLine : startAngle() + M / radiusAtLine;
                painter.save();
                painter.translate(h * std::cos(angle), h * std::sin(angle));
                // Reversed glyphs have their tops towards the centre, the others away from it;
                // either way a glyph at the middle of an unturned box stands upright.
                painter.rotate(GetDegrees(reverse ? angle - kPi / 2 : angle + kPi / 2));
                TextGlyphPainter::drawGlyph(painter, font, glyphs[g], QPointF(-w / 2, 0), a);
                painter.restore();
            }
        }
    }
    painter.restore();
}
