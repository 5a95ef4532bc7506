#include "facedetect/matrix/KTR_CMaskMatrix.h"

#include "facedetect/base/Assert.h"

#include <algorithm>

namespace Rastelle {

KTR_CMaskMatrix::KTR_CMaskMatrix(std::int32_t width, std::int32_t height, std::uint8_t fill)
    : KTR_CMatrix(width, height, KTR_CAffineParameters::identity()), m_cells(new std::uint8_t[cellCount()])
{
    std::fill_n(m_cells.get(), cellCount(), fill);
}

KTR_CMaskMatrix::KTR_CMaskMatrix(const KTR_CMaskMatrix& source, const KTR_CRectangle& r, bool flag)
    : KTR_CMatrix(r, source.placement())
{
    KTR_CHECK(flag);
    m_cells.reset(new std::uint8_t[cellCount()]);
    for (std::int32_t i = 0; i < height(); ++i) {
        for (std::int32_t k = 0; k < width(); ++k) {
            const std::int64_t sx = std::int64_t(r.left()) + k;
            const std::int64_t sy = std::int64_t(r.top()) + i;
            const bool inside = sx >= 0 && sx < source.width() && sy >= 0 && sy < source.height();
            m_cells[std::size_t(i) * std::size_t(width()) + std::size_t(k)] =
                inside ? source.cell(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy)) : 0;
        }
    }
}

KTR_CMaskMatrix::KTR_CMaskMatrix(const KTR_CMaskMatrix& other)
    : KTR_CMatrix(other), m_cells(new std::uint8_t[other.cellCount()])
{
    std::copy_n(other.m_cells.get(), cellCount(), m_cells.get());
}

KTR_CMaskMatrix::~KTR_CMaskMatrix() = default;

void KTR_CMaskMatrix::fillRectangle(const KTR_CRectangle& r, std::uint8_t value)
{
    KTR_CHECK(r.top() >= 0);
    KTR_CHECK(r.left() >= 0);
    KTR_CHECK(std::int64_t(r.top()) + r.height() <= height());
    KTR_CHECK(std::int64_t(r.left()) + r.width() <= width());
    for (std::int32_t y = r.top(); y < r.top() + r.height(); ++y)
        std::fill_n(m_cells.get() + std::size_t(y) * std::size_t(width()) + std::size_t(r.left()),
                    std::max(r.width(), 0), value);
}

} // namespace Rastelle
