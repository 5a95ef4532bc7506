// A point of a polyline or polygon.
#pragma once

struct SVGPoint {
    float x = 0;
    float y = 0;
};
