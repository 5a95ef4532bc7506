// Work block and internal steps of the correction modes. Everything here is exported
// by the library like its public entry points, but only the library itself calls it;
// the tests use it to check the steps one by one.
#pragma once

#include "framecorrect/DQZLib.h"

extern "C" {

typedef struct DQZSHOT {
    const void *pixels;
    DQZINFO *info;
    DQZWORD index;
    DQZWORD shotNumber;
    DQZ_CALC_SHOTPARAM *shot;
    DQZWORD reserved;
    DQZWORD blurScore;
    DQZWORD score;
    DQZWORD levels[9];
} DQZSHOT;

// One synthesis entry per output pixel. The layout is compact (36 bytes instead of
// eleven words): sums stay below 2^32 for up to 256 stacked frames, point indices
// below 1010 and weights within 32 bits, so every result equals the wide layout's.
typedef struct DQZSYNTH {
    uint32_t sum[4];     // R, G, B, weight
    int32_t weight[3];   // interpolation weights in 1/16384
    uint16_t point[3];   // feature points carrying the displacement
    uint8_t kind;        // 0 none, 2 on an edge, 3 inside a triangle
    uint8_t pad;
} DQZSYNTH;

#ifdef __cplusplus
// The compact record holds everything the wide one did: 255 frames of 256 x 65535, and
// point indices of up to 1010 feature points.
static_assert(uint64_t(255) * 256 * 65535 < (uint64_t(1) << 32), "synthesis sums must fit 32 bits");
static_assert(1010 < 65536, "point indices must fit 16 bits");
#endif

typedef struct DQZWORK {
    DQZWORD tag;
    DQZWORD dtc, fpv;
    // frame table
    DQZWORD capacity, count, mode;
    DQZWORD workWidth, workHeight, outWidth, outHeight, maxWidth, maxHeight;
    DQZWORD mainIndex;
    DQZSHOT *shots;
    // feature data
    DQZWORD pointCount;
    DQZPOINT *points;
    DQZPOINT *scaledPoints;
    DQZWORD fixedCount;
    DQZVECTOR *vectors;
    DQZVECTOR *spareVectors;
    DQZPOINT *synthPoints;
    DQZWORD nearestTracked[10];
    // frames
    uint16_t *edge;
    uint16_t *edgeLarge;
    void *mainFrame;
    void *otherFrame;
    uint16_t *mainLarge;
    uint16_t *otherLarge;
    uint16_t *warped;
    // 3 x 3 means of the main frame (noise reduction), null otherwise
    uint16_t *mainMeans;
    // the main frame's grain (noise reduction): median distance of its colours from their means
    DQZWORD grain;
    DQZWORD *diffMap;
    DQZSYNTH *synth;
    // triangulation
    DQZWORD edgeCount, triangleCount;
    DQZWORD *edges;
    DQZWORD *triangles;
    uint8_t *cornerFlags;
    // frame order: pairs (frame index, distance)
    DQZWORD beforeCount, afterCount;
    DQZWORD *before;
    DQZWORD *after;
    DQZWORD *sortScratch;
    // conversion tables
    uint16_t *in16Table;
    DQZWORD in16Bits;
    uint8_t *in8Table;
    DQZWORD in8Bits;
    uint16_t *outTable;
    DQZWORD outBits;
    DQZWORD shotCounter;
    // synthesis
    DQZWORD *motionWeight;
    DQZWORD *ratioTable;
    DQZWORD ratioThreshold;
    DQZWORD stacked;
    uint8_t *avgMain;
    uint8_t *avgOther;
    DQZWORD *avgScratch;
    // layout
    DQZWORD cropWidth, cropHeight, firstSelected, lastSelected, selectedCount;
    DQZWORD cellWidth, cellHeight, columns, rows, totalWidth, totalHeight, left, top, gap;
    double marginRatio;
    DQZWORD *cells;  // x, y, w, h per cell
    uint8_t *shadow;
    DQZWORD trm;
    // opt-in row parallelism
    DQZWORD threads;
    // per-pixel window sums of the stacking steps, kept for the run of a mode
    DQZWORD *windowScratch;
    DQZWORD windowScratchWords;
} DQZWORK;

extern const uint8_t *const DQZ_16to08BitTBL;   // 65536 entries: v / 257 rounded
extern const uint16_t *const DQZ_08to16BitTBL;  // 256 entries: v x 257

// Descriptor checks shared by the entry points.
bool DQZValidInfo(const DQZINFO *info);

// Pixel conversion
int32_t SetupFrameData(DQZWORK *work, const void *pixels, const DQZINFO *info, uint16_t *frame, DQZWORD columns,
                       DQZWORD rows);
int32_t SetupFrameData08(DQZWORK *work, const void *pixels, const DQZINFO *info, uint8_t *frame, DQZWORD columns,
                         DQZWORD rows);
int32_t Setup16bitRGBYToDstData(DQZWORK *work, const uint16_t *frame, void *pixels, const DQZINFO *info);
int32_t SetupSynthToDstData(DQZWORK *work, const DQZSYNTH *synth, void *pixels, const DQZINFO *info);
int32_t SetupSynthToDstData08(DQZWORK *work, const DQZSYNTH *synth, void *pixels, const DQZINFO *info);
int32_t SetupSynthData_16to16bit(DQZWORK *work, const DQZSYNTH *synth, uint16_t *frame, DQZWORD columns,
                                 DQZWORD rows);
// Writes a packed 8-bit R, G, B image into any caller format (the 8-bit depth rules of
// SetupSynthToDstData08).
int32_t DQZWrite8bitRGBToDst(DQZWORK *work, const uint8_t *rgb, void *pixels, const DQZINFO *info);
// Writes a packed 16-bit frame into any caller format, 8-bit samples as value / 257
// truncated (the resampling modes' rule).
int32_t DQZWriteStretchToDst(DQZWORK *work, const uint16_t *frame, void *pixels, const DQZINFO *info);

// Edge frame, filters, box means
int32_t DQZ_MakeEdge16(DQZWORK *work, const uint16_t *frame, uint16_t *edge, DQZWORD width, DQZWORD height);
int32_t DQZ8bitSharp5x5(DQZWORK *work, const uint8_t *src, uint8_t *dst, DQZWORD width, DQZWORD height,
                        DQZWORD srcRowBytes, DQZWORD dstRowBytes, const uint16_t *edge);
int32_t DQZ8bitEdgeSharp5x5(DQZWORK *work, const uint8_t *src, uint8_t *dst, DQZWORD width, DQZWORD height,
                            DQZWORD srcRowBytes, DQZWORD dstRowBytes, const uint16_t *edge);
int32_t DQZ8bitNotEdgeBlur5x5(DQZWORK *work, const uint8_t *src, uint8_t *dst, DQZWORD width, DQZWORD height,
                              DQZWORD srcRowBytes, DQZWORD dstRowBytes, const uint16_t *edge);
int32_t DQZEdgeSharp5x5_16to8bit(DQZWORK *work, const uint16_t *src, uint8_t *dst, DQZWORD width, DQZWORD height,
                                 DQZWORD srcRowSamples, DQZWORD dstRowBytes, const uint16_t *edge, uint16_t flag);
int32_t DQZEdgeSharp5x5_16bit(DQZWORK *work, const uint16_t *src, uint16_t *dst, DQZWORD width, DQZWORD height,
                              const uint16_t *edge);
int32_t DQZ8bitAvrNxN(DQZWORK *work, const uint8_t *src, uint8_t *dst, DQZWORD width, DQZWORD height,
                      DQZWORD srcRowBytes, DQZWORD dstRowBytes, DQZWORD radius);
int32_t DQZ8bitAvrNxN_1ch(DQZWORK *work, const DQZWORD *src, DQZWORD *dst, DQZWORD width, DQZWORD height,
                          DQZWORD radius);

// Frame order, features, triangulation
int32_t SetupMultiFrames(DQZWORK *work);
int32_t CreateMainFrame(DQZWORK *work);
int32_t CreateEdgeFrame(DQZWORK *work);
int32_t DetectFeatureData(DQZWORK *work);
int32_t CreateDeltaData(DQZWORK *work);
int32_t DecideReferencePoint(DQZWORK *work, DQZCORNER *c1, DQZCORNER *c2, DQZCORNER *c3, DQZCORNER *c4);

// Synthesis entries
int32_t CreateSynthData(DQZWORK *work);
int32_t CalcDetailVector(DQZWORK *work, const uint16_t *mainFrame, DQZWORD mainWidth, DQZWORD mainHeight,
                         const uint16_t *otherFrame, DQZWORD otherWidth, DQZWORD otherHeight, const DQZPOINT *points,
                         DQZWORD count, DQZVECTOR *vectors);

// Noise reduction and super-resolution
int32_t MovieNoiseReduction(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param);
int32_t NRCompositDIBits(DQZWORK *work, void *output, const DQZINFO *outInfo);
int32_t StackFrameData_NREdge(DQZWORK *work, const uint16_t *mainFrame, const DQZINFO *mainInfo,
                              const uint16_t *otherFrame, const DQZINFO *otherInfo, DQZSYNTH *synth, DQZWORD width,
                              DQZWORD height, const DQZVECTOR *vectors, DQZWORD distance, const uint16_t *edge);
int32_t MovieSuperResolution(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param);
int32_t SRCompositDIBits(DQZWORK *work, void *output, const DQZINFO *outInfo);
int32_t StackFrameData_SREdge(DQZWORK *work, const uint16_t *mainFrame, const DQZINFO *mainInfo,
                              const uint16_t *otherFrame, const DQZINFO *otherInfo, DQZSYNTH *synth, DQZWORD width,
                              DQZWORD height, const DQZVECTOR *vectors, DQZWORD distance, const uint16_t *edge);

// Sharpness test and stretch
int32_t SharpnessTest(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param);
int32_t ImageStretch(DQZWORK *work, void *output, const DQZINFO *outInfo, DQZWORD value);
int32_t StretchBL(const uint16_t *src, uint16_t *dst, DQZWORD sw, DQZWORD sh, DQZWORD srcRowBytes, DQZWORD dw,
                  DQZWORD dh, DQZWORD dstRowBytes);
// StretchBL with its rows spread over `threads` threads (same result).
int32_t DQZStretchBLRows(const uint16_t *src, uint16_t *dst, DQZWORD sw, DQZWORD sh, DQZWORD srcRowBytes, DQZWORD dw,
                         DQZWORD dh, DQZWORD dstRowBytes, DQZWORD threads);
// The same weights sampled under the output pixels' centres: the enlargement of
// super-resolution. StretchBL's positions, j × (source − 1) / output, run from a quarter
// source pixel to the right down to three quarters to the left across the picture, which
// shifts a doubled frame by about 0.75 pixels against the frame it enlarges.
int32_t DQZEnlargeBLRows(const uint16_t *src, uint16_t *dst, DQZWORD sw, DQZWORD sh, DQZWORD srcRowBytes, DQZWORD dw,
                         DQZWORD dh, DQZWORD dstRowBytes, DQZWORD threads);
int32_t StretchDP(const uint16_t *src, uint16_t *dst, DQZWORD sw, DQZWORD sh, DQZWORD srcRowBytes, DQZWORD dw,
                  DQZWORD dh, DQZWORD dstRowBytes);
int32_t StretchBC(const uint16_t *src, uint16_t *dst, DQZWORD sw, DQZWORD sh, DQZWORD srcRowBytes, DQZWORD dw,
                  DQZWORD dh, DQZWORD dstRowBytes);
int32_t StretchFE(const uint16_t *src, uint16_t *dst, DQZWORD sw, DQZWORD sh, DQZWORD srcRowBytes, DQZWORD dw,
                  DQZWORD dh, DQZWORD dstRowBytes);

// Multi-frame synthesis
int32_t MovieMultiSynth01(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param);
int32_t MSCompositDIBits(DQZWORK *work, void *output, const DQZINFO *outInfo);
int32_t StackFrameData_MS_Blur(DQZWORK *work, const uint8_t *mainFrame, const DQZINFO *mainInfo,
                               const uint8_t *avgMain, const uint8_t *otherFrame, const DQZINFO *otherInfo,
                               const uint8_t *avgOther, DQZSYNTH *synth, DQZWORD width, DQZWORD height,
                               DQZWORD *diffMap);
int32_t RevivMainFlame_AddRatio(DQZWORK *work, const uint8_t *mainFrame, const DQZINFO *mainInfo, DQZSYNTH *synth,
                                DQZWORD width, DQZWORD height, DQZWORD *motionWeight);

// Best frame
int32_t EstimateBlurredLevel(DQZWORK *work, const void *pixels, const DQZINFO *info, DQZSHOT *entry);
DQZWORD WinningPoints(DQZWORD a, DQZWORD b, DQZWORD c, DQZWORD *difference);
int32_t ExtractBestFrame(DQZWORK *work, const DQZ_EXEC_LAYOUTPARAM *param, DQZWORD *result);

// Multi-frame layout
int32_t MovieMultiLayout(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param);
int32_t MML_RecHistory(DQZWORK *work, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param);
int32_t MML_LayoutCalc(DQZWORK *work, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param);
int32_t MML_BackPaint(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param);
int32_t MML_ShadowPaint(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param);
int32_t MML_MakeShadow(DQZWORK *work, DQZWORD cellWidth, DQZWORD cellHeight, DQZWORD imageWidth,
                       DQZWORD imageHeight, uint8_t *image, const uint8_t *background, const uint8_t *shadow,
                       DQZWORD band);
int32_t MML_BoxPaint(DQZWORK *work, void *output, const DQZINFO *outInfo, const DQZ_EXEC_LAYOUTPARAM *param);

}  // extern "C"

#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

// Runs fn(begin, end) over the rows [0, rows), split into bands over up to `threads`
// threads when asked for; every row is computed the same way whichever thread runs it.
// A thread that cannot be started leaves its band to the caller's thread.
template <typename Fn>
void dqzForRows(DQZWORD threads, DQZWORD rows, Fn fn)
{
    DQZWORD bands = threads < rows / 16 ? threads : rows / 16;
    if (bands <= 1) {
        fn(DQZWORD(0), rows);
        return;
    }
    std::vector<std::thread> pool;
    std::vector<bool> started(bands, false);
    try {
        pool.reserve(bands - 1);
        for (DQZWORD k = 1; k < bands; ++k) {
            pool.emplace_back([&fn, k, bands, rows]() { fn(rows * k / bands, rows * (k + 1) / bands); });
            started[k] = true;
        }
    } catch (const std::exception &) {
    }
    fn(DQZWORD(0), rows / bands);
    for (DQZWORD k = 1; k < bands; ++k)
        if (!started[k])
            fn(rows * k / bands, rows * (k + 1) / bands);
    for (std::thread &t : pool)
        t.join();
}

// Frees a buffer of the block and clears its slot.
template <typename T>
inline void dqzRelease(T *&slot)
{
    std::free(const_cast<void *>(static_cast<const void *>(slot)));
    slot = nullptr;
}

// Addressing of a caller image: start of rectangle row r and the byte offsets of R, G, B.
struct DQZPixelWalk {
    const DQZINFO *info;
    DQZWORD bytesPerSample, pixelBytes, red, green, blue;
    bool valid;
    explicit DQZPixelWalk(const DQZINFO *i);
    // Address of rectangle pixel (0, r).
    DQZWORD rowOffset(DQZWORD r) const;
};
