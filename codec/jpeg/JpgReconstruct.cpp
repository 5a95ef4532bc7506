// Sample reconstruction: the integer inverse DCT, the MCU routines of every output
// level, and the up-samplers that bring subsampled components to the MCU's resolution
// through the block pointer table that the output converters read.
#include "codec/jpeg/JpgInternal.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Turns one block of dequantised coefficients in natural order into samples, in place: a column
// pass into t, then a row pass through jpgRangeTable. The multipliers carry 12 fractional bits.
// The first pass drops 9 and so keeps 3 for the second, whose shift of 17 removes the rest and the
// transform's factor of a quarter. A lone DC of 80 gives 453 after the columns and table index 10
// after the rows.
void jpgReadInverseDCT(int16_t* blk)
{
    int32_t t[64];
    for (int c = 0; c < 8; ++c) {
        int32_t x0 = blk[c], x1 = blk[8 + c], x2 = blk[16 + c], x3 = blk[24 + c];
        int32_t x4 = blk[32 + c], x5 = blk[40 + c], x6 = blk[48 + c], x7 = blk[56 + c];
        // With only x0 left, the full arithmetic below would give this same value in all eight
        // rows, so the shortcut changes the speed and not the result.
        if ((x1 | x2 | x3 | x4 | x5 | x6 | x7) == 0) {
            int32_t v = (x0 * 2896 + 256) >> 9;
            for (int r = 0; r < 8; ++r)
                t[r * 8 + c] = v;
            continue;
        }
        int32_t a = x1 * 4017 + x7 * 799, b = x1 * 799 - x7 * 4017;
        int32_t cc = 0, d = 0;
        if (x3 | x5) {
            cc = x5 * 2276 + x3 * 3406;
            d = x5 * 3406 - x3 * 2276;
        }
        int32_t o = a + cc, hh = a - cc, m = b + d, l = b - d;
        int32_t u = (x0 + x4) * 2896, v = (x0 - x4) * 2896, w, A;
        if (x2 | x6) {
            int32_t e = x6 * 1567 + x2 * 3784, f = x2 * 1567 - x6 * 3784;
            w = v - f;
            v = v + f;
            A = u - e;
            u = u + e;
        } else {
            w = v;
            A = u;
        }
        // The sums already carry 12 fractional bits, so they are rounded back to whole units
        // before the second multiplication; without that the product could overflow 32 bits.
        int32_t B = ((hh + 2048 + l) >> 12) * 2896, C = ((hh + 2048 - l) >> 12) * 2896;
        t[c] = (o + u + 256) >> 9;
        t[56 + c] = (u - o + 256) >> 9;
        t[8 + c] = (B + v + 256) >> 9;
        t[48 + c] = (v - B + 256) >> 9;
        t[16 + c] = (C + w + 256) >> 9;
        t[40 + c] = (w - C + 256) >> 9;
        t[24 + c] = (m + A + 256) >> 9;
        t[32 + c] = (A - m + 256) >> 9;
    }
    for (int r = 0; r < 8; ++r) {
        const int32_t* y = t + r * 8;
        int32_t a = y[1] * 4017 + y[7] * 799, b = y[1] * 799 - y[7] * 4017;
        int32_t cc = y[5] * 2276 + y[3] * 3406, d = y[5] * 3406 - y[3] * 2276;
        int32_t o = a + cc, hh = a - cc, m = b + d, l = b - d;
        int32_t u = (y[0] + y[4]) * 2896, v = (y[0] - y[4]) * 2896;
        int32_t e = y[6] * 1567 + y[2] * 3784, f = y[2] * 1567 - y[6] * 3784;
        int32_t w = v - f;
        v = v + f;
        int32_t A = u - e;
        u = u + e;
        int32_t B = ((hh + 2048 + l) >> 12) * 2896, C = ((hh + 2048 - l) >> 12) * 2896;
        int16_t* out = blk + r * 8;
// The mask keeps the index within 1024 entries whatever the coefficients were. A negative value
// wraps to the upper end, -5 to entry 1019.
#define OUT(z) int16_t(jpgRangeTable[(((z) + 65536) >> 17) & 0x3FF])
        out[0] = OUT(u + o);
        out[7] = OUT(u - o);
        out[1] = OUT(v + B);
        out[6] = OUT(v - B);
        out[2] = OUT(w + C);
        out[5] = OUT(w - C);
        out[3] = OUT(A + m);
        out[4] = OUT(A - m);
#undef OUT
    }
}

// A block with only its DC coefficient is one sample value: the transform's own
// arithmetic for that case, without running the transform.
void jpgReadDcOnlyBlock(int16_t* blk, bool vector)
{
    int32_t t = (int32_t(blk[0]) * 2896 + 256) >> 9;
    int v;
    if (!vector) {
        v = jpgRangeTable[((t * 2896 + 65536) >> 17) & 0x3FF];
    } else {
        // This branch saturates to 16 bits at each step, as vector lanes do, so that a DC-only
        // block matches its neighbours from the vector transform. A DC of 80 gives t 453, then
        // 2562, then 2690 with the rounding term, and 10 + 128 = 138.
        t = t < -32768 ? -32768 : t > 32767 ? 32767 : t;
        int32_t y = (t * 2896) >> 9;
        y = y < -32768 ? -32768 : y > 32767 ? 32767 : y;
        y = y + 128 > 32767 ? 32767 : y + 128;
        y = (y >> 8) + 128;
        v = y < 0 ? 0 : y > 255 ? 255 : y;
    }
    for (int i = 0; i < 64; ++i)
        blk[i] = int16_t(v);
}

uint32_t jpgDecodeMcuBlocks(jpgHandle* h, bool vector)
{
    // The vector path transforms the blocks with AC terms together once the MCU is decoded.
    int16_t* withAc[40];
    int n = 0;
    // Blocks lie end to end in mcuA, 64 values each, component after component; the up-samplers
    // find them again by counting blocks.
    int16_t* blk = h->mcuA;
    for (int i = 0; i < h->components; ++i) {
        jpgComponent* comp = &h->scanComp[i];
        for (int b = 0; b < comp->blocks; ++b, blk += 64) {
            // The buffer may still hold samples of an earlier MCU. acStored has to start at 0 for
            // each block, since it decides below between the DC shortcut and the full transform.
            jpgClearBlock(blk);
            h->acStored = 0;
            // A failed read leaves at once, before the collected blocks are transformed and before
            // jpgReadEndOfMcu, so mcuA may then hold a mix of samples and coefficients.
            if (uint32_t st = jpgReadGetCoefficient(h, blk, comp))
                return st;
            // The list takes 40 blocks; further ones are transformed one at a time, so the array
            // is not overrun.
            if (!h->acStored)
                jpgReadDcOnlyBlock(blk, vector);
            else if (!vector)
                jpgReadInverseDCT(blk);
            else if (n < 40)
                withAc[n++] = blk;
            else
                jpgReadInverseDCT_SSE2(blk);
        }
    }
    if (n)
        jpgReadInverseDCTBatch_SSE2(withAc, n);
    jpgReadEndOfMcu(h);
    return COMPLIB_OK;
}

uint32_t readBaseLineMCU(jpgHandle* h) { return jpgDecodeMcuBlocks(h, false); }

// Turns each component's quantiser table from zigzag into natural order, and must run before
// jpgReconstructProgressiveMcu uses dequantNatural. The cast keeps the 16 bits: 40000 is stored as
// -25536 and read back through uint16_t as 40000.
void jpgPrepareDequantization(jpgHandle* h)
{
    for (int i = 0; i < h->components; ++i)
        for (int j = 0; j < 64; ++j)
            h->dequantNatural[i][j] = int16_t(h->comp[i].quant[jpgNaturalToZigzag[j]]);
}

// Rebuilds one MCU from coefficients decoded earlier, which coefCursor points at and which stay
// unchanged: they are dequantised into mcuA and transformed there. No bits are read here, so the
// result is always COMPLIB_OK.
uint32_t jpgReconstructProgressiveMcu(jpgHandle* h, bool vector)
{
    int16_t* blocks[40];
    int n = 0;
    int16_t* blk = h->mcuA;
    const int16_t* src = h->coefCursor;
    for (int i = 0; i < h->components; ++i) {
        const int16_t* q = h->dequantNatural[i];
        for (int b = 0; b < h->comp[i].blocks; ++b, blk += 64, src += 64) {
            if (vector) {
                jpgDequantBlock_SSE2(src, q, blk);
                if (n < 40)
                    blocks[n++] = blk;
                else
                    jpgReadInverseDCT_SSE2(blk);
                continue;
            }
            // The low 16 bits of the product are kept: -3 times 16 gives -48, and a product beyond
            // 16 bits wraps.
            for (int j = 0; j < 64; ++j)
                blk[j] = int16_t(uint32_t(src[j]) * uint32_t(uint16_t(q[j])));
            jpgReadInverseDCT(blk);
        }
    }
    if (n)
        jpgReadInverseDCTBatch_SSE2(blocks, n);
    // The cursor moves one MCU per call, so calls have to follow the storage order, and
    // blocksPerMcu has to equal the sum of the components' blocks.
    h->coefCursor += 64 * h->blocksPerMcu;
    return COMPLIB_OK;
}

uint32_t readProgressiveMCU(jpgHandle* h) { return jpgReconstructProgressiveMcu(h, false); }

namespace {

// Makes a square of 1, 2 or 4 samples a side from the lowest frequencies alone, in place, with
// rows still 8 values apart. The rest of the block is neither read nor written.
template <int Level>
inline __attribute__((always_inline)) void reducedTransform(int16_t* blk)
{
    if constexpr (Level == 0) {
        blk[0] = int16_t(jpgRangeTable[((blk[0] + 4) >> 3) & 0x3FF]);
        return;
    }
    if constexpr (Level == 1) {
        // The four coefficients are copied first because the results overwrite them. With f00 80,
        // f01 16 and the others 0, the left samples use index 12 and the right ones 8.
        int32_t f00 = blk[0], f01 = blk[1], f10 = blk[8], f11 = blk[9];
        blk[0] = int16_t(jpgRangeTable[((f00 + f10 + f01 + f11 + 4) >> 3) & 0x3FF]);
        blk[1] = int16_t(jpgRangeTable[((f00 + f10 - f01 - f11 + 4) >> 3) & 0x3FF]);
        blk[8] = int16_t(jpgRangeTable[((f00 + f01 - f10 - f11 + 4) >> 3) & 0x3FF]);
        blk[9] = int16_t(jpgRangeTable[((f00 + f11 - f10 - f01 + 4) >> 3) & 0x3FF]);
        return;
    }
    int32_t g[4][4];
    for (int c = 0; c < 4; ++c) {
        int32_t f0 = blk[c], f1 = blk[8 + c], f2 = blk[16 + c], f3 = blk[24 + c];
        int32_t hh = (f0 + f2) * 4096 + 2048, l = (f0 - f2) * 4096 + 2048;
        int32_t gg = f1 * 5352 + f3 * 2217, m = f3 * 5352 - f1 * 2217;
        g[0][c] = (hh + gg) >> 12;
        g[1][c] = (l - m) >> 12;
        g[2][c] = (l + m) >> 12;
        g[3][c] = (hh - gg) >> 12;
    }
    for (int r = 0; r < 4; ++r) {
        // The column pass shifted by 12, which took off just the multipliers' scale. This one
        // shifts by 15, and the three extra bits divide by 8. A lone DC of 80 is still 80 in g and
        // (327680 + 16384) >> 15 = 10 here.
        int32_t hh = (g[r][0] + g[r][2]) * 4096 + 16384, l = (g[r][0] - g[r][2]) * 4096 + 16384;
        int32_t gg = g[r][1] * 5352 + g[r][3] * 2217, m = g[r][3] * 5352 - g[r][1] * 2217;
        int16_t* o = blk + r * 8;
        o[0] = int16_t(jpgRangeTable[((hh + gg) >> 15) & 0x3FF]);
        o[1] = int16_t(jpgRangeTable[((l - m) >> 15) & 0x3FF]);
        o[2] = int16_t(jpgRangeTable[((l + m) >> 15) & 0x3FF]);
        o[3] = int16_t(jpgRangeTable[((hh - gg) >> 15) & 0x3FF]);
    }
}

} // namespace

void jpgReducedTransform(int16_t* blk, int level)
{
    if (level <= 0)
        reducedTransform<0>(blk);
    else if (level == 1)
        reducedTransform<1>(blk);
    else
        reducedTransform<2>(blk);
}

uint32_t jpgReadScaleOutputLevel0MCU(jpgHandle* h)
{
    int16_t* blk = h->mcuA;
    for (int i = 0; i < h->components; ++i) {
        jpgComponent* comp = &h->scanComp[i];
        for (int b = 0; b < comp->blocks; ++b, blk += 64) {
            // Nothing is cleared at this level: the transform reads blk[0] alone, so the
            // coefficient reader has to store it for each block.
            if (uint32_t st = jpgReadGetScaleCoefficient(h, blk, comp, 0))
                return st;
            reducedTransform<0>(blk);
        }
    }
    jpgReadEndOfMcu(h);
    return COMPLIB_OK;
}

uint32_t jpgReadScaleOutputLevel1MCU(jpgHandle* h)
{
    int16_t* blk = h->mcuA;
    for (int i = 0; i < h->components; ++i) {
        jpgComponent* comp = &h->scanComp[i];
        for (int b = 0; b < comp->blocks; ++b, blk += 64) {
            // These three and blk[0] are all that the 2 by 2 transform reads. Zero stands for a
            // coefficient that the stream leaves out; without the clearing, values left in the
            // buffer would get into the samples.
            blk[1] = blk[8] = blk[9] = 0;
            if (uint32_t st = jpgReadGetScaleCoefficient(h, blk, comp, 4))
                return st;
            reducedTransform<1>(blk);
        }
    }
    jpgReadEndOfMcu(h);
    return COMPLIB_OK;
}

uint32_t jpgReadScaleOutputLevel2MCU(jpgHandle* h)
{
    int16_t* blk = h->mcuA;
    for (int i = 0; i < h->components; ++i) {
        jpgComponent* comp = &h->scanComp[i];
        for (int b = 0; b < comp->blocks; ++b, blk += 64) {
            // 64 bytes are 32 values, the first four rows, and so cover the 4 by 4 square that the
            // transform reads.
            std::memset(blk, 0, 64);
            if (uint32_t st = jpgReadGetScaleCoefficient(h, blk, comp, 24))
                return st;
            reducedTransform<2>(blk);
        }
    }
    jpgReadEndOfMcu(h);
    return COMPLIB_OK;
}

jpgMcuFunc jpgGetReadMCUGenericFunc(uint32_t id)
{
    switch (id) {
    case 0x001: return jpgReadScaleOutputLevel0MCU;
    case 0x101: return jpgReadScaleOutputLevel1MCU;
    case 0x201: return jpgReadScaleOutputLevel2MCU;
    case 0x301: return readBaseLineMCU;
    case 0x302: return readProgressiveMCU;
    default: return nullptr;
    }
}

// ---- up-sampling ----------------------------------------------------------------------------

namespace {

// First block of component c in an MCU buffer.
int16_t* componentBlocks(jpgHandle* h, int16_t* mcu, int c)
{
    int off = 0;
    for (int i = 0; i < c; ++i)
        off += h->comp[i].blocks;
    return mcu + 64 * off;
}

#if defined(__SSE2__)
// One block doubled across (and G times down) into the output blocks of an MCU two blocks
// wide: each source sample, then the mean of it and its right-hand neighbour.
template <int G>
void doubleAcross(const int16_t* src, const int16_t* next, int16_t* out)
{
    for (int r = 0; r < 8; ++r) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 8 * r));
        // The eighth column's neighbour is the first sample of the block to the right. Without
        // such a block the last sample is repeated, so the final mean is that sample itself.
        const int16_t n = next ? next[8 * r] : src[8 * r + 7];
        // The byte shift moves each sample one lane down, which lines it up with its left-hand
        // neighbour, and lane 7 gets n. The average rounds halves up, like (s0 + s1 + 1) >> 1 in
        // the scalar lines.
        const __m128i mean = _mm_avg_epu16(s, _mm_insert_epi16(_mm_srli_si128(s, 2), n, 7));
        const __m128i left = _mm_unpacklo_epi16(s, mean), right = _mm_unpackhi_epi16(s, mean);
        for (int k = 0; k < G; ++k) {
            const int i = r * G + k;
            // Two blocks of 64 values make one row of blocks, hence 128. With G 2, source row 5
            // goes to rows 10 and 11, which are rows 2 and 3 of the lower pair.
            int16_t* o = out + 128 * (i >> 3) + (i & 7) * 8;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), left);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 64), right);
        }
    }
}
#endif

// Full-size up-sampling of one component by (f, g), with the next MCU's first column
// for the interpolation across the MCU's right edge.
void upsampleComponent(jpgHandle* h, int c, int hf, int vf)
{
    const int hmax = h->hmax, vmax = h->vmax;
    const int f = hmax / hf, g = vmax / vf;
    int16_t* src = componentBlocks(h, h->mcuA, c);
    int16_t* next = h->mcuBCur ? componentBlocks(h, h->mcuBCur, c) : nullptr;
    int16_t* outBase = h->upArea + 64 * (c * h->hv);
    // The pointers are set before the branches below, since several of those return early. Each
    // component has its own stretch of hv blocks in upArea.
    for (int b = 0; b < h->hv; ++b)
        h->blockPtr[c * h->hv + b] = outBase + 64 * b;
    const int srcCols = 8 * hf;
    const int outRows = 8 * vmax;
    [[maybe_unused]] const bool vector = (h->cpuFlag & JPG_CPU_SSE2) != 0;
#if defined(__SSE2__)
    if (vector && f == 2 && hf == 1 && vf == 1) {
        if (g == 2)
            doubleAcross<2>(src, next, outBase);
        else if (g == 1)
            doubleAcross<1>(src, next, outBase);
        if (g <= 2)
            return;
    }
    if (vector && f == 2 && g <= 2) {
        // Each source sample, then the mean of it and its right-hand neighbour, straight
        // into the output blocks.
        for (int sr = 0; sr < 8 * vf; ++sr) {
            const int rowOffset = 64 * ((sr >> 3) * hf) + (sr & 7) * 8;
            const int16_t* row = src + rowOffset;
            for (int p = 0; p < hf; ++p, row += 64) {
                const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
                // The neighbour comes from the next block across, else from the first block of the
                // same block row in the next MCU, else it is the last sample itself.
                const int16_t n = p + 1 < hf ? row[64] : next ? next[rowOffset] : row[7];
                const __m128i mean = _mm_avg_epu16(s, _mm_insert_epi16(_mm_srli_si128(s, 2), n, 7));
                const __m128i left = _mm_unpacklo_epi16(s, mean), right = _mm_unpackhi_epi16(s, mean);
                for (int k = 0; k < g; ++k) {
                    const int i = sr * g + k;
                    int16_t* o = outBase + 64 * ((i >> 3) * hmax + 2 * p) + (i & 7) * 8;
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), left);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 64), right);
                }
            }
        }
        return;
    }
#endif
    if (f <= 2 && g <= 2) {
        // The common factors: each source row interpolated across once, written g times.
        int16_t line[32];
        for (int sr = 0; sr < 8 * vf; ++sr) {
            const int16_t* srow[4];
            for (int p = 0; p < hf; ++p)
                srow[p] = src + 64 * ((sr >> 3) * hf + p) + (sr & 7) * 8;
            int16_t edge = next ? next[64 * ((sr >> 3) * hf) + (sr & 7) * 8] : srow[hf - 1][7];
            if (f == 1) {
                for (int p = 0; p < hf; ++p)
                    std::memcpy(line + 8 * p, srow[p], 16);
            } else {
                for (int x = 0; x < srcCols; ++x) {
                    int s0 = srow[x >> 3][x & 7];
                    int s1 = x + 1 < srcCols ? srow[(x + 1) >> 3][(x + 1) & 7] : edge;
                    line[2 * x] = int16_t(s0);
                    line[2 * x + 1] = int16_t((s0 + s1 + 1) >> 1);
                }
            }
            for (int k = 0; k < g; ++k) {
                int i = sr * g + k;
                for (int p = 0; p < hmax; ++p)
                    std::memcpy(outBase + 64 * ((i >> 3) * hmax + p) + (i & 7) * 8, line + 8 * p, 16);
            }
        }
        return;
    }
    for (int i = 0; i < outRows; ++i) {
        int16_t* orow[4];
        for (int p = 0; p < hmax; ++p)
            orow[p] = outBase + 64 * ((i >> 3) * hmax + p) + (i & 7) * 8;
        // There is no interpolation downwards: only the first row of each group of g is computed
        // and the others copy it. This relies on working from top to bottom; with g 3, row 4
        // copies row 3.
        if (g > 1 && i % g) {
            int pi = i - i % g;
            for (int p = 0; p < hmax; ++p)
                std::memcpy(orow[p], outBase + 64 * ((pi >> 3) * hmax + p) + (pi & 7) * 8, 16);
            continue;
        }
        int sr = i / g;
        const int16_t* srow[4];
        for (int p = 0; p < hf; ++p)
            srow[p] = src + 64 * ((sr >> 3) * hf + p) + (sr & 7) * 8;
        // -1 marks a missing neighbour, which works only while samples are not negative.
        int nextSample = -1;
        if (next)
            nextSample = next[64 * ((sr >> 3) * hf) + (sr & 7) * 8];
        for (int x = 0; x < srcCols; ++x) {
            int s0 = srow[x >> 3][x & 7];
            int s1 = x + 1 < srcCols ? srow[(x + 1) >> 3][(x + 1) & 7] : (nextSample >= 0 ? nextSample : s0);
            for (int r = 0; r < f; ++r) {
                int j = f * x + r;
                // Factors above 2 blend linearly, with f / 2 added for rounding: f 4 between 10
                // and 20 gives 10, 13, 15, 18.
                int v = f == 1 ? s0 : f == 2 ? (r ? (s0 + s1 + 1) >> 1 : s0) : (f / 2 + r * s1 + (f - r) * s0) / f;
                orow[j >> 3][j & 7] = int16_t(v);
            }
        }
    }
}

void upsampleFull(jpgHandle* h)
{
    int16_t* blk = h->mcuA;
    for (int c = 0; c < h->components; ++c) {
        // The upper four bits hold the horizontal factor and the lower four the vertical one, so
        // 0x21 means hf 2 and vf 1. A component that already has the largest factors is not
        // copied; its pointers lead straight into mcuA.
        int hf = h->comp[c].sampling >> 4, vf = h->comp[c].sampling & 15;
        if (hf == h->hmax && vf == h->vmax) {
            for (int b = 0; b < h->hv; ++b)
                h->blockPtr[c * h->hv + b] = blk + 64 * b;
        } else {
            upsampleComponent(h, c, hf, vf);
        }
        blk += 64 * h->comp[c].blocks;
    }
}

// Reduced sizes replicate without interpolation and never look at the next MCU.
void upsampleReduced(jpgHandle* h)
{
    const int hmax = h->hmax, vmax = h->vmax;
    const int level = h->outputLevel < 0 ? 0 : h->outputLevel > 2 ? 2 : h->outputLevel;
    const int n = 1 << level;
    int16_t* blk = h->mcuA;
    for (int c = 0; c < h->components; ++c) {
        int hf = h->comp[c].sampling >> 4, vf = h->comp[c].sampling & 15;
        int f = hmax / hf, g = vmax / vf;
        if (f == 1 && g == 1) {
            for (int b = 0; b < h->hv; ++b)
                h->blockPtr[c * h->hv + b] = blk + 64 * b;
        } else if (level == 0) {
            // Block (row / g, col / f) of the component, the quotients kept by counting.
            int16_t** ptr = h->blockPtr + c * h->hv;
            // With one sample per block, pointers can be repeated instead of samples copied: for a
            // component of one block in a 2 by 2 MCU, all four lead to that block.
            for (int row = 0, sr = 0, rowStep = 0; row < vmax; ++row) {
                for (int col = 0, sc = 0, colStep = 0; col < hmax; ++col) {
                    *ptr++ = blk + 64 * (sr * hf + sc);
                    if (++colStep == f) {
                        colStep = 0;
                        ++sc;
                    }
                }
                if (++rowStep == g) {
                    rowStep = 0;
                    ++sr;
                }
            }
        } else {
            int16_t* outBase = h->upArea + 64 * (c * h->hv);
            for (int row = 0; row < vmax; ++row)
                for (int col = 0; col < hmax; ++col) {
                    int16_t* out = outBase + 64 * (row * hmax + col);
                    h->blockPtr[c * h->hv + row * hmax + col] = out;
                    for (int y = 0; y < n; ++y)
                        for (int x = 0; x < n; ++x) {
                            // With n 4, f 2 and hf 1, column 1 of the second output block is gx 5,
                            // which comes from sx 2, column 2 of the component's first block.
                            int gy = row * n + y, gx = col * n + x; // position in the MCU at this level
                            int sy = gy / g, sx = gx / f;
                            const int16_t* s = blk + 64 * ((sy / n) * hf + sx / n);
                            out[y * 8 + x] = s[(sy % n) * 8 + sx % n];
                        }
                }
        }
        blk += 64 * h->comp[c].blocks;
    }
}

} // namespace

// Serves MCUs of one block position: each component gets a single pointer, to its first block in
// mcuA, and no sample is copied.
void jpgReadUpSamplingTo11(jpgHandle* h)
{
    int16_t* blk = h->mcuA;
    for (int c = 0; c < h->components; ++c) {
        h->blockPtr[c] = blk;
        blk += 64 * h->comp[c].blocks;
    }
}
void jpgReadUpSamplingTo21(jpgHandle* h) { upsampleFull(h); }
void jpgReadUpSamplingTo12(jpgHandle* h) { upsampleFull(h); }
void jpgReadUpSamplingTo22(jpgHandle* h) { upsampleFull(h); }
void jpgReadUpSamplingToNN(jpgHandle* h) { upsampleFull(h); }
void jpgReadScaleOutputUpSamplingToNN(jpgHandle* h) { upsampleReduced(h); }

// 0x80010100 shares the plain routine because with one block position the pointers are the same at
// every output size. Other ids with the top bit set take the replicating routine and the remaining
// ones the general one, so the result is never nullptr.
jpgUpsampleFunc jpgGetUpSamplingGenericFunc(uint32_t id)
{
    switch (id) {
    case 0x10100:
    case 0x80010100: return jpgReadUpSamplingTo11;
    case 0x20100: return jpgReadUpSamplingTo21;
    case 0x10200: return jpgReadUpSamplingTo12;
    case 0x20200: return jpgReadUpSamplingTo22;
    default: return (id & 0x80000000u) ? jpgReadScaleOutputUpSamplingToNN : jpgReadUpSamplingToNN;
    }
}
