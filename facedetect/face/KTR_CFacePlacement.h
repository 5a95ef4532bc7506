// Where the cells of a normalised face picture lie in the photograph: the cut-out of
// KTR_CCustomImageBits (box, scale, vertical factor, angle), with the mapping of its
// cells back to the photograph and the placement of a part of it at a finer resolution.
// Coordinates are continuous: cell or pixel (i, j) covers [i, i + 1) x [j, j + 1).
#pragma once

#include "facedetect/face/KTR_CFacePoint.h"
#include "facedetect/image/KTR_CCustomAffineParameters.h"
#include "facedetect/image/KTR_CCustomImageBits.h"

#include <memory>

namespace Rastelle {

class KTR_CFacePlacement {
public:
    // A width × height picture at `scale` cells per photograph pixel (vertically
    // scale·factor), turned by `angle` degrees (the negated roll angle of the face), in
    // which the photograph point `anchor` falls on the cell position (anchorX, anchorY).
    KTR_CFacePlacement(std::int32_t width, std::int32_t height, double scale, double factor, double angle,
                       const KTR_CFacePoint<double>& anchor, double anchorX, double anchorY);
    KTR_CFacePlacement(const KTR_CFacePlacement&) = default;
    KTR_CFacePlacement& operator=(const KTR_CFacePlacement&) = default;
    virtual ~KTR_CFacePlacement() = default;

    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    double scale() const { return m_parameters.scale(); }

    // The photograph point of a cell position.
    KTR_CFacePoint<double> toPicture(double u, double v) const;
    // The cells (left, top, width, height) of this picture, `finer` times as many a side.
    KTR_CFacePlacement part(double left, double top, double width, double height, double finer) const;
    // The cut-out; pixels outside the photograph are mid-grey.
    std::unique_ptr<KTR_CCustomImageBits> cut(const KTR_CBitmap& photograph) const;

private:
    std::int32_t m_width;
    std::int32_t m_height;
    KTR_CCustomAffineParameters m_parameters;
    KTR_CCustomBox m_box;
};

} // namespace Rastelle
