// The blink evaluator's core: checks the options, builds the judge and the classifier
// from the options' classifier text, installs the classifier's three region masks, and
// then judges pictures of the options' size.
#pragma once

#include "facedetect/blink/CCEJIF.h"
#include "facedetect/classifier/CCC.h"
#include "facedetect/image/KTR_CBitmap.h"
#include "facedetect/image/KTR_CRange.h"
#include "facedetect/stream/KTR_CPointerHolder.h"

#include <string>

namespace Rastelle {

class CBDC {
public:
    class KTR_CBlinkDetectionOptions {
    public:
        static constexpr std::size_t kClassifierTextSize = 16376;

        // Everything 0 or empty; the classifier text is the library's built-in one.
        KTR_CBlinkDetectionOptions();
        virtual ~KTR_CBlinkDetectionOptions();

        // Replaces the classifier text; at most 16,373 bytes (else an assertion failure).
        void setClassifierText(const std::string& text);
        // The text up to its first NUL byte.
        std::string classifierTextString() const;

        std::string judgeType;
        char classifierText[kClassifierTextSize];
        float threshold = 0;
        std::int32_t lowerCount = 0;
        std::int32_t upperCount = 0;
        std::int32_t height = 0;
        std::int32_t width = 0;
        KTR_CRange stageRegion;
        KTR_CRange firstEyeRegion;
        KTR_CRange secondEyeRegion;
        // Vertical margins of the three stages, then horizontal ones.
        std::int32_t margins[6] = {};
    };

    explicit CBDC(const KTR_CBlinkDetectionOptions& options);
    CBDC(const CBDC&) = delete;
    CBDC& operator=(const CBDC&) = delete;
    virtual ~CBDC();

    KTR_CBlinkJudgement evaluate(const KTR_CBitmap& picture) const;
    bool isInsidePicture(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) const;
    static std::int32_t clampToRange(std::int32_t value, std::int32_t low, std::int32_t high);

    std::int32_t pictureWidth() const { return m_width; }
    std::int32_t pictureHeight() const { return m_height; }

private:
    KTR_CPointerHolder<CCEJIF> m_judge;
    KTR_CPointerHolder<CCC> m_classifier;
    std::int32_t m_height = 0;
    std::int32_t m_width = 0;
};

} // namespace Rastelle
