// An element that computes its boxes (and outlines, pictures, entry names) before it is
// drawn or analysed.
#pragma once

class WKXMeasurable {
public:
    virtual ~WKXMeasurable() = default;
    virtual void calculateBoundingBox() = 0;
};
