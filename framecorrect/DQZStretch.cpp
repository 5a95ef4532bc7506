// Sharpness test (mode 8) and the resampling of one frame (modes 256 to 2048), with
// the four resamplers that super-resolution uses too.
#include "framecorrect/DQZInternal.h"

#include <cmath>
#include <cstdlib>

namespace {

// A source coordinate split into its whole pixel index and the remaining fraction, at least 0 and
// below 1.
struct Position {
    DQZWORD i0;
    double frac;
};

inline Position position(DQZWORD j, DQZWORD sourceSize, DQZWORD outputSize)
{
    // Output 0 lands on source 0, and the last output stays short of the last source pixel: with 4
    // source and 8 output pixels, j = 7 gives 7 * 3 / 8 = 2.625, so i0 = 2 and frac = 0.625.
    const double s = double(j) * double(sourceSize - 1) / double(outputSize);
    const DQZWORD i0 = DQZWORD(s);
    return {i0, s - double(i0)};
}

// The source position under the centre of output pixel j, so that the enlarged picture covers
// the source exactly (no shift); clamped to the first and last pixel.
inline Position centredPosition(DQZWORD j, DQZWORD sourceSize, DQZWORD outputSize)
{
    double s = (double(j) + 0.5) * double(sourceSize) / double(outputSize) - 0.5;
    // With 4 source and 8 output pixels, j = 0 gives -0.25 and becomes 0, j = 1 gives 0.25, and j
    // = 7 gives 3.25 and becomes 3. Without the lower limit the fraction would be negative, which
    // the unsigned weights in bilinearRows cannot hold.
    s = s < 0 ? 0 : s > double(sourceSize - 1) ? double(sourceSize - 1) : s;
    const DQZWORD i0 = DQZWORD(s);
    return {i0, s - double(i0)};
}

using Mapping = Position (*)(DQZWORD, DQZWORD, DQZWORD);

// Blends the four surrounding pixels with 14-bit fixed-point weights, where 16384 stands for 1.
// The mapping function alone decides where output pixels sample the source. Sizes are in pixels
// and row lengths in bytes; a zero in any of them gives -1, and a failed column table gives -2.
int32_t bilinearRows(const uint16_t *src, uint16_t *dst, DQZWORD sw, DQZWORD sh, DQZWORD srcRowBytes, DQZWORD dw,
                     DQZWORD dh, DQZWORD dstRowBytes, DQZWORD threads, Mapping map)
{
    if (!src || !dst || !sw || !sh || !srcRowBytes || !dw || !dh || !dstRowBytes)
        return -1;
    const auto *s8 = reinterpret_cast<const uint8_t *>(src);
    // Column positions and weights are the same for every row.
    struct Column {
        DQZWORD x0, x1;
        uint32_t fx;
    };
    auto *columns = static_cast<Column *>(std::malloc(dw * sizeof(Column)));
    if (!columns)
        return -2;
    for (DQZWORD j = 0; j < dw; ++j) {
        const Position px = map(j, sw, dw);
        // The right neighbour is held at the last column, so a sample there blends the pixel with
        // itself instead of reading past the row. A fraction of 0.625 becomes 10240.
        columns[j] = {px.i0, px.i0 + 1 < sw ? px.i0 + 1 : sw - 1, uint32_t(px.frac * 16384)};
    }
    // Rows can be split among threads because each writes only its own output row and the column
    // table is only read. The lambda captures by reference and the table is freed right
    // afterwards, so dqzForRows must not return before the rows are finished.
    dqzForRows(threads, dh, [&](DQZWORD begin, DQZWORD end) {
    for (DQZWORD i = begin; i < end; ++i) {
        const Position py = map(i, sh, dh);
        const uint32_t fy = uint32_t(py.frac * 16384);
        const DQZWORD y1 = py.i0 + 1 < sh ? py.i0 + 1 : sh - 1;
        const uint16_t *r0 = reinterpret_cast<const uint16_t *>(s8 + py.i0 * srcRowBytes);
        const uint16_t *r1 = reinterpret_cast<const uint16_t *>(s8 + y1 * srcRowBytes);
        uint16_t *out = reinterpret_cast<uint16_t *>(reinterpret_cast<uint8_t *>(dst) + i * dstRowBytes);
        for (DQZWORD j = 0; j < dw; ++j) {
            const Column &col = columns[j];
            const uint32_t fx = col.fx;
            const DQZWORD x0 = col.x0, x1 = col.x1;
            // Each weight is rounded down, so the four never add up to more than 16384 and the
            // result fits 16 bits without clamping. With fx = fy = 8192 each weight is 4096; with
            // fx = fy = 1 they are 16382, 0, 0, 0, and a value of 65535 comes out as 65527.
            const uint64_t w00 = (uint64_t(16384 - fx) * (16384 - fy)) >> 14;
            const uint64_t w10 = (uint64_t(fx) * (16384 - fy)) >> 14;
            const uint64_t w01 = (uint64_t(16384 - fx) * fy) >> 14;
            const uint64_t w11 = (uint64_t(fx) * fy) >> 14;
            for (int c = 0; c < 4; ++c)
                out[j * 4 + c] = uint16_t(
                    (w00 * r0[x0 * 4 + c] + w10 * r0[x1 * 4 + c] + w01 * r1[x0 * 4 + c] + w11 * r1[x1 * 4 + c]) >> 14);
        }
    }
    });
    std::free(columns);
    return 0;
}

// Weights source pixels by their distance from the sample point and divides by the sum of weights.
// The kernel receives the squared distance and returns false beyond its reach, which leaves that
// pixel out of both sums. Output pixels are mapped to the source as in position().
template <typename Kernel>
int32_t radial(const uint16_t *src, uint16_t *dst, DQZWORD sw, DQZWORD sh, DQZWORD srcRowBytes, DQZWORD dw, DQZWORD dh,
               DQZWORD dstRowBytes, Kernel kernel)
{
    if (!src || !dst || !sw || !sh || !srcRowBytes || !dw || !dh || !dstRowBytes)
        return -1;
    // Signed copies, because the window around a pixel near the border starts at negative
    // coordinates.
    const DQZSWORD SW = DQZSWORD(sw), SH = DQZSWORD(sh);
    for (DQZWORD i = 0; i < dh; ++i) {
        const double sy = double(i) * double(sh - 1) / double(dh);
        const DQZSWORD y0 = DQZSWORD(sy);
        uint16_t *out = reinterpret_cast<uint16_t *>(reinterpret_cast<uint8_t *>(dst) + i * dstRowBytes);
        for (DQZWORD j = 0; j < dw; ++j) {
            const double sx = double(j) * double(sw - 1) / double(dw);
            const DQZSWORD x0 = DQZSWORD(sx);
            double wsum = 0, sum[4] = {0, 0, 0, 0};
            // Five rows and columns around the truncated position cover the radius of 2 at which
            // both kernels end. Pixels outside the image are skipped, and dividing by the weights
            // actually used makes up for them.
            for (DQZSWORD y = y0 - 2; y <= y0 + 2; ++y) {
                if (y < 0 || y >= SH)
                    continue;
                const uint16_t *row =
                    reinterpret_cast<const uint16_t *>(reinterpret_cast<const uint8_t *>(src) + y * srcRowBytes);
                for (DQZSWORD x = x0 - 2; x <= x0 + 2; ++x) {
                    if (x < 0 || x >= SW)
                        continue;
                    const double dx = double(x) - sx, dy = double(y) - sy;
                    double w;
                    if (!kernel(dx * dx + dy * dy, &w))
                        continue;
                    wsum += w;
                    for (int c = 0; c < 4; ++c)
                        sum[c] += w * double(row[x * 4 + c]);
                }
            }
            for (int c = 0; c < 4; ++c) {
                double v = sum[c];
                if (wsum != 0)
                    v = v / wsum;
                // Negative kernel weights can push a result below 0 or above 65535 next to strong
                // edges, so it is limited before the conversion, which drops the fraction.
                out[j * 4 + c] = v >= 65535 ? 65535 : v <= 0 ? 0 : uint16_t(v);
            }
        }
    }
    return 0;
}

}  // namespace

extern "C" {

// Single-threaded form of DQZStretchBLRows, with identical results.
int32_t StretchBL(const uint16_t *src, uint16_t *dst, DQZWORD sw, DQZWORD sh, DQZWORD srcRowBytes, DQZWORD dw,
                  DQZWORD dh, DQZWORD dstRowBytes)
{
    return DQZStretchBLRows(src, dst, sw, sh, srcRowBytes, dw, dh, dstRowBytes, 1);
}

int32_t DQZStretchBLRows(const uint16_t *src, uint16_t *dst, DQZWORD sw, DQZWORD sh, DQZWORD srcRowBytes, DQZWORD dw,
                         DQZWORD dh, DQZWORD dstRowBytes, DQZWORD threads)
{
    return bilinearRows(src, dst, sw, sh, srcRowBytes, dw, dh, dstRowBytes, threads, position);
}

// Differs from DQZStretchBLRows only in the mapping: when 4 pixels become 8, output pixel 1
// samples source position 0.25 here and 0.375 there.
int32_t DQZEnlargeBLRows(const uint16_t *src, uint16_t *dst, DQZWORD sw, DQZWORD sh, DQZWORD srcRowBytes, DQZWORD dw,
                         DQZWORD dh, DQZWORD dstRowBytes, DQZWORD threads)
{
    return bilinearRows(src, dst, sw, sh, srcRowBytes, dw, dh, dstRowBytes, threads, centredPosition);
}

// Handles exact doubling only and returns -1 for any other output size. Source pixels land on even
// rows and columns, and the gaps are filled with averages of their neighbours, rounded down. A row
// of 10, 20 becomes 10, 15, 20, 20.
int32_t StretchDP(const uint16_t *src, uint16_t *dst, DQZWORD sw, DQZWORD sh, DQZWORD srcRowBytes, DQZWORD dw,
                  DQZWORD dh, DQZWORD dstRowBytes)
{
    if (!src || !dst || !sw || !sh || !srcRowBytes || !dw || !dh || !dstRowBytes || dw != 2 * sw || dh != 2 * sh)
        return -1;
    auto row = [&](DQZWORD r) {
        return reinterpret_cast<uint16_t *>(reinterpret_cast<uint8_t *>(dst) + r * dstRowBytes);
    };
    for (DQZWORD i = 0; i < sh; ++i) {
        const uint16_t *s = reinterpret_cast<const uint16_t *>(reinterpret_cast<const uint8_t *>(src) + i * srcRowBytes);
        uint16_t *d = row(2 * i);
        // Written as x + 1 < sw so that the last pixel, which has no right neighbour, is left to
        // the step after the loop. The sum is taken in 32 bits since two 16-bit values can exceed
        // 65535.
        for (DQZWORD x = 0; x + 1 < sw; ++x)
            for (int c = 0; c < 4; ++c) {
                d[(2 * x) * 4 + c] = s[x * 4 + c];
                d[(2 * x + 1) * 4 + c] = uint16_t((uint32_t(s[x * 4 + c]) + s[(x + 1) * 4 + c]) >> 1);
            }
        for (int c = 0; c < 4; ++c)
            d[(2 * sw - 2) * 4 + c] = d[(2 * sw - 1) * 4 + c] = s[(sw - 1) * 4 + c];
    }
    // Odd rows are averaged from the output's even rows, so the loop above must have filled all of
    // those first.
    for (DQZWORD i = 0; i + 1 < sh; ++i) {
        const uint16_t *a = row(2 * i), *b = row(2 * i + 2);
        uint16_t *d = row(2 * i + 1);
        for (DQZWORD k = 0; k < dw * 4; ++k)
            d[k] = uint16_t((uint32_t(a[k]) + b[k]) >> 1);
    }
    // The bottom row has no even row below it and repeats the one above. Since sh is at least 1,
    // dh - 2 cannot wrap.
    const uint16_t *last = row(dh - 2);
    uint16_t *d = row(dh - 1);
    for (DQZWORD k = 0; k < dw * 4; ++k)
        d[k] = last[k];
    return 0;
}

// Cubic kernel in two pieces that meet at 0 for r = 1 and end at 0 for r = 2. Between them the
// weight is negative, for example -0.125 at r = 1.5, which sharpens edges.
int32_t StretchBC(const uint16_t *src, uint16_t *dst, DQZWORD sw, DQZWORD sh, DQZWORD srcRowBytes, DQZWORD dw,
                  DQZWORD dh, DQZWORD dstRowBytes)
{
    return radial(src, dst, sw, sh, srcRowBytes, dw, dh, dstRowBytes, [](double r2, double *w) {
        if (r2 <= 1) {
            const double r = std::sqrt(r2);
            *w = 1 - 2 * r2 + r2 * r;
            return true;
        }
        if (r2 <= 4) {
            const double r = std::sqrt(r2);
            *w = 4 - 8 * r + 5 * r2 - r2 * r;
            return true;
        }
        return false;
    });
}

// Uses four quadratic pieces, each half a pixel wide, in place of a cubic. Neighbouring pieces
// agree where they meet: before the scaling by 0.25, k is 2.25 at r = 0.5, 0 at r = 1, -0.25 at r
// = 1.5 and 0 at r = 2. The weight at the centre is 1.
int32_t StretchFE(const uint16_t *src, uint16_t *dst, DQZWORD sw, DQZWORD sh, DQZWORD srcRowBytes, DQZWORD dw,
                  DQZWORD dh, DQZWORD dstRowBytes)
{
    return radial(src, dst, sw, sh, srcRowBytes, dw, dh, dstRowBytes, [](double r2, double *w) {
        const double r = std::sqrt(r2);
        double k;
        if (r < 0.5)
            k = 4 - 7 * r2;
        else if (r < 1)
            k = 7 - 12 * r + 5 * r2;
        else if (r < 1.5)
            k = 5 - 8 * r + 3 * r2;
        else if (r <= 2)
            k = -4 + 4 * r - r2;
        else
            return false;
        *w = k * 0.25;
        return true;
    });
}

// Sharpens the chosen frame with the help of its edge frame and writes it at unchanged size.
// Failures in the preparation steps are all reported as -1, including those caused by lack of
// memory; only the two 8-bit buffers give -2 here.
int32_t SharpnessTest(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param)
{
    if (!work || !output || !outInfo || !param)
        return -1;
    // The index comes from the caller unchecked; SetupMultiFrames rejects one beyond the frame
    // count, so it has to run before shots is indexed.
    work->mainIndex = param->flag == 1 ? param->value : 0;
    if (SetupMultiFrames(work) != 0)
        return -1;
    const DQZSHOT &shot = work->shots[work->mainIndex];
    const DQZWORD w = DQZWORD(shot.info->w), h = DQZWORD(shot.info->h);
    // Must be set before CreateEdgeFrame, which takes its dimensions from these fields.
    work->workWidth = w;
    work->workHeight = h;
    work->outWidth = outInfo->width;
    work->outHeight = outInfo->height;
    if (DQZWORD(outInfo->w) != w || DQZWORD(outInfo->h) != h)
        return -1;
    if (CreateMainFrame(work) != 0 || CreateEdgeFrame(work) != 0)
        return -1;
    // The filter runs on a packed 8-bit copy and the result is written in the output's
    // own format, so any layout, depth and sample count of either image works.
    auto *source = static_cast<uint8_t *>(std::malloc(3 * w * h));
    auto *sharpened = static_cast<uint8_t *>(std::malloc(3 * w * h));
    // From here on failures are carried in status rather than returned, so both buffers reach the
    // frees below; free accepts null if one allocation failed.
    int32_t status = (!source || !sharpened) ? -2 : 0;
    if (status == 0 && SetupFrameData08(work, shot.pixels, shot.info, source, w, h) != 0)
        status = -1;
    if (status == 0 && DQZ8bitEdgeSharp5x5(work, source, sharpened, w, h, 3 * w, 3 * w, work->edge) != 0)
        status = -1;
    if (status == 0)
        status = DQZWrite8bitRGBToDst(work, sharpened, output, outInfo);
    std::free(source);
    std::free(sharpened);
    dqzRelease(work->mainFrame);
    return status;
}

// Relies on mainIndex and mode having been set beforehand. The frame is unpacked to 16 bits,
// resampled into mainLarge and then converted to the output's format. Both buffers stay in work
// and are released by the next call.
int32_t ImageStretch(DQZWORK *work, void *output, const DQZINFO *outInfo, DQZWORD value)
{
    (void)value;
    if (!work || !output || !outInfo || work->count == 0 || work->mainIndex >= work->count)
        return -1;
    const DQZSHOT &shot = work->shots[work->mainIndex];
    const DQZWORD sw = DQZWORD(shot.info->w), sh = DQZWORD(shot.info->h);
    dqzRelease(work->mainFrame);
    work->mainFrame = std::malloc(8 * sw * sh);
    if (!work->mainFrame)
        return -2;
    int32_t status = SetupFrameData(work, shot.pixels, shot.info, static_cast<uint16_t *>(work->mainFrame), sw, sh);
    // Only running out of memory keeps its own code; other failures become -1.
    if (status != 0)
        return status == -2 ? -2 : -1;
    // Resampled to the output rectangle (the whole image for the usual caller).
    const DQZWORD dw = DQZWORD(outInfo->w), dh = DQZWORD(outInfo->h);
    dqzRelease(work->mainLarge);
    work->mainLarge = static_cast<uint16_t *>(std::malloc(8 * (dw * dh + 1)));
    if (!work->mainLarge)
        return -2;
    const auto *src = static_cast<const uint16_t *>(work->mainFrame);
    // Both images are tightly packed, hence row lengths of eight bytes per pixel. Mode 512
    // succeeds only when the output rectangle is exactly twice the source in both directions.
    switch (work->mode) {
    case 256: status = StretchBL(src, work->mainLarge, sw, sh, 8 * sw, dw, dh, 8 * dw); break;
    case 512: status = StretchDP(src, work->mainLarge, sw, sh, 8 * sw, dw, dh, 8 * dw); break;
    case 1024: status = StretchFE(src, work->mainLarge, sw, sh, 8 * sw, dw, dh, 8 * dw); break;
    case 2048: status = StretchBC(src, work->mainLarge, sw, sh, 8 * sw, dw, dh, 8 * dw); break;
    default: status = -1; break;
    }
    if (status != 0)
        return -1;
    return DQZWriteStretchToDst(work, work->mainLarge, output, outInfo);
}

}  // extern "C"
