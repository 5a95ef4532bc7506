// The classifier: built from a classifier text, given its region masks, then evaluated
// on pictures any number of times (one at a time: the network carries the bindings of
// the evaluation in progress).
#pragma once

#include "facedetect/classifier/CCRE.h"
#include "facedetect/classifier/CCRU.h"
#include "facedetect/image/KTR_CBitmap.h"
#include "facedetect/stream/KTR_CPointerHolder.h"

namespace Rastelle {

class KTR_CInputStream;

class CCC {
public:
    explicit CCC(KTR_CInputStream& stream);
    CCC(const CCC&) = delete;
    CCC& operator=(const CCC&) = delete;
    virtual ~CCC();

    // Installs region mask index (0 … N − 1): the inclusive rectangle (left, top) …
    // (right, bottom) of a width × height grid. An installed mask is replaced.
    void setRegionMask(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                       std::int32_t width, std::int32_t height, std::int32_t index);
    // Evaluates a 1- or 3-channel picture; the caller owns the result.
    KTR_CPointerHolder<const CCRE> evaluatePicture(const KTR_CBitmap& picture);

    const CCRU& unit() const { return *m_unit; }

private:
    KTR_CPointerHolder<CCRU> m_unit;
};

// The network's input grid of a picture: cell (j, i) is the mean of the pixel's bytes
// divided by 255. Rows are taken top to bottom as the picture's stride says. The grid
// must have the picture's size; a channel count other than 1 or 3 is unexpected (196).
void fillIntensityGrid(const KTR_CBitmap& picture, KTR_CIntensityMatrix& grid);

} // namespace Rastelle
