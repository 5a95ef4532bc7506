#include "facedetect/image/KTR_CIntensityBitmap.h"

#include "facedetect/base/Assert.h"

#include <cfloat>
#include <cmath>
#include <new>

namespace Rastelle {

namespace {

bool inside(const KTR_CRectangle& r, std::int32_t x, std::int32_t y)
{
    return r.left() <= x && std::int64_t(x) < std::int64_t(r.left()) + r.width() && r.top() <= y
        && std::int64_t(y) < std::int64_t(r.top()) + r.height();
}

} // namespace

KTR_CIntensityBitmap::KTR_CIntensityBitmap(const KTR_CBitmap& source, const KTR_CRectangle& histogramRectangle,
                                           const KTR_CRectangle& stretchRectangle, float topPercentage,
                                           float bottomPercentage)
    : KTR_CBitmap(1, 1, 1, 1, &m_placeholder),
      m_histogram(std::make_unique<std::uint32_t[]>(kHistogramSize))
{
    if (std::fabs(topPercentage) < FLT_MIN && std::fabs(bottomPercentage) < FLT_MIN)
        convertPlain(source);
    else
        convertStretched(source, histogramRectangle, stretchRectangle, topPercentage, bottomPercentage);
}

KTR_CIntensityBitmap::~KTR_CIntensityBitmap() = default;

unsigned char* KTR_CIntensityBitmap::allocateGrey(const KTR_CBitmap& source)
{
    const std::int64_t rowBytes = KTR_paddedRowBytes(source.width(), 1);
    m_grey = std::make_unique<unsigned char[]>(static_cast<std::size_t>(rowBytes * source.height()));
    setRaster(1, source.width(), source.height(), -static_cast<std::int32_t>(rowBytes), m_grey.get());
    return m_grey.get();
}

void KTR_CIntensityBitmap::convertPlain(const KTR_CBitmap& source)
{
    KTR_CHECK(source.height() >= 1);
    KTR_CHECK(source.width() >= 1);
    const int c = source.channels();
    KTR_CHECK(c == 1 || c == 3);
    allocateGrey(source);
    for (std::int32_t y = 0; y < source.height(); ++y) {
        const unsigned char* in = source.row(y);
        unsigned char* out = const_cast<unsigned char*>(row(y));
        for (std::int32_t x = 0; x < source.width(); ++x) {
            unsigned sum = 0;
            for (int k = 0; k < c; ++k)
                sum += in[x * c + k];
            out[x] = static_cast<unsigned char>(static_cast<float>(sum) / static_cast<float>(c));
        }
    }
}

void KTR_CIntensityBitmap::convertStretched(const KTR_CBitmap& source, const KTR_CRectangle& hist,
                                            const KTR_CRectangle& stretch, float top, float bottom)
{
    KTR_CHECK(source.height() >= 1);
    KTR_CHECK(source.width() >= 1);
    const int c = source.channels();
    KTR_CHECK(c == 1 || c == 3);
    KTR_CHECK(top >= 0);
    KTR_CHECK(bottom >= 0);
    KTR_CHECK(top <= 100);
    KTR_CHECK(bottom <= 100);
    KTR_CHECK(top + bottom <= 100);

    const std::int32_t w = source.width();
    const std::int32_t h = source.height();
    std::unique_ptr<double[]> k(new (std::nothrow) double[static_cast<std::size_t>(w) * static_cast<std::size_t>(h)]);
    if (!k)
        KTR_unexpectedExecution_s("no file", __LINE__, "");

    std::uint32_t* counters = m_histogram.get();
    for (int i = 0; i < kHistogramSize; ++i)
        counters[i] = 0;
    std::uint32_t counted = 0;
    for (std::int32_t y = 0; y < h; ++y) {
        const unsigned char* in = source.row(y);
        for (std::int32_t x = 0; x < w; ++x) {
            unsigned sum = 0;
            for (int ch = 0; ch < c; ++ch)
                sum += in[x * c + ch];
            const double v = static_cast<double>(sum) / c / 255.0;
            k[std::size_t(y) * w + x] = v;
            if (inside(hist, x, y)) {
                ++counted;
                const int bin = static_cast<int>(v * 1000.0);
                ++counters[bin < kHistogramSize - 1 ? bin : kHistogramSize - 1];
            }
        }
    }

    const auto lowTarget = static_cast<std::uint32_t>(counted * (0.01 * bottom));
    const auto highTarget = static_cast<std::uint32_t>((1.0 - top * 0.01) * counted);
    double low = 0;
    double high = 1;
    bool lowFound = false;
    std::uint32_t running = 0;
    for (int i = 0; i < kHistogramSize; ++i) {
        running += counters[i];
        if (!lowFound) {
            if (running > lowTarget) {
                low = i / 1000.0;
                lowFound = true;
            }
        } else if (running >= highTarget) {
            high = i / 1000.0;
            break;
        }
    }

    allocateGrey(source);
    for (std::int32_t y = 0; y < h; ++y) {
        unsigned char* out = const_cast<unsigned char*>(row(y));
        for (std::int32_t x = 0; x < w; ++x) {
            double v = k[std::size_t(y) * w + x];
            if (inside(stretch, x, y)) {
                if (v < low)
                    v = 0;
                else if (v > high)
                    v = 1;
                else
                    v = (v - low) / (high - low);
            }
            out[x] = static_cast<unsigned char>(v * 255.0);
        }
    }
}

} // namespace Rastelle
