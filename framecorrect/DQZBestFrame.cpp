// Best frame (mode 128): every frame's nine window blur levels, measured when it was
// added, are compared with every other frame's, and the preference for the frame the
// caller names decides close cases.
#include "framecorrect/DQZInternal.h"
#include "framecorrect/EBS.h"

namespace {

DQZWORD largest(const DQZSHOT &s)
{
    DQZWORD m = 0;
    for (DQZWORD v : s.levels)
        m = v > m ? v : m;
    return m;
}

DQZWORD smallest(const DQZSHOT &s)
{
    // Starts from a real level, because a start of 0 would win against every window.
    DQZWORD m = s.levels[0];
    for (DQZWORD v : s.levels)
        m = v < m ? v : m;
    return m;
}

// Scales the blur score down by how many of the nine levels reach their rounded-down mean. With
// eight windows at 90 and one at 0 the mean is 80 and k is 8, so a score of 500 counts as 50; when
// all nine reach it, as equal levels do, the score stays whole.
DQZWORD adjustedBlurScore(const DQZSHOT &s)
{
    DQZWORD sum = 0;
    for (DQZWORD v : s.levels)
        sum += v;
    const DQZWORD mean = sum / 9;
    DQZWORD k = 0;
    for (DQZWORD v : s.levels)
        k += v >= mean ? 1 : 0;
    static constexpr DQZWORD kPercent[10] = {100, 100, 100, 100, 100, 90, 60, 30, 10, 100};
    if (k == 0 || k == 9)
        return s.blurScore;
    return s.blurScore * kPercent[k] / 100;
}

}  // namespace

extern "C" {

int32_t EstimateBlurredLevel(DQZWORK *work, const void *pixels, const DQZINFO *info, DQZSHOT *entry)
{
    if (!work || !pixels || !info || !entry)
        return -1;
    DQZWORD ebs = 0;
    if (EBSInit(&ebs, nullptr) != 0)
        return -1;
    DQZWORD result[20] = {};
    const bool ok = EBSCalc(&ebs, pixels, info, nullptr, 1, 0) == 0
        && EBSExec(&ebs, result, sizeof(result), 1, nullptr) == 0;
    // EBSFree runs even after a failed step, and the entry is written only once everything has
    // succeeded.
    if (EBSFree(&ebs, nullptr) != 0 || !ok)
        return -1;
    entry->blurScore = result[0];
    entry->score = 0;
    for (int k = 0; k < 9; ++k)
        entry->levels[k] = result[1 + k];
    return 0;
}

// With c = 10, 50 against 40 earns 3, 45 against 40 and 35 against 40 earn 1, and 30 against 40
// earns 0.
DQZWORD WinningPoints(DQZWORD a, DQZWORD b, DQZWORD c, DQZWORD *difference)
{
    if (difference)
        *difference = a >= b ? a - b : b - a;
    if (a >= b)
        return a - b >= c ? 3 : 1;
    return b - a < c ? 1 : 0;
}

int32_t ExtractBestFrame(DQZWORK *work, const DQZ_EXEC_LAYOUTPARAM *param, DQZWORD *result)
{
    if (!work || !result || work->count == 0 || !work->shots)
        return -1;
    const DQZWORD n = work->count;
    DQZWORD M = 0;
    for (DQZWORD i = 0; i < n; ++i)
        M = largest(work->shots[i]) > M ? largest(work->shots[i]) : M;
    const DQZWORD c = M / 10;
    // Points are summed over all opponents, so a frame that beats every other frame
    // scores highest; the thresholds below apply to the points per opponent.
    for (DQZWORD a = 0; a < n; ++a) {
        DQZSHOT &A = work->shots[a];
        A.score = 0;
        for (DQZWORD b = 0; b < n; ++b) {
            if (work->shots[b].index == A.index)
                continue;
            for (int k = 0; k < 9; ++k)
                A.score += WinningPoints(A.levels[k], work->shots[b].levels[k], c, nullptr);
        }
    }
    // A lone frame has no opponents; 1 keeps the divisions below defined.
    const DQZWORD opponents = n > 1 ? n - 1 : 1;
    DQZWORD best = 0;
    // The >= lets the later frame win a tie.
    for (DQZWORD i = 1; i < n; ++i)
        if (work->shots[i].score >= work->shots[best].score)
            best = i;
    DQZWORD chosen = best;
    const DQZSHOT &B = work->shots[best];
    const DQZWORD bestPoints = B.score / opponents;
    // Nine windows at 3 points make 27 the most per opponent. From 24 up the best frame stands and
    // param->value is not looked up; below that, a shot number found in no frame makes the call
    // fail with result unwritten.
    if (param && bestPoints < 24 && B.shotNumber != param->value) {
        DQZWORD mainIndex = n;
        for (DQZWORD i = 0; i < n && mainIndex == n; ++i)
            if (work->shots[i].shotNumber == param->value)
                mainIndex = i;
        if (mainIndex == n)
            return -1;
        const DQZSHOT &Mn = work->shots[mainIndex];
        const DQZWORD mainPoints = Mn.score / opponents;
        const DQZWORD d = bestPoints - mainPoints;
        // d is never negative, since best has the highest score. The bar for the smallest level
        // rises with d: 20% at d = 0, 56% at 6, 100% at 13.
        if (d <= 13 && largest(Mn) >= largest(B) * 80 / 100
            && smallest(Mn) >= smallest(B) * (d * 80 / 13 + 20) / 100
            && adjustedBlurScore(Mn) >= adjustedBlurScore(B) * 110 / 100)
            chosen = mainIndex;
    }
    result[0] = work->shots[chosen].index;
    result[1] = work->shots[chosen].shotNumber;
    result[2] = work->shots[chosen].score;
    return 0;
}

}  // extern "C"
