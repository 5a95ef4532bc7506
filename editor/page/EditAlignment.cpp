/*
 * Works out how far items have to move to be aligned or evenly spread, on the page or within their
 * group. offsets picks the operation, the axis and the page length along it, and Axis lets the
 * same arithmetic serve x and y. The work is done on copies whose frames move together with the
 * offsets, so later steps measure the new places. Edges come from the corners of the turned frame,
 * not from the frame itself.
 */
#include "editor/page/EditAlignment.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/helper/EditGeometry.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace {

using Item = EditAlignment::Item;

std::array<QPointF, 4> corners(const Item& item)
{
    std::array<QPointF, 4> c;
    CommonEditHelper::getRectangleCornersPoint(item.frame, item.rotation, &c[0], &c[1], &c[2], &c[3]);
    return c;
}

// The comparison has to be strict: on a tie the earlier corner stays. The tied corners share the
// coordinate compared, which is the one Axis reads.
template <class Better>
QPointF extreme(const Item& item, Better better)
{
    const auto c = corners(item);
    QPointF best = c[0];
    for (const QPointF& p : c)
        if (better(p, best))
            best = p;
    return best;
}

// One axis of the arithmetic: x (horizontal) or y (vertical).
struct Axis {
    bool vertical;
    float low(const Item& i) const
    {
        return float(vertical ? EditAlignment::mostTopPoint(i).y() : EditAlignment::mostLeftPoint(i).x());
    }
    float high(const Item& i) const
    {
        return float(vertical ? EditAlignment::mostBottomPoint(i).y() : EditAlignment::mostRightPoint(i).x());
    }
    float centre(const Item& i) const
    {
        const QPointF c = EditAlignment::center(i);
        return float(vertical ? c.y() : c.x());
    }
    // The frame's extent along the axis: its side unturned, else between the extremes.
    float extent(const Item& i) const
    {
        // A frame of 40 by 20 after a quarter turn extends 20 horizontally, not its width of 40.
        if (i.rotation == 0)
            return float(vertical ? i.frame.height() : i.frame.width());
        return high(i) - low(i);
    }
    void move(Item& i, QPointF& offset, float by) const
    {
        // Frame and offset change together, so the offset remains the total displacement when an
        // item is moved twice, as distribute may do.
        const QPointF d = vertical ? QPointF(0, by) : QPointF(by, 0);
        i.frame.translate(d);
        offset += d;
    }
};

void alignEdge(QList<Item>& items, QList<QPointF>& out, const Axis& axis, bool high, bool toPage, float limit)
{
    if (items.isEmpty())
        return;
    const auto edge = [&](const Item& i) { return high ? axis.high(i) : axis.low(i); };
    if (toPage) {
        for (qsizetype k = 0; k < items.size(); ++k)
            axis.move(items[k], out[k], (high ? limit : 0.0f) - edge(items[k]));
        return;
    }
    float target = edge(items.first());
    for (const Item& i : items)
        target = high ? std::max(target, edge(i)) : std::min(target, edge(i));
    for (qsizetype k = 0; k < items.size(); ++k) {
        const float e = edge(items[k]);
        // The target is one of these same edge values, so the exact comparison holds. An item
        // already there stays put, wherever its centre lies. Left edges at 10, 30 and 50 give
        // offsets of 0, -20 and -40.
        if (e == target)
            continue;
        float by = target - e;
        // The move is tried on a copy first. With a target of -50, an item whose left edge is 10
        // and centre 30 would have its centre at -30; it moves by -30 instead and its centre ends
        // at 0.
        Item shifted = items[k];
        QPointF ignored;
        axis.move(shifted, ignored, by);
        const float c = axis.centre(shifted);
        // Kept on the page: its centre goes no further than the page edge.
        if (high ? c > limit : c < 0)
            by = (high ? limit : 0.0f) - axis.centre(items[k]);
        axis.move(items[k], out[k], by);
    }
}

void alignCentre(QList<Item>& items, QList<QPointF>& out, const Axis& axis, bool toPage, float limit)
{
    if (items.isEmpty())
        return;
    float target = limit / 2;
    if (!toPage) {
        float low = axis.low(items.first()), high = axis.high(items.first());
        for (const Item& i : items) {
            low = std::min(low, axis.low(i));
            high = std::max(high, axis.high(i));
        }
        // The middle of the group's span, not the average of the centres: items from 0 to 20 and
        // from 60 to 100 meet at 50, moving by 40 and -30.
        target = (low + high) / 2;
    }
    for (qsizetype k = 0; k < items.size(); ++k)
        axis.move(items[k], out[k], target - axis.centre(items[k]));
}

void distribute(QList<Item>& items, QList<QPointF>& out, const Axis& axis, bool toPage, float limit)
{
    const qsizetype n = items.size();
    if (n == 0)
        return;
    // Indexes are sorted, not the items, so out keeps the caller's order; items with equal low
    // edges keep their order too.
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return axis.low(items[a]) < axis.low(items[b]); });
    if (toPage) {
        float total = 0;
        for (const Item& i : items)
            total += axis.extent(i);
        // Spare room is also shared before the first and after the last item: extents of 20 and 20
        // on a length of 100 leave 60, so the gap is 20 and they start at 20 and 60.
        const float free = limit - total;
        // One object that does not fit has no gaps to share: its top goes to 0 (no 0/0).
        const float gap = free > 0 ? free / float(n + 1) : n > 1 ? free / float(n - 1) : 0.0f;
        float position = 0;
        for (size_t s = 0; s < order.size(); ++s) {
            Item& item = items[order[s]];
            // A negative gap is an overlap and is not applied before the first item: extents of 60
            // and 60 on 100 give a gap of -20 and starts of 0 and 40, so the last one ends at the
            // page edge.
            if (!(gap < 0 && s == 0))
                position += gap;
            axis.move(item, out[order[s]], position - axis.low(item));
            position += axis.extent(item);
        }
    } else if (n > 1) {
        float low = axis.low(items.first()), high = axis.high(items.first()), sum = 0;
        for (const Item& i : items) {
            low = std::min(low, axis.low(i));
            high = std::max(high, axis.high(i));
            sum += axis.high(i) - axis.low(i);
        }
        // The first item in order stays where it is. Items at 0 to 10, 20 to 30 and 90 to 100 give
        // (100 - 30) / 2 = 35, so the second moves to 45 and the third stays at 90.
        const float gap = (high - low - sum) / float(n - 1);
        float position = axis.high(items[order[0]]);
        for (size_t s = 1; s < order.size(); ++s) {
            Item& item = items[order[s]];
            position += gap;
            axis.move(item, out[order[s]], position - axis.low(item));
            position = axis.high(item);
        }
    }
    // Pulls centres back onto the page in both modes, also for a single item that was not spread
    // above. Since this follows the spacing, the gaps can end up uneven.
    for (qsizetype k : order) {
        const float c = axis.centre(items[k]);
        if (c > limit)
            axis.move(items[k], out[k], limit - c);
        else if (c < 0)
            axis.move(items[k], out[k], -c);
    }
}

} // namespace

QPointF EditAlignment::mostLeftPoint(const Item& item)
{
    return extreme(item, [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
}

QPointF EditAlignment::mostRightPoint(const Item& item)
{
    return extreme(item, [](const QPointF& a, const QPointF& b) { return a.x() > b.x(); });
}

QPointF EditAlignment::mostTopPoint(const Item& item)
{
    return extreme(item, [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
}

QPointF EditAlignment::mostBottomPoint(const Item& item)
{
    return extreme(item, [](const QPointF& a, const QPointF& b) { return a.y() > b.y(); });
}

QPointF EditAlignment::center(const Item& item)
{
    return GetCenterOfRect(item.frame, item.rotation);
}

// The result has one entry for each given item, in the same order; an unknown tag leaves the
// offsets at zero.
QList<QPointF> EditAlignment::offsets(int tag, const QList<Item>& given, bool toPage, const QSizeF& pageSize)
{
    QList<Item> items = given;
    QList<QPointF> out(given.size());
    const float W = float(pageSize.width());
    const float H = float(pageSize.height());
    const Axis x { false }, y { true };
    switch (tag) {
    case kAlignLeft: alignEdge(items, out, x, false, toPage, W); break;
    case kAlignRight: alignEdge(items, out, x, true, toPage, W); break;
    case kAlignTop: alignEdge(items, out, y, false, toPage, H); break;
    case kAlignBottom: alignEdge(items, out, y, true, toPage, H); break;
    case kAlignCenter: alignCentre(items, out, x, toPage, W); break;
    case kAlignMiddle: alignCentre(items, out, y, toPage, H); break;
    case kDistributeHorizontal: distribute(items, out, x, toPage, W); break;
    case kDistributeVertical: distribute(items, out, y, toPage, H); break;
    default: break;
    }
    return out;
}
