// The caller's record of a deflate or inflate stream, shared by the compressor and the
// decompressor, with the result codes and flush values of both.
//
// The record holds real pointers and 64-bit totals, so its size is that of this
// struct on the build's ABI; the init operations compare the size the caller passes
// with sizeof(QZRStream) (kQZRStreamSize), which catches a caller built against a
// different layout.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ziplib {

using QZRAllocFunc = void* (*)(void* opaque, std::size_t count, std::size_t size);
using QZRFreeFunc = void (*)(void* opaque, void* block);

struct QZRStream {
    const std::uint8_t* next_in = nullptr; // next input byte; advanced by the engine
    std::size_t avail_in = 0;              // bytes available at next_in
    std::uint64_t total_in = 0;            // bytes consumed so far
    std::uint8_t* next_out = nullptr;      // where the next output byte goes
    std::size_t avail_out = 0;             // free bytes at next_out
    std::uint64_t total_out = 0;           // bytes produced so far
    void* state = nullptr;                 // the engine's private state
    QZRAllocFunc zalloc = nullptr;         // zcalloc when left empty
    QZRFreeFunc zfree = nullptr;           // zcfree when left empty
    void* opaque = nullptr;                // passed to the hooks
    int data_type = 0;                     // 2 (unknown) after reset
    std::uint32_t adler = 0;               // Adler-32 of wrapped data; dictionary id while awaited
    std::uint32_t reserved = 0;
};

inline constexpr int kQZRStreamSize = static_cast<int>(sizeof(QZRStream));

// Results.
inline constexpr int QZR_OK = 0;
inline constexpr int QZR_STREAM_END = 1;
inline constexpr int QZR_NEED_DICT = 2;
inline constexpr int QZR_STREAM_ERROR = -2;
inline constexpr int QZR_DATA_ERROR = -3;
inline constexpr int QZR_MEM_ERROR = -4;
inline constexpr int QZR_BUF_ERROR = -5;
inline constexpr int QZR_VERSION_ERROR = -6;

// Flush values.
inline constexpr int QZR_NO_FLUSH = 0;
inline constexpr int QZR_PARTIAL_FLUSH = 1;
inline constexpr int QZR_SYNC_FLUSH = 2;
inline constexpr int QZR_FULL_FLUSH = 3;
inline constexpr int QZR_FINISH = 4;

} // namespace ziplib
