// A path: its "d" attribute parsed into segments, turned into the outline at the first
// measuring. Reading always advances to the end of the text: numbers after a command that
// makes no segment ("S", "s", "T", "t", and "Z"), or before the first command, are passed
// over.
#pragma once

#include "workdocs/svg/SVGPathSeg.h"
#include "workdocs/svg/SVGShapesElement.h"

#include <vector>

class SVGPathElement : public SVGShapesElement {
public:
    void deserializeXMLElement(const platform::NSXMLElement& source) override;
    void createPath() override;
    void calculateBoundingBox() override;

    // Appends the segments of path data.
    void parseFromString(const QString& text);
    static void parseSegments(const QString& text, std::vector<SVGPathSeg>* segments);

    const std::vector<SVGPathSeg>& segments() const { return m_segments; }
    void setSegments(const std::vector<SVGPathSeg>& s) { m_segments = s; }

protected:
    qint64 outlineSegments() const override { return qint64(m_segments.size()); }

private:
    std::vector<SVGPathSeg> m_segments;
};
