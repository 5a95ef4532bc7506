// Feature points and motion vectors. Every loop order, threshold and tie rule below
// decides which points are found and which vectors win, so they follow the intended
// arithmetic exactly; nothing here is floating point.
#include "framecorrect/FPV.h"

#include <cstdlib>
#include <cstring>

namespace {

// Finds corner points in one image and tracks points from a reference image into another of equal
// size, with the state held in an FPVWORK block behind an integer handle. FPVCalc halves the frame
// and an edge image, takes the strongest corner of each grid block and hands corners out by rank.
// FPVExec works in two steps: a call with a reference stores its pyramid and the points, and a
// later call with a frame builds a matching pyramid and refines the vectors from the coarsest
// level to full size. Results are 0, -1 for rejected input or state, and -2 for a failed
// allocation.
constexpr DQZWORD kTag = 0x4650564C;  // 'FPVL'
// A pixel is tested as a corner only when its gate value is strictly above this.
constexpr uint32_t kGate = 16448;
// On each of the four axes through a pixel, at least one neighbour must differ from it by more
// than this.
constexpr uint32_t kCornerStep = 2570;

// Read together with kAroundDY under one index, this lists the 5 x 5 patch row by row; index 7,
// for example, is dx 0, dy -1.
constexpr DQZSWORD kAroundDX[25] = {-2, -1, 0, 1, 2, -2, -1, 0, 1, 2, -2, -1, 0, 1, 2,
                                    -2, -1, 0, 1, 2, -2, -1, 0, 1, 2};
constexpr DQZSWORD kAroundDY[25] = {-2, -2, -2, -2, -2, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0,
                                    1, 1, 1, 1, 1, 2, 2, 2, 2, 2};

// A handle that is null, still zero or lacks the tag yields nullptr, which the callers turn into
// -1.
FPVWORK *blockOf(DQZWORD *handle)
{
    if (!handle || !*handle)
        return nullptr;
    auto *work = reinterpret_cast<FPVWORK *>(*handle);
    return work->tag == kTag ? work : nullptr;
}

// Nulling each slot lets a pyramid that was only partly built be released again, either by the
// next build or by FPVFree.
void freePyramid(uint16_t **levels)
{
    for (int i = 0; i < 5; ++i) {
        std::free(levels[i]);
        levels[i] = nullptr;
    }
}

// Comparing first keeps the unsigned subtraction from wrapping below zero.
inline uint32_t absDiff(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

// Block layout along one direction of the half-size image.
struct Span { DQZWORD start, size; };

// Cuts a length into 15-pixel blocks and returns their number; with a null out it only counts, so
// callers can check their capacity first. The return value is not clipped to capacity.
DQZWORD spansOf(DQZWORD length, Span *out, DQZWORD capacity)
{
    DQZWORD q = length / 15, r = length % 15;
    // A remainder of 5 or more becomes a block of its own, and a smaller one is left out of the
    // search. Length 100 gives 7 blocks; length 92 gives 6, and its last two pixels belong to
    // none.
    DQZWORD count = r >= 5 ? q + 1 : q;
    DQZWORD lastSize = r >= 5 ? r : 15;
    if (!out)
        return count;
    for (DQZWORD k = 0; k < count && k < capacity; ++k) {
        if (k + 1 == count) {
            // The last block ends one pixel early so that the corner test can read a neighbour
            // beyond it. For length 100 it is {90, 9}: positions 90 to 98, with 99 still inside
            // the image.
            out[k] = {15 * (count - 1), lastSize - 1};
        } else if (k == 0) {
            // Position 0 is skipped because it has no left or upper neighbour.
            out[k] = {1, 14};
        } else {
            out[k] = {15 * k, 15};
        }
    }
    // A single block row would touch the image border with the 3 x 3 corner test;
    // keep it one pixel inside on both sides.
    if (count == 1) {
        if (length < 3)
            return 0;
        out[0] = {1, length - 2};
    }
    return count;
}

}  // namespace

extern "C" {

// Unlike memset, a size of zero counts as an error here.
int32_t FPVZeroMemory(void *address, DQZWORD size)
{
    if (!address || size == 0)
        return -1;
    std::memset(address, 0, size);
    return 0;
}

// The source and destination may overlap, since memmove does the copying.
int32_t FPVCopyMemory(const void *source, void *destination, DQZWORD size)
{
    if (!source || !destination || size == 0)
        return -1;
    std::memmove(destination, source, size);
    return 0;
}

// The handle must hold zero on entry, so a live block can't be overwritten and lost. The zeroed
// allocation matters: later calls free these pointers or test them for null before anything was
// stored in them.
int32_t FPVInit(DQZWORD *handle)
{
    if (!handle || *handle)
        return -1;
    auto *work = static_cast<FPVWORK *>(std::calloc(1, sizeof(FPVWORK)));
    if (!work)
        return -2;
    work->tag = kTag;
    *handle = reinterpret_cast<DQZWORD>(work);
    return 0;
}

// Works at any stage of use, because members that were never allocated are null and free ignores
// null. The handle is set to zero at the end, so a second call returns -1.
int32_t FPVFree(DQZWORD *handle)
{
    FPVWORK *work = blockOf(handle);
    if (!work)
        return -1;
    std::free(work->luminance);
    std::free(work->gate);
    std::free(work->ranked);
    std::free(work->blocks);
    freePyramid(work->reference);
    freePyramid(work->frame);
    std::free(work->points);
    std::free(work->levelPoints);
    std::free(work->vectors[0]);
    std::free(work->vectors[1]);
    std::free(work->weights[0]);
    std::free(work->weights[1]);
    std::memset(work, 0, sizeof(FPVWORK));
    std::free(work);
    *handle = 0;
    return 0;
}

// Repacks four-component pixels at full size. The hundreds digit of code gives the input depth (1
// for 8 bits, 2 for 16). The units digit picks the components: 1 all four, 2 the first three, 3
// the fourth only; 4 to 6 pick the same from 8-bit input but write 16 bits. Output rows are packed
// without padding.
int32_t CreateFullDIB(const void *source, void *destination, DQZWORD width, DQZWORD height,
                      DQZWORD sourceRowBytes, DQZWORD code)
{
    if (!source || !destination)
        return -1;
    const auto *src = static_cast<const uint8_t *>(source);
    DQZWORD hundreds = code / 100, units = code % 100;
    if ((hundreds != 1 && hundreds != 2) || units < 1 || units > 6 || (hundreds == 2 && units > 3))
        return -1;
    auto *d8 = static_cast<uint8_t *>(destination);
    auto *d16 = static_cast<uint16_t *>(destination);
    for (DQZWORD y = 0; y < height; ++y) {
        const uint8_t *row = src + y * sourceRowBytes;
        for (DQZWORD x = 0; x < width; ++x) {
            uint32_t v[4];
            if (hundreds == 1) {
                for (int c = 0; c < 4; ++c)
                    v[c] = row[x * 4 + c];
            } else {
                const auto *p = reinterpret_cast<const uint16_t *>(row) + x * 4;
                for (int c = 0; c < 4; ++c)
                    v[c] = p[c];
            }
            // Multiplying by 257 stretches 8 bits over the full 16-bit range: 255 becomes 65535
            // and 0 stays 0.
            uint32_t mul = (hundreds == 1 && units >= 4) ? 257 : 1;
            bool wide = hundreds == 2 || units >= 4;
            DQZWORD u = units > 3 ? units - 3 : units;
            int first = u == 3 ? 3 : 0, last = u == 1 ? 4 : (u == 2 ? 3 : 4);
            for (int c = first; c < last; ++c) {
                if (wide)
                    *d16++ = static_cast<uint16_t>(v[c] * mul);
                else
                    *d8++ = static_cast<uint8_t>(v[c]);
            }
        }
    }
    return 0;
}

// Averages each 2 x 2 group of pixels into one, using the codes of CreateFullDIB plus 301, which
// reads and writes three 16-bit components per pixel. An odd last column or row is dropped.
int32_t CreateHalfDIB(const void *source, void *destination, DQZWORD width, DQZWORD height,
                      DQZWORD sourceRowBytes, DQZWORD code)
{
    if (!source || !destination)
        return -1;
    DQZWORD hundreds = code / 100, units = code % 100;
    bool valid = (hundreds == 1 && units >= 1 && units <= 6) || (hundreds == 2 && units >= 1 && units <= 3)
        || code == 301;
    if (!valid)
        return -1;
    // An image too small to halve counts as success with nothing written, so small pyramid levels
    // don't stop CreateMultiDIB.
    if (width < 2 || height < 2)
        return 0;
    const auto *src = static_cast<const uint8_t *>(source);
    DQZWORD hw = width / 2, hh = height / 2;
    int components = hundreds == 3 ? 3 : 4;
    auto *d8 = static_cast<uint8_t *>(destination);
    auto *d16 = static_cast<uint16_t *>(destination);
    for (DQZWORD y = 0; y < hh; ++y) {
        const uint8_t *r0 = src + (2 * y) * sourceRowBytes;
        const uint8_t *r1 = r0 + sourceRowBytes;
        for (DQZWORD x = 0; x < hw; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int c = 0; c < components; ++c) {
                if (hundreds == 1) {
                    sum[c] = uint32_t(r0[(2 * x) * 4 + c]) + r0[(2 * x + 1) * 4 + c] + r1[(2 * x) * 4 + c]
                        + r1[(2 * x + 1) * 4 + c];
                } else {
                    const auto *p0 = reinterpret_cast<const uint16_t *>(r0);
                    const auto *p1 = reinterpret_cast<const uint16_t *>(r1);
                    DQZWORD a = (2 * x) * components + c, b = (2 * x + 1) * components + c;
                    sum[c] = uint32_t(p0[a]) + p0[b] + p1[a] + p1[b];
                }
            }
            if (code == 301) {
                for (int c = 0; c < 3; ++c)
                    *d16++ = static_cast<uint16_t>(sum[c] >> 2);
                continue;
            }
            bool wide = hundreds == 2 || units >= 4;
            uint32_t mul = (hundreds == 1 && units >= 4) ? 257 : 1;
            DQZWORD u = units > 3 ? units - 3 : units;
            int first = u == 3 ? 3 : 0, last = u == 2 ? 3 : 4;
            for (int c = first; c < last; ++c) {
                // Widening before the division keeps the fraction of the average. Samples 10, 11,
                // 11, 11 sum to 43, and 43 * 257 / 4 gives 2762, where averaging first would give
                // 10 * 257 = 2570. The largest sum, 1020, still ends at 65535.
                if (wide)
                    *d16++ = static_cast<uint16_t>((sum[c] * mul) >> 2);
                else
                    *d8++ = static_cast<uint8_t>(sum[c] >> 2);
            }
        }
    }
    return 0;
}

// Scores a pixel by its weakest axis: each axis counts the larger of its two neighbour
// differences, and the smallest of the four is the score. Axis values 4000, 3000, 9000 and 5000
// score 3000. An edge thus fails, because the pixels along it hardly differ.
int32_t PickupCorner_TypeY(FPVWORK *work, DQZWORD rowLength, DQZWORD height)
{
    if (!work || !work->luminance || !work->gate || !work->blocks)
        return -1;
    (void)height;
    const uint16_t *lum = work->luminance;
    const uint16_t *gate = work->gate;
    const DQZSWORD w = static_cast<DQZSWORD>(rowLength);
    // Axis neighbour offsets: (upper-left, lower-right), (up, down), (upper-right, lower-left), (left, right).
    const DQZSWORD axis[4][2] = {{-w - 1, w + 1}, {-w, w}, {-w + 1, w - 1}, {-1, 1}};
    for (DQZWORD b = 0; b < work->blockCount; ++b) {
        FPVFIELD &f = work->blocks[b];
        for (DQZWORD y = f.y; y < f.y + f.height; ++y) {
            for (DQZWORD x = f.x; x < f.x + f.width; ++x) {
                DQZSWORD at = static_cast<DQZSWORD>(y * rowLength + x);
                if (gate[at] <= kGate)
                    continue;
                uint32_t c = lum[at];
                uint32_t score = 0xFFFFFFFFu;
                bool ok = true;
                for (int k = 0; k < 4 && ok; ++k) {
                    // No bounds check is needed, since the blocks from spansOf stay one pixel
                    // inside the image on every side.
                    uint32_t a = absDiff(c, lum[at + axis[k][0]]);
                    uint32_t bb = absDiff(c, lum[at + axis[k][1]]);
                    if (!(a > kCornerStep || bb > kCornerStep)) {
                        ok = false;
                        break;
                    }
                    uint32_t v = a > bb ? a : bb;
                    if (v < score)
                        score = v;
                }
                if (!ok)
                    continue;
                // On equal scores the later pixel in scan order wins. An accepted score is above
                // kCornerStep, so a block score of 0 means that no corner was found.
                if (score >= f.score) {
                    f.score = score;
                    f.bestX = x;
                    f.bestY = y;
                }
            }
        }
    }
    return 0;
}

// Fills work->blocks and work->ranked from the frame and its edge image, both read as four 16-bit
// components per pixel in packed rows of info->width pixels.
int32_t DetectFeaturePoint(FPVWORK *work, const void *frame, const FPVINFO *info, const void *edge)
{
    if (!work || !frame || !info || !edge)
        return -1;
    // Blocks and ranked stay allocated after a run, so a handle accepts one detection until it is
    // freed and created again.
    if (work->luminance || work->gate || work->blocks || work->ranked)
        return -1;
    DQZWORD W = info->width / 2, H = info->height / 2;
    DQZWORD cols = spansOf(W, nullptr, 0), rows = spansOf(H, nullptr, 0);
    if (W == 0 || H == 0 || cols == 0 || rows == 0)
        return -1;
    Span colSpan[512], rowSpan[512];
    if (cols > 512 || rows > 512) {
        // Frames wider than 15360 pixels are beyond any movie this library serves.
        return -1;
    }
    cols = spansOf(W, colSpan, 512);
    rows = spansOf(H, rowSpan, 512);
    if (cols == 0 || rows == 0)
        return -1;
    DQZWORD count = cols * rows;
    work->blocks = static_cast<FPVFIELD *>(std::malloc(count * sizeof(FPVFIELD)));
    if (!work->blocks)
        return -2;
    // Scores have to start at zero, both for the comparison in PickupCorner_TypeY and for the
    // count of blocks with a corner.
    if (FPVZeroMemory(work->blocks, count * sizeof(FPVFIELD)) != 0)
        return -1;
    work->blockCount = count;
    for (DQZWORD r = 0; r < rows; ++r) {
        for (DQZWORD c = 0; c < cols; ++c) {
            FPVFIELD &f = work->blocks[r * cols + c];
            f.number = r * cols + c;
            f.x = colSpan[c].start;
            f.y = rowSpan[r].start;
            f.width = colSpan[c].size;
            f.height = rowSpan[r].size;
        }
    }
    // Code 203 keeps only the fourth component, so both planes need a single 16-bit sample per
    // half-size pixel.
    work->luminance = static_cast<uint16_t *>(std::malloc(W * H * 2));
    work->gate = static_cast<uint16_t *>(std::malloc(W * H * 2));
    if (!work->luminance || !work->gate)
        return -2;
    if (CreateHalfDIB(frame, work->luminance, info->width, info->height, 8 * info->width, 203) != 0
        || CreateHalfDIB(edge, work->gate, info->width, info->height, 8 * info->width, 203) != 0)
        return -1;
    if (PickupCorner_TypeY(work, W, H) != 0)
        return -1;
    DQZWORD n = 0;
    for (DQZWORD b = 0; b < count; ++b) {
        // Corners were found at half size; doubling gives full-size coordinates, so 40 becomes 80,
        // the first column of the averaged pair.
        work->blocks[b].bestX *= 2;
        work->blocks[b].bestY *= 2;
        if (work->blocks[b].score != 0)
            ++n;
    }
    // With no corner at all one entry is still requested, because malloc(0) may return null and
    // would look like a failure.
    work->ranked = static_cast<FPVTRUST *>(std::malloc((n ? n : 1) * sizeof(FPVTRUST)));
    if (!work->ranked)
        return -2;
    DQZWORD k = 0;
    for (DQZWORD b = 0; b < count; ++b) {
        if (work->blocks[b].score != 0)
            work->ranked[k++] = {work->blocks[b].number, work->blocks[b].score};
    }
    work->rankedCount = n;
    // Gapped insertion sort, strongest first; it is not stable, and the order it gives
    // among equal scores is the order the points are handed out in.
    if (n >= 2) {
        // The gap is halved down to 1, and that last pass is a plain insertion sort which
        // completes the order. For n = 10 the gaps are 5, 2 and 1.
        for (DQZWORD gap = n / 2; gap > 0; gap /= 2) {
            for (DQZWORD i = gap; i < n; ++i) {
                for (DQZWORD j = i; j >= gap && work->ranked[j - gap].score < work->ranked[j].score; j -= gap) {
                    FPVTRUST t = work->ranked[j];
                    work->ranked[j] = work->ranked[j - gap];
                    work->ranked[j - gap] = t;
                }
            }
        }
    }
    std::free(work->luminance);
    std::free(work->gate);
    work->luminance = nullptr;
    work->gate = nullptr;
    return 0;
}

// On entry *count is the room in points, on return the number written, which may be 0 on success.
// The call also overwrites info->rowBytes with the packed row size.
int32_t FPVCalc(DQZWORD *handle, const void *frame, FPVINFO *info, const void *edge, DQZPOINT *points,
                DQZWORD *count)
{
    FPVWORK *work = blockOf(handle);
    if (!work || !frame || !info || !edge || !points || !count)
        return -1;
    if (info->type != 16 || info->bits != 16)
        return -1;
    info->rowBytes = 8 * info->width;
    int32_t status = DetectFeaturePoint(work, frame, info, edge);
    if (status != 0)
        return status;
    DQZWORD n = *count < work->rankedCount ? *count : work->rankedCount;
    for (DQZWORD i = 0; i < n; ++i) {
        const FPVFIELD &f = work->blocks[work->ranked[i].number];
        points[i] = {f.bestX, f.bestY};
    }
    *count = n;
    work->calculated = 1;
    return 0;
}

// Builds five levels of three 16-bit components, each half the size of the one before. A non-null
// reference selects the reference pyramid and records the level sizes; otherwise the frame pyramid
// is built and must match them. A 1920 x 1080 image gives 960 x 540, 480 x 270, 240 x 135 and 120
// x 67.
int32_t CreateMultiDIB(FPVWORK *work, const void *reference, const FPVINFO *referenceInfo, const void *frame,
                       const FPVINFO *frameInfo)
{
    if (!work)
        return -1;
    bool isReference = reference != nullptr;
    const void *src = isReference ? reference : frame;
    const FPVINFO *info = isReference ? referenceInfo : frameInfo;
    if (!src || !info || info->type != 16 || info->bits != 16)
        return -1;
    uint16_t **levels = isReference ? work->reference : work->frame;
    // The old pyramid goes before the size check, so a frame of the wrong size leaves no frame
    // pyramid behind.
    freePyramid(levels);
    DQZWORD w = info->width, h = info->height;
    if (!isReference && (w != work->levelWidth[0] || h != work->levelHeight[0]))
        return -1;
    // Six bytes hold one pixel; the extra pixel keeps the request above zero when a level shrinks
    // to nothing.
    levels[0] = static_cast<uint16_t *>(std::malloc((w * h + 1) * 6));
    if (!levels[0])
        return -2;
    if (CreateFullDIB(src, levels[0], w, h, 8 * w, 202) != 0)
        return -1;
    if (isReference) {
        work->levelWidth[0] = w;
        work->levelHeight[0] = h;
    }
    for (int k = 1; k < 5; ++k) {
        DQZWORD pw = w, ph = h;
        w /= 2;
        h /= 2;
        if (isReference) {
            work->levelWidth[k] = w;
            work->levelHeight[k] = h;
        } else if (w != work->levelWidth[k] || h != work->levelHeight[k]) {
            return -1;
        }
        levels[k] = static_cast<uint16_t *>(std::malloc((w * h + 1) * 6));
        if (!levels[k])
            return -2;
        if (CreateHalfDIB(levels[k - 1], levels[k], pw, ph, pw * 6, 301) != 0)
            return -1;
    }
    return 0;
}

// Keeps its own copy of the points, so the caller's array need not outlive the call. levelPoints
// is dropped because it was sized for the previous count.
int32_t SetupFeaturePoint(FPVWORK *work, const DQZPOINT *points, DQZWORD count)
{
    if (!work || !points || count == 0)
        return -1;
    std::free(work->points);
    std::free(work->levelPoints);
    work->levelPoints = nullptr;
    work->points = static_cast<DQZPOINT *>(std::malloc(count * sizeof(DQZPOINT)));
    if (!work->points) {
        // A zero count makes FPVExec refuse frames until points are set again, as it accepts no
        // count of zero.
        work->pointCount = 0;
        return -2;
    }
    std::memcpy(work->points, points, count * sizeof(DQZPOINT));
    work->pointCount = count;
    return 0;
}

// Moves each vector to the best of up to 25 positions around its current target, comparing 5 x 5
// patches by the sum of absolute differences over three components. Points that can't be matched
// keep their vector and get weight 0.
int32_t UpdateMotionVector(const uint16_t *reference, const uint16_t *frame, const DQZPOINT *points,
                           DQZVECTOR *vectors, DQZWORD *weights, DQZWORD width, DQZWORD height, DQZWORD count)
{
    if (!reference || !frame || !points || !vectors)
        return -1;
    const DQZSWORD W = static_cast<DQZSWORD>(width), H = static_cast<DQZSWORD>(height);
    for (DQZWORD i = 0; i < count; ++i) {
        if (weights)
            weights[i] = 0;
        const DQZSWORD x = static_cast<DQZSWORD>(points[i].x), y = static_cast<DQZSWORD>(points[i].y);
        const DQZSWORD vx = vectors[i].dx, vy = vectors[i].dy;
        // The patch reaches two pixels each way, so a point nearer to the border has no complete
        // patch.
        if (!(x >= 2 && x < W - 2 && y >= 2 && y < H - 2))
            continue;
        if (!(x + vx >= 0 && x + vx < W && y + vy >= 0 && y + vy < H))
            continue;
        uint32_t best = 0xFFFFFFFFu, previous = 0xFFFFFFFFu;
        DQZSWORD winX = 0, winY = 0;
        bool used = false;
        for (DQZSWORD ty = y + vy - 2; ty <= y + vy + 2; ++ty) {
            for (DQZSWORD tx = x + vx - 2; tx <= x + vx + 2; ++tx) {
                // Candidates whose patch would cross the frame border are left out, so fewer than
                // 25 may be compared.
                if (!(tx >= 2 && tx < W - 2 && ty >= 2 && ty < H - 2))
                    continue;
                uint32_t cost = 0;
                for (int k = 0; k < 25; ++k) {
                    const uint16_t *a = reference + ((y + kAroundDY[k]) * W + (x + kAroundDX[k])) * 3;
                    const uint16_t *b = frame + ((ty + kAroundDY[k]) * W + (tx + kAroundDX[k])) * 3;
                    cost += absDiff(a[0], b[0]) + absDiff(a[1], b[1]) + absDiff(a[2], b[2]);
                }
                used = true;
                // previous is the cost that the winner replaced, which need not be the second
                // lowest: costs 9000, 5000, 7000 in scan order leave best 5000 and previous 9000.
                // An equal cost also replaces the winner and brings the gap to 0.
                if (cost <= best) {
                    previous = best;
                    best = cost;
                    winX = tx;
                    winY = ty;
                }
            }
        }
        if (!used)
            continue;
        vectors[i] = {winX - x, winY - y};
        // 4915125 is the largest possible cost, 25 pixels * 3 components * 65535. A perfect match
        // weighs 149 and a cost of 2000000 weighs 88. A gap of 749 or less, as in a flat area
        // where positions tie, weighs 0, so the vector has no say in smoothing.
        if (weights)
            weights[i] = (previous - best > 749) ? (4915125u - best) / 32768u : 0;
    }
    return 0;
}

// Replaces each vector by the weighted mean of the vectors whose points lie within the radius, its
// own included. The input and output arrays must be distinct, because inputs are still read while
// outputs are written. The input vectors are changed too: they are left multiplied by 256.
int32_t SmoothMotionVector(DQZVECTOR *vectorsIn, DQZVECTOR *vectorsOut, DQZWORD *weightsIn, DQZWORD *weightsOut,
                           const DQZPOINT *points, DQZWORD count, DQZWORD passes, DQZWORD squaredRadius)
{
    if (!vectorsIn || !vectorsOut || !weightsIn || !weightsOut || !points)
        return -1;
    // Eight fraction bits keep the means from being cut to whole pixels between passes.
    for (DQZWORD i = 0; i < count; ++i) {
        vectorsIn[i].dx *= 256;
        vectorsIn[i].dy *= 256;
    }
    // Zero passes count as one, so the output arrays are filled in either case.
    for (DQZWORD pass = 0; pass < (passes ? passes : 1); ++pass) {
        if (pass > 0) {
            std::memcpy(vectorsIn, vectorsOut, count * sizeof(DQZVECTOR));
            std::memcpy(weightsIn, weightsOut, count * sizeof(DQZWORD));
        }
        for (DQZWORD i = 0; i < count; ++i) {
            const DQZSWORD xi = static_cast<DQZSWORD>(points[i].x), yi = static_cast<DQZSWORD>(points[i].y);
            int64_t sw = 0, sww = 0, sdx = 0, sdy = 0;
            for (DQZWORD j = 0; j < count; ++j) {
                const DQZSWORD ddx = static_cast<DQZSWORD>(points[j].x) - xi;
                const DQZSWORD ddy = static_cast<DQZSWORD>(points[j].y) - yi;
                if (static_cast<DQZWORD>(ddx * ddx + ddy * ddy) > squaredRadius)
                    continue;
                const int64_t w = static_cast<int64_t>(weightsIn[j]);
                sw += w;
                sww += w * w;
                sdx += w * vectorsIn[j].dx;
                sdy += w * vectorsIn[j].dy;
            }
            if (sw != 0) {
                // Vectors 2 and 5 with weights 100 and 50 give (512 * 100 + 1280 * 50) / 150 =
                // 768, which is 3 after the final shift. The new weight is (10000 + 2500) / 150 =
                // 83, so strong vectors dominate it.
                vectorsOut[i] = {static_cast<DQZSWORD>(sdx / sw), static_cast<DQZSWORD>(sdy / sw)};
                weightsOut[i] = static_cast<DQZWORD>(sww / sw);
            } else {
                // Without any weight in reach there is no mean to take, and dividing would be by
                // zero.
                vectorsOut[i] = vectorsIn[i];
                weightsOut[i] = weightsIn[i];
            }
        }
    }
    for (DQZWORD i = 0; i < count; ++i) {
        vectorsOut[i].dx >>= 8;
        vectorsOut[i].dy >>= 8;
    }
    return 0;
}

// Needs the reference pyramid, the frame pyramid and the points in place. With two pixels of
// search per level, a vector can reach at most 2 * (16 + 8 + 4 + 2 + 1) = 62 pixels along each
// axis.
int32_t DetectMotionVector(FPVWORK *work, DQZVECTOR *vectors)
{
    if (!work || !vectors || !work->points || work->pointCount == 0)
        return -1;
    const DQZWORD n = work->pointCount;
    for (int k = 0; k < 2; ++k) {
        std::free(work->vectors[k]);
        std::free(work->weights[k]);
        // Zeroed vectors are the starting guess at the coarsest level. Freeing first also clears
        // what a failed earlier run left behind.
        work->vectors[k] = static_cast<DQZVECTOR *>(std::calloc(n, sizeof(DQZVECTOR)));
        work->weights[k] = static_cast<DQZWORD *>(std::calloc(n, sizeof(DQZWORD)));
    }
    std::free(work->levelPoints);
    work->levelPoints = static_cast<DQZPOINT *>(std::malloc(n * sizeof(DQZPOINT)));
    if (!work->vectors[0] || !work->vectors[1] || !work->weights[0] || !work->weights[1] || !work->levelPoints)
        return -2;
    int current = 0;
    for (int level = 4; level >= 1; --level) {
        for (DQZWORD i = 0; i < n; ++i)
            work->levelPoints[i] = {work->points[i].x >> level, work->points[i].y >> level};
        if (UpdateMotionVector(work->reference[level], work->frame[level], work->levelPoints,
                               work->vectors[current], work->weights[current], work->levelWidth[level],
                               work->levelHeight[level], n) != 0)
            return -1;
        if (level > 1) {
            const DQZWORD lw = work->levelWidth[level];
            // This is a squared distance, equal to about 0.47 of the level width: a width of 120
            // gives 3200, or some 56 pixels.
            const DQZWORD radius = (2 * lw * lw) / 9;
            if (SmoothMotionVector(work->vectors[current], work->vectors[1 - current], work->weights[current],
                                   work->weights[1 - current], work->levelPoints, n, 1, radius) != 0)
                return -1;
            // The smoothed result lies in the other buffer, so the two swap roles and the old
            // input becomes the next output.
            current = 1 - current;
        }
        // One pixel here is two pixels on the next finer level, so the vectors are doubled before
        // they serve as its starting guess.
        for (DQZWORD i = 0; i < n; ++i) {
            work->vectors[current][i].dx *= 2;
            work->vectors[current][i].dy *= 2;
        }
    }
    // The full-size step takes no weights, since no smoothing follows it.
    if (UpdateMotionVector(work->reference[0], work->frame[0], work->points, work->vectors[current], nullptr,
                           work->levelWidth[0], work->levelHeight[0], n) != 0)
        return -1;
    std::memcpy(vectors, work->vectors[current], n * sizeof(DQZVECTOR));
    for (int k = 0; k < 2; ++k) {
        std::free(work->vectors[k]);
        std::free(work->weights[k]);
        work->vectors[k] = nullptr;
        work->weights[k] = nullptr;
    }
    return 0;
}

// With a reference, pointsOrVectors is read as count points; without one, it receives count
// vectors in the same order. A reference given together with a frame takes precedence, and the
// frame is ignored.
int32_t FPVExec(DQZWORD *handle, const void *reference, const FPVINFO *referenceInfo, const void *frame,
                const FPVINFO *frameInfo, void *pointsOrVectors, DQZWORD count)
{
    FPVWORK *work = blockOf(handle);
    if (!work || !pointsOrVectors || count == 0)
        return -1;
    if (reference) {
        if (!referenceInfo)
            return -1;
        int32_t status = CreateMultiDIB(work, reference, referenceInfo, nullptr, nullptr);
        if (status != 0)
            return status;
        return SetupFeaturePoint(work, static_cast<const DQZPOINT *>(pointsOrVectors), count);
    }
    // The count must equal that of the stored points, because that many vectors are written.
    // Reference and points are kept, so further frames can be measured against them.
    if (!frame || !frameInfo || !work->reference[0] || count != work->pointCount)
        return -1;
    int32_t status = CreateMultiDIB(work, nullptr, nullptr, frame, frameInfo);
    if (status != 0)
        return status;
    return DetectMotionVector(work, static_cast<DQZVECTOR *>(pointsOrVectors));
}

// Thins out crowded points: each surviving entry is compared with its nearest surviving neighbour,
// and the weaker of the two is dropped if they are too close. Dropped entries keep their slot with
// score 0, so the new count is the number of survivors, not the length of a compacted list.
int32_t ReduceFeaturePoint(FPVFIELD *blocks, FPVTRUST *ranked, DQZWORD *count, DQZWORD squaredDistance)
{
    if (!blocks || !ranked || !count || squaredDistance == 0)
        return -1;
    const DQZWORD n = *count;
    DQZWORD drops = 0;
    for (DQZWORD i = 0; i < n; ++i) {
        if (ranked[i].score == 0)
            continue;
        const FPVFIELD &a = blocks[ranked[i].number];
        DQZWORD bestJ = n, bestD = 0;
        for (DQZWORD j = 0; j < n; ++j) {
            if (j == i || ranked[j].score == 0 || ranked[j].number == ranked[i].number)
                continue;
            const FPVFIELD &b = blocks[ranked[j].number];
            const DQZSWORD dx = DQZSWORD(b.bestX) - DQZSWORD(a.bestX), dy = DQZSWORD(b.bestY) - DQZSWORD(a.bestY);
            const DQZWORD d = DQZWORD(dx * dx + dy * dy);
            // Among equally near neighbours the later one is taken.
            if (bestJ == n || d <= bestD) {
                bestJ = j;
                bestD = d;
            }
        }
        // Corners at (10, 10) and (13, 14) have squared distance 25 and count as too close from a
        // limit of 25 upwards. On equal scores the neighbour is dropped. Each entry causes at most
        // one removal.
        if (bestJ != n && bestD <= squaredDistance) {
            if (ranked[i].score < ranked[bestJ].score)
                ranked[i].score = 0;
            else
                ranked[bestJ].score = 0;
            ++drops;
        }
    }
    *count = n - drops;
    return 0;
}

}  // extern "C"
