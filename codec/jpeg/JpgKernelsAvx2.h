// The AVX2 kernels. The file that defines them is built for AVX2, so it includes nothing
// but this and the intrinsics: no inline function of another header can be compiled there
// for AVX2 and then be used where the processor lacks it.
#pragma once

#include <cstdint>

// The vector transforms on two blocks at once, or on one; the results of the SSE2 kernels.
void jpgReadInverseDCT2_AVX2(int16_t* a, int16_t* b);
void jpgReadInverseDCT1_AVX2(int16_t* a);
void jpgWriteFDCT2_AVX2(int16_t* a, int16_t* b);
void jpgWriteFDCT1_AVX2(int16_t* a);
// A full-size YCbCr MCU from the block pointer and index tables into B, G, R bytes.
void jpgReadYccMcu_AVX2(int16_t* const* ptr, const int32_t* index, int hmax, int lines, uint8_t* out,
                        int64_t rowBytes, int width);
// The encoder's quantisation of one block (natural order), also in the coding form of
// jpgQuantize_SSE2; the mask of non-zero values.
uint64_t jpgQuantize_AVX2(const int16_t* blk, const uint16_t* divNatural, int16_t* out, uint32_t* coded);
// One whole encoder MCU of B, G, R pixels into its Y, Cb, Cr blocks; mode 0 4:4:4, 1 4:2:2
// point sampling, 2 4:2:2 averaging, 3 4:2:0 point sampling, 4 4:2:0 averaging.
void jpgWriteYccMcu_AVX2(const uint8_t* src, int64_t rowBytes, int mode, int16_t* blocks);
