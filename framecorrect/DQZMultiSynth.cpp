// Multi-frame synthesis (mode 16): areas where another frame differs from the main
// frame (compared through 5 x 5 box means) are merged into it, and the main frame comes
// back where motion was found in many frames.
#include "framecorrect/DQZInternal.h"

#include <cstdlib>
#include <cstring>

namespace {

// Sum of a per-pixel count over the 5 x 5 window clipped to the frame; `column` holds
// one row of running column sums.
void windowCounts(const DQZWORD *value, DQZWORD width, DQZWORD height, DQZWORD *column, DQZWORD *out)
{
    // The window sum is built from running sums, so the cost per pixel does not depend on the
    // window size. Each column sum covers the rows of the current window, and the row pass slides
    // across those.
    const DQZSWORD W = DQZSWORD(width), H = DQZSWORD(height);
    for (DQZSWORD x = 0; x < W; ++x)
        column[x] = 0;
    // For row 0 the window reaches rows -2 to 2, of which 0 to 2 exist; frames with fewer rows
    // stop earlier.
    for (DQZSWORD y = 0; y <= 2 && y < H; ++y)
        for (DQZSWORD x = 0; x < W; ++x)
            column[x] += value[y * W + x];
    for (DQZSWORD y = 0; y < H; ++y) {
        DQZWORD sum = 0;
        for (DQZSWORD x = 0; x <= 2 && x < W; ++x)
            sum += column[x];
        for (DQZSWORD x = 0; x < W; ++x) {
            out[y * W + x] = sum;
            // Prepares the sum for x + 1: column x + 3 enters and column x - 2 leaves. Both tests
            // are needed at the borders, where one side has no column to add or remove.
            if (x + 3 < W)
                sum += column[x + 3];
            if (x - 2 >= 0)
                sum -= column[x - 2];
        }
        // The same slide downwards, done only after the whole row is written, since the row pass
        // still reads the column sums of row y.
        if (y + 3 < H)
            for (DQZSWORD x = 0; x < W; ++x)
                column[x] += value[(y + 3) * W + x];
        if (y - 2 >= 0)
            for (DQZSWORD x = 0; x < W; ++x)
                column[x] -= value[(y - 2) * W + x];
    }
}

// Common exit of the synthesis, on success as well as on failure: the three frame buffers go and
// the status passes through. The maps and averages stay in the block until the next run replaces
// them.
int32_t finish(DQZWORK *work, int32_t status)
{
    dqzRelease(work->mainFrame);
    dqzRelease(work->otherFrame);
    dqzRelease(work->synth);
    return status;
}

}  // namespace

extern "C" {

// Adds one other frame to the synthesis. diffMap is overwritten on each call, while synth and
// motionWeight accumulate, so the caller must seed synth and zero motionWeight before the first
// frame.
int32_t StackFrameData_MS_Blur(DQZWORK *work, const uint8_t *mainFrame, const DQZINFO *mainInfo,
                               const uint8_t *avgMain, const uint8_t *otherFrame, const DQZINFO *otherInfo,
                               const uint8_t *avgOther, DQZSYNTH *synth, DQZWORD width, DQZWORD height,
                               DQZWORD *diffMap)
{
    (void)mainInfo;
    (void)otherInfo;
    if (!work || !mainFrame || !avgMain || !otherFrame || !avgOther || !synth || !diffMap || !width || !height
        || !work->motionWeight)
        return -1;
    const DQZWORD n = width * height;
    // The difference is summed over three 8-bit channels and so lies between 0 and 765, which is
    // why 765 is the divisor of the merge weight below.
    for (DQZWORD i = 0; i < n; ++i) {
        DQZWORD d = 0;
        for (int c = 0; c < 3; ++c) {
            const int a = avgMain[i * 3 + c], b = avgOther[i * 3 + c];
            d += DQZWORD(a > b ? a - b : b - a);
        }
        diffMap[i] = d;
    }
    auto *changed = static_cast<DQZWORD *>(std::malloc(n * sizeof(DQZWORD)));
    auto *column = static_cast<DQZWORD *>(std::malloc(width * sizeof(DQZWORD)));
    auto *counts = static_cast<DQZWORD *>(std::malloc(n * sizeof(DQZWORD)));
    if (!changed || !column || !counts) {
        std::free(changed);
        std::free(column);
        std::free(counts);
        return -2;
    }
    for (DQZWORD i = 0; i < n; ++i)
        changed[i] = diffMap[i] > 24 ? 1 : 0;
    windowCounts(changed, width, height, column, counts);
    const DQZSWORD W = DQZSWORD(width), H = DQZSWORD(height);
    for (DQZSWORD y = 0; y < H; ++y) {
        // Rows of the window that lie inside the frame: 5 in the middle, 3 for y = 0, 4 for y = 1.
        const DQZSWORD rows = (y + 2 < H ? y + 2 : H - 1) - (y - 2 > 0 ? y - 2 : 0) + 1;
        for (DQZSWORD x = 0; x < W; ++x) {
            const DQZSWORD cols = (x + 2 < W ? x + 2 : W - 1) - (x - 2 > 0 ? x - 2 : 0) + 1;
            const DQZSWORD at = y * W + x;
            const DQZWORD inside = DQZWORD(rows * cols);
            // Scales the count of a clipped window to 25 pixels, so that borders face the same
            // limit. In a corner 9 pixels are inside: 5 changed ones give 5 * 25 / 9 = 13 and
            // pass, 4 give 11 and do not.
            const DQZWORD h = inside == 25 ? counts[at] : counts[at] * 25 / inside;
            // Fewer than 13 of 25 is no majority: isolated differences leave both the pixel and
            // its motion weight untouched.
            if (h < 13)
                continue;
            // Motion weight from 133 (13 of 25) to 256 (all 25).
            const DQZWORD o = h * 256 / 25;
            // The merge weight also grows with the pixel's own difference. With all 25 changed and
            // a difference of 90 it is 256 * 90 / 765 = 30; against the main frame's weight of 1
            // the other frame then dominates. It can be 0 while the motion weight still grows.
            const DQZWORD e = o * diffMap[at] / 765;
            synth[at].sum[0] += uint32_t(e * otherFrame[at * 3]);
            synth[at].sum[1] += uint32_t(e * otherFrame[at * 3 + 1]);
            synth[at].sum[2] += uint32_t(e * otherFrame[at * 3 + 2]);
            synth[at].sum[3] += uint32_t(e);
            work->motionWeight[at] += o;
        }
    }
    std::free(changed);
    std::free(column);
    std::free(counts);
    return 0;
}

// Blends the main frame back in by the mean motion weight and leaves every entry normalised to a
// weight of 256. Expects motionWeight already divided by the number of merged frames.
int32_t RevivMainFlame_AddRatio(DQZWORK *work, const uint8_t *mainFrame, const DQZINFO *mainInfo, DQZSYNTH *synth,
                                DQZWORD width, DQZWORD height, DQZWORD *motionWeight)
{
    (void)mainInfo;
    if (!work || !mainFrame || !synth || !motionWeight || !width || !height)
        return -1;
    dqzRelease(work->ratioTable);
    work->ratioTable = static_cast<DQZWORD *>(std::malloc(257 * sizeof(DQZWORD)));
    if (!work->ratioTable)
        return -2;
    const DQZWORD a = work->ratioThreshold;
    // Up to the threshold nothing comes back, then the share rises to 256. With a threshold of 64,
    // a weight of 128 gives 256 * 64 / 192 = 85. A threshold of 256 yields only zeros, and the
    // first branch then also keeps the division by 256 - a from being reached.
    for (DQZWORD i = 0; i <= 256; ++i)
        work->ratioTable[i] = i <= a ? 0 : (256 * (i - a)) / (256 - a);
    const int32_t status = DQZ8bitAvrNxN_1ch(work, motionWeight, motionWeight, width, height, 2);
    if (status != 0)
        return status;
    const DQZWORD n = width * height;
    for (DQZWORD i = 0; i < n; ++i) {
        // The table has 257 entries, so the index must not pass 256.
        const DQZWORD m = motionWeight[i] > 256 ? 256 : motionWeight[i];
        const uint32_t l = uint32_t(work->ratioTable[m]);
        DQZSYNTH &e = synth[i];
        const uint32_t w = e.sum[3] ? e.sum[3] : 1;
        // Average first, then blend in 256ths: an average of 100, a main value of 20 and a share
        // of 85 give 100 * 171 + 85 * 20 = 18800, which is 73 after division by 256.
        for (int c = 0; c < 3; ++c)
            e.sum[c] = (e.sum[c] / w) * (256 - l) + l * mainFrame[i * 3 + c];
        e.sum[3] = 256;
    }
    return 0;
}

// Needs work->mainFrame filled with packed 8-bit pixels, and releases it through finish, so it has
// to be set up again before another call.
int32_t MSCompositDIBits(DQZWORK *work, void *output, const DQZINFO *outInfo)
{
    if (!work || !output || !outInfo || !work->mainFrame)
        return -1;
    dqzRelease(work->otherFrame);
    dqzRelease(work->synth);
    const DQZWORD W = work->workWidth, H = work->workHeight, n = W * H;
    if (work->outWidth * work->outHeight != n)
        return finish(work, -1);
    work->otherFrame = std::malloc(3 * (work->maxWidth * work->maxHeight + 1));
    work->synth = static_cast<DQZSYNTH *>(std::calloc(n, sizeof(DQZSYNTH)));
    if (!work->otherFrame || !work->synth)
        return finish(work, -2);
    const auto *main = static_cast<const uint8_t *>(work->mainFrame);
    // The main frame enters with weight 1: enough to stand alone where nothing is merged, yet
    // small enough to yield to a merged frame.
    for (DQZWORD i = 0; i < n; ++i) {
        work->synth[i].sum[0] = main[i * 3];
        work->synth[i].sum[1] = main[i * 3 + 1];
        work->synth[i].sum[2] = main[i * 3 + 2];
        work->synth[i].sum[3] = 1;
    }
    if ((work->beforeCount && !work->before) || (work->afterCount && !work->after))
        return finish(work, -1);
    dqzRelease(work->diffMap);
    dqzRelease(work->motionWeight);
    dqzRelease(work->avgMain);
    dqzRelease(work->avgOther);
    work->diffMap = static_cast<DQZWORD *>(std::malloc(n * sizeof(DQZWORD)));
    // Zeroed because the weights add up over the frames; the other three buffers are written in
    // full before they are read.
    work->motionWeight = static_cast<DQZWORD *>(std::calloc(n, sizeof(DQZWORD)));
    work->avgMain = static_cast<uint8_t *>(std::malloc(3 * n));
    work->avgOther = static_cast<uint8_t *>(std::malloc(3 * n));
    if (!work->diffMap || !work->motionWeight || !work->avgMain || !work->avgOther)
        return finish(work, -2);
    int32_t status = DQZ8bitAvrNxN(work, main, work->avgMain, W, H, 3 * W, 3 * W, 2);
    if (status != 0)
        return finish(work, status);
    const DQZINFO *mainInfo = work->shots[work->mainIndex].info;
    work->stacked = 0;
    for (int list = 0; list < 2; ++list) {
        const DQZWORD count = list == 0 ? work->beforeCount : work->afterCount;
        const DQZWORD *entries = list == 0 ? work->before : work->after;
        for (DQZWORD k = 0; k < count; ++k) {
            // Entries come in pairs of words; the first is the shot index, and the second is not
            // used here.
            const DQZSHOT &shot = work->shots[entries[k * 2]];
            ++work->stacked;
            auto *other = static_cast<uint8_t *>(work->otherFrame);
            status = SetupFrameData08(work, shot.pixels, shot.info, other, W, H);
            if (status == 0)
                status = DQZ8bitAvrNxN(work, other, work->avgOther, W, H, 3 * W, 3 * W, 2);
            if (status == 0)
                status = StackFrameData_MS_Blur(work, main, mainInfo, work->avgMain, other, shot.info,
                                                work->avgOther, work->synth, W, H, work->diffMap);
            if (status != 0)
                return finish(work, status);
        }
    }
    // A single frame has nothing to merge: the result is the main frame itself.
    if (work->stacked > 0) {
        // Turns the accumulated weights into a mean per merged frame, back in the range 0 to 256.
        for (DQZWORD i = 0; i < n; ++i)
            work->motionWeight[i] /= work->stacked;
        // This is the mean that a single frame with full motion weight leaves. With 4 merged
        // frames it is 64, so motion in one of them keeps the merged result, and motion in more
        // brings the main frame back. With one merged frame it is 256 and nothing comes back.
        work->ratioThreshold = 256 / work->stacked;
        status = RevivMainFlame_AddRatio(work, main, mainInfo, work->synth, W, H, work->motionWeight);
        if (status != 0)
            return finish(work, status);
    }
    status = SetupSynthToDstData08(work, work->synth, output, outInfo);
    return finish(work, status);
}

int32_t MovieMultiSynth01(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param)
{
    if (!work || !output || !outInfo || !param)
        return -1;
    // Without a named main frame the last one added is taken.
    work->mainIndex = param->flag == 1 ? param->value : work->count - 1;
    int32_t status = SetupMultiFrames(work);
    if (status != 0)
        return status;
    const DQZSHOT &shot = work->shots[work->mainIndex];
    for (DQZWORD i = 0; i < work->count; ++i)
        if (work->shots[i].info->w != shot.info->w || work->shots[i].info->h != shot.info->h)
            return -1;
    work->workWidth = DQZWORD(shot.info->w);
    work->workHeight = DQZWORD(shot.info->h);
    work->outWidth = outInfo->width;
    work->outHeight = outInfo->height;
    // The output must match the frame size exactly and its rectangle must span the full width and
    // height, as this mode does no scaling.
    if (DQZWORD(outInfo->w) != work->workWidth || DQZWORD(outInfo->h) != work->workHeight
        || outInfo->width != work->workWidth || outInfo->height != work->workHeight)
        return -1;
    // Bounds the 32-bit sums: 254 other frames add at most 256 * 255 each, about 16.6 million per
    // channel.
    if (work->count > 255)
        return -1;
    dqzRelease(work->mainFrame);
    work->mainFrame = std::malloc(3 * work->workWidth * work->workHeight);
    if (!work->mainFrame)
        return -2;
    status = SetupFrameData08(work, shot.pixels, shot.info, static_cast<uint8_t *>(work->mainFrame), work->workWidth,
                              work->workHeight);
    if (status != 0)
        return finish(work, status);
    // The main frame buffer is handed over here and released there.
    return MSCompositDIBits(work, output, outInfo);
}

}  // extern "C"
