#include "facedetect/matrix/KTR_CDataMatrix.h"

#include "facedetect/base/Assert.h"
#include "facedetect/image/KTR_CBitmap.h"

#include <algorithm>
#include <vector>

namespace Rastelle {

namespace {

const char* const kClassName = "::Rastelle::KTR_CDataMatrix";

} // namespace

KTR_CDataMatrix::KTR_CDataMatrix(std::int32_t width, std::int32_t height, const KTR_CAffineParameters& placement)
    : KTR_CMatrix(width, height, placement), m_cells(new float[cellCount()]), m_className(kClassName)
{
}

KTR_CDataMatrix::KTR_CDataMatrix(std::int32_t width, std::int32_t height, const KTR_CAffineParameters& placement,
                                 float value)
    : KTR_CDataMatrix(width, height, placement)
{
    std::fill_n(m_cells.get(), cellCount(), value);
}

KTR_CDataMatrix::KTR_CDataMatrix(const KTR_CRectangle& rectangle, const KTR_CAffineParameters& parent,
                                 const KTR_CAffineParameters& relative)
    : KTR_CMatrix(rectangle, parent, relative), m_cells(new float[cellCount()]), m_className(kClassName)
{
}

KTR_CDataMatrix::KTR_CDataMatrix(const KTR_CAffineParameters& placement, KTR_CInputStream& stream)
    : KTR_CMatrix(placement, stream)
{
}

KTR_CDataMatrix::KTR_CDataMatrix(const KTR_CDataMatrix& other)
    : KTR_CMatrix(other), m_className(other.m_className)
{
    if (other.m_cells) {
        m_cells.reset(new float[cellCount()]);
        std::copy_n(other.m_cells.get(), cellCount(), m_cells.get());
    }
}

KTR_CDataMatrix::~KTR_CDataMatrix() = default;

void KTR_CDataMatrix::saveAsPicture(const char* path) const
{
    KTR_CHECK(path != nullptr);
    KTR_CHECK(m_cells != nullptr);
    const std::int64_t rowBytes = KTR_paddedRowBytes(width(), 1);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(rowBytes * height()), 0);

    float maximum = 0;
    float minimum = 0;
    const std::size_t n = cellCount();
    for (std::size_t i = 0; i < n; ++i) {
        const float v = m_cells[i];
        if (v > maximum)
            maximum = v;
        else if (v < minimum)
            minimum = v;
    }
    // A constant grid has no range to stretch: it is written black rather than
    // dividing by zero.
    const float factor = maximum > minimum ? 255.0f / (maximum - minimum) : 0.0f;
    for (std::int32_t y = 0; y < height(); ++y) {
        unsigned char* out = pixels.data() + (height() - 1 - y) * rowBytes;
        for (std::int32_t x = 0; x < width(); ++x) {
            const float v = (cell(x, y) - minimum) * factor;
            out[x] = v > 0 ? static_cast<unsigned char>(std::min(v, 255.0f)) : 0;
        }
    }
    const KTR_CBitmap picture(1, width(), height(), -static_cast<std::int32_t>(rowBytes), pixels.data());
    picture.write(path);
}

} // namespace Rastelle
