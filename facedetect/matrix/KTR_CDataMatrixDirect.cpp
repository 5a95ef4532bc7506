#include "facedetect/matrix/KTR_CDataMatrixDirect.h"

#include "facedetect/base/Assert.h"

namespace Rastelle {

KTR_CDataMatrixDirect::KTR_CDataMatrixDirect(std::int32_t width, std::int32_t height,
                                             const KTR_CAffineParameters& placement)
    : KTR_CDataMatrix(width, height, placement)
{
}

KTR_CDataMatrixDirect::KTR_CDataMatrixDirect(std::int32_t width, std::int32_t height,
                                             const KTR_CAffineParameters& placement, float value)
    : KTR_CDataMatrix(width, height, placement, value)
{
}

KTR_CDataMatrixDirect::KTR_CDataMatrixDirect(const KTR_CAffineParameters& placement, KTR_CInputStream& stream)
    : KTR_CDataMatrix(placement, stream)
{
}

KTR_CDataMatrixDirect::KTR_CDataMatrixDirect(const KTR_CDataMatrixDirect& source, const KTR_CRectangle& rectangle,
                                             const KTR_CAffineParameters& relative, float fill)
    : KTR_CDataMatrix(rectangle, source.placement(), relative)
{
    KTR_CHECK(source.cells() != nullptr);
    const KTR_CAffineParameters p = KTR_CAffineParameters::relative(source.placement(), placement());
    const float c = p.cosine();
    const float sn = p.sine();
    const float s = p.scale();
    const std::int32_t sw = source.width();
    const std::int32_t sh = source.height();
    // Beyond these the sample has no right or lower neighbour; compared as floats so
    // that a far-off point never goes through an integer conversion.
    const float xLimit = static_cast<float>(sw - 1);
    const float yLimit = static_cast<float>(sh - 1);
    const float* src = source.cells();
    float* out = cells();
    for (std::int32_t i = 0; i < height(); ++i) {
        const float fi = static_cast<float>(i) + 0.5f;
        for (std::int32_t j = 0; j < width(); ++j) {
            const float fj = static_cast<float>(j) + 0.5f;
            const float x = p.tx() - 0.5f + (fj * c + fi * sn) / s;
            const float y = p.ty() - 0.5f + (-fj * sn + fi * c) / s;
            float value = fill;
            if (x >= 0 && x < xLimit && y >= 0 && y < yLimit) {
                const auto x0 = static_cast<std::int32_t>(x);
                const auto y0 = static_cast<std::int32_t>(y);
                const float fx = x - static_cast<float>(x0);
                const float fy = y - static_cast<float>(y0);
                const float* r0 = src + std::size_t(y0) * std::size_t(sw) + std::size_t(x0);
                const float* r1 = r0 + sw;
                value = (1 - fy) * (r0[0] * (1 - fx) + r0[1] * fx) + fy * ((1 - fx) * r1[0] + fx * r1[1]);
            }
            *out++ = value;
        }
    }
}

KTR_CDataMatrixDirect::~KTR_CDataMatrixDirect() = default;

} // namespace Rastelle
