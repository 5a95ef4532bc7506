// The vector kernels against the routines they stand in for: the AVX2 kernels give what the
// SSE2 ones give (whole images and files, and each transform), and the vector quantiser and
// up-samplers give exactly the portable results.
#include "codec/jpeg/JpgInternal.h"
#include "codec/tests/CodecTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

using namespace codectest;

namespace {

// Runs f with the AVX2 kernels allowed or not, and restores the setting.
template <typename F>
auto withAvx2(bool allowed, F f)
{
    const bool before = jpgAllowAvx2(allowed);
    auto result = f();
    jpgAllowAvx2(before);
    return result;
}

bool processorHasAvx2()
{
    return withAvx2(true, [] { return jpgHaveAvx2(); });
}

TEST(VectorKernels, Avx2AndSse2GiveTheSameImagesAndFiles)
{
    if (!processorHasAvx2())
        GTEST_SKIP() << "the processor has no AVX2";
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dataPath("")))
        if (e.path().extension() == ".jpg") {
            const auto bytes = readBytes(e.path().string());
            for (int level : {3, 2, 1, 0}) {
                uint32_t st1 = 1, st2 = 1;
                const Image a = withAvx2(true, [&] { return decodeOurs(bytes, level, &st1); });
                const Image b = withAvx2(false, [&] { return decodeOurs(bytes, level, &st2); });
                EXPECT_EQ(st1, st2) << e.path() << " level " << level;
                EXPECT_EQ(a.pixels, b.pixels) << e.path() << " level " << level;
            }
            ++files;
        }
    EXPECT_GE(files, 10);
    // Every encoder converter and an edge MCU in both directions (37 x 29).
    const Image img = photoCrop(37, 29);
    for (uint32_t sampling : {0x111111u, 0x211111u, 0x221111u, 0x121111u})
        for (int method : {0, 1}) {
            const auto a = withAvx2(true, [&] { return encodeOurs(img, 90, sampling, 0xFFFFFFFFu, method); });
            const auto b = withAvx2(false, [&] { return encodeOurs(img, 90, sampling, 0xFFFFFFFFu, method); });
            ASSERT_FALSE(a.empty());
            EXPECT_EQ(a, b) << std::hex << sampling << " method " << method;
        }
}

// Each transform on blocks of every kind, wide values and the 16-bit extremes included:
// one block on SSE2, one on AVX2 and a pair on AVX2 all give the same coefficients.
TEST(VectorKernels, TransformsAgreeOnEveryKernel)
{
    if (!processorHasAvx2())
        GTEST_SKIP() << "the processor has no AVX2";
    std::mt19937 rng(11);
    int mismatches = 0;
    for (int t = 0; t < 20000; ++t) {
        alignas(16) int16_t a[64], b[64], c[64], d[64];
        for (int i = 0; i < 64; ++i) {
            int v;
            switch (t % 4) {
            case 0: v = int(rng() % 65536) - 32768; break;
            case 1: v = (rng() & 1) ? 32767 : -32768; break;
            case 2: v = i < 10 ? int(rng() % 400) - 200 : 0; break;
            default: v = int(rng() % 256) - 128; break;
            }
            a[i] = b[i] = c[i] = int16_t(v);
            d[i] = int16_t(-v);
        }
        alignas(16) int16_t d2[64];
        std::memcpy(d2, d, sizeof d);
        if (t & 1) {
            jpgReadInverseDCT_SSE2(a);
            jpgReadInverseDCT_SSE2(d2);
            jpgReadInverseDCT1_AVX2(b);
            jpgReadInverseDCT2_AVX2(c, d);
        } else {
            jpgWriteFDCT_SSE2(a);
            jpgWriteFDCT_SSE2(d2);
            jpgWriteFDCT1_AVX2(b);
            jpgWriteFDCT2_AVX2(c, d);
        }
        mismatches += std::memcmp(a, b, sizeof a) != 0 || std::memcmp(a, c, sizeof a) != 0 ||
                      std::memcmp(d2, d, sizeof d) != 0;
    }
    EXPECT_EQ(mismatches, 0);
}

// The vector quantiser for every quantisation entry (8 to 2040) and every coefficient value
// against floor((|c| + Q/2) / Q) with the sign of c, capped at 1023, and its non-zero mask.
TEST(VectorKernels, QuantiserIsExactForEveryDivisorAndValue)
{
    std::vector<bool> kernels = {false};
    if (processorHasAvx2())
        kernels.push_back(true);
    for (bool avx2 : kernels) {
        long mismatches = withAvx2(avx2, [] {
            long bad = 0;
            for (uint32_t v = 1; v <= 255; ++v) {
                const uint32_t q = v * 8;
                alignas(16) uint16_t div[3 * 64];
                for (int i = 0; i < 64; ++i)
                    jpgQuantizerConstants(q, div + i);
                alignas(16) int16_t blk[64], out[64];
                alignas(32) uint32_t coded[64];
                for (int base = -32768; base < 32768; base += 64) {
                    for (int i = 0; i < 64; ++i)
                        blk[i] = int16_t(base + i);
                    const uint64_t mask = jpgQuantize_SSE2(blk, div, out, coded);
                    for (int i = 0; i < 64; ++i) {
                        const int c = blk[i], a = c < 0 ? -c : c;
                        int e = (a + int(q) / 2) / int(q);
                        e = e > 1023 ? 1023 : e;
                        const int magnitude = e, size = e ? 32 - __builtin_clz(uint32_t(e)) : 0;
                        e = c < 0 ? -e : e;
                        // The additional bits of T.81 F.1.2.2.1: the value, or value - 1 for a
                        // negative one, in its size's bits.
                        const uint32_t extra = uint32_t(e > 0 ? e : e - 1) & ((1u << size) - 1);
                        bad += out[i] != e || ((mask >> i) & 1) != uint64_t(e != 0) ||
                               (e != 0 && coded[i] != (uint32_t(magnitude) << 16 | extra));
                    }
                }
            }
            return bad;
        });
        EXPECT_EQ(mismatches, 0) << (avx2 ? "AVX2" : "SSE2");
    }
}

// The full-size up-samplers on the vector path against the portable ones: every subsampled
// layout whose factors are 1 or 2, with and without the MCU to the right.
TEST(VectorKernels, UpsamplersGiveThePortableSamples)
{
    struct Layout {
        uint8_t sampling[3];
        int hmax, vmax;
    } layouts[] = {{{0x22, 0x11, 0x11}, 2, 2}, {{0x21, 0x11, 0x11}, 2, 1}, {{0x12, 0x11, 0x11}, 1, 2},
                   {{0x22, 0x12, 0x21}, 2, 2}, {{0x22, 0x21, 0x11}, 2, 2}};
    std::mt19937 rng(5);
    for (const Layout& l : layouts)
        for (bool neighbour : {false, true}) {
            jpgHandle* h = jpgProlog(nullptr);
            ASSERT_NE(h, nullptr);
            h->components = 3;
            h->hmax = l.hmax;
            h->vmax = l.vmax;
            h->hv = l.hmax * l.vmax;
            int blocks = 0;
            for (int c = 0; c < 3; ++c) {
                h->comp[c].sampling = l.sampling[c];
                h->comp[c].blocks = (l.sampling[c] >> 4) * (l.sampling[c] & 15);
                blocks += h->comp[c].blocks;
            }
            std::vector<int16_t> a(64 * size_t(blocks)), b(64 * size_t(blocks)), up(64 * 4 * size_t(h->hv));
            for (auto& v : a)
                v = int16_t(rng() & 255);
            for (auto& v : b)
                v = int16_t(rng() & 255);
            std::vector<int16_t*> ptrs(4 * size_t(h->hv));
            h->mcuA = a.data();
            h->mcuBCur = neighbour ? b.data() : nullptr;
            h->upArea = up.data();
            h->blockPtr = ptrs.data();
            jpgUpsampleFunc upsample = jpgGetUpSamplingGenericFunc(uint32_t(l.hmax) << 16 | uint32_t(l.vmax) << 8);
            ASSERT_NE(upsample, nullptr);
            std::vector<int16_t> result[2];
            for (int vector = 0; vector < 2; ++vector) {
                h->cpuFlag = vector ? uint32_t(JPG_CPU_SSE2) : 0u;
                std::fill(up.begin(), up.end(), int16_t(-1));
                upsample(h);
                for (int c = 0; c < 3; ++c)
                    for (int p = 0; p < h->hv; ++p)
                        result[vector].insert(result[vector].end(), ptrs[size_t(c * h->hv + p)],
                                              ptrs[size_t(c * h->hv + p)] + 64);
            }
            EXPECT_EQ(result[0], result[1]) << std::hex << int(l.sampling[1]) << " in " << l.hmax << "x" << l.vmax
                                            << (neighbour ? " with" : " without") << " a neighbour";
            h->mcuA = h->mcuBCur = h->upArea = nullptr;
            h->blockPtr = nullptr;
            jpgEpilog(h);
        }
}

} // namespace
