#include "workdocs/foundation/NSBezierPathExtention.h"

std::optional<QPainterPath> NSBezierPathExtention::newCGPath(const QPainterPath& bezier)
{
    if (bezier.elementCount() == 0)
        return std::nullopt;
    QPainterPath out = bezier;
    // A close is a line back to the subpath's start; closing again adds nothing.
    if (out.elementAt(out.elementCount() - 1).type != QPainterPath::MoveToElement)
        out.closeSubpath();
    return out;
}
