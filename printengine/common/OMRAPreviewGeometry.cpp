/*
 * Turns a sheet's size and three sets of margins into rectangles in points, after rotating
 * everything together if the sheet is landscape.
 */
#include "printengine/common/OMRAPreviewGeometry.h"

#include "printengine/interface/OMRATypes.h"

#include <QVariantList>

#include <utility>

namespace {

// A sheet turned a quarter: what was its bottom edge is now its left edge.
OMRAMargins turned(const OMRAMargins& m)
{
    // The fields are bottom, left, right, top, so the old right margin becomes the bottom one and
    // the old left the top.
    return {m.right, m.bottom, m.top, m.left};
}

QVariantList area(double width, double height, const OMRAMargins& m)
{
    const double left = OMRAPreviewGeometry::points(m.left);
    const double top = OMRAPreviewGeometry::points(m.top);
    const double w = width - left - OMRAPreviewGeometry::points(m.right);
    const double h = height - top - OMRAPreviewGeometry::points(m.bottom);
    // Margins wider than the sheet give a size of zero, never a negative one.
    return {left, top, w > 0 ? w : 0.0, h > 0 ? h : 0.0};
}

} // namespace

double OMRAPreviewGeometry::points(int hundredthsOfMillimetre)
{
    // An inch is 72 points or 2540 hundredths of a millimetre, so 21000 becomes about 595.28.
    return hundredthsOfMillimetre * 72.0 / 2540.0;
}

QVariantMap OMRAPreviewGeometry::previewInfo(int width, int height, const OMRAMargins& printable,
                                             const OMRAMargins& guaranteed, const OMRAMargins& imageable,
                                             int resolutionX, int resolutionY, bool landscape)
{
    double w = points(width);
    double h = points(height);
    OMRAMargins p = printable, g = guaranteed, i = imageable;
    // Size, margins and resolution have to turn together, or the areas would not fit the paper.
    if (landscape) {
        std::swap(w, h);
        p = turned(p);
        g = turned(g);
        i = turned(i);
        std::swap(resolutionX, resolutionY);
    }
    QVariantMap info;
    info.insert(OMRAKey::kPaperArea, QVariantList {0.0, 0.0, w, h});
    info.insert(OMRAKey::kPrintableArea, area(w, h, p));
    info.insert(OMRAKey::kImageableArea, area(w, h, i));
    info.insert(OMRAKey::kGuaranteedArea, area(w, h, g));
    info.insert(OMRAKey::kResolution, QVariantList {resolutionX, resolutionY});
    return info;
}
