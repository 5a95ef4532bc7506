// Noise reduction (mode 1) and super-resolution (mode 4): every neighbour frame is
// moved onto the main frame along the interpolated motion vectors and merged with a
// weight that falls where the moved frame does not match or where edges are strong.
#include "framecorrect/DQZInternal.h"
#include "framecorrect/FPV.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kMaxDifference = 196605;
constexpr uint32_t kMismatch = 7711;  // a colour difference from here on does not match
constexpr uint32_t kEdge = 16448;

// Warp the other frame onto the grid along the synthesis records; fills the warped
// frame and the colour difference (first word of each difference-map pair).
void warpAndCompare(const uint16_t *mainFrame, const uint16_t *other, DQZSWORD otherW, DQZSWORD otherH,
                    const DQZSYNTH *synth, DQZWORD width, DQZWORD height, const DQZVECTOR *vectors, uint16_t *warped,
                    DQZWORD *diff, DQZWORD threads)
{
    const DQZSWORD W = DQZSWORD(width);
    dqzForRows(threads, height, [&](DQZWORD begin, DQZWORD end) {
    for (DQZSWORD y = DQZSWORD(begin); y < DQZSWORD(end); ++y) {
        for (DQZSWORD x = 0; x < W; ++x) {
            const DQZSWORD at = y * W + x;
            uint16_t *wp = warped + at * 4;
            wp[0] = wp[1] = wp[2] = wp[3] = 0;
            diff[at * 2] = kMaxDifference;
            const DQZSYNTH &e = synth[at];
            int64_t DX = 0, DY = 0;
            if (e.kind != 0) {
                for (int k = 0; k < 3; ++k) {
                    DX += int64_t(e.weight[k]) * vectors[e.point[k]].dx;
                    DY += int64_t(e.weight[k]) * vectors[e.point[k]].dy;
                }
            }
            const int64_t sx = x + (DX >> 14), sy = y + (DY >> 14);
            if (!(sx >= 0 && sx < otherW - 1 && sy >= 0 && sy < otherH - 1))
                continue;
            const int64_t fx = (int64_t(x) * 16384 + DX - sx * 16384) >> 7;
            const int64_t fy = (int64_t(y) * 16384 + DY - sy * 16384) >> 7;
            const int64_t w00 = (128 - fx) * (128 - fy), w10 = fx * (128 - fy), w01 = (128 - fx) * fy, w11 = fx * fy;
            const uint16_t *p00 = other + (sy * otherW + sx) * 4;
            const uint16_t *p01 = p00 + otherW * 4;
            int64_t v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = (w00 * p00[c] + w10 * p00[4 + c] + w01 * p01[c] + w11 * p01[4 + c]) >> 14;
            wp[0] = uint16_t(v[0]);
            wp[1] = uint16_t(v[1]);
            wp[2] = uint16_t(v[2]);
            wp[3] = uint16_t((77 * v[0] + 151 * v[1] + 28 * v[2]) >> 8);
            const uint16_t *m = mainFrame + at * 4;
            int64_t d = 0;
            for (int c = 0; c < 3; ++c)
                d += m[c] > v[c] ? m[c] - v[c] : v[c] - m[c];
            diff[at * 2] = DQZWORD(d);
        }
    }
    });
}

// Sum over the 5 x 5 window clipped to the grid of a per-pixel value, by running sums;
// `value(at)` gives the value, the result goes to out[at]. `column` holds one row of
// running column sums. Integer sums, so the order of addition does not matter.
template <typename Value>
void windowSums(DQZWORD width, DQZWORD height, Value value, DQZWORD *column, DQZWORD *out)
{
    const DQZSWORD W = DQZSWORD(width), H = DQZSWORD(height);
    for (DQZSWORD x = 0; x < W; ++x)
        column[x] = 0;
    for (DQZSWORD y = 0; y <= 2 && y < H; ++y)
        for (DQZSWORD x = 0; x < W; ++x)
            column[x] += value(y * W + x);
    for (DQZSWORD y = 0; y < H; ++y) {
        DQZWORD *row = out + y * W;
        DQZWORD sum = 0;
        for (DQZSWORD x = 0; x <= 2 && x < W; ++x)
            sum += column[x];
        for (DQZSWORD x = 0; x < W; ++x) {
            row[x] = sum;
            if (x + 3 < W)
                sum += column[x + 3];
            if (x - 2 >= 0)
                sum -= column[x - 2];
        }
        if (y + 3 < H)
            for (DQZSWORD x = 0; x < W; ++x)
                column[x] += value((y + 3) * W + x);
        if (y - 2 >= 0)
            for (DQZSWORD x = 0; x < W; ++x)
                column[x] -= value((y - 2) * W + x);
    }
}

// Window-sum maps of the block, grown when a larger grid needs them: one row of
// running column sums and `maps` maps of one word per pixel.
bool windowBuffers(DQZWORK *work, DQZWORD width, DQZWORD height, int maps, DQZWORD **column, DQZWORD **a,
                   DQZWORD **b, DQZWORD **c)
{
    const DQZWORD n = width * height, words = width + 3 * n;
    if (work->windowScratchWords < words) {
        dqzRelease(work->windowScratch);
        work->windowScratchWords = 0;
        work->windowScratch = static_cast<DQZWORD *>(std::malloc(words * sizeof(DQZWORD)));
        if (!work->windowScratch)
            return false;
        work->windowScratchWords = words;
    }
    (void)maps;
    *column = work->windowScratch;
    *a = *column + width;
    if (b)
        *b = *a + n;
    if (c)
        *c = *a + 2 * n;
    return true;
}

inline DQZWORD penaltyOf(DQZWORD d) { return d >= kMismatch ? d / 771 : 0; }

// Weight of a pixel off the edges: the clipped window's base weight minus the
// penalties of the mismatching pixels in it.
inline int64_t offEdgeWeight(DQZSWORD x, DQZSWORD y, DQZSWORD W, DQZSWORD H, DQZWORD penalty)
{
    const DQZSWORD rows = (y + 2 < H ? y + 2 : H - 1) - (y - 2 > 0 ? y - 2 : 0) + 1;
    const DQZSWORD cols = (x + 2 < W ? x + 2 : W - 1) - (x - 2 > 0 ? x - 2 : 0) + 1;
    const int64_t base = (rows == 5 && cols == 5) ? 256 : (int64_t(rows) * cols * 256) / 25;
    const int64_t w = base - int64_t(penalty);
    return w < 0 ? 0 : w;
}

struct StackBuffers {
    DQZWORD *column;
    DQZWORD *penalty;
    DQZWORD *extra;
};

bool checkStack(DQZWORK *work, const uint16_t *mainFrame, const uint16_t *otherFrame, const DQZINFO *otherInfo,
                DQZSYNTH *synth, const DQZVECTOR *vectors, DQZWORD distance)
{
    return work && mainFrame && otherFrame && otherInfo && synth && vectors && distance != 0 && work->warped
        && work->diffMap;
}

void seedSynth(DQZSYNTH *synth, const uint16_t *frame, DQZWORD n)
{
    for (DQZWORD i = 0; i < n; ++i) {
        synth[i].sum[0] = 256u * frame[i * 4];
        synth[i].sum[1] = 256u * frame[i * 4 + 1];
        synth[i].sum[2] = 256u * frame[i * 4 + 2];
        synth[i].sum[3] = 256;
    }
}

// Motion set-up shared by both modes: reference pyramid of the tracked points and the
// nearest tracked point of every fixed point.
int32_t setupMotion(DQZWORK *work, DQZWORD *tracked)
{
    int32_t status = FPVInit(&work->fpv);
    if (status != 0)
        return status;
    const DQZWORD t = work->pointCount - work->fixedCount;
    *tracked = t;
    FPVINFO info{16, 16, work->workWidth, work->workHeight, 8 * work->workWidth, 4, 0, 0, 0, 0};
    if (t > 0) {
        status = FPVExec(&work->fpv, work->mainFrame, &info, nullptr, nullptr, work->points, t);
        if (status != 0)
            return status;
    }
    for (DQZWORD j = 0; j < work->fixedCount && j < 10; ++j) {
        const DQZPOINT &f = work->points[t + j];
        DQZWORD best = 0;
        int64_t bestD = -1;
        for (DQZWORD i = 0; i < t; ++i) {
            const int64_t dx = int64_t(work->points[i].x) - int64_t(f.x);
            const int64_t dy = int64_t(work->points[i].y) - int64_t(f.y);
            const int64_t d = dx * dx + dy * dy;
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = i;
            }
        }
        work->nearestTracked[j] = best;
    }
    return 0;
}

void fixedTakeNearest(DQZWORK *work, DQZWORD t)
{
    for (DQZWORD j = 0; j < work->fixedCount && j < 10; ++j)
        work->vectors[t + j] = t > 0 ? work->vectors[work->nearestTracked[j]] : DQZVECTOR{0, 0};
}

int32_t measure(DQZWORK *work, DQZWORD t)
{
    if (t == 0)
        return 0;
    FPVINFO info{16, 16, work->workWidth, work->workHeight, 8 * work->workWidth, 4, 0, 0, 0, 0};
    return FPVExec(&work->fpv, nullptr, nullptr, work->otherFrame, &info, work->vectors, t);
}

// Checks common to both drivers; all frames must share the main frame's rectangle size.
int32_t prepareDriver(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param)
{
    if (!work || !output || !outInfo || !param)
        return -1;
    work->mainIndex = param->flag == 1 ? param->value : 0;
    int32_t status = SetupMultiFrames(work);
    if (status != 0)
        return status;
    const DQZINFO *mainInfo = work->shots[work->mainIndex].info;
    for (DQZWORD i = 0; i < work->count; ++i) {
        const DQZINFO *info = work->shots[i].info;
        if (info->w != mainInfo->w || info->h != mainInfo->h)
            return -1;
    }
    work->workWidth = DQZWORD(mainInfo->w);
    work->workHeight = DQZWORD(mainInfo->h);
    work->outWidth = outInfo->width;
    work->outHeight = outInfo->height;
    if (outInfo->x != 0 || outInfo->y != 0 || DQZWORD(outInfo->w) != outInfo->width
        || DQZWORD(outInfo->h) != outInfo->height)
        return -1;
    // The 32-bit sums of a synthesis entry hold up to 255 frames of 16-bit values.
    if (work->count > 255)
        return -1;
    return 0;
}

int32_t runPreparation(DQZWORK *work)
{
    int32_t status = CreateMainFrame(work);
    if (status == 0)
        status = CreateEdgeFrame(work);
    if (status == 0)
        status = DetectFeatureData(work);
    if (status == 0)
        status = CreateDeltaData(work);
    return status;
}

// The 3 x 3 means (clipped at the border) of a 16-bit RGBY frame into `means`; false when
// memory runs out.
bool means3x3(const uint16_t *frame, uint16_t *means, DQZWORD W, DQZWORD H, DQZWORD threads)
{
    // Sums of three along the rows, then of three of those down the columns (clipped).
    auto *rows = static_cast<uint32_t *>(std::malloc(4 * sizeof(uint32_t) * W * H));
    if (!rows)
        return false;
    dqzForRows(threads, H, [&](DQZWORD begin, DQZWORD end) {
        for (DQZWORD i = begin * W * 4; i < end * W * 4; i += W * 4) {
            for (DQZWORD x = 0; x < W; ++x)
                for (DQZWORD c = 0; c < 4; ++c)
                    rows[i + x * 4 + c] = uint32_t(frame[i + x * 4 + c]) + (x > 0 ? frame[i + (x - 1) * 4 + c] : 0)
                                          + (x + 1 < W ? frame[i + (x + 1) * 4 + c] : 0);
        }
    });
    dqzForRows(threads, H, [&](DQZWORD begin, DQZWORD end) {
        for (DQZWORD y = begin; y < end; ++y) {
            const DQZWORD up = y > 0 ? y - 1 : y, down = y + 1 < H ? y + 1 : y;
            const DQZWORD across = (y > 0) + 1 + (y + 1 < H);
            for (DQZWORD x = 0; x < W; ++x) {
                const DQZWORD count = across * ((x > 0) + 1 + (x + 1 < W));
                for (DQZWORD c = 0; c < 4; ++c) {
                    uint32_t sum = rows[(y * W + x) * 4 + c];
                    if (up != y)
                        sum += rows[(up * W + x) * 4 + c];
                    if (down != y)
                        sum += rows[(down * W + x) * 4 + c];
                    means[(y * W + x) * 4 + c] = uint16_t(sum / count);
                }
            }
        }
    });
    std::free(rows);
    return true;
}

// The edge frame that weights the neighbours of noise reduction, from the 3 x 3 means of the
// main frame: on the frame itself the grain of a noisy movie (a spread of 7 levels and up)
// sums to more than the edge threshold around every pixel, so that every pixel counted as an
// edge and took a neighbour only where it matched within 30 levels: little noise went. The
// means are kept for the comparison of the moved frames (meanDifferences).
int32_t makeWeightingEdge(DQZWORK *work)
{
    const DQZWORD W = work->workWidth, H = work->workHeight;
    auto *means = static_cast<uint16_t *>(std::malloc(8 * W * H));
    if (!means || !means3x3(static_cast<const uint16_t *>(work->mainFrame), means, W, H, work->threads)) {
        std::free(means);
        return -2;
    }
    dqzRelease(work->mainMeans);
    work->mainMeans = means;
    const int32_t status = DQZ_MakeEdge16(work, means, work->edge, W, H);
    if (status != 0)
        return status;
    // The grain of the main frame: the median, over every third pixel off the edges, of how
    // far its colours (summed) lie from their 3 x 3 means.
    const auto *frame = static_cast<const uint16_t *>(work->mainFrame);
    std::vector<DQZWORD> sample;
    for (DQZWORD at = 0; at < W * H; at += 3) {
        if (work->edge[at * 4 + 3] >= kEdge)
            continue;
        DQZWORD d = 0;
        for (int c = 0; c < 3; ++c)
            d += frame[at * 4 + c] > means[at * 4 + c] ? frame[at * 4 + c] - means[at * 4 + c]
                                                        : means[at * 4 + c] - frame[at * 4 + c];
        sample.push_back(d);
    }
    work->grain = 0;
    if (!sample.empty()) {
        std::nth_element(sample.begin(), sample.begin() + sample.size() / 2, sample.end());
        work->grain = sample[sample.size() / 2];
    }
    return 0;
}

// The colour differences of a moved frame as noise reduction judges them. With the grain of
// a noisy movie (a spread of 12 levels and up) the pixels' own values of a well-moved frame
// differ by more than the match limit almost everywhere, so that nothing was taken from it:
// each pixel is compared through the 3 x 3 means of the moved and the main frame, which the
// grain moves a third as much, and also by its own value less what the grain alone can make
// of it beyond the match limit, which keeps fine detail that the means blur from being taken
// from a frame moved a little off. Pixels next to one the moved frame does not reach keep the
// difference of their own values. False when memory runs out.
bool meanDifferences(DQZWORK *work, DQZWORD W, DQZWORD H)
{
    DQZWORD *diff = work->diffMap;
    // What the grain alone makes of one pixel's difference seldom reaches three times the
    // main frame's grain (a noise of spread s puts a pixel about 2.3 s from its means, summed
    // over the colours, and two pixels at most about 6 s apart); the part of that beyond the
    // match limit is allowed for.
    const DQZWORD grain = 3 * work->grain > kMismatch - 1 ? 3 * work->grain - (kMismatch - 1) : 0;
    auto *moved = static_cast<uint16_t *>(std::malloc(8 * W * H));
    if (!moved || !means3x3(work->warped, moved, W, H, work->threads)) {
        std::free(moved);
        return false;
    }
    // The second word of each pair takes the new difference, so that the test of the
    // neighbours reads the first words as they were.
    dqzForRows(work->threads, H, [&](DQZWORD begin, DQZWORD end) {
        for (DQZWORD y = begin; y < end; ++y) {
            const DQZWORD top = y > 0 ? y - 1 : 0, bottom = y + 1 < H ? y + 1 : H - 1;
            for (DQZWORD x = 0; x < W; ++x) {
                const DQZWORD at = y * W + x;
                const DQZWORD left = x > 0 ? x - 1 : 0, right = x + 1 < W ? x + 1 : W - 1;
                bool reached = true;
                for (DQZWORD yy = top; yy <= bottom && reached; ++yy)
                    for (DQZWORD xx = left; xx <= right && reached; ++xx)
                        reached = diff[(yy * W + xx) * 2] != kMaxDifference;
                const DQZWORD own = diff[at * 2];
                DQZWORD d = own;
                if (reached) {
                    const uint16_t *a = work->mainMeans + at * 4, *b = moved + at * 4;
                    d = 0;
                    for (int c = 0; c < 3; ++c)
                        d += a[c] > b[c] ? a[c] - b[c] : b[c] - a[c];
                    if (own > grain && own - grain > d)
                        d = own - grain;
                }
                diff[at * 2 + 1] = d;
            }
        }
    });
    for (DQZWORD at = 0; at < W * H; ++at)
        diff[at * 2] = diff[at * 2 + 1];
    std::free(moved);
    return true;
}

int32_t finish(DQZWORK *work, int32_t status)
{
    dqzRelease(work->mainFrame);
    dqzRelease(work->otherFrame);
    dqzRelease(work->synth);
    dqzRelease(work->windowScratch);
    dqzRelease(work->mainMeans);
    work->windowScratchWords = 0;
    if (work->fpv && FPVFree(&work->fpv) != 0 && status == 0)
        status = -1;
    return status;
}

}  // namespace

extern "C" {

int32_t StackFrameData_NREdge(DQZWORK *work, const uint16_t *mainFrame, const DQZINFO *mainInfo,
                              const uint16_t *otherFrame, const DQZINFO *otherInfo, DQZSYNTH *synth, DQZWORD width,
                              DQZWORD height, const DQZVECTOR *vectors, DQZWORD distance, const uint16_t *edge)
{
    (void)mainInfo;
    if (!checkStack(work, mainFrame, otherFrame, otherInfo, synth, vectors, distance) || !edge)
        return -1;
    const DQZSWORD W = DQZSWORD(width), H = DQZSWORD(height);
    warpAndCompare(mainFrame, otherFrame, otherInfo->w, otherInfo->h, synth, width, height, vectors, work->warped,
                   work->diffMap, work->threads);
    if (work->mainMeans && !meanDifferences(work, width, height))
        return -2;
    DQZWORD *diff = work->diffMap;
    DQZWORD *column = nullptr, *penalty = nullptr;
    if (!windowBuffers(work, width, height, 1, &column, &penalty, nullptr, nullptr))
        return -2;
    windowSums(width, height, [&](DQZSWORD at) { return penaltyOf(diff[at * 2]); }, column, penalty);
    dqzForRows(work->threads, height, [&](DQZWORD begin, DQZWORD end) {
    for (DQZSWORD y = DQZSWORD(begin); y < DQZSWORD(end); ++y) {
        for (DQZSWORD x = 0; x < W; ++x) {
            const DQZSWORD at = y * W + x;
            const uint16_t *E = edge + at * 4;
            int64_t weight;
            if (E[3] >= kEdge) {
                if (diff[at * 2] >= kMismatch)
                    continue;
                weight = (int64_t(kMaxDifference) - (int64_t(E[0]) + E[1] + E[2])) / 768;
            } else {
                weight = offEdgeWeight(x, y, W, H, penalty[at]);
            }
            const uint16_t *wp = work->warped + at * 4;
            synth[at].sum[0] += uint32_t(weight * wp[0]);
            synth[at].sum[1] += uint32_t(weight * wp[1]);
            synth[at].sum[2] += uint32_t(weight * wp[2]);
            synth[at].sum[3] += uint32_t(weight);
        }
    }
    });
    return 0;
}

int32_t StackFrameData_SREdge(DQZWORK *work, const uint16_t *mainFrame, const DQZINFO *mainInfo,
                              const uint16_t *otherFrame, const DQZINFO *otherInfo, DQZSYNTH *synth, DQZWORD width,
                              DQZWORD height, const DQZVECTOR *vectors, DQZWORD distance, const uint16_t *edge)
{
    (void)mainInfo;
    if (!checkStack(work, mainFrame, otherFrame, otherInfo, synth, vectors, distance) || !edge)
        return -1;
    const DQZSWORD W = DQZSWORD(width), H = DQZSWORD(height);
    warpAndCompare(mainFrame, otherFrame, otherInfo->w, otherInfo->h, synth, width, height, vectors, work->warped,
                   work->diffMap, work->threads);
    DQZWORD *diff = work->diffMap;
    DQZWORD *column = nullptr, *penalty = nullptr, *mismatches = nullptr, *total = nullptr;
    if (!windowBuffers(work, width, height, 3, &column, &penalty, &mismatches, &total))
        return -2;
    windowSums(width, height, [&](DQZSWORD at) { return penaltyOf(diff[at * 2]); }, column, penalty);
    windowSums(width, height, [&](DQZSWORD at) { return DQZWORD(diff[at * 2] > 7710 ? 1 : 0); }, column, mismatches);
    windowSums(width, height, [&](DQZSWORD at) { return diff[at * 2]; }, column, total);
    dqzForRows(work->threads, height, [&](DQZWORD begin, DQZWORD end) {
    for (DQZSWORD y = DQZSWORD(begin); y < DQZSWORD(end); ++y) {
        for (DQZSWORD x = 0; x < W; ++x) {
            const DQZSWORD at = y * W + x;
            const uint16_t *E = edge + at * 4;
            int64_t weight;
            if (E[3] >= kEdge) {
                if (!(x >= 2 && x <= W - 3 && y >= 2 && y <= H - 3))
                    continue;
                const int64_t e = E[3] >> 8;
                const int64_t q = (225 * e - 14400) / 191;
                int64_t T = 192750 + 6400 * q;
                if (T > 576750)
                    T = 576750;
                if (int64_t(total[at]) > T)
                    continue;
                weight = 256 - 10 * int64_t(mismatches[at]);
            } else {
                weight = offEdgeWeight(x, y, W, H, penalty[at]);
            }
            const uint16_t *wp = work->warped + at * 4;
            synth[at].sum[0] += uint32_t(weight * wp[0]);
            synth[at].sum[1] += uint32_t(weight * wp[1]);
            synth[at].sum[2] += uint32_t(weight * wp[2]);
            synth[at].sum[3] += uint32_t(weight);
        }
    }
    });
    return 0;
}

int32_t NRCompositDIBits(DQZWORK *work, void *output, const DQZINFO *outInfo)
{
    if (!work || !output || !outInfo)
        return -1;
    dqzRelease(work->otherFrame);
    dqzRelease(work->synth);
    if (!work->triangles || !work->edges || !work->mainFrame || !work->edge)
        return -1;
    const DQZWORD n = work->outWidth * work->outHeight;
    if (n != work->workWidth * work->workHeight)
        return -1;
    work->otherFrame = std::malloc(8 * (work->maxWidth * work->maxHeight + 1));
    work->synth = static_cast<DQZSYNTH *>(std::calloc(n, sizeof(DQZSYNTH)));
    if (!work->otherFrame || !work->synth)
        return finish(work, -2);
    seedSynth(work->synth, static_cast<const uint16_t *>(work->mainFrame), n);
    if (!work->points || work->pointCount == 0)
        return finish(work, -1);
    work->synthPoints = work->points;
    int32_t status = CreateSynthData(work);
    DQZWORD t = 0;
    if (status == 0)
        status = setupMotion(work, &t);
    if (status == 0)
        status = makeWeightingEdge(work);
    if (status != 0)
        return finish(work, status);
    dqzRelease(work->vectors);
    dqzRelease(work->warped);
    dqzRelease(work->diffMap);
    work->vectors = static_cast<DQZVECTOR *>(std::calloc(work->pointCount + 10, sizeof(DQZVECTOR)));
    work->warped = static_cast<uint16_t *>(std::malloc(8 * n));
    work->diffMap = static_cast<DQZWORD *>(std::malloc(2 * n * sizeof(DQZWORD)));
    if (!work->vectors || !work->warped || !work->diffMap)
        return finish(work, -2);
    if ((work->beforeCount && !work->before) || (work->afterCount && !work->after))
        return finish(work, -1);
    const DQZINFO *mainInfo = work->shots[work->mainIndex].info;
    for (int list = 0; list < 2; ++list) {
        const DQZWORD count = list == 0 ? work->beforeCount : work->afterCount;
        const DQZWORD *entries = list == 0 ? work->before : work->after;
        for (DQZWORD k = 0; k < count; ++k) {
            const DQZSHOT &shot = work->shots[entries[k * 2]];
            status = SetupFrameData(work, shot.pixels, shot.info, static_cast<uint16_t *>(work->otherFrame),
                                    DQZWORD(shot.info->w), DQZWORD(shot.info->h));
            if (status == 0)
                status = measure(work, t);
            if (status != 0)
                return finish(work, status);
            fixedTakeNearest(work, t);
            status = StackFrameData_NREdge(work, static_cast<const uint16_t *>(work->mainFrame), mainInfo,
                                           static_cast<const uint16_t *>(work->otherFrame), shot.info, work->synth,
                                           work->workWidth, work->workHeight, work->vectors, entries[k * 2 + 1],
                                           work->edge);
            if (status != 0)
                return finish(work, status);
        }
    }
    status = SetupSynthToDstData(work, work->synth, output, outInfo);
    return finish(work, status);
}

int32_t MovieNoiseReduction(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param)
{
    int32_t status = prepareDriver(work, output, outInfo, param);
    if (status != 0)
        return status;
    if (work->outWidth != work->workWidth || work->outHeight != work->workHeight)
        return -1;
    status = runPreparation(work);
    if (status != 0)
        return status;
    return NRCompositDIBits(work, output, outInfo);
}

int32_t SRCompositDIBits(DQZWORK *work, void *output, const DQZINFO *outInfo)
{
    if (!work || !output || !outInfo)
        return -1;
    dqzRelease(work->otherFrame);
    dqzRelease(work->synth);
    if (!work->triangles || !work->edges || !work->mainFrame || !work->edge)
        return -1;
    const DQZWORD W = work->workWidth, H = work->workHeight;
    const DQZWORD OW = work->outWidth, OH = work->outHeight, n = OW * OH;
    work->otherFrame = std::malloc(8 * (work->maxWidth * work->maxHeight + 1));
    work->synth = static_cast<DQZSYNTH *>(std::calloc(n, sizeof(DQZSYNTH)));
    if (!work->otherFrame || !work->synth)
        return finish(work, -2);
    const DQZWORD fx = OW / W, fy = OH / H;
    if (fx == 0 || fy == 0 || !work->points || work->pointCount == 0)
        return finish(work, -1);
    DQZWORD t = 0;
    int32_t status = setupMotion(work, &t);
    if (status != 0)
        return finish(work, status);
    const DQZWORD large = work->maxWidth * fx * work->maxHeight * fy;
    dqzRelease(work->vectors);
    dqzRelease(work->spareVectors);
    dqzRelease(work->scaledPoints);
    dqzRelease(work->mainLarge);
    dqzRelease(work->otherLarge);
    dqzRelease(work->warped);
    dqzRelease(work->diffMap);
    work->vectors = static_cast<DQZVECTOR *>(std::calloc(work->pointCount + 10, sizeof(DQZVECTOR)));
    work->spareVectors = static_cast<DQZVECTOR *>(std::calloc(work->pointCount + 10, sizeof(DQZVECTOR)));
    work->scaledPoints = static_cast<DQZPOINT *>(std::calloc(work->pointCount + 10, sizeof(DQZPOINT)));
    work->mainLarge = static_cast<uint16_t *>(std::malloc(8 * n));
    work->otherLarge = static_cast<uint16_t *>(std::malloc(8 * (large > n ? large : n)));
    work->warped = static_cast<uint16_t *>(std::malloc(8 * (large > n ? large : n)));
    work->diffMap = static_cast<DQZWORD *>(std::malloc(2 * (large > n ? large : n) * sizeof(DQZWORD)));
    if (!work->vectors || !work->spareVectors || !work->scaledPoints || !work->mainLarge || !work->otherLarge
        || !work->warped || !work->diffMap)
        return finish(work, -2);
    if (DQZEnlargeBLRows(static_cast<const uint16_t *>(work->mainFrame), work->mainLarge, W, H, 8 * W, OW, OH, 8 * OW, work->threads) != 0)
        return finish(work, -1);
    const DQZINFO *mainInfo = work->shots[work->mainIndex].info;
    DQZINFO largeInfo = *mainInfo;
    largeInfo.width = W * fx;
    largeInfo.w = DQZSWORD(W * fx);
    largeInfo.height = H * fy;
    largeInfo.h = DQZSWORD(H * fy);
    for (DQZWORD i = 0; i < work->pointCount; ++i)
        work->scaledPoints[i] = {work->points[i].x * fx, work->points[i].y * fy};
    // The image corners move to the last column and row of the enlarged grid so that the
    // triangles cover all of it, whatever the factor.
    if (work->pointCount >= 4) {
        DQZPOINT *corner = work->scaledPoints + work->pointCount - 4;
        const DQZPOINT *src = work->points + work->pointCount - 4;
        for (int k = 0; k < 4; ++k) {
            if (src[k].x == W - 1)
                corner[k].x = W * fx - 1;
            if (src[k].y == H - 1)
                corner[k].y = H * fy - 1;
        }
    }
    dqzRelease(work->edgeLarge);
    work->edgeLarge = static_cast<uint16_t *>(std::malloc(8 * n));
    if (!work->edgeLarge)
        return finish(work, -2);
    if (DQZEnlargeBLRows(work->edge, work->edgeLarge, W, H, 8 * W, OW, OH, 8 * OW, work->threads) != 0)
        return finish(work, -1);
    work->synthPoints = work->scaledPoints;
    status = CreateSynthData(work);
    if (status != 0)
        return finish(work, status);
    seedSynth(work->synth, work->mainLarge, n);
    for (int list = 0; list < 2; ++list) {
        const DQZWORD count = list == 0 ? work->beforeCount : work->afterCount;
        const DQZWORD *entries = list == 0 ? work->before : work->after;
        if (count && !entries)
            return finish(work, -1);
        for (DQZWORD k = 0; k < count; ++k) {
            const DQZSHOT &shot = work->shots[entries[k * 2]];
            const DQZWORD sw = DQZWORD(shot.info->w), sh = DQZWORD(shot.info->h);
            status = SetupFrameData(work, shot.pixels, shot.info, static_cast<uint16_t *>(work->otherFrame), sw, sh);
            if (status == 0)
                status = measure(work, t);
            if (status != 0)
                return finish(work, status);
            if (DQZEnlargeBLRows(static_cast<const uint16_t *>(work->otherFrame), work->otherLarge, sw, sh, 8 * sw,
                                 sw * fx, sh * fy, 8 * sw * fx, work->threads) != 0)
                return finish(work, -1);
            DQZINFO otherInfo = *shot.info;
            otherInfo.width = sw * fx;
            otherInfo.w = DQZSWORD(sw * fx);
            otherInfo.height = sh * fy;
            otherInfo.h = DQZSWORD(sh * fy);
            for (DQZWORD i = 0; i < t; ++i) {
                work->vectors[i].dx *= DQZSWORD(fx);
                work->vectors[i].dy *= DQZSWORD(fy);
            }
            if (t > 0 && CalcDetailVector(work, work->mainLarge, OW, OH, work->otherLarge, sw * fx, sh * fy,
                                          work->scaledPoints, t, work->vectors) != 0)
                return finish(work, -1);
            fixedTakeNearest(work, t);
            status = StackFrameData_SREdge(work, work->mainLarge, &largeInfo, work->otherLarge, &otherInfo,
                                           work->synth, OW, OH, work->vectors, entries[k * 2 + 1], work->edgeLarge);
            if (status != 0)
                return finish(work, status);
        }
    }
    status = SetupSynthData_16to16bit(work, work->synth, work->mainLarge, OW, OH);
    if (status == 0)
        status = DQZEdgeSharp5x5_16bit(work, work->mainLarge, work->otherLarge, OW, OH, work->edgeLarge);
    if (status == 0)
        status = Setup16bitRGBYToDstData(work, work->otherLarge, output, outInfo);
    return finish(work, status);
}

int32_t MovieSuperResolution(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param)
{
    int32_t status = prepareDriver(work, output, outInfo, param);
    if (status != 0)
        return status;
    // Whole-number factors only: the output must be exactly a multiple of the frame.
    if (work->outWidth < work->workWidth || work->outHeight < work->workHeight
        || work->outWidth % work->workWidth != 0 || work->outHeight % work->workHeight != 0)
        return -1;
    status = runPreparation(work);
    if (status != 0)
        return status;
    return SRCompositDIBits(work, output, outInfo);
}

}  // extern "C"
