// Geometry of every grid of the face library: a width and height of cells and the
// placement that maps them onto the picture.
#pragma once

#include "facedetect/image/KTR_CAffineParameters.h"
#include "facedetect/image/KTR_CRectangle.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Rastelle {

class KTR_CInputStream;

class KTR_CMatrix {
public:
    // Width and height must be at least 1.
    KTR_CMatrix(std::int32_t width, std::int32_t height, const KTR_CAffineParameters& placement);
    // A sub-rectangle of the parent grid.
    KTR_CMatrix(const KTR_CRectangle& rectangle, const KTR_CAffineParameters& parent);
    // A rectangle of the parent turned and scaled by relative; the size is that of the
    // turned rectangle's bounding box at the relative scale.
    KTR_CMatrix(const KTR_CRectangle& rectangle, const KTR_CAffineParameters& parent,
                const KTR_CAffineParameters& relative);
    // Width and height read from the stream (signed 32-bit, width first).
    KTR_CMatrix(const KTR_CAffineParameters& placement, KTR_CInputStream& stream);
    KTR_CMatrix(const KTR_CMatrix&) = default;
    KTR_CMatrix& operator=(const KTR_CMatrix&) = delete;
    virtual ~KTR_CMatrix();

    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    std::size_t cellCount() const { return static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height); }
    const KTR_CAffineParameters& placement() const { return m_placement; }

private:
    std::string m_className;
    KTR_CAffineParameters m_placement;
    std::int32_t m_width;
    std::int32_t m_height;
};

} // namespace Rastelle
