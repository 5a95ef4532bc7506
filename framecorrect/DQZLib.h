// Public interface of the movie-frame correction library.
//
// A caller opens a work block, adds the frames of one movie in order, runs one mode
// (noise reduction, super-resolution, synthesis, layout, best frame, resampling) and
// frees the block. Every record that crosses the interface is made of words (unsigned
// integers of pointer width); every call answers 0, -1 (bad argument, wrong state,
// failed step), -2 (memory exhausted) or -3 (frame below 240 x 240, or a layout output
// that cannot be painted). The library keeps the caller's frames by address.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

typedef uintptr_t DQZWORD;
typedef intptr_t DQZSWORD;

// Image descriptor; the internal families use the same field order.
typedef struct DQZINFO {
    uint16_t type;      // 2 = B,G,R top-down, 4 = R,G,B top-down, 0x1002 = B,G,R bottom-up
    uint16_t bits;      // 8, 9..15 or 16
    DQZWORD width;
    DQZWORD height;
    DQZWORD rowBytes;
    DQZWORD samples;    // 3 or 4
    DQZSWORD x, y, w, h;
} DQZINFO;

typedef struct DQZ_CALC_SHOTPARAM {
    DQZWORD shotType;   // 1, 4, 16, 64 or 128
    DQZWORD reserved;
    DQZWORD shotNumber;
    DQZWORD mark;       // 64: 1 selects the frame; 128: receives the score
} DQZ_CALC_SHOTPARAM;

typedef struct DQZ_EXEC_LAYOUTPARAM {
    DQZWORD flag;       // 1: value names the main frame
    DQZWORD value;      // main frame index, main shot number (128) or layout code (64)
    DQZWORD shadow;
    DQZWORD gap;
    DQZWORD backR, backG, backB;
    DQZWORD option;
    DQZWORD margin;     // ratio x 10000; up to 9999 means 1.2
} DQZ_EXEC_LAYOUTPARAM;

typedef struct DQZPOINT { DQZWORD x, y; } DQZPOINT;
typedef struct DQZVECTOR { DQZSWORD dx, dy; } DQZVECTOR;
typedef struct DQZCORNER { DQZWORD nearest, second, nearestIndex, secondIndex; } DQZCORNER;

enum {
    DQZ_MODE_NOISE_REDUCTION = 1,
    DQZ_MODE_SUPER_RESOLUTION = 4,
    DQZ_MODE_NONE = 5,
    DQZ_MODE_SHARPNESS_TEST = 8,
    DQZ_MODE_MULTI_SYNTH = 16,
    DQZ_MODE_MULTI_LAYOUT = 64,
    DQZ_MODE_BEST_FRAME = 128,
    DQZ_MODE_STRETCH_BL = 256,
    DQZ_MODE_STRETCH_DP = 512,
    DQZ_MODE_STRETCH_FE = 1024,
    DQZ_MODE_STRETCH_BC = 2048,
};

int32_t DQZInit(DQZWORD *handle);
int32_t DQZCalc(DQZWORD *handle, const void *pixels, DQZINFO *info, DQZ_CALC_SHOTPARAM *shot,
                DQZWORD reserved);
int32_t DQZExec(DQZWORD *handle, void *output, const DQZINFO *outInfo,
                const DQZ_EXEC_LAYOUTPARAM *param, DQZWORD unused, DQZSWORD mode);
int32_t DQZFree(DQZWORD *handle);

int32_t DQZZeroMemory(void *address, DQZWORD size);
int32_t DQZCopyMemory(const void *source, void *destination, DQZWORD size);

// Opt-in row parallelism for the heavy per-pixel passes (0 or 1 = the caller's thread
// only, the default). Results are identical for every thread count.
int32_t DQZSetThreadCount(DQZWORD *handle, DQZWORD threads);

}  // extern "C"
