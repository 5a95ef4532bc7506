// The blink judge: counts the output cells at or above the threshold inside each eye's
// region and turns the counts into closure scores (1 closed … 0 open).
#pragma once

#include "facedetect/image/KTR_CRange.h"
#include "facedetect/matrix/KTR_CNodeMatrixDirect.h"

#include <cstdint>

namespace Rastelle {

struct KTR_CBlinkJudgement {
    double firstScore = 1.0;
    std::int32_t firstCount = 0;
    std::int32_t firstCentreX = 0;
    std::int32_t firstCentreY = 0;
    std::int32_t secondCentreX = 0;
    std::int32_t secondCentreY = 0;
    double secondScore = 1.0;
    std::int32_t secondCount = 0;
};

class CCEJIF {
public:
    CCEJIF() = default;
    CCEJIF(const CCEJIF&) = delete;
    CCEJIF& operator=(const CCEJIF&) = delete;
    virtual ~CCEJIF();

    // Judges the output grid of a picture of rows × columns; the grid must cover it.
    virtual KTR_CBlinkJudgement judge(const KTR_CNodeMatrixDirect& grid, std::int32_t rows,
                                      std::int32_t columns) const = 0;

    void setThreshold(float threshold) { m_threshold = threshold; }
    void setCountRange(std::int32_t upper, std::int32_t lower)
    {
        m_upper = upper;
        m_lower = lower;
    }
    void setRegions(const KTR_CRange& first, const KTR_CRange& second)
    {
        m_first = first;
        m_second = second;
    }

protected:
    std::int32_t m_lower = 0;
    std::int32_t m_upper = 0;
    KTR_CRange m_first;
    KTR_CRange m_second;
    float m_threshold = 0;
};

// The only kind of judge, "NORMAL".
class CCEJN : public CCEJIF {
public:
    ~CCEJN() override;
    KTR_CBlinkJudgement judge(const KTR_CNodeMatrixDirect& grid, std::int32_t rows,
                              std::int32_t columns) const override;
};

} // namespace Rastelle
