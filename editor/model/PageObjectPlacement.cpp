/*
 * Works out where a page object goes and how large it may be, in page points, reading and writing
 * frames as strings in information dictionaries. A pasted object is measured by its turned
 * bounding box, scaled if need be and moved to the top left when it runs over the right or bottom
 * edge, stepped past objects in the same place, then pushed back inside. The push comes last
 * because stepping can carry the object over an edge again. A drawn object is sized and centred
 * from its two points alone.
 */
#include "editor/model/PageObjectPlacement.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/helper/EditGeometry.h"
#include "editor/helper/EditPaperSize.h"
#include "editor/model/EditDataKeys.h"

#include "platform/core/GeometryStrings.h"

#include <array>
#include <cmath>

using namespace editkeys;

namespace {

QRectF frameOf(const QVariantMap& info)
{
    return QRectF(platform::pointFromString(info.value(kObjectOrigin).toString()),
                  platform::sizeFromString(info.value(kObjectSize).toString()));
}

std::array<QPointF, 4> cornersOf(const QRectF& frame, float degrees)
{
    std::array<QPointF, 4> c;
    CommonEditHelper::getRectangleCornersPoint(frame, degrees, &c[0], &c[1], &c[2], &c[3]);
    return c;
}

} // namespace

std::optional<QVariantMap> PageObjectPlacement::createInfoToAdd(const QPointF& start, const QPointF& end,
                                                                const EditPaperSize& paper, bool landscape)
{
    double W = paper.width().PT();
    double H = paper.height().PT();
    if (landscape)
        std::swap(W, H);
    const double m = std::min(W, H);
    const double minimum = m / 20;
    const double maximum = 2 * m;
    // Asks the paper's own sides, untouched by the landscape swap, because only the shorter one
    // matters here.
    const bool portrait = paper.height().MM1000() > paper.width().MM1000();
    const LengthUnitConverter& shorter = portrait ? paper.width() : paper.height();
    // The two cases meet at 80 mm, where half the side is 40 mm as well.
    const double clickSide = shorter.MM() < 80 ? shorter.PT() / 2 : LengthUnitConverter(40, LengthUnitConverter::kMM).PT();
    QRectF r = NSMakeRectWithTwoPoints(start, end);
    if (!QRectF(0, 0, W, H).contains(r.center()))
        return std::nullopt;
    // Each side is judged alone, and one below the minimum jumps to clickSide: on 210 mm wide
    // paper a drag of 200 by 10 points becomes 200 by about 113.
    const auto side = [&](double v) { return v < minimum ? clickSide : v > maximum ? maximum : v; };
    r.setSize(QSizeF(side(r.width()), side(r.height())));
    // setSize keeps the top left, so the centre checked above may have moved. With a shorter page
    // side W of 600, a drag from x -1400 to 1600 shrinks to 1200 wide, its centre falls to -800,
    // and the left edge is set to -600.
    if (r.center().x() < 0)
        r.moveLeft(-r.width() / 2);
    else if (r.center().x() > W)
        r.moveLeft(W - r.width() / 2);
    if (r.center().y() < 0)
        r.moveTop(-r.height() / 2);
    else if (r.center().y() > H)
        r.moveTop(H - r.height() / 2);
    return QVariantMap {
        { kObjectOrigin, platform::stringFromPoint(r.topLeft()) },
        { kObjectSize, platform::stringFromSize(r.size()) },
        { kObjectRotate, QString::asprintf("%f", 0.0) },
    };
}

double PageObjectPlacement::shiftLength(const QSizeF& pageSize)
{
    // Thousandths of a millimetre. A 595 point side is about 209903, which gives a step of about
    // 4827, or 13.7 points. The line is not clamped at either end.
    const double n = std::min(pageSize.width(), pageSize.height()) * 25400.0 / 72.0;
    return ((329000.0 - n) / -274000.0 * 5000.0 + 7000.0) * 72.0 / 25400.0;
}

QRectF PageObjectPlacement::rotatedBounds(const QRectF& frame, float degrees)
{
    const auto c = cornersOf(frame, degrees);
    // Seeded from a corner, not from 0, since the frame can lie wholly away from the page's
    // origin.
    double minX = c[0].x(), maxX = c[0].x(), minY = c[0].y(), maxY = c[0].y();
    for (const QPointF& p : c) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

QVariantMap PageObjectPlacement::resizedControlInfo(const QVariantMap& info, const QSizeF& pageSize)
{
    const QSizeF size = platform::sizeFromString(info.value(kObjectSize).toString());
    const bool wide = size.width() >= size.height();
    const double d = wide ? size.height() : size.width();
    const double e = wide ? size.width() : size.height();
    const double m = std::min(pageSize.width(), pageSize.height());
    const double f = m / 20;
    double shorter = f, longer = f;
    // A degenerate object (no area) gets the smallest square instead of a division by zero.
    if (d > 0 && e > 0) {
        // The shorter side when the longer one is m / 2. With m = 600, 400 by 100 gives g = 75 and
        // becomes 300 by 75; 1000 by 50 gives g = 15, below f = 30, and becomes 600 by 30.
        const double g = m * d / (2 * e);
        if (f > g) {
            shorter = f;
            longer = e * f / d;
        } else {
            longer = m / 2;
            shorter = g;
        }
    }
    QVariantMap result = info;
    result.insert(kObjectSize, platform::stringFromSize(wide ? QSizeF(longer, shorter) : QSizeF(shorter, longer)));
    return result;
}

QPointF PageObjectPlacement::setLeftTopLayout(const QRectF& frame, float degrees, double shift)
{
    const auto c = cornersOf(QRectF(QPointF(), frame.size()), degrees);
    // Starting at 0 fits because the frame is laid at (0, 0) and turns about that corner. If the
    // turn takes a corner to x = -50 and none above y = 0, a shift of 10 gives (60, 10).
    double mx = 0, my = 0;
    for (const QPointF& p : c) {
        mx = std::min(mx, p.x());
        my = std::min(my, p.y());
    }
    return QPointF(shift - mx, shift - my);
}

QPointF PageObjectPlacement::getShiftedOrigin(const QRectF& frame, float degrees, qint32 type,
                                              const QList<QVariantMap>& objects, double shift)
{
    QList<QVariantMap> rest;
    for (const QVariantMap& o : objects)
        if ((o.value(kObjectType).toInt() & type) != 0)
            rest.append(o);
    QRectF candidate = frame;
    // Position, size and turn are compared at once through the corners, with 0.1 point of
    // tolerance for each coordinate.
    const auto samePlace = [&](const QVariantMap& o) {
        const auto a = cornersOf(frameOf(o), o.value(kObjectRotate).toFloat());
        const auto b = cornersOf(candidate, degrees);
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i].x() - b[i].x()) > 0.1 || std::abs(a[i].y() - b[i].y()) > 0.1)
                return false;
        return true;
    };
    // The search restarts after each step, as an object earlier in the list may lie at the new
    // place. With objects at (10, 10) and (15, 15) and a shift of 5, a candidate at (10, 10) ends
    // at (20, 20).
    for (bool moved = true; moved;) {
        moved = false;
        for (qsizetype i = 0; i < rest.size(); ++i)
            if (samePlace(rest.at(i))) {
                // Taking the match out bounds the loop by the number of objects, even if the shift
                // is too small to leave the tolerance.
                rest.removeAt(i);
                candidate.translate(shift, shift);
                moved = true;
                break;
            }
    }
    return candidate.topLeft();
}

QVariantMap PageObjectPlacement::shiftedControlInfo(const QVariantMap& info, const QList<QVariantMap>& objectsInPage,
                                                    const QSizeF& pageSize)
{
    const double W = pageSize.width();
    const double H = pageSize.height();
    const double L = shiftLength(pageSize);
    const float degrees = info.value(kObjectRotate).toFloat();
    QVariantMap result = info;
    QRectF frame = frameOf(info);
    const QRectF box = rotatedBounds(frame, degrees);
    if (box.right() > W || box.bottom() > H) {
        // Scaled only if the box would not fit even after the move to (L, L); otherwise it keeps
        // its size.
        if ((box.width() + L > W && box.right() > W) || (box.height() + L > H && box.bottom() > H)) {
            result = resizedControlInfo(info, pageSize);
            frame = frameOf(result);
        }
        frame.moveTopLeft(setLeftTopLayout(frame, degrees, L));
    }
    frame.moveTopLeft(getShiftedOrigin(frame, degrees, info.value(kObjectType).toInt(), objectsInPage, L));
    const QRectF last = rotatedBounds(frame, degrees);
    if (last.right() > W)
        frame.translate(-(last.right() - W), 0);
    if (last.bottom() > H)
        frame.translate(0, -(last.bottom() - H));
    result.insert(kObjectOrigin, platform::stringFromPoint(frame.topLeft()));
    result.insert(kObjectSize, platform::stringFromSize(frame.size()));
    return result;
}
