/*
 * Scores both eyes from one classifier output grid. judge() clips each region to the picture and
 * to its own half, and countRegion() counts the cells that reach the threshold, averages their
 * positions and maps the count to a score. The threshold, count range and regions come from the
 * base class setters, which have to be called before judging.
 */
#include "facedetect/blink/CCEJIF.h"

#include "facedetect/base/Assert.h"

#include <algorithm>

namespace Rastelle {

namespace {

std::int64_t clampTo(std::int64_t v, std::int64_t maximum)
{
    return v < 0 ? 0 : (v > maximum ? maximum : v);
}

struct RegionCount {
    std::int32_t count = 0;
    std::int32_t centreX = 0;
    std::int32_t centreY = 0;
    double score = 1.0;
};

// Column and row ends are exclusive; a start at or past its end simply counts nothing.
RegionCount countRegion(const KTR_CNodeMatrixDirect& grid, std::int64_t c0, std::int64_t c1, std::int64_t r0,
                        std::int64_t r1, float threshold, std::int32_t lower, std::int32_t upper)
{
    RegionCount result;
    std::int32_t count = 0;
    std::int32_t sumX = 0;
    std::int32_t sumY = 0;
    for (std::int64_t y = r0; y < r1; ++y) {
        // The row stride is the grid's own width, which may exceed the picture's column count.
        const float* row = grid.cells() + y * grid.width();
        for (std::int64_t x = c0; x < c1; ++x) {
            if (row[x] >= threshold) { // a NaN never counts
                ++count;
                sumX += static_cast<std::int32_t>(x);
                sumY += static_cast<std::int32_t>(y);
            }
        }
    }
    // Leaves score 1.0 and centre (0, 0), and keeps the divisions below away from zero.
    if (count == 0)
        return result;
    result.count = count;
    result.centreX = sumX / count;
    result.centreY = sumY / count;
    const auto n = static_cast<std::uint32_t>(count);
    // More counted cells mean a more open eye. With lower 0 and upper 30, 12 cells give (30 - 12)
    // / 30 = 0.6, and 30 or more give 0. The upper bound is tested first, so it wins if the bounds
    // meet or cross; the division is reached only when they differ.
    if (n >= static_cast<std::uint32_t>(upper))
        result.score = 0.0;
    else if (n <= static_cast<std::uint32_t>(lower))
        result.score = 1.0;
    else
        result.score = static_cast<double>(std::int64_t(upper) - count) / static_cast<double>(std::int64_t(upper) - lower);
    return result;
}

} // namespace

CCEJIF::~CCEJIF() = default;
CCEJN::~CCEJN() = default;

KTR_CBlinkJudgement CCEJN::judge(const KTR_CNodeMatrixDirect& grid, std::int32_t rows, std::int32_t columns) const
{
    // The regions are read up to the picture's size: a smaller output layer would be
    // read past its end.
    KTR_CHECK(grid.cells() != nullptr);
    KTR_CHECK(grid.width() >= columns && grid.height() >= rows);
    const std::int64_t R = rows;
    const std::int64_t C = columns;
    const std::int64_t half = C / 2;

    // The first eye may use only columns below half, the second only those from half on, so no
    // cell counts for both. With 96 columns the split is at 48; an odd middle column goes to the
    // second eye.
    const RegionCount first = countRegion(
        grid, clampTo(m_first.left, C), std::min(clampTo(std::int64_t(m_first.left) + m_first.width, C), half),
        clampTo(m_first.top, R), clampTo(std::int64_t(m_first.top) + m_first.height, R), m_threshold, m_lower, m_upper);
    const RegionCount second = countRegion(
        grid, std::max(clampTo(m_second.left, C), half), clampTo(std::int64_t(m_second.left) + m_second.width, C),
        clampTo(m_second.top, R), clampTo(std::int64_t(m_second.top) + m_second.height, R), m_threshold, m_lower,
        m_upper);

    KTR_CBlinkJudgement record;
    record.firstScore = first.score;
    record.firstCount = first.count;
    record.firstCentreX = first.centreX;
    record.firstCentreY = first.centreY;
    record.secondCentreX = second.centreX;
    record.secondCentreY = second.centreY;
    record.secondScore = second.score;
    record.secondCount = second.count;
    return record;
}

} // namespace Rastelle
