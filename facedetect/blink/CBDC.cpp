/*
 * Turns a set of options into a ready blink evaluator and runs pictures through it. The
 * constructor does all checking and building: picture size, eye regions, judge, classifier parsed
 * from text, then one mask per stage. Any step that fails throws, so no half-built core exists.
 * Afterwards evaluate passes a picture to the classifier and the resulting grid to the judge,
 * changing neither member pointer.
 */
#include "facedetect/blink/CBDC.h"

#include "facedetect/base/Assert.h"
#include "facedetect/base/Exceptions.h"
#include "facedetect/blink/BlinkClassifierBlock.h"
#include "facedetect/blink/CCEDEF.h"
#include "facedetect/stream/KTR_CInputTextStream.h"

#include <cstring>
#include <sstream>

namespace Rastelle {

KTR_CPointerHolder<CCEJIF> makeJudge(const CCEDEF& definition)
{
    // The options start with an empty type, so options whose judgeType was never set end here.
    if (definition.judgeType() != "NORMAL")
        throw KTR_CFatalConfigurationException("no file", 67, "");
    return KTR_CPointerHolder<CCEJIF>(new CCEJN);
}

CBDC::KTR_CBlinkDetectionOptions::KTR_CBlinkDetectionOptions()
{
    // Zeroed first, so that the text always ends inside the field.
    std::memset(classifierText, 0, sizeof classifierText);
    // Applying the same exclusive-or again restores the text. The field is two bytes longer than
    // the block (16,376 against 16,374), so zeros remain behind it.
    for (std::size_t k = 0; k < KTR_NBlinkEvaluator::kClassifierBlockSize; ++k)
        classifierText[k] = static_cast<char>(KTR_NBlinkEvaluator::kClassifierBlock[k]
                                              ^ KTR_NBlinkEvaluator::kClassifierBlockKey);
}

CBDC::KTR_CBlinkDetectionOptions::~KTR_CBlinkDetectionOptions() = default;

void CBDC::KTR_CBlinkDetectionOptions::setClassifierText(const std::string& text)
{
    // A NUL inside the text passes this check, but classifierTextString() stops there and the rest
    // is not parsed.
    KTR_CHECK(text.size() < KTR_NBlinkEvaluator::kClassifierBlockSize);
    // Clears the previous text first; otherwise the tail of a longer one would follow the new
    // text.
    std::memset(classifierText, 0, sizeof classifierText);
    std::memcpy(classifierText, text.data(), text.size());
}

std::string CBDC::KTR_CBlinkDetectionOptions::classifierTextString() const
{
    return std::string(classifierText, strnlen(classifierText, sizeof classifierText));
}

// Right and bottom edges are exclusive: in a picture 96 wide, left 76 with width 20 fits and left
// 77 does not. Empty regions are accepted. The sums are 64-bit so that large values cannot wrap
// into range.
bool CBDC::isInsidePicture(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) const
{
    return 0 <= left && 0 <= width && std::int64_t(left) + width <= m_width && 0 <= top && 0 <= height
        && std::int64_t(top) + height <= m_height;
}

std::int32_t CBDC::clampToRange(std::int32_t value, std::int32_t low, std::int32_t high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

CBDC::CBDC(const KTR_CBlinkDetectionOptions& options)
{
    // A negative height counts as its absolute value. Negating in 64 bits keeps INT32_MIN defined;
    // its result, 2147483648, then fails the check. The size must be set before the first
    // isInsidePicture call, which reads it.
    const std::int64_t h = options.height < 0 ? -std::int64_t(options.height) : options.height;
    KTR_CHECK(h <= INT32_MAX);
    m_height = static_cast<std::int32_t>(h);
    m_width = options.width;

    const KTR_CRange& e1 = options.firstEyeRegion;
    if (!isInsidePicture(e1.left, e1.top, e1.width, e1.height))
        throw KTR_COutOfRangeException("no file", 140, "");
    const KTR_CRange& e2 = options.secondEyeRegion;
    if (!isInsidePicture(e2.left, e2.top, e2.width, e2.height))
        throw KTR_COutOfRangeException("no file", 143, "");

    {
        const CCEDEF definition(options.judgeType);
        m_judge = makeJudge(definition);
    }
    m_judge->setThreshold(options.threshold);
    // The upper count comes first; both are plain integers, so a swap would compile unnoticed.
    m_judge->setCountRange(options.upperCount, options.lowerCount);
    m_judge->setRegions(e1, e2);

    {
        KTR_CPointerHolder<std::istream> source(
            new std::stringstream(options.classifierTextString(), std::ios::in | std::ios::out));
        // The stream lives only to the closing brace, so the classifier has to read all it needs
        // in its constructor.
        KTR_CInputTextStream stream(source);
        m_classifier.reset(new CCC(stream));
    }

    const KTR_CRange& stage = options.stageRegion;
    const std::int32_t* m = options.margins;
    for (std::int32_t i = 0; i < 3; ++i) {
        std::int64_t x, w, y, hh;
        if (i < 2) {
            // Margins are halved with truncation and taken off both sides: a margin of 5 gives 2
            // per side, 4 in total.
            const std::int64_t hx = m[3 + i] / 2;
            const std::int64_t hy = m[i] / 2;
            x = stage.left + hx;
            w = stage.width - 2 * hx;
            y = stage.top + hy;
            hh = stage.height - 2 * hy;
        } else {
            // The third stage is shrunk by the second stage's margins as well.
            const std::int64_t hx1 = m[4] / 2;
            const std::int64_t hx2 = m[5] / 2;
            const std::int64_t hy1 = m[1] / 2;
            const std::int64_t hy2 = m[2] / 2;
            x = stage.left + hx1 + hx2;
            w = stage.width - 2 * hx1 - 2 * hx2;
            y = stage.top + hy1 + hy2;
            hh = stage.height - 2 * hy1 - 2 * hy2;
        }
        // Tests the 64-bit values before narrowing, since a cast could turn an outlying value into
        // one that seems to fit.
        const bool fits = x >= INT32_MIN && x <= INT32_MAX && w >= INT32_MIN && w <= INT32_MAX && y >= INT32_MIN
            && y <= INT32_MAX && hh >= INT32_MIN && hh <= INT32_MAX;
        if (!fits || !isInsidePicture(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                      static_cast<std::int32_t>(w), static_cast<std::int32_t>(hh)))
            throw KTR_COutOfRangeException("no file", 246, "");
        // The mask takes inclusive corners, hence the - 1: x = 10 with w = 5 ends at column 14.
        m_classifier->setRegionMask(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                    static_cast<std::int32_t>(x + w - 1), static_cast<std::int32_t>(y + hh - 1),
                                    m_width, m_height, i);
    }
}

CBDC::~CBDC() = default;

KTR_CBlinkJudgement CBDC::evaluate(const KTR_CBitmap& picture) const
{
    KTR_assertRaise_s(picture.width() >= 1 && picture.height() >= 1, "no file", 303, "");
    // The masks and eye regions were laid out for one size, so another size is refused rather than
    // scaled.
    if (picture.width() != m_width || picture.height() != m_height)
        throw KTR_COutOfRangeException("no file", 307, "");
    KTR_CPointerHolder<const CCRE> result = m_classifier->evaluatePicture(picture);
    // The judge takes rows before columns, the reverse of the width and height order used
    // elsewhere here.
    const KTR_CBlinkJudgement record = m_judge->judge(result->outputGrid(), m_height, m_width);
    result.reset();
    return record;
}

} // namespace Rastelle
