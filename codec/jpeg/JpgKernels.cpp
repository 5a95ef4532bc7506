// Processor-specific kernels and the routine selection by the handle's processor flag.
// On x86-64 the vector path uses SSE2 (part of the architecture's baseline), and the AVX2
// kernels of JpgKernelsAvx2 where the processor has them, which give the same results. The
// vector inverse DCT keeps the portable column pass and forms the row pass's odd part with
// direct products; the vector forward DCT transforms rows first. Both stay within a unit or
// so of the portable transforms.
#include "codec/jpeg/JpgInternal.h"

#include "codec/jpeg/JpgSimd.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
// Binds the codec's entry points to vector or portable code. The choice falls at two levels: the
// flag passed in, with bits as jpgGetProcessorArchitecture reports them, picks an MCU routine, and
// the batch transforms then ask jpgHaveAvx2 at each call whether to take blocks in pairs. The only
// state that can change is avx2Allowed, which the whole process shares. Without this macro the
// same function names are defined on the portable routines, so callers need no conditionals of
// their own.
#define JPG_HAVE_SSE2 1
#endif

// AVX2 has no bit in this mask; jpgHaveAvx2 answers for it. Off x86 the mask stays 0, which sends
// the selectors below to the generic routines.
uint32_t jpgGetProcessorArchitecture()
{
    uint32_t f = 0;
#if defined(__x86_64__) || defined(__i386__)
    // Needed before __builtin_cpu_supports when this runs ahead of the static constructors; a
    // repeated call does no harm.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("mmx"))
        f |= JPG_CPU_MMX;
    if (__builtin_cpu_supports("sse"))
        f |= JPG_CPU_SSE;
    if (__builtin_cpu_supports("sse2"))
        f |= JPG_CPU_SSE2;
#endif
    return f;
}

jpgMcuFunc jpgGetReadMCUFunc(uint32_t id, uint32_t flag)
{
#ifdef JPG_HAVE_SSE2
    // An id other than these two falls through to the generic selector even with the SSE2 bit set.
    if (flag & JPG_CPU_SSE2) {
        if (id == 0x301)
            return readBaseLineMCU_SSE2;
        if (id == 0x302)
            return readProgressiveMCU_SSE2;
    }
#else
    (void)flag;
#endif
    return jpgGetReadMCUGenericFunc(id);
}

jpgConvertFunc jpgGetReadColorConvertFunc(uint32_t id) { return jpgGetReadColorConvertGenericFunc(id); }
jpgUpsampleFunc jpgGetUpSamplingFunc(uint32_t id) { return jpgGetUpSamplingGenericFunc(id); }
void* jpgGetReadIDCTFunc() { return nullptr; }
void* jpgGetWriteFDCTFunc() { return nullptr; }

#ifdef JPG_HAVE_SSE2
// The kernel takes two block pointers because its AVX2 form transforms a pair; here there is one
// block, so it is named twice and transformed in place.
void jpgReadInverseDCT_SSE2(int16_t* block) { idctKernel<Sse2>(block, block); }

namespace {
std::atomic<bool> avx2Allowed{true};
}

bool jpgHaveAvx2()
{
    // The processor is asked once, at the first call, and the answer kept; initialisation of a
    // local static is thread-safe.
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    // The switch is read afresh each time, so a change takes effect at the next batch. Relaxed
    // order is enough because no other data is published through it.
    return have && avx2Allowed.load(std::memory_order_relaxed);
}

bool jpgAllowAvx2(bool allowed) { return avx2Allowed.exchange(allowed); }

void jpgReadInverseDCTBatch_SSE2(int16_t* const* blocks, int count)
{
    int i = 0;
    if (jpgHaveAvx2()) {
        // With count 5 the pairs are (0, 1) and (2, 3), and block 4 goes alone below. A count of 0
        // passes both tests by and touches nothing.
        for (; i + 1 < count; i += 2)
            jpgReadInverseDCT2_AVX2(blocks[i], blocks[i + 1]);
        if (i < count)
            jpgReadInverseDCT1_AVX2(blocks[i]);
        return;
    }
    for (; i < count; ++i)
        idctKernel<Sse2>(blocks[i], blocks[i]);
}

void jpgDequantBlock_SSE2(const int16_t* src, const int16_t* quantNatural, int16_t* out)
{
    dequantKernel<Sse2>(src, quantNatural, out);
}

uint32_t readBaseLineMCU_SSE2(jpgHandle* h) { return jpgDecodeMcuBlocks(h, true); }
uint32_t readProgressiveMCU_SSE2(jpgHandle* h) { return jpgReconstructProgressiveMcu(h, true); }
#else
bool jpgHaveAvx2() { return false; }
bool jpgAllowAvx2(bool) { return false; }
void jpgReadInverseDCT_SSE2(int16_t* block) { jpgReadInverseDCT(block); }
void jpgReadInverseDCTBatch_SSE2(int16_t* const* blocks, int count)
{
    for (int i = 0; i < count; ++i)
        jpgReadInverseDCT(blocks[i]);
}
// The AVX2 source compiles to nothing without __AVX2__, so off x86 these names get their
// definitions here.
void jpgReadInverseDCT2_AVX2(int16_t* a, int16_t* b)
{
    jpgReadInverseDCT(a);
    jpgReadInverseDCT(b);
}
void jpgReadInverseDCT1_AVX2(int16_t* a) { jpgReadInverseDCT(a); }
void jpgDequantBlock_SSE2(const int16_t* src, const int16_t* q, int16_t* out)
{
    // Unsigned factors keep the product free of signed overflow, and the cast keeps its low 16
    // bits: -3 times 16 is 0xFFFFFFD0 in 32 bits, which becomes -48. A product beyond 16 bits
    // wraps and is not clamped.
    for (int j = 0; j < 64; ++j)
        out[j] = int16_t(uint32_t(src[j]) * uint32_t(uint16_t(q[j])));
}
uint32_t readBaseLineMCU_SSE2(jpgHandle* h) { return readBaseLineMCU(h); }
uint32_t readProgressiveMCU_SSE2(jpgHandle* h) { return readProgressiveMCU(h); }
#endif

jpgMcuFunc jpgGetWriteMCUFunc(uint32_t id, uint32_t flag)
{
#ifdef JPG_HAVE_SSE2
    if (flag & JPG_CPU_SSE2)
        return writeBaseLineMCU_SSE2;
#else
    (void)flag;
#endif
    return jpgGetWriteMCUGenericFunc(id);
}

#ifdef JPG_HAVE_SSE2
void jpgWriteFDCT_SSE2(int16_t* block) { fdctKernel<Sse2>(block, block); }

void jpgWriteFDCTBatch_SSE2(int16_t* blocks, int count)
{
    int i = 0;
    if (jpgHaveAvx2()) {
        // Blocks lie back to back, 64 values each: with count 3 the pair is at offsets 0 and 64
        // and the single block at 128.
        for (; i + 1 < count; i += 2)
            jpgWriteFDCT2_AVX2(blocks + 64 * i, blocks + 64 * (i + 1));
        if (i < count)
            jpgWriteFDCT1_AVX2(blocks + 64 * i);
        return;
    }
    for (; i < count; ++i)
        fdctKernel<Sse2>(blocks + 64 * i, blocks + 64 * i);
}

uint32_t writeBaseLineMCU_SSE2(jpgHandle* h) { return jpgWriteMcuBlocks(h, jpgWriteFDCT_SSE2, true); }
#else
void jpgWriteFDCT_SSE2(int16_t* block) { complibIntFDCT8x8(block); }
void jpgWriteFDCTBatch_SSE2(int16_t* blocks, int count)
{
    for (int i = 0; i < count; ++i)
        complibIntFDCT8x8(blocks + 64 * i);
}
void jpgWriteFDCT2_AVX2(int16_t* a, int16_t* b)
{
    complibIntFDCT8x8(a);
    complibIntFDCT8x8(b);
}
void jpgWriteFDCT1_AVX2(int16_t* a) { complibIntFDCT8x8(a); }
uint32_t writeBaseLineMCU_SSE2(jpgHandle* h) { return writeBaseLineMCU(h); }
#endif
