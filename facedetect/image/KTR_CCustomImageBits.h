// A turned and scaled cut-out of a bitmap with bilinear sampling: the box gives the
// region of the picture, the parameters its scale, vertical factor and angle. Pixels
// that fall outside the source take the fill pattern.
#pragma once

#include "facedetect/image/KTR_CBitmap.h"
#include "facedetect/image/KTR_CCustomAffineParameters.h"

#include <memory>

namespace Rastelle {

class KTR_CCustomImageBits : public KTR_CBitmap {
public:
    KTR_CCustomImageBits(const KTR_CBitmap& source, const KTR_CCustomBox& box,
                         const KTR_CCustomAffineParameters& parameters, unsigned char fill0, unsigned char fill1,
                         unsigned char fill2);
    ~KTR_CCustomImageBits() override;

    struct Size {
        std::int32_t width;
        std::int32_t height;
    };
    // The size of the cut-out of box at these parameters; at least 1 × 1.
    static Size cutOutSize(const KTR_CCustomBox& box, const KTR_CCustomAffineParameters& parameters);

private:
    unsigned char m_placeholder = 0;
    std::unique_ptr<unsigned char[]> m_pixels;
};

} // namespace Rastelle
