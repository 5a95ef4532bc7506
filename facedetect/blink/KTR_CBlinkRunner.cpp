/*
 * Wraps an evaluator core built from fixed settings. Both constructors fill temporary options
 * through applyRunnerValues() and hand them to the core, whose checks may throw; run() then copies
 * scores and centres out of its judgement.
 */
#include "facedetect/blink/KTR_CBlinkRunner.h"

namespace Rastelle::KTR_NBlinkEvaluator {

void KTR_CBlinkRunner::applyRunnerValues(CBDC::KTR_CBlinkDetectionOptions& o)
{
    o.judgeType = "NORMAL";
    o.threshold = 0.8f;
    o.lowerCount = 0;
    o.upperCount = 30;
    o.height = 96;
    o.width = 96;
    o.stageRegion = KTR_CRange(6, 82, 13, 34);
    o.firstEyeRegion = KTR_CRange(15, 24, 20, 20);
    o.secondEyeRegion = KTR_CRange(55, 24, 20, 20);
    // After halving, the third stage loses 2 + 5 = 7 rows and 2 + 7 = 9 columns on each side.
    const std::int32_t margins[6] = {5, 5, 11, 5, 5, 15};
    for (int i = 0; i < 6; ++i)
        o.margins[i] = margins[i];
}

KTR_CBlinkRunner::KTR_CBlinkRunner()
{
    CBDC::KTR_CBlinkDetectionOptions options;
    applyRunnerValues(options);
    m_core.reset(new CBDC(options));
}

KTR_CBlinkRunner::KTR_CBlinkRunner(const std::string& classifierText)
{
    CBDC::KTR_CBlinkDetectionOptions options;
    applyRunnerValues(options);
    // Must precede building the core, which parses the text in its constructor.
    options.setClassifierText(classifierText);
    m_core.reset(new CBDC(options));
}

KTR_CBlinkRunner::~KTR_CBlinkRunner() = default;

void KTR_CBlinkRunner::run(const KTR_CBitmap& picture, double& firstScore, double& secondScore,
                           std::int32_t* firstPoint, std::int32_t* secondPoint) const
{
    // A picture of another size throws here, before any output is written.
    const KTR_CBlinkJudgement record = m_core->evaluate(picture);
    firstScore = record.firstScore;
    secondScore = record.secondScore;
    // A centre of (0, 0) is also what an eye without counted cells gives.
    if (firstPoint) {
        firstPoint[0] = record.firstCentreX;
        firstPoint[1] = record.firstCentreY;
    }
    if (secondPoint) {
        secondPoint[0] = record.secondCentreX;
        secondPoint[1] = record.secondCentreY;
    }
}

} // namespace Rastelle::KTR_NBlinkEvaluator
