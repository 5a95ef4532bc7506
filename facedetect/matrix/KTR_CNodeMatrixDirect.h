// A layer of the classifier network: a float grid that is built by convolving a source
// layer with a kernel at given steps, can add further convolutions, and is then squashed
// through the tangent lookup. Only centres whose mask byte is 1 are computed; every
// other cell keeps −1.
//
// A step of 1, 2 or 4 shifts the centre coordinates right by 0, 1 or 2 to give the
// output cell; any other step shifts by 0. The output is W/sx by H/sy cells, and a
// convolution whose centres would land outside the output or the mask is refused with
// an assertion failure (a step of 3 is, as a rule).
#pragma once

#include "facedetect/matrix/KTR_CDataMatrixDirect.h"

namespace Rastelle {

class KTR_CMaskMatrix;
class KTR_CWeightMatrixDirect;

class KTR_CNodeMatrixDirect : public KTR_CDataMatrixDirect {
public:
    KTR_CNodeMatrixDirect(std::int32_t width, std::int32_t height, const KTR_CAffineParameters& placement);
    KTR_CNodeMatrixDirect(std::int32_t width, std::int32_t height);
    KTR_CNodeMatrixDirect(std::int32_t width, std::int32_t height, const KTR_CAffineParameters& placement,
                          float value);
    KTR_CNodeMatrixDirect(const KTR_CDataMatrixDirect& source, const KTR_CRectangle& rectangle,
                          const KTR_CAffineParameters& relative, float fill);
    // The convolution layer: −1 everywhere, then bias plus the kernel sum at every
    // centre the mask selects. No activation yet.
    KTR_CNodeMatrixDirect(const KTR_CNodeMatrixDirect& source, const KTR_CWeightMatrixDirect& kernel,
                          const KTR_CMaskMatrix& mask, std::int32_t stepX, std::int32_t stepY, float bias);
    KTR_CNodeMatrixDirect(const KTR_CNodeMatrixDirect& other) = default;
    ~KTR_CNodeMatrixDirect() override;

    // Adds the convolution of another source of the same size at the same steps.
    void addConvolution(const KTR_CNodeMatrixDirect& source, const KTR_CWeightMatrixDirect& kernel,
                        const KTR_CMaskMatrix& mask, std::int32_t stepX, std::int32_t stepY);
    // Applies the tangent to the cells at positions x0, x0 + sx, … < x1 and y0, y0 + sy,
    // … < y1 (source coordinates, shifted as above), where the mask is 1. The bounds are
    // read from the rectangle as left = x0, width = x1, top = y0, height = y1.
    void activate(const KTR_CMaskMatrix& mask, const KTR_CRectangle& bounds, std::int32_t stepX,
                  std::int32_t stepY);
    // The same, consulting the mask only when useMask is set.
    void activate(const KTR_CMaskMatrix& mask, bool useMask, const KTR_CRectangle& bounds, std::int32_t stepX,
                  std::int32_t stepY);

    static int stepShift(std::int32_t step);
    static float tangent(float v);

private:
    void convolve(const KTR_CNodeMatrixDirect& source, const KTR_CWeightMatrixDirect& kernel,
                  const KTR_CMaskMatrix& mask, std::int32_t stepX, std::int32_t stepY, bool initialise, float bias);

    std::string m_text;
};

} // namespace Rastelle
