// A polygon: a polyline whose subpath is closed.
#pragma once

#include "workdocs/svg/SVGPolylineElement.h"

class SVGPolygonElement : public SVGPolylineElement {
protected:
    bool closes() const override { return true; }
};
