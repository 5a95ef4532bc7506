// Blur-level estimation over gray pyramids made by the trimming family.
#include "framecorrect/EBS.h"
#include "framecorrect/TRM.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr DQZWORD kTag = 0x4542534C;  // 'EBSL'

// The handle holds the address of the work block as an integer. The tag is compared before the
// block is used, and a null or zero handle gives a null pointer.
EBSWORK *blockOf(DQZWORD *handle)
{
    if (!handle || !*handle)
        return nullptr;
    auto *work = reinterpret_cast<EBSWORK *>(*handle);
    return work->tag == kTag ? work : nullptr;
}

// Writes the entries at index 2 and 3, so a progress array needs room for at least four values.
// Null turns reporting off.
void report(DQZWORD *progress, DQZWORD stage, DQZWORD percent)
{
    if (progress) {
        progress[2] = stage;
        progress[3] = percent;
    }
}

// Describes a tightly packed 8-bit image of one sample per pixel, with the window covering all of
// it.
TRMINFO grayInfo(DQZWORD w, DQZWORD h)
{
    return TRMINFO{1, 8, w, h, w, 1, 0, 0, DQZSWORD(w), DQZSWORD(h)};
}

struct Estimate {
    DQZWORD levels[3];
    DQZWORD spread;  // largest quadrant level of the first scale
};

// Share in thousandths, rounded down: 5 hits of 40 give 125. An empty total gives 0 instead of a
// division by zero.
DQZWORD levelOf(DQZWORD hits, DQZWORD total) { return total ? 1000 * hits / total : 0; }

// The shared steps of the three estimates; scales 1 to `scales`, sizes rounded to 2^scales.
int32_t estimate(EBSWORK *work, const void *pixels, const EBSINFO *info, int scales, Estimate *out)
{
    if (!work || !pixels || !info)
        return -1;
    // Buffers of an estimate that failed after allocating remain in work->images until EBSFree
    // releases them. Until then a further estimate is refused, so their pointers are not
    // overwritten.
    for (uint8_t *image : work->images)
        if (image)
            return -1;
    if (info->x < 0 || info->y < 0 || info->w < 32 || info->h < 32
        || DQZWORD(info->x) + DQZWORD(info->w) > info->width || DQZWORD(info->y) + DQZWORD(info->h) > info->height)
        return -1;
    // Rounding down lets the image be halved `scales` times without a remainder: with three scales
    // a width of 100 becomes 96. The minimum of 32 divides by 8, so rounding never goes below it.
    const DQZWORD round = DQZWORD(1) << scales;
    const DQZWORD W = DQZWORD(info->w) / round * round, H = DQZWORD(info->h) / round * round;
    DQZWORD trm = 0;
    if (TRMInit(&trm, nullptr, 0) != 0)
        return -1;
    // References to the slots, so each allocation is owned by the work block at once and EBSFree
    // finds it even after an early return.
    uint8_t *&G = work->images[0];
    uint8_t *&S = work->images[1];
    uint8_t *&R = work->images[2];
    uint8_t *&T = work->images[3];
    uint8_t *&B = work->images[4];
    G = static_cast<uint8_t *>(std::malloc(W * H));
    S = static_cast<uint8_t *>(std::malloc(4 * W * H));
    R = static_cast<uint8_t *>(std::malloc(W * H));
    T = static_cast<uint8_t *>(std::malloc(W * H));
    B = static_cast<uint8_t *>(std::malloc(4 * W * H));
    if (!G || !S || !R || !T || !B) {
        TRMFree(&trm);
        return -2;
    }
    TRMINFO source{info->type, info->bits, info->width, info->height, info->rowBytes, DQZSWORD(info->samples),
                   info->x, info->y, DQZSWORD(W), DQZSWORD(H)};
    TRMINFO gInfo = grayInfo(W, H), sInfo = grayInfo(2 * W, 2 * H);
    // G is the gray window, and S is G enlarged once to twice its size. S is the reference that
    // the blurred versions are compared with at every scale.
    if (TRMExec(&trm, pixels, &source, G, &gInfo, 0) != 0 || TRMExec(&trm, G, &gInfo, S, &sInfo, 512) != 0) {
        TRMFree(&trm);
        return -1;
    }
    for (int k = 1; k <= scales; ++k) {
        // R: G reduced k times; then expanded k times back to W x H and once more.
        std::memcpy(R, G, W * H);
        DQZWORD w = W, h = H;
        for (int i = 0; i < k; ++i) {
            TRMINFO a = grayInfo(w, h), b = grayInfo(w / 2, h / 2);
            if (TRMExec(&trm, R, &a, T, &b, 256) != 0) {
                TRMFree(&trm);
                return -1;
            }
            w /= 2;
            h /= 2;
            // Source and target of a step are separate buffers, so the result goes back to R for
            // the next one. R and T hold W * H bytes, which no step exceeds.
            std::memcpy(R, T, w * h);
        }
        for (int i = 0; i < k; ++i) {
            TRMINFO a = grayInfo(w, h), b = grayInfo(2 * w, 2 * h);
            if (TRMExec(&trm, R, &a, T, &b, 512) != 0) {
                TRMFree(&trm);
                return -1;
            }
            w *= 2;
            h *= 2;
            std::memcpy(R, T, w * h);
        }
        TRMINFO a = grayInfo(W, H), b = grayInfo(2 * W, 2 * H);
        if (TRMExec(&trm, R, &a, B, &b, 512) != 0) {
            TRMFree(&trm);
            return -1;
        }
        // The offset between S and B grows with the scale: 1, 3 and 7. Leaving out 2 * s columns
        // and rows keeps the shifted index inside S.
        const DQZWORD s = (DQZWORD(1) << k) - 1;
        const DQZWORD dw = 2 * W - 2 * s, dh = 2 * H - 2 * s;
        DQZWORD hits = 0, quadrant[4] = {0, 0, 0, 0}, quadrantTotal[4] = {0, 0, 0, 0};
        for (DQZWORD y = 0; y < dh; ++y) {
            for (DQZWORD x = 0; x < dw; ++x) {
                const int a1 = S[(y + s) * 2 * W + (x + s)], b1 = B[y * 2 * W + x];
                int d = 10 * (a1 > b1 ? a1 - b1 : b1 - a1);
                if (d > 255)
                    d = 255;
                // With the factor 10 this counts gray differences from 2 to 10. Smaller ones count
                // as unchanged and larger ones as too strong. The cap at 255 lies above the range
                // and does not alter the count.
                const bool hit = d >= 20 && d <= 100;
                hits += hit;
                if (k == 1) {
                    // The compared area is 2W - 2 wide and 2H - 2 high at the first scale, so
                    // these limits split it into four equal parts.
                    const int q = (y < H - 1 ? 0 : 2) + (x < W - 1 ? 0 : 1);
                    quadrant[q] += hit;
                    ++quadrantTotal[q];
                }
            }
        }
        out->levels[k - 1] = levelOf(hits, dw * dh);
        if (k == 1) {
            out->spread = 0;
            for (int q = 0; q < 4; ++q) {
                const DQZWORD l = levelOf(quadrant[q], quadrantTotal[q]);
                if (l > out->spread)
                    out->spread = l;
            }
        }
    }
    // The slots must be null again, because EBSCalc runs several estimates in a row on the same
    // block.
    for (uint8_t *&image : work->images) {
        std::free(image);
        image = nullptr;
    }
    return TRMFree(&trm) == 0 ? 0 : -1;
}

}  // namespace

extern "C" {

int32_t EBSZeroMemory(void *address, DQZWORD size)
{
    if (address && size)
        std::memset(address, 0, size);
    return 0;
}

// The source comes first, unlike memcpy. The areas may overlap, and a null pointer or zero size
// copies nothing but still returns 0.
int32_t EBSCopyMemory(const void *source, void *destination, DQZWORD size)
{
    if (source && destination && size)
        std::memmove(destination, source, size);
    return 0;
}

int32_t EstimateBlurredLevel1(EBSWORK *work, const void *pixels, const EBSINFO *info)
{
    Estimate e{};
    const int32_t status = estimate(work, pixels, info, 1, &e);
    if (status != 0)
        return status;
    // The results are written only after success. `combined` carries the largest quadrant level
    // here, which the nine-window mode of EBSCalc reads as its spread.
    work->level = e.levels[0];
    work->combined = e.spread;
    return 0;
}

int32_t EstimateBlurredLevel2(EBSWORK *work, const void *pixels, const EBSINFO *info)
{
    Estimate e{};
    const int32_t status = estimate(work, pixels, info, 2, &e);
    if (status != 0)
        return status;
    work->level = e.levels[0];
    work->secondLevel = e.levels[1];
    // The second scale adds a third of what exceeds 300: levels 400 and 600 give 500. At exactly
    // 300 it adds nothing, so the value does not jump there.
    work->combined = e.levels[1] >= 300 ? e.levels[0] + (e.levels[1] - 300) / 3 : e.levels[0];
    return 0;
}

int32_t EstimateBlurredLevel3(EBSWORK *work, const void *pixels, const EBSINFO *info)
{
    Estimate e{};
    const int32_t status = estimate(work, pixels, info, 3, &e);
    if (status != 0)
        return status;
    work->level = e.levels[0];
    work->secondLevel = e.levels[1];
    work->thirdLevel = e.levels[2];
    work->combined = 0;  // no combined value for three scales; never a stale one
    return 0;
}

// *handle must be 0 on entry, so that an existing block is not lost. calloc leaves every buffer
// pointer null, as estimate and EBSCalc require.
int32_t EBSInit(DQZWORD *handle, DQZWORD *progress)
{
    if (!handle || *handle)
        return -1;
    auto *work = static_cast<EBSWORK *>(std::calloc(1, sizeof(EBSWORK)));
    if (!work)
        return -2;
    work->tag = kTag;
    *handle = reinterpret_cast<DQZWORD>(work);
    report(progress, 0, 0);
    return 0;
}

// The types ending in 2 measure the given window at one, two or three scales. The types ending in
// 1 measure the given regions or, without any, nine fixed windows. Their level arrays stay in the
// block, and while one is there a further call returns -1.
int32_t EBSCalc(DQZWORD *handle, const void *pixels, const EBSINFO *info, const EBSREGIONS *regions, DQZWORD type,
                DQZWORD unused)
{
    (void)unused;
    EBSWORK *work = blockOf(handle);
    if (!work || !pixels || !info || work->windowLevels || work->reserved1 || work->reserved2 || work->regionLevels)
        return -1;
    switch (type) {
    case 2:
    case 0x80000002u:
        return EstimateBlurredLevel1(work, pixels, info);
    case 0x40000002u:
        return EstimateBlurredLevel2(work, pixels, info);
    case 0x20000002u:
        return EstimateBlurredLevel3(work, pixels, info);
    case 1:
    case 0x80000001u:
        break;
    default:
        return -1;
    }
    EBSINFO window = *info;
    if (regions && regions->count) {
        if (!regions->regions)
            return -1;
        const DQZWORD n = regions->count;
        work->regionLevels = static_cast<DQZWORD *>(std::calloc(n, sizeof(DQZWORD)));
        if (!work->regionLevels)
            return -2;
        work->regionCount = n;
        DQZWORD sum = 0, maximum = 0;
        for (DQZWORD i = 0; i < n; ++i) {
            // A region is four x, y pairs. Its bounding box is measured, so a tilted quadrilateral
            // includes some of its surroundings.
            const DQZWORD *q = regions->regions + i * 8;
            DQZWORD x0 = q[0], x1 = q[0], y0 = q[1], y1 = q[1];
            for (int k = 1; k < 4; ++k) {
                x0 = q[k * 2] < x0 ? q[k * 2] : x0;
                x1 = q[k * 2] > x1 ? q[k * 2] : x1;
                y0 = q[k * 2 + 1] < y0 ? q[k * 2 + 1] : y0;
                y1 = q[k * 2 + 1] > y1 ? q[k * 2 + 1] : y1;
            }
            window.x = DQZSWORD(x0);
            window.y = DQZSWORD(y0);
            // Both extremes belong to the box: corners at 10 and 41 make a width of 32, the
            // smallest that estimate accepts.
            window.w = DQZSWORD(x1 - x0 + 1);
            window.h = DQZSWORD(y1 - y0 + 1);
            const int32_t status = EstimateBlurredLevel1(work, pixels, &window);
            if (status != 0)
                return status;
            work->regionLevels[i] = work->level;
            sum += work->level;
            maximum = work->level > maximum ? work->level : maximum;
        }
        work->maximumLevel = maximum;
        work->meanLevel = sum / n;
        work->reserved = 0;
        work->combined = work->meanLevel;
        return 0;
    }
    const DQZWORD W = info->width, H = info->height, m = W < H ? W : H;
    if (m < 240)
        return -1;
    // The windows fit inside the image at both sizes. With m = 240 the outermost centre is 40 from
    // the edge and half a window is 32; with m = 720 it is 120 against 64.
    const DQZWORD e = m < 720 ? 64 : 128;
    work->windowLevels = static_cast<DQZWORD *>(std::calloc(9, sizeof(DQZWORD)));
    if (!work->windowLevels)
        return -2;
    const DQZWORD centres[9][2] = {{W / 2, H / 2},     {W / 3, H / 3},         {2 * W / 3, H / 3},
                                   {W / 3, 2 * H / 3}, {2 * W / 3, 2 * H / 3}, {W / 2, H / 6},
                                   {W / 6, H / 2},     {5 * W / 6, H / 2},     {W / 2, 5 * H / 6}};
    DQZWORD spreads[9], sum = 0;
    for (int i = 0; i < 9; ++i) {
        window.x = DQZSWORD(centres[i][0] - e / 2);
        window.y = DQZSWORD(centres[i][1] - e / 2);
        window.w = window.h = DQZSWORD(e);
        const int32_t status = EstimateBlurredLevel1(work, pixels, &window);
        if (status != 0)
            return status;
        work->windowLevels[i] = work->level;
        // EstimateBlurredLevel1 overwrites `combined` on each call, so it has to be saved here.
        spreads[i] = work->combined;
        sum += work->level;
    }
    work->meanLevel = sum / 9;
    for (int i = 1; i < 9; ++i)  // descending, to read the largest and the fourth largest
        for (int j = i; j > 0 && spreads[j - 1] < spreads[j]; --j) {
            DQZWORD t = spreads[j];
            spreads[j] = spreads[j - 1];
            spreads[j - 1] = t;
        }
    DQZWORD score = spreads[0] - spreads[3];
    // sum >= 9 is the condition for a mean of at least 1, so the division is defined. Spreads of
    // 300 and 180 with a mean of 240 give 120 * 100 / 240 = 50. Below that the plain difference
    // remains.
    if (sum >= 9)
        score = score * 100 / work->meanLevel;
    work->combined = score;
    return 0;
}

// Copies results that EBSCalc left in the block, so `type` should be the one that was calculated.
// The first value of type 1 is the combined one, followed by the single levels.
int32_t EBSExec(DQZWORD *handle, void *output, DQZWORD size, DQZWORD type, DQZWORD *progress)
{
    EBSWORK *work = blockOf(handle);
    if (!work || !output)
        return -1;
    auto *out = static_cast<DQZWORD *>(output);
    const DQZWORD room = size / sizeof(DQZWORD);
    // size is in bytes. Values that do not fit are dropped without an error, so a caller can ask
    // for just the first ones.
    auto put = [&](DQZWORD i, DQZWORD v) {
        if (i < room)
            out[i] = v;
    };
    switch (type) {
    case 1:
    case 0x80000001u:
        if (work->regionCount) {
            if (!work->regionLevels)
                return -1;
            put(0, work->combined);
            for (DQZWORD i = 0; i < work->regionCount; ++i)
                put(1 + i, work->regionLevels[i]);
        } else {
            if (!work->windowLevels)
                return -1;
            put(0, work->combined);
            for (DQZWORD i = 0; i < 9; ++i)
                put(1 + i, work->windowLevels[i]);
        }
        break;
    case 2:
    case 0x80000002u:
        put(0, work->level);
        break;
    case 0x20000002u:
        put(0, work->level);
        put(1, work->secondLevel);
        put(2, work->thirdLevel);
        put(3, work->combined);
        break;
    case 0x40000002u:
        put(0, work->level);
        put(1, work->secondLevel);
        put(2, work->combined);
        break;
    default:
        return -1;
    }
    report(progress, 1, 100);
    return 0;
}

int32_t EBSFree(DQZWORD *handle, DQZWORD *progress)
{
    EBSWORK *work = blockOf(handle);
    if (!work)
        return -1;
    for (uint8_t *image : work->images)
        std::free(image);
    std::free(work->windowLevels);
    std::free(work->reserved1);
    std::free(work->reserved2);
    std::free(work->regionLevels);
    // Comes after the buffers are freed, since it wipes their pointers. It also clears the tag,
    // and the handle is then set to 0, so a second call with the same handle variable returns -1.
    std::memset(work, 0, sizeof(EBSWORK));
    std::free(work);
    *handle = 0;
    report(progress, 0xFFFFFFFFu, 100);
    return 0;
}

}  // extern "C"
