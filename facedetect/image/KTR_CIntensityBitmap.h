// A grey raster made from a 1- or 3-channel bitmap: the plain mean of the channels, or,
// when a percentage is given, a contrast stretch whose thresholds come from a histogram
// of one rectangle and which is applied inside another.
#pragma once

#include "facedetect/image/KTR_CBitmap.h"
#include "facedetect/image/KTR_CRectangle.h"

#include <memory>

namespace Rastelle {

class KTR_CIntensityBitmap : public KTR_CBitmap {
public:
    static constexpr int kHistogramSize = 1000;

    KTR_CIntensityBitmap(const KTR_CBitmap& source, const KTR_CRectangle& histogramRectangle,
                         const KTR_CRectangle& stretchRectangle, float topPercentage, float bottomPercentage);
    ~KTR_CIntensityBitmap() override;

    const std::uint32_t* histogram() const { return m_histogram.get(); }

private:
    void convertPlain(const KTR_CBitmap& source);
    void convertStretched(const KTR_CBitmap& source, const KTR_CRectangle& histogramRectangle,
                          const KTR_CRectangle& stretchRectangle, float top, float bottom);
    unsigned char* allocateGrey(const KTR_CBitmap& source);

    unsigned char m_placeholder = 0;
    std::unique_ptr<unsigned char[]> m_grey;
    std::unique_ptr<std::uint32_t[]> m_histogram;
};

} // namespace Rastelle
