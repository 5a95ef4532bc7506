#include "facedetect/image/KTR_CCustomImageBits.h"

#include "facedetect/base/Assert.h"

#include <algorithm>
#include <cmath>

namespace Rastelle {

namespace {

// A cut-out beyond this many bytes is taken for a caller's error.
constexpr double kMaxBytes = double(std::int64_t(1) << 30);

// A sample of the bilinear blend; extrapolated weights can leave 0 … 255, so it is
// clamped before it becomes a byte.
unsigned char toByte(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    return static_cast<unsigned char>(v);
}

} // namespace

KTR_CCustomImageBits::Size KTR_CCustomImageBits::cutOutSize(const KTR_CCustomBox& box,
                                                            const KTR_CCustomAffineParameters& p)
{
    const double w = static_cast<double>(static_cast<float>(box.width)) * p.scale() + 0.5;
    const double h = (p.factor() * p.scale()) * static_cast<double>(static_cast<float>(box.height)) + 0.5;
    KTR_CHECK(w >= 1 && w < 2147483647.0);
    KTR_CHECK(h >= 1 && h < 2147483647.0);
    return {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
}

KTR_CCustomImageBits::KTR_CCustomImageBits(const KTR_CBitmap& source, const KTR_CCustomBox& box,
                                           const KTR_CCustomAffineParameters& p, unsigned char fill0,
                                           unsigned char fill1, unsigned char fill2)
    : KTR_CBitmap(1, 1, 1, 1, &m_placeholder)
{
    const Size size = cutOutSize(box, p);
    const int c = source.channels();
    const std::int64_t rowBytes = KTR_paddedRowBytes(size.width, c);
    KTR_CHECK(double(rowBytes) * size.height <= kMaxBytes);
    // Zeroed, so that channels past the four of the fill pattern are defined.
    m_pixels = std::make_unique<unsigned char[]>(static_cast<std::size_t>(rowBytes * size.height));

    const KTR_CCustomAffineParameters placed(box, p);
    const double tx = placed.tx();
    const double ty = placed.ty();
    const double s = p.scale();
    const double sa = p.scale() * p.factor();
    const double sn = p.sine();
    const double cs = p.cosine();
    const std::int32_t ws = source.width();
    const std::int32_t hs = source.height();
    const unsigned char pattern[4] = {fill0, fill1, fill2, 255};
    const int patternBytes = std::min(c, 4);

    for (std::int32_t i = 0; i < size.height; ++i) {
        unsigned char* out = m_pixels.get() + (size.height - 1 - i) * rowBytes;
        for (std::int32_t j = 0; j < size.width; ++j, out += c) {
            const double x = (cs * (j + 0.5) + sn * (i + 0.5)) / s + tx - 0.5;
            const double y = (-sn * (j + 0.5) + cs * (i + 0.5)) / sa + ty - 0.5;
            // Far outside (or not a number): the fill pattern, without an integer conversion.
            if (!(std::fabs(x) < 1e9 && std::fabs(y) < 1e9)) {
                std::copy(pattern, pattern + patternBytes, out);
                continue;
            }
            const auto P = static_cast<std::int32_t>(x);
            const auto R = static_cast<std::int32_t>(y);
            const double fx = x - P;
            const double fy = y - R;
            if (P >= 0 && P < ws - 1 && R >= 0 && R < hs - 1) {
                const unsigned char* r0 = source.row(R) + std::int64_t(P) * c;
                const unsigned char* r1 = source.row(R + 1) + std::int64_t(P) * c;
                for (int k = 0; k < c; ++k) {
                    const double v = (r0[k] * (1 - fx) + r0[c + k] * fx) * (1 - fy)
                        + (r1[k] * (1 - fx) + r1[c + k] * fx) * fy;
                    out[k] = toByte(v);
                }
            } else if ((P == ws - 1 && R >= 0 && R < hs) || (R == hs - 1 && P >= 0 && P < ws)) {
                std::copy_n(source.row(R) + std::int64_t(P) * c, c, out);
            } else {
                std::copy(pattern, pattern + patternBytes, out);
            }
        }
    }
    setRaster(c, size.width, size.height, -static_cast<std::int32_t>(rowBytes), m_pixels.get());
}

KTR_CCustomImageBits::~KTR_CCustomImageBits() = default;

} // namespace Rastelle
