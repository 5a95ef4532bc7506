// Index sets and ranges of the grids and stacks: ordered sets of row or item numbers, as the
// layout manager and the stack views pass them around.
#pragma once

#include <QtGlobal>

#include <set>

using GXIndexSet = std::set<qint32>;

struct GXRange {
    qint32 location = 0;
    qint32 length = 0;
    qint32 end() const { return location + length; }
    bool operator==(const GXRange&) const = default;
};

inline GXIndexSet gxIndexSetOfRange(qint32 location, qint32 length)
{
    GXIndexSet set;
    for (qint32 i = 0; i < length; ++i)
        set.insert(set.end(), location + i);
    return set;
}

inline GXIndexSet gxIndexSetOfRange(const GXRange& range)
{
    return gxIndexSetOfRange(range.location, range.length);
}
