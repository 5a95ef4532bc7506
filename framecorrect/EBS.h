// Blur-level estimation: the share of positions where a gray copy of an area differs
// moderately from low-pass copies of itself (reduced and expanded again), per mille,
// for one rectangle, for nine fixed windows of a frame, or for caller regions.
#pragma once

#include "framecorrect/DQZLib.h"

extern "C" {

typedef DQZINFO EBSINFO;

typedef struct EBSREGIONS {
    DQZWORD count;
    const DQZWORD *regions;  // eight words per region: the corners x0, y0, ..., x3, y3
} EBSREGIONS;

typedef struct EBSWORK {
    DQZWORD tag;
    uint8_t *images[6];
    DQZWORD *windowLevels;
    DQZWORD *reserved1, *reserved2;
    DQZWORD *regionLevels;
    DQZWORD regionCount;
    DQZWORD maximumLevel;
    DQZWORD meanLevel;
    DQZWORD reserved;
    DQZWORD level;
    DQZWORD secondLevel;
    DQZWORD thirdLevel;
    DQZWORD combined;
} EBSWORK;

int32_t EBSInit(DQZWORD *handle, DQZWORD *progress);
int32_t EBSCalc(DQZWORD *handle, const void *pixels, const EBSINFO *info, const EBSREGIONS *regions, DQZWORD type,
                DQZWORD unused);
int32_t EBSExec(DQZWORD *handle, void *output, DQZWORD size, DQZWORD type, DQZWORD *progress);
int32_t EBSFree(DQZWORD *handle, DQZWORD *progress);

int32_t EstimateBlurredLevel1(EBSWORK *work, const void *pixels, const EBSINFO *info);
int32_t EstimateBlurredLevel2(EBSWORK *work, const void *pixels, const EBSINFO *info);
int32_t EstimateBlurredLevel3(EBSWORK *work, const void *pixels, const EBSINFO *info);
int32_t EBSZeroMemory(void *address, DQZWORD size);
int32_t EBSCopyMemory(const void *source, void *destination, DQZWORD size);

}  // extern "C"
