// Trimming and resampling: copies a rectangle of one image into a rectangle of another,
// turning and mirroring it, converting layout and depth, and resampling when the sizes
// differ (nearest, bilinear, radial filter, exact halving and doubling).
#pragma once

#include "framecorrect/DQZLib.h"

extern "C" {

typedef struct TRMINFO {
    uint16_t type;
    uint16_t bits;
    DQZWORD width;
    DQZWORD height;
    DQZWORD rowBytes;
    DQZSWORD samples;  // negative in a source: the pixels of a row run toward lower addresses
    DQZSWORD x, y, w, h;
} TRMINFO;

typedef struct TRMFACE { DQZWORD reserved; } TRMFACE;

typedef int16_t (*TRMProgress)(int32_t stage, DQZWORD percent, DQZWORD userData);

typedef struct TRMWORK {
    DQZWORD tag;
    uint16_t sourceSamples;
    uint16_t destinationSamples;
    const uint8_t *sourceStart;
    DQZWORD sourceWidth, sourceHeight;
    DQZSWORD sourceRowStep, sourcePixelStep;
    uint8_t *destinationStart;
    DQZWORD destinationWidth, destinationHeight;
    DQZSWORD destinationRowStep;
    DQZWORD destinationSampleCount;
    DQZWORD format;
    DQZWORD sourceCode;
    DQZWORD destinationCode;
    uint8_t *temporary;
    DQZWORD temporarySize;
    DQZWORD *line1, *line2;
    TRMProgress progress;
    DQZWORD userData;
    DQZWORD cancelled;
} TRMWORK;

enum {
    TRM_SRC_GRAY = 0x1, TRM_SRC_BGR = 0x2, TRM_SRC_RGB = 0x4,
    TRM_DST_GRAY = 0x100, TRM_DST_BGR = 0x200, TRM_DST_RGB = 0x400,
    TRM_SRC_8 = 0x10000, TRM_SRC_16 = 0x20000,
    TRM_DST_8 = 0x100000, TRM_DST_16 = 0x200000,
    TRM_OPT_GRAY = 0x80000,
    TRM_OPT_BLEND = 0x10000000, TRM_OPT_SWAP = 0x20000000, TRM_OPT_FRONT = 0x40000000,
    TRM_OPT_EXTRA = static_cast<int>(0x80000000u),
};

int32_t TRMInit(DQZWORD *handle, TRMProgress progress, DQZWORD userData);
int32_t TRMExec(DQZWORD *handle, const void *source, const TRMINFO *sourceInfo, void *destination,
                const TRMINFO *destinationInfo, DQZWORD type);
int32_t TRMFree(DQZWORD *handle);
int32_t TRMCalc(DQZWORD *handle, const void *pixels, const TRMINFO *info, const TRMFACE *face, DQZWORD word);
int32_t TRMStretchDIB_VR(const void *source, const TRMINFO *sourceInfo, void *destination,
                         const TRMINFO *destinationInfo, DQZWORD word, void *address);
int32_t TRMZeroMemory(void *address, DQZWORD size);
int32_t TRMCopyMemory(const void *source, void *destination, DQZWORD size);

int32_t SetupDIB(TRMWORK *work, const void *source, const TRMINFO *sourceInfo, void *destination,
                 const TRMINFO *destinationInfo, DQZWORD type);
int32_t StoreDIB(TRMWORK *work);
int32_t TransDIB(TRMWORK *work);
int32_t TrimmedDIB(TRMWORK *work);
int32_t TrimmedDIB_OLD(TRMWORK *work);
int32_t StretchDIB_NN(TRMWORK *work);
int32_t StretchDIB_BL(TRMWORK *work);
int32_t StretchDIB_FE(TRMWORK *work);
int32_t ReduceDIB(TRMWORK *work);
int32_t ExpandDIB(TRMWORK *work);

}  // extern "C"
