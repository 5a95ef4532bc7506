// Feature points and motion vectors: corners of one frame picked on a 15-pixel block
// grid at half size, and their displacement into another frame of the same size,
// measured coarse to fine over a five-level pyramid.
#pragma once

#include "framecorrect/DQZLib.h"

extern "C" {

// Carries detection and tracking state between calls in one FPVWORK, created by FPVInit and
// released by FPVFree. FPVCalc fills the blocks and their ranking; FPVExec fills the pyramids and
// points, first for a reference, then for a frame. The two paths use separate members, so the
// points given to FPVExec need not come from FPVCalc.
typedef struct FPVINFO {
    uint16_t type;
    uint16_t bits;
    DQZWORD width;
    DQZWORD height;
    DQZWORD rowBytes;
    DQZWORD samples;
    DQZSWORD x, y, w, h;
} FPVINFO;

// The block's position and size are in half-size pixels, while bestX and bestY end up in full-size
// pixels.
typedef struct FPVFIELD {
    DQZWORD number, x, y, width, height, bestX, bestY, score;
} FPVFIELD;

// The number is an index into the blocks array, so sorting these entries leaves the blocks in
// place.
typedef struct FPVTRUST { DQZWORD number, score; } FPVTRUST;

typedef struct FPVWORK {
    DQZWORD tag;
    DQZWORD calculated;
    uint16_t *luminance;
    uint16_t *gate;
    FPVTRUST *ranked;
    DQZWORD rankedCount;
    FPVFIELD *blocks;
    DQZWORD blockCount;
    // Level 0 has full size, level 4 a sixteenth of the width and height.
    uint16_t *reference[5];
    uint16_t *frame[5];
    // Set by the reference, then required of each frame.
    DQZWORD levelWidth[5];
    DQZWORD levelHeight[5];
    DQZPOINT *points;
    DQZPOINT *levelPoints;
    // Smoothing reads one buffer and writes the other; both exist only while vectors are being
    // measured.
    DQZVECTOR *vectors[2];
    DQZWORD *weights[2];
    DQZWORD pointCount;
} FPVWORK;

int32_t FPVInit(DQZWORD *handle);
int32_t FPVFree(DQZWORD *handle);
int32_t FPVCalc(DQZWORD *handle, const void *frame, FPVINFO *info, const void *edge,
                DQZPOINT *points, DQZWORD *count);
// The reference call must succeed before the first frame call.
int32_t FPVExec(DQZWORD *handle, const void *reference, const FPVINFO *referenceInfo,
                const void *frame, const FPVINFO *frameInfo, void *pointsOrVectors, DQZWORD count);

int32_t DetectFeaturePoint(FPVWORK *work, const void *frame, const FPVINFO *info, const void *edge);
int32_t PickupCorner_TypeY(FPVWORK *work, DQZWORD rowLength, DQZWORD height);
int32_t CreateFullDIB(const void *source, void *destination, DQZWORD width, DQZWORD height,
                      DQZWORD sourceRowBytes, DQZWORD code);
int32_t CreateHalfDIB(const void *source, void *destination, DQZWORD width, DQZWORD height,
                      DQZWORD sourceRowBytes, DQZWORD code);
int32_t CreateMultiDIB(FPVWORK *work, const void *reference, const FPVINFO *referenceInfo,
                       const void *frame, const FPVINFO *frameInfo);
int32_t SetupFeaturePoint(FPVWORK *work, const DQZPOINT *points, DQZWORD count);
int32_t DetectMotionVector(FPVWORK *work, DQZVECTOR *vectors);
int32_t UpdateMotionVector(const uint16_t *reference, const uint16_t *frame, const DQZPOINT *points,
                           DQZVECTOR *vectors, DQZWORD *weights, DQZWORD width, DQZWORD height,
                           DQZWORD count);
int32_t SmoothMotionVector(DQZVECTOR *vectorsIn, DQZVECTOR *vectorsOut, DQZWORD *weightsIn,
                           DQZWORD *weightsOut, const DQZPOINT *points, DQZWORD count,
                           DQZWORD passes, DQZWORD squaredRadius);
int32_t ReduceFeaturePoint(FPVFIELD *blocks, FPVTRUST *ranked, DQZWORD *count, DQZWORD squaredDistance);
int32_t FPVZeroMemory(void *address, DQZWORD size);
int32_t FPVCopyMemory(const void *source, void *destination, DQZWORD size);

}  // extern "C"
