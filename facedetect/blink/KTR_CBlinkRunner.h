// The blink runner: a blink evaluator core with the library's settings (threshold 0.8,
// counts 0 … 30, 96 × 96 pictures, fixed stage and eye regions). For a normalised face
// picture it gives one closure score per eye (0 open … 1 closed) and the centre of the
// cells the classifier marks as open eye.
#pragma once

#include "facedetect/blink/CBDC.h"

namespace Rastelle::KTR_NBlinkEvaluator {

class KTR_CBlinkRunner {
public:
    // With the built-in classifier text.
    KTR_CBlinkRunner();
    // With a classifier text of the caller's (at most 16,373 bytes).
    explicit KTR_CBlinkRunner(const std::string& classifierText);
    KTR_CBlinkRunner(const KTR_CBlinkRunner&) = delete;
    KTR_CBlinkRunner& operator=(const KTR_CBlinkRunner&) = delete;
    virtual ~KTR_CBlinkRunner();

    // Scores of the eye in the left and the right half of the picture; each point
    // (x then y) may be absent.
    void run(const KTR_CBitmap& picture, double& firstScore, double& secondScore, std::int32_t* firstPoint,
             std::int32_t* secondPoint) const;

    // The options the runner builds its core from.
    static void applyRunnerValues(CBDC::KTR_CBlinkDetectionOptions& options);

private:
    KTR_CPointerHolder<CBDC> m_core;
};

} // namespace Rastelle::KTR_NBlinkEvaluator
