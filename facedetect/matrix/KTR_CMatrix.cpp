/*
 * Fixes the size and placement of a grid in one of four ways; no cells are allocated here.
 * Whichever constructor runs, both extents are meant to be at least 1, because derived grids size
 * and index their cells by them.
 */
#include "facedetect/matrix/KTR_CMatrix.h"

#include "facedetect/base/Assert.h"
#include "facedetect/stream/KTR_CInputStream.h"

#include <cmath>

namespace Rastelle {

namespace {

const char* const kClassName = "::Rastelle::KTR_CMatrix";

std::int32_t roundedExtent(float extent, float scale)
{
    // Rounds to nearest: 10 cells at scale 0.75 give 7.5 + 0.5 = 8. The upper bound keeps the cast
    // within 32 bits, and NaN fails the check too.
    const float v = extent * scale + 0.5f;
    KTR_CHECK(v >= 1.0f && v < 2147483520.0f);
    return static_cast<std::int32_t>(v);
}

} // namespace

KTR_CMatrix::KTR_CMatrix(std::int32_t width, std::int32_t height, const KTR_CAffineParameters& placement)
    : m_className(kClassName), m_placement(placement), m_width(width), m_height(height)
{
    KTR_CHECK(width > 0);
    KTR_CHECK(height > 0);
}

KTR_CMatrix::KTR_CMatrix(const KTR_CRectangle& r, const KTR_CAffineParameters& parent)
    : m_className(kClassName), m_placement(r, parent), m_width(r.width()), m_height(r.height())
{
}

KTR_CMatrix::KTR_CMatrix(const KTR_CRectangle& r, const KTR_CAffineParameters& parent,
                         const KTR_CAffineParameters& relative)
    : m_className(kClassName), m_placement(r, parent, relative), m_width(0), m_height(0)
{
    // The angle is in degrees. Absolute values keep the extents positive in every quadrant: 40 by
    // 20 turned by 90 at scale 1 gives 20 by 40.
    const float t = relative.angle() * 3.1415927f / 180.0f;
    const float ac = std::fabs(std::cos(t));
    const float as = std::fabs(std::sin(t));
    const float w = static_cast<float>(r.width());
    const float h = static_cast<float>(r.height());
    m_width = roundedExtent(w * ac + h * as, relative.scale());
    m_height = roundedExtent(w * as + h * ac, relative.scale());
}

KTR_CMatrix::KTR_CMatrix(const KTR_CAffineParameters& placement, KTR_CInputStream& stream)
    : m_className(kClassName), m_placement(placement), m_width(0), m_height(0)
{
    m_width = stream.readSignedInt();
    m_height = stream.readSignedInt();
    KTR_CHECK(m_width >= 1);
    KTR_CHECK(m_height >= 1);
}

KTR_CMatrix::~KTR_CMatrix() = default;

} // namespace Rastelle
