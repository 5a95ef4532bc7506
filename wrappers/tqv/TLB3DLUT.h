// The 3D lookup table every 16-bit working image carries for the engine: a grid of
// GridPoints^3 points of three values, the offsets that name the eight corners of a grid
// cell, and the tables that split an input code into a cell index and a fraction of 1024.
// The grid's entries are the engine's to fill; only the fraction and index tables are set
// here. Template arguments after the grid size belong to the engine's lookup.
//
// A 16-bit input code c (half the working value) lies in cell c / 1024 with fraction
// c mod 1024, except in the last cell, which is shorter (961 codes) and is stretched so
// that its fraction runs from 0 to a full 1024.
#pragma once

#include "wrappers/tqv/TQVEngine.h"

#include <cstddef>
#include <cstdint>

template <typename Element, int GridPoints, int LookupBits, int LookupLimit, int LookupOffset, int LookupShift>
class TLB3DLUT {
public:
    static constexpr int kChannels = 3;
    static constexpr size_t kTableElements = size_t(GridPoints) * GridPoints * GridPoints * kChannels;
    static constexpr int32_t kFractionOne = 1024;
    static constexpr int32_t kLastCellStart = (GridPoints - 2) * kFractionOne; // 31,744
    static constexpr int32_t kLastCellCodes = 961;                             // 31,744 to 32,704
    static constexpr int32_t kCodes = kLastCellStart + kLastCellCodes;         // 32,705
    static constexpr int kOffsets = 7;

    TLB3DLUT() = default;
    TLB3DLUT(const TLB3DLUT&) = delete;
    TLB3DLUT& operator=(const TLB3DLUT&) = delete;
    virtual ~TLB3DLUT() { release(); }

    // Allocates the three tables and fills the offsets and the index and fraction tables.
    // When an allocation fails the tables had so far are freed and the failure passed on.
    void SetUpLUT()
    {
        release();
        try {
            table = static_cast<Element*>(tqvwrapper::engine().QBAlloc(kTableElements * sizeof(Element)));
            fraction = static_cast<int32_t*>(tqvwrapper::engine().QBAlloc(size_t(kCodes) * sizeof(int32_t)));
            index = static_cast<int32_t*>(tqvwrapper::engine().QBAlloc(size_t(kCodes) * sizeof(int32_t)));
        } catch (...) {
            release();
            throw;
        }
        const int32_t along = kChannels, middle = kChannels * GridPoints, slowest = kChannels * GridPoints * GridPoints;
        const int32_t offsets[kOffsets] = {along,  slowest + along, slowest,          middle + along,
                                           middle, slowest + middle, slowest + middle + along};
        for (int i = 0; i < kOffsets; ++i)
            gridOffsets[i] = offsets[i];
        for (int32_t c = 0; c < kLastCellStart; ++c) {
            index[c] = c / kFractionOne;
            fraction[c] = c % kFractionOne;
        }
        for (int32_t c = kLastCellStart; c < kCodes; ++c) {
            index[c] = GridPoints - 2;
            fraction[c] = (c - kLastCellStart) * kFractionOne / (kLastCellCodes - 1);
        }
        ready = 1;
    }

    Element* table = nullptr;
    int32_t gridOffsets[kOffsets] = {};
    int32_t* fraction = nullptr;
    int32_t* index = nullptr;
    int32_t ready = 0;

private:
    void release()
    {
        tqvwrapper::engine().QBFree(table);
        tqvwrapper::engine().QBFree(fraction);
        tqvwrapper::engine().QBFree(index);
        table = nullptr;
        fraction = nullptr;
        index = nullptr;
        ready = 0;
    }
};

// The working images' table: 33 grid points a side of signed 16-bit values.
class TLB3DexsRGB : public TLB3DLUT<short, 33, 16, 383, -128, 6> {};
