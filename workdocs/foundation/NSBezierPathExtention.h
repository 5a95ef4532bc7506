// The graphics path of a bezier path: moves, lines, curves and closes copied in order, and
// the last subpath closed when a line or curve is not followed by a close (a path of moves
// only stays open). None for a path without elements.
#pragma once

#include <QPainterPath>

#include <optional>

class NSBezierPathExtention {
public:
    NSBezierPathExtention() = delete;

    static std::optional<QPainterPath> newCGPath(const QPainterPath& bezierPath);
};
