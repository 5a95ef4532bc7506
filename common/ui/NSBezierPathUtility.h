// Whether two paths overlap: one holds a point of the other, or a segment of one crosses a
// segment of the other. Used by the editor to tell whether a crop frame touches a page object.
#pragma once

class QPainterPath;

class NSBezierPathUtility {
public:
    NSBezierPathUtility() = delete;

    // False at once when the bounds neither meet nor hold one another.
    static bool isPiledUpOnPath(const QPainterPath& path, const QPainterPath& other);
    // True when `path` (by its own fill rule) holds one of `other`'s element points: the origin
    // first when `other` does not begin with a move, then each move, line and curve end point.
    static bool containsPathElements(const QPainterPath& path, const QPainterPath& other);
    static bool intersectPath(const QPainterPath& path, const QPainterPath& other);
};
