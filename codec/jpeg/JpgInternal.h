// Helpers shared by the decoder's stages; not part of the codec's interface.
#pragma once

#include "codec/jpeg/JpgKernelsAvx2.h"
#include "codec/jpeg/jpg.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void jpgFillSlow(jpgHandle* h);

// Tops the entropy accumulator up to at least 49 bits. The common case (plain data
// bytes in the input buffer) stays inline.
inline void jpgFill(jpgHandle* h)
{
    if (h->dBitCount > 48)
        return;
    complibBitstream& b = h->bs;
    while (h->dBitCount <= 48 && !h->markerHeld && b.bufPos < b.bufValid) {
        uint32_t c = b.buffer[b.bufPos];
        if (c == 0xFF)
            break;
        ++b.bufPos;
        h->dBits |= uint64_t(c) << (56 - h->dBitCount);
        h->dBitCount += 8;
    }
    if (h->dBitCount <= 48)
        jpgFillSlow(h);
}

constexpr uint32_t JPG_STAMP = 0x4A504547u;

// Clears a block of 64 coefficients with plain vector stores: a memset of this size becomes
// a string instruction whose start-up costs more than the stores.
inline void jpgClearBlock(int16_t* blk)
{
#if defined(__SSE2__)
    const __m128i z = _mm_setzero_si128();
    auto* p = reinterpret_cast<__m128i*>(blk);
    _mm_storeu_si128(p, z);
    _mm_storeu_si128(p + 1, z);
    _mm_storeu_si128(p + 2, z);
    _mm_storeu_si128(p + 3, z);
    _mm_storeu_si128(p + 4, z);
    _mm_storeu_si128(p + 5, z);
    _mm_storeu_si128(p + 6, z);
    _mm_storeu_si128(p + 7, z);
#else
    for (int i = 0; i < 64; ++i)
        blk[i] = 0;
#endif
}

// Geometry and buffers of the frame, set up by the header parser.
uint32_t jpgSetupFrameBuffers(jpgHandle* h);
// The coefficient store of a progressive image, made (zeroed) at its first decoding call.
uint32_t jpgSetupCoefficientStore(jpgHandle* h);
// Walks the frame components' blocks in MCU order with the given routine.
// The vector path transforms on the vector kernels and with the vector arithmetic.
uint32_t jpgDecodeMcuBlocks(jpgHandle* h, bool vector);
uint32_t jpgReconstructProgressiveMcu(jpgHandle* h, bool vector);
// The frame components' quantisation entries in natural order, for the reconstruction of
// a progressive image's coefficients.
void jpgPrepareDequantization(jpgHandle* h);
// The reduced inverse transform of a level below full size (0, 1, 2) on a block whose top
// left 1, 2 x 2 or 4 x 4 coefficients hold the dequantized values: the samples replace them.
void jpgReducedTransform(int16_t* blk, int level);

// Vector kernels (JpgKernels, and JpgKernelsAvx2 where the processor has AVX2).
bool jpgHaveAvx2();
// Lets the vector path use the AVX2 kernels or only the SSE2 ones (the tests compare the
// two); answers the setting before.
bool jpgAllowAvx2(bool allowed);
// The vector inverse DCT on a list of blocks, two at a time where AVX2 allows.
void jpgReadInverseDCTBatch_SSE2(int16_t* const* blocks, int count);
void jpgDequantBlock_SSE2(const int16_t* src, const int16_t* quantNatural, int16_t* out);
// The vector forward DCT on consecutive blocks.
void jpgWriteFDCTBatch_SSE2(int16_t* blocks, int count);
// The vector quantiser's constants for a divisor q (8 to 2040): at out[0] q / 2, at out[64]
// and out[128] the multiplier and scale with which floor(n / q) is exact for every n below
// 65536 (T. Granlund, P. Montgomery, division by invariant integers using multiplication).
void jpgQuantizerConstants(uint32_t q, uint16_t* out);
// The encoder's quantisation of one block: floor((|c| + Q/2) / Q) with the sign of c,
// capped at 1023, in natural order; the mask of non-zero values. coded receives each value
// as its coding takes it: magnitude << 16 | additional bits (the value, or for a negative
// one the value - 1 within its size).
uint64_t jpgQuantize_SSE2(const int16_t* blk, const uint16_t* divNatural, int16_t* out, uint32_t* coded);

