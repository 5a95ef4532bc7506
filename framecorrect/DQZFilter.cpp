// Edge frame, the 5 x 5 neighbourhood filters and the running-sum box means. All of
// it is integer; the sharpening results are limited instead of wrapping.
#include "framecorrect/DQZInternal.h"

#include <cstdlib>
#include <cstring>

namespace {

// Compared with the edge frame's fourth component, a sum of eight absolute differences, so a pixel
// counts as an edge when it differs from its neighbours by 2056 on average (16448 / 8).
constexpr uint32_t kEdgeThreshold = 16448;

// Weight of offset (dx, dy) by ring: squared distances 0, 1, 2, 4, 5, 8.
struct Kernel {
    // Row by row, offset (dx, dy) at (dy + 2) * 5 + dx + 2. The rings hold 1, 4, 4, 4, 8 and 4
    // weights, which is how often each argument counts in the kernel's total.
    int32_t w[25];
    constexpr Kernel(int32_t c, int32_t r1, int32_t r2, int32_t r4, int32_t r5, int32_t r8) : w()
    {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                int d = dx * dx + dy * dy;
                int32_t v = d == 0 ? c : d == 1 ? r1 : d == 2 ? r2 : d == 4 ? r4 : d == 5 ? r5 : r8;
                w[(dy + 2) * 5 + (dx + 2)] = v;
            }
    }
};

// The total of the weights must match the divisor used with them, or flat areas would change
// brightness. Here it is 6501 - 4 * (256 + 181 + 128 + 90) - 8 * 114 = 2969, the divisor in
// filter8.
constexpr Kernel kSharp8(6501, -256, -181, -128, -114, -90);
// Adds up to 255, so the shift by 16 that follows also brings 16-bit samples down to 8 bits: a
// flat 32768 gives 127.
constexpr Kernel kSharp16to8(559, -21, -16, -11, -10, -8);
// Adds up to 4096, undone by the shift by 12.
constexpr Kernel kSharp16(8968, -352, -249, -176, -158, -125);
// Adds up to 256, undone by the shift by 8. With no negative weight the result stays within 0 to
// 255 and needs no limiting.
constexpr Kernel kBlur8(16, 17, 12, 9, 8, 6);

inline bool isEdge(const uint16_t *edge, DQZWORD width, DQZWORD x, DQZWORD y)
{
    return edge[(y * width + x) * 4 + 3] >= kEdgeThreshold;
}

// The outer two pixels on each side, where a 5 x 5 window would reach outside the image. Adding 2
// to x instead of taking 2 from width keeps narrow images from wrapping; anything under 5 pixels
// wide or high is all border.
inline bool isBorder(DQZWORD x, DQZWORD y, DQZWORD width, DQZWORD height)
{
    return x < 2 || y < 2 || x + 2 >= width || y + 2 >= height;
}

// Takes 64 bits because a sharpened sum can lie far outside the byte range on either side.
inline uint8_t clamp8(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

enum class Op { Sharpen, Copy, Blur };

// The three 8-bit filters differ only in what an edge and a non-edge pixel get.
int32_t filter8(DQZWORK *work, const uint8_t *src, uint8_t *dst, DQZWORD width, DQZWORD height, DQZWORD srcRowBytes,
                DQZWORD dstRowBytes, const uint16_t *edge, bool needEdge, Op onEdge, Op offEdge)
{
    if (!work || !src || !dst || (needEdge && !edge) || width == 0 || height == 0 || srcRowBytes == 0
        || dstRowBytes == 0)
        return -1;
    for (DQZWORD y = 0; y < height; ++y) {
        const uint8_t *s = src + y * srcRowBytes;
        uint8_t *d = dst + y * dstRowBytes;
        for (DQZWORD x = 0; x < width; ++x) {
            Op op = Op::Copy;
            // Without an edge frame every interior pixel takes onEdge. Border pixels are copied
            // whatever the two operations are.
            if (!isBorder(x, y, width, height))
                op = (needEdge && isEdge(edge, width, x, y)) || !needEdge ? onEdge : offEdge;
            for (int c = 0; c < 3; ++c) {
                if (op == Op::Copy) {
                    d[x * 3 + c] = s[x * 3 + c];
                    continue;
                }
                const Kernel &k = op == Op::Sharpen ? kSharp8 : kBlur8;
                int64_t sum = 0;
                for (int dy = -2; dy <= 2; ++dy) {
                    const uint8_t *row = src + (y + dy) * srcRowBytes;
                    for (int dx = -2; dx <= 2; ++dx)
                        sum += int64_t(k.w[(dy + 2) * 5 + dx + 2]) * row[(x + dx) * 3 + c];
                }
                d[x * 3 + c] = op == Op::Sharpen ? clamp8(sum / 2969) : static_cast<uint8_t>(sum >> 8);
            }
        }
    }
    return 0;
}

}  // namespace

extern "C" {

// Each output sample is the sum of absolute differences from the eight neighbours. With three
// neighbours at 4000 and the rest equal to a centre of 10000 the sum is 18000, which isEdge counts
// as an edge.
int32_t DQZ_MakeEdge16(DQZWORK *work, const uint16_t *frame, uint16_t *edge, DQZWORD width, DQZWORD height)
{
    if (!work || !frame || !edge || width == 0 || height == 0)
        return -1;
    // The loops skip the outermost rows and columns, so clearing first makes those read as
    // non-edges. A pixel is four 16-bit components, hence 8 bytes.
    if (DQZZeroMemory(edge, 8 * width * height) != 0)
        return -1;
    // Per sample of an interior row: the four components of a pixel are independent, so
    // the row is one run of 4 x (width - 2) samples with neighbours 4 samples apart.
    const DQZSWORD stride = DQZSWORD(width) * 4;
    for (DQZWORD y = 1; y + 1 < height; ++y) {
        const uint16_t *c = frame + y * width * 4;
        const uint16_t *up = c - stride, *down = c + stride;
        uint16_t *e = edge + y * width * 4;
        for (DQZSWORD k = 4; k < stride - 4; ++k) {
            const int32_t v = c[k];
            const int32_t n[8] = {up[k - 4], up[k], up[k + 4], c[k - 4], c[k + 4], down[k - 4], down[k], down[k + 4]};
            int32_t sum = 0;
            for (int i = 0; i < 8; ++i) {
                const int32_t d = v - n[i];
                sum += d < 0 ? -d : d;
            }
            // Eight differences can reach 524280; limiting keeps a strong edge from wrapping to a
            // small value that would fall below the threshold.
            e[k] = static_cast<uint16_t>(sum > 65535 ? 65535 : sum);
        }
    }
    return 0;
}

// Takes `edge` only to share the parameter list of the two filters below, and accepts null for it.
int32_t DQZ8bitSharp5x5(DQZWORK *work, const uint8_t *src, uint8_t *dst, DQZWORD width, DQZWORD height,
                        DQZWORD srcRowBytes, DQZWORD dstRowBytes, const uint16_t *edge)
{
    (void)edge;
    return filter8(work, src, dst, width, height, srcRowBytes, dstRowBytes, nullptr, false, Op::Sharpen, Op::Sharpen);
}

// Sharpens where the edge frame is at or above the threshold and copies flat areas, so that noise
// there is not amplified.
int32_t DQZ8bitEdgeSharp5x5(DQZWORK *work, const uint8_t *src, uint8_t *dst, DQZWORD width, DQZWORD height,
                            DQZWORD srcRowBytes, DQZWORD dstRowBytes, const uint16_t *edge)
{
    return filter8(work, src, dst, width, height, srcRowBytes, dstRowBytes, edge, true, Op::Sharpen, Op::Copy);
}

// The complement of the edge sharpening: edges are copied and the remaining interior is smoothed.
int32_t DQZ8bitNotEdgeBlur5x5(DQZWORK *work, const uint8_t *src, uint8_t *dst, DQZWORD width, DQZWORD height,
                              DQZWORD srcRowBytes, DQZWORD dstRowBytes, const uint16_t *edge)
{
    return filter8(work, src, dst, width, height, srcRowBytes, dstRowBytes, edge, true, Op::Copy, Op::Blur);
}

// The source has three samples per pixel and its row step counts samples, not bytes, while the
// edge frame still has four components per pixel. `flag` is only tested for zero.
int32_t DQZEdgeSharp5x5_16to8bit(DQZWORK *work, const uint16_t *src, uint8_t *dst, DQZWORD width, DQZWORD height,
                                 DQZWORD srcRowSamples, DQZWORD dstRowBytes, const uint16_t *edge, uint16_t flag)
{
    if (!work || !src || !dst || !edge || width == 0 || height == 0 || srcRowSamples == 0 || dstRowBytes == 0
        || flag == 0)
        return -1;
    for (DQZWORD y = 0; y < height; ++y) {
        const uint16_t *s = src + y * srcRowSamples;
        uint8_t *d = dst + y * dstRowBytes;
        for (DQZWORD x = 0; x < width; ++x) {
            const bool sharpen = !isBorder(x, y, width, height) && isEdge(edge, width, x, y);
            for (int c = 0; c < 3; ++c) {
                uint8_t v;
                if (sharpen) {
                    int64_t sum = 0;
                    for (int dy = -2; dy <= 2; ++dy) {
                        const uint16_t *row = src + (y + dy) * srcRowSamples;
                        for (int dx = -2; dx <= 2; ++dx)
                            sum += int64_t(kSharp16to8.w[(dy + 2) * 5 + dx + 2]) * row[(x + dx) * 3 + c];
                    }
                    // The shift comes before the limiting, so a negative sum is still negative
                    // when clamp8 sets it to 0.
                    v = clamp8(sum >> 16);
                } else {
                    v = static_cast<uint8_t>(s[x * 3 + c] / 257);
                }
                // Channels are written in reverse order, so the first source channel ends up third
                // in the output pixel.
                d[x * 3 + (2 - c)] = v;
            }
        }
    }
    return 0;
}

// Source, destination and edge are packed frames of four components per pixel. The fourth
// component of dst is not written on either path, and src must not be dst, since neighbours are
// read from src throughout.
int32_t DQZEdgeSharp5x5_16bit(DQZWORK *work, const uint16_t *src, uint16_t *dst, DQZWORD width, DQZWORD height,
                              const uint16_t *edge)
{
    if (!work || !src || !dst || !edge || width == 0 || height == 0)
        return -1;
    for (DQZWORD y = 0; y < height; ++y) {
        for (DQZWORD x = 0; x < width; ++x) {
            const uint16_t *s = src + (y * width + x) * 4;
            uint16_t *d = dst + (y * width + x) * 4;
            if (isBorder(x, y, width, height) || !isEdge(edge, width, x, y)) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                int64_t sum = 0;
                for (int dy = -2; dy <= 2; ++dy) {
                    const uint16_t *row = src + (y + dy) * width * 4;
                    for (int dx = -2; dx <= 2; ++dx)
                        sum += int64_t(kSharp16.w[(dy + 2) * 5 + dx + 2]) * row[(x + dx) * 4 + c];
                }
                // Limited after the shift: an overshoot becomes 65535 and an undershoot 0, where
                // the bare cast would wrap.
                sum >>= 12;
                d[c] = static_cast<uint16_t>(sum < 0 ? 0 : sum > 65535 ? 65535 : sum);
            }
        }
    }
    return 0;
}

}  // extern "C"

namespace {

// Box mean of one channel: read through `get`, write through `put`, scratch of one
// word per pixel. Column sums first (all reads), then row sums (all writes).
template <typename Get, typename Put>
void boxMean(DQZWORD *scratch, DQZWORD width, DQZWORD height, DQZWORD radius, Get get, Put put)
{
    const DQZSWORD W = DQZSWORD(width), H = DQZSWORD(height), r = DQZSWORD(radius);
    // Column sums row after row: each row of sums is the one above plus the entering
    // row minus the leaving one.
    for (DQZSWORD x = 0; x < W; ++x) {
        // Row 0 has no row above to build on, so its sums are added up directly over rows 0 to r.
        DQZWORD sum = 0;
        for (DQZSWORD y = 0; y <= r && y < H; ++y)
            sum += get(x, y);
        scratch[x] = sum;
    }
    for (DQZSWORD y = 1; y < H; ++y) {
        const DQZWORD *above = scratch + (y - 1) * W;
        DQZWORD *row = scratch + y * W;
        for (DQZSWORD x = 0; x < W; ++x) {
            DQZWORD sum = above[x];
            // Near the bottom no row enters, and near the top none leaves yet; the divisor makes
            // up for the shorter column.
            if (y + r < H)
                sum += get(x, y + r);
            if (y - r - 1 >= 0)
                sum -= get(x, y - r - 1);
            row[x] = sum;
        }
    }
    for (DQZSWORD y = 0; y < H; ++y) {
        const DQZSWORD top = y - r < 0 ? 0 : y - r, bottom = y + r >= H ? H - 1 : y + r;
        const DQZWORD rowsInside = DQZWORD(bottom - top + 1);
        const DQZWORD *col = scratch + y * W;
        DQZWORD sum = 0;
        // Window for x = 0: columns 0 to r, or fewer in a narrow image.
        for (DQZSWORD x = 0; x <= r && x < W; ++x)
            sum += col[x];
        for (DQZSWORD x = 0; x < W; ++x) {
            const DQZSWORD left = x - r < 0 ? 0 : x - r, right = x + r >= W ? W - 1 : x + r;
            put(x, y, sum / (rowsInside * DQZWORD(right - left + 1)));
            // Runs after the write, moving the window from x to x + 1: column x + r + 1 enters and
            // x - r leaves.
            if (x + r + 1 < W)
                sum += col[x + r + 1];
            if (x - r >= 0)
                sum -= col[x - r];
        }
    }
}

}  // namespace

extern "C" {

// Does the work of boxMean on interleaved 8-bit pixels, with one plane of column sums per channel.
// Returns -1 for bad arguments, a radius of 0 among them, and -2 when the scratch memory cannot be
// had.
int32_t DQZ8bitAvrNxN(DQZWORK *work, const uint8_t *src, uint8_t *dst, DQZWORD width, DQZWORD height,
                      DQZWORD srcRowBytes, DQZWORD dstRowBytes, DQZWORD radius)
{
    if (!work || !src || !dst || width == 0 || height == 0 || srcRowBytes == 0 || dstRowBytes == 0 || radius == 0)
        return -1;
    dqzRelease(work->avgScratch);
    work->avgScratch = static_cast<DQZWORD *>(std::malloc(width * height * 3 * sizeof(DQZWORD)));
    if (!work->avgScratch)
        return -2;
    // Column sums of all three channels before the first write, so dst may alias src.
    DQZWORD *scratch = work->avgScratch;
    const DQZWORD plane = width * height;
    for (int c = 0; c < 3; ++c) {
        DQZWORD *s = scratch + c * plane;
        const DQZSWORD W = DQZSWORD(width), H = DQZSWORD(height), r = DQZSWORD(radius);
        for (DQZSWORD x = 0; x < W; ++x) {
            DQZWORD sum = 0;
            for (DQZSWORD y = 0; y <= r && y < H; ++y)
                sum += src[y * srcRowBytes + x * 3 + c];
            s[x] = sum;
        }
        for (DQZSWORD y = 1; y < H; ++y) {
            const DQZWORD *above = s + (y - 1) * W;
            DQZWORD *row = s + y * W;
            // Chosen once per row: null means that no row enters at the bottom or that none leaves
            // at the top.
            const uint8_t *enter = y + r < H ? src + (y + r) * srcRowBytes : nullptr;
            const uint8_t *leave = y - r - 1 >= 0 ? src + (y - r - 1) * srcRowBytes : nullptr;
            for (DQZSWORD x = 0; x < W; ++x) {
                DQZWORD sum = above[x];
                if (enter)
                    sum += enter[x * 3 + c];
                if (leave)
                    sum -= leave[x * 3 + c];
                row[x] = sum;
            }
        }
    }
    // From here on src is no longer read; the means come from the stored column sums alone.
    for (int c = 0; c < 3; ++c) {
        const DQZWORD *s = scratch + c * plane;
        const DQZSWORD W = DQZSWORD(width), H = DQZSWORD(height), r = DQZSWORD(radius);
        for (DQZSWORD y = 0; y < H; ++y) {
            const DQZSWORD top = y - r < 0 ? 0 : y - r, bottom = y + r >= H ? H - 1 : y + r;
            const DQZWORD rowsInside = DQZWORD(bottom - top + 1);
            const DQZWORD *col = s + y * W;
            DQZWORD sum = 0;
            for (DQZSWORD x = 0; x <= r && x < W; ++x)
                sum += col[x];
            for (DQZSWORD x = 0; x < W; ++x) {
                const DQZSWORD left = x - r < 0 ? 0 : x - r, right = x + r >= W ? W - 1 : x + r;
                // A mean of bytes cannot exceed 255, so the cast loses nothing.
                dst[y * dstRowBytes + x * 3 + c] =
                    static_cast<uint8_t>(sum / (rowsInside * DQZWORD(right - left + 1)));
                if (x + r + 1 < W)
                    sum += col[x + r + 1];
                if (x - r >= 0)
                    sum -= col[x - r];
            }
        }
    }
    dqzRelease(work->avgScratch);
    return 0;
}

// Single-channel form on packed DQZWORD values. dst may be src, because boxMean finishes all its
// reads before the first write.
int32_t DQZ8bitAvrNxN_1ch(DQZWORK *work, const DQZWORD *src, DQZWORD *dst, DQZWORD width, DQZWORD height,
                          DQZWORD radius)
{
    if (!work || !src || !dst || width == 0 || height == 0 || radius == 0)
        return -1;
    dqzRelease(work->avgScratch);
    work->avgScratch = static_cast<DQZWORD *>(std::malloc(width * height * sizeof(DQZWORD)));
    if (!work->avgScratch)
        return -2;
    boxMean(
        work->avgScratch, width, height, radius, [&](DQZSWORD x, DQZSWORD y) { return src[y * DQZSWORD(width) + x]; },
        [&](DQZSWORD x, DQZSWORD y, DQZWORD v) { dst[y * DQZSWORD(width) + x] = v; });
    dqzRelease(work->avgScratch);
    return 0;
}

}  // extern "C"
