// A polyline: lines through its points in order. The points of every "points" value read
// (an attribute and a style property alike) are appended to those already held.
#pragma once

#include "workdocs/svg/SVGPoint.h"
#include "workdocs/svg/SVGShapesElement.h"

#include <vector>

class SVGPolylineElement : public SVGShapesElement {
public:
    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void parseFromString(const QString& text);
    void createPath() override;
    void calculateBoundingBox() override;

    const std::vector<SVGPoint>& points() const { return m_points; }
    void setPoints(const std::vector<SVGPoint>& p) { m_points = p; }

protected:
    virtual bool closes() const { return false; }
    qint64 outlineSegments() const override { return qint64(m_points.size()); }

private:
    std::vector<SVGPoint> m_points;
};
