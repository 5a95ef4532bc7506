// Multi-frame layout (mode 64): the selected frames, each cropped by a rectangle that
// moves through the movie, laid out in a grid of equal cells on a background colour,
// with optional soft shadows. Layout geometry is double precision as written.
#include "framecorrect/DQZInternal.h"
#include "framecorrect/TRM.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Only a mark of exactly 1 selects a frame; a frame without a shot parameter is never selected.
bool selected(const DQZSHOT &s) { return s.shot && s.shot->mark == 1; }

// Background bytes in the sample order of the output type; false for types the
// painters cannot handle.
bool backgroundBytes(const DQZINFO *info, const DQZ_EXEC_LAYOUTPARAM *param, uint8_t out[3])
{
    // The casts keep the low 8 bits of each parameter, so 300 becomes 44.
    const uint8_t r = uint8_t(param->backR), g = uint8_t(param->backG), b = uint8_t(param->backB);
    if (info->type == 2 || info->type == 0x1002) {
        out[0] = b;
        out[1] = g;
        out[2] = r;
        return true;
    }
    if (info->type == 4) {
        out[0] = r;
        out[1] = g;
        out[2] = b;
        return true;
    }
    return false;
}

// Type 0x1002 is stored bottom row first: with a height of 10, row 0 is memory row 9. The caller
// must keep y below the height, or the subtraction wraps.
uint8_t *imageRow(void *pixels, const DQZINFO *info, DQZWORD y)
{
    const DQZWORD memoryRow = info->type == 0x1002 ? info->height - 1 - y : y;
    return static_cast<uint8_t *>(pixels) + memoryRow * info->rowBytes;
}

}  // namespace

extern "C" {

// Computes the crop rectangle of every frame, selected or not, by moving in a straight line
// between the rectangles of the first and last selected frames. The results overwrite x, y, w and
// h in the caller's descriptors, where MML_BoxPaint reads them.
int32_t MML_RecHistory(DQZWORK *work, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param)
{
    (void)outInfo;
    (void)param;
    if (!work || work->count == 0)
        return -1;
    dqzRelease(work->cells);
    // Sized by all frames, which is always enough because the selected ones cannot outnumber them.
    work->cells = static_cast<DQZWORD *>(std::calloc(work->count * 4, sizeof(DQZWORD)));
    if (!work->cells)
        return -2;
    DQZWORD n = 0, first = 0, last = 0;
    for (DQZWORD i = 0; i < work->count; ++i) {
        // Every frame needs a shot parameter here, since its shot number places it on the path.
        if (!work->shots[i].shot)
            return -1;
        if (selected(work->shots[i])) {
            if (n == 0)
                first = i;
            last = i;
            ++n;
        }
    }
    if (n == 0)
        return -1;
    work->selectedCount = n;
    work->firstSelected = first;
    work->lastSelected = last;
    const DQZINFO *fi = work->shots[first].info, *li = work->shots[last].info;
    // Only the two end rectangles must agree in size; those of the other frames are overwritten
    // below.
    if (fi->w != li->w || fi->h != li->h || fi->w <= 0 || fi->h <= 0)
        return -1;
    const DQZSWORD cw = fi->w, ch = fi->h;
    work->cropWidth = DQZWORD(cw);
    work->cropHeight = DQZWORD(ch);
    // Signed, so that a last number below the first gives a negative D instead of wrapping.
    const int64_t s1 = int64_t(work->shots[first].shotNumber), s2 = int64_t(work->shots[last].shotNumber);
    const int64_t D = s2 - s1;
    // Copied before the loop, because the loop rewrites the descriptors of the first and last
    // frames too.
    const DQZSWORD x1 = fi->x, y1 = fi->y, x2 = li->x, y2 = li->y;
    for (DQZWORD i = 0; i < work->count; ++i) {
        DQZINFO *info = work->shots[i].info;
        info->w = cw;
        info->h = ch;
        // With a single selected frame, or numbers that do not increase, D is not positive. All
        // frames then take the first rectangle, and the division by D is avoided.
        if (D > 0) {
            const int64_t t = int64_t(work->shots[i].shotNumber) - s1;
            auto place = [&](int64_t a, int64_t b, DQZWORD extent, DQZSWORD size) -> DQZSWORD {
                // Gives a at t = 0 and b at t = D, rounded by the added half. With x from 100 to
                // 200 and shots 10 to 14, shot 11 has t = 1: (1 x 200 + 3 x 100) / 4 = 125. Frames
                // outside the selected range extrapolate, so shot 9 gives 75.
                const double v = double(t * b + (D - t) * a) / double(D) + 0.5;
                const int64_t tv = int64_t(v);
                // Extrapolation can leave the frame, so the position is held between 0 and extent
                // - size. With an extent of 320 and a size of 100, it stops at 220.
                if (tv + size > int64_t(extent) - 1)
                    return DQZSWORD(extent) - size;
                return tv < 0 ? 0 : DQZSWORD(tv);
            };
            info->x = place(x1, x2, info->width, cw);
            info->y = place(y1, y2, info->height, ch);
        } else {
            info->x = x1;
            info->y = y1;
        }
    }
    return 0;
}

// Chooses the grid, scales it into the output rectangle and fills work->cells. It needs the crop
// size, selected count and cell buffer that MML_RecHistory leaves in the block. Cell positions are
// relative to the output rectangle, not to the image.
int32_t MML_LayoutCalc(DQZWORK *work, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param)
{
    if (!work || !outInfo || !param || !work->cells)
        return -1;
    const DQZWORD N = work->selectedCount, cw = work->cropWidth, ch = work->cropHeight;
    if (!outInfo->width || !outInfo->height || outInfo->w <= 0 || outInfo->h <= 0 || !N || !cw || !ch)
        return -1;
    const DQZWORD code = param->value;
    // Three hex digits steer the order. Units 1 fills row by row, 2 column by column; tens 1 goes
    // from the top, 2 from the bottom; hundreds 1 goes from the left, 2 from the right. 0x112
    // therefore fills columns downwards, starting at the left.
    const DQZWORD units = code & 0xF, tens = (code >> 4) & 0xF, hundreds = (code >> 8) & 0xF;
    const bool known = (code & ~DQZWORD(0xFFF)) == 0 && (hundreds == 1 || hundreds == 2)
        && (tens == 1 || tens == 2) && (units == 1 || units == 2);
    const double R = double(outInfo->w) / double(outInfo->h);
    // A single column is the layout for any code outside these digits.
    DQZWORD columns = 1, rows = N;
    if (known) {
        double bestCost = 1000000;
        for (DQZWORD k = 1; k <= N; ++k) {
            // Rounded up, so that k x other cells hold all N frames.
            const DQZWORD other = (N + k - 1) / k;
            // Skips grids where one line fewer would do: for N = 5 and k = 4, other is 2, and
            // three lines of 2 already hold 5.
            if (other * (k - 1) >= N)
                continue;
            const DQZWORD c = units == 1 ? k : other, r = units == 1 ? other : k;
            const double ratio = double(c * cw) / double(r * ch);
            const double lo = ratio < R ? ratio : R, hi = ratio < R ? R : ratio;
            if (lo == 0)
                return -1;
            // Multiplies the share of unused cells by the mismatch in aspect ratio. For 5 square
            // crops in a square output, 3 x 2 costs 6 x 1.5 / 5 = 1.8.
            const double cost = double(k * other) * (hi / lo) / double(N);
            // On a tie the larger k wins. In that example 2 x 3 costs 1.8 as well, so row-by-row
            // filling ends with 3 columns and 2 rows.
            if (cost <= bestCost) {
                bestCost = cost;
                columns = c;
                rows = r;
            }
        }
    }
    work->columns = columns;
    work->rows = rows;
    // The margin counts in ten-thousandths and applies from 10000 up; smaller values mean 1.2. A
    // margin of 12500 gives 1.25, so an output 1000 wide leaves 800 for the grid.
    const double v = param->margin > 9999 ? double(param->margin) / 10000.0 : 1.2;
    work->marginRatio = v;
    const DQZWORD Wa = DQZWORD(std::floor(double(outInfo->w) / v)), Ha = DQZWORD(std::floor(double(outInfo->h) / v));
    if (Ha == 0 || Wa == 0)
        return -1;
    // The gap is given in 255ths of the shorter crop side: 51 with crops of 200 x 100 makes 20,
    // still in crop pixels.
    const DQZWORD G = DQZWORD(std::floor(double(param->gap) / 255.0 * double(cw < ch ? cw : ch)));
    const DQZWORD TW = columns * cw + (columns - 1) * G, TH = rows * ch + (rows - 1) * G;
    if (!TW || !TH)
        return -1;
    double s;
    // The side that fills up first sets the scale. For 3 x 2 crops of 200 x 100 with a gap of 20,
    // the grid is 640 x 220; in 800 x 800 the width decides and s is 1.25.
    const bool byWidth = double(TW) / double(TH) >= double(Wa) / double(Ha);
    s = byWidth ? double(Wa) / double(TW) : double(Ha) / double(TH);
    work->gap = DQZWORD(double(G) * s);
    work->cellWidth = DQZWORD(double(cw) * s);
    work->cellHeight = DQZWORD(double(ch) * s);
    // The deciding side takes its full extent, while the other is summed from the truncated cells.
    // The example gets cells of 250 x 125 and a gap of 25, hence a height of 2 x 125 + 25 = 275.
    if (byWidth) {
        work->totalWidth = Wa;
        work->totalHeight = rows * work->cellHeight + (rows - 1) * work->gap;
    } else {
        work->totalHeight = Ha;
        work->totalWidth = columns * work->cellWidth + (columns - 1) * work->gap;
    }
    // Truncation can reduce a cell to nothing when many frames share a small output.
    if (!work->cellWidth || !work->cellHeight)
        return -1;
    // Centres the grid. The margin ratio is at least 1, so the totals do not exceed the rectangle
    // and the unsigned subtraction does not wrap.
    work->left = (DQZWORD(outInfo->w) - work->totalWidth) / 2;
    work->top = (DQZWORD(outInfo->h) - work->totalHeight) / 2;
    const DQZSWORD xs = DQZSWORD(work->cellWidth + work->gap), ys = DQZSWORD(work->cellHeight + work->gap);
    for (DQZWORD i = 0; i < N; ++i) {
        DQZWORD *cell = work->cells + i * 4;
        DQZSWORD x, y;
        if (!known) {
            x = DQZSWORD(work->left);
            y = DQZSWORD(work->top + i * work->cellHeight);
        } else {
            // In a grid of 3 columns and 2 rows, frame 4 lands in column 1, row 1 when filling by
            // rows, and in column 2, row 0 when filling by columns.
            const DQZWORD col = units == 1 ? i % columns : i / rows;
            const DQZWORD row = units == 1 ? i / columns : i % rows;
            // Starting from the right mirrors the column index, so an incomplete last row leaves
            // its empty cells on the left.
            x = hundreds == 1 ? DQZSWORD(work->left) + DQZSWORD(col) * xs
                              : DQZSWORD(work->left) + DQZSWORD(columns - 1 - col) * xs;
            y = tens == 1 ? DQZSWORD(work->top) + DQZSWORD(row) * ys
                          : DQZSWORD(work->top) + DQZSWORD(rows - 1 - row) * ys;
        }
        cell[0] = DQZWORD(x);
        cell[1] = DQZWORD(y);
        cell[2] = work->cellWidth;
        cell[3] = work->cellHeight;
    }
    return 0;
}

int32_t MML_BackPaint(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param)
{
    if (!work || !output || !outInfo || !param)
        return -1;
    // Other depths succeed without being painted. This comes before the type check, so at those
    // depths an unsupported type is not reported here.
    if (outInfo->bits != 8)
        return 0;
    uint8_t bytes[3];
    if (!backgroundBytes(outInfo, param, bytes))
        return -3;
    for (DQZWORD y = 0; y < outInfo->height; ++y) {
        // Memory order is enough because every row gets the same colour, and the whole image is
        // filled, not just the output rectangle.
        uint8_t *row = static_cast<uint8_t *>(output) + y * outInfo->rowBytes;
        for (DQZWORD x = 0; x < outInfo->width; ++x)
            std::memcpy(row + x * outInfo->samples, bytes, 3);
    }
    return 0;
}

// Draws one shadow tile: solid in the middle and fading towards the background over a border of 2
// x band + 1 pixels on each side. A band of 0 gives a solid tile.
int32_t MML_MakeShadow(DQZWORK *work, DQZWORD cellWidth, DQZWORD cellHeight, DQZWORD imageWidth, DQZWORD imageHeight,
                       uint8_t *image, const uint8_t *background, const uint8_t *shadow, DQZWORD band)
{
    (void)cellWidth;
    (void)cellHeight;
    if (!work || !image || !background || !shadow)
        return -1;
    const int64_t L = int64_t(band), b = 2 * L + 1, W = int64_t(imageWidth), H = int64_t(imageHeight);
    for (int64_t y = 0; y < H; ++y)
        for (int64_t x = 0; x < W; ++x) {
            // Counts steps from the solid area, from 0 at the inner end of the border to 2L at the
            // outermost pixel.
            const int64_t dx = x < b ? 2 * L - x : (x >= W - b ? x - (W - b) : 0);
            const int64_t dy = y < b ? 2 * L - y : (y >= H - b ? y - (H - b) : 0);
            uint8_t *p = image + (y * W + x) * 3;
            if (dx == 0 && dy == 0) {
                std::memcpy(p, shadow, 3);
                continue;
            }
            // e / f is the background's share, and f - e equals (b - dx) x (b - dy), so the two
            // fades multiply. For L = 2, b is 5: an outer pixel halfway along a side is 20/25
            // background, a corner pixel 24/25.
            const int64_t e = b * (dx + dy) - dx * dy, f = b * b;
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t((int64_t(background[c]) * e + int64_t(shadow[c]) * (f - e)) / f);
        }
    return 0;
}

// Builds one shadow tile and stamps it behind each cell. It must run after MML_BackPaint, whose
// pixels it compares against, and before MML_BoxPaint, which covers the tile's middle.
int32_t MML_ShadowPaint(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param)
{
    if (!work || !output || !outInfo || !param)
        return -1;
    if (param->shadow == 0)
        return 0;
    uint8_t background[3];
    if (!backgroundBytes(outInfo, param, background) || (outInfo->type == 0x1002 && outInfo->height == 0))
        return -3;
    if (outInfo->bits != 8 || !work->cells || work->selectedCount == 0)
        return 0;
    // Two thirds of the background colour, so 240 gives 160.
    const uint8_t shadow[3] = {uint8_t(background[0] * 2 / 3), uint8_t(background[1] * 2 / 3),
                               uint8_t(background[2] * 2 / 3)};
    // All cells share one size, so the first one stands for the rest.
    const DQZWORD w = work->cells[2], h = work->cells[3], m = w < h ? w : h;
    // With a shorter side of 300, L is 6 and A is 3. The tile is 12 pixels larger than the cell
    // each way and starts 3 pixels right of and below its corner.
    const DQZWORD L = m / 50, A = m / 100;
    const DQZWORD sw = w + 2 * L, sh = h + 2 * L;
    dqzRelease(work->shadow);
    work->shadow = static_cast<uint8_t *>(std::malloc(sw * sh * 3));
    if (!work->shadow)
        return -2;
    int32_t status = MML_MakeShadow(work, w, h, sw, sh, work->shadow, background, shadow, L);
    if (status != 0)
        return status;
    const DQZWORD rw = DQZWORD(outInfo->w), rh = DQZWORD(outInfo->h);
    for (DQZWORD i = 0; i < work->selectedCount; ++i) {
        const DQZWORD *cell = work->cells + i * 4;
        const DQZWORD ox = cell[0] + A, oy = cell[1] + A;
        // Cell positions are not negative, so clipping is needed only at the bottom here and at
        // the right below.
        for (DQZWORD y = 0; y < sh && oy + y < rh; ++y) {
            uint8_t *row = imageRow(output, outInfo, DQZWORD(outInfo->y) + oy + y);
            for (DQZWORD x = 0; x < sw && ox + x < rw; ++x) {
                uint8_t *p = row + (DQZWORD(outInfo->x) + ox + x) * outInfo->samples;
                const uint8_t *s = work->shadow + (y * sw + x) * 3;
                // A pixel is only ever darkened, so the pale rim of one shadow cannot erase a
                // darker part of its neighbour's, whatever the order of the cells.
                if (unsigned(s[0]) + s[1] + s[2] < unsigned(p[0]) + p[1] + p[2])
                    std::memcpy(p, s, 3);
            }
        }
    }
    return 0;
}

// Scales each selected frame's crop into its cell through TRM. Like the other painters, it leaves
// outputs that are not 8-bit untouched and reports success.
int32_t MML_BoxPaint(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param)
{
    (void)param;
    if (!work || !output || !outInfo)
        return -1;
    // Closes a handle left from an earlier run before a new one is opened in the same slot.
    if (work->trm)
        TRMFree(&work->trm);
    if (TRMInit(&work->trm, nullptr, 0) != 0)
        return -1;
    int32_t status = 0;
    if (outInfo->bits == 8) {
        DQZWORD next = 0;
        for (DQZWORD i = 0; i < work->selectedCount && status == 0; ++i) {
            // Cell i belongs to the i-th selected frame, so next carries on from the previous
            // match instead of restarting.
            while (next < work->count && !selected(work->shots[next]))
                ++next;
            // The marks live in the caller's memory; if fewer are set than MML_RecHistory counted,
            // the run ends with -1.
            if (next == work->count) {
                status = -1;
                break;
            }
            const DQZSHOT &shot = work->shots[next++];
            const DQZINFO *fi = shot.info;
            const DQZWORD *cell = work->cells + i * 4;
            TRMINFO source{fi->type, fi->bits, fi->width, fi->height, fi->rowBytes, DQZSWORD(fi->samples),
                           fi->x, fi->y, fi->w, fi->h};
            // Cells are relative to the output rectangle, so its origin is added here.
            TRMINFO target{outInfo->type, outInfo->bits, outInfo->width, outInfo->height, outInfo->rowBytes,
                           DQZSWORD(outInfo->samples), outInfo->x + DQZSWORD(cell[0]), outInfo->y + DQZSWORD(cell[1]),
                           DQZSWORD(cell[2]), DQZSWORD(cell[3])};
            if (TRMExec(&work->trm, shot.pixels, &source, output, &target, 1) != 0)
                status = -1;
        }
    }
    // Failures leave the loop through status rather than a return, so the handle is closed on
    // those paths too.
    TRMFree(&work->trm);
    return status;
}

int32_t MovieMultiLayout(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param)
{
    if (!work || !output || !outInfo || !param)
        return -1;
    int32_t status = MML_RecHistory(work, outInfo, param);
    if (status == 0)
        status = MML_LayoutCalc(work, outInfo, param);
    // Option bit 0x10 stops after the geometry: the cells and the descriptors are updated, but no
    // pixel of the output is written.
    if (status != 0 || (param->option & 0x10))
        return status;
    // The order is back to front, each step painting over the one before.
    status = MML_BackPaint(work, output, outInfo, param);
    if (status == 0)
        status = MML_ShadowPaint(work, output, outInfo, param);
    if (status == 0)
        status = MML_BoxPaint(work, output, outInfo, param);
    return status;
}

}  // extern "C"
