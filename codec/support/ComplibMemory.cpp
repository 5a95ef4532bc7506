// Memory blocks and byte helpers of the codec. Every block is 16-byte aligned so that
// the vector kernels can load whole groups; the distance to the platform block is kept
// in the byte just before the returned address so that free and resize can find it.
#include "codec/support/complib.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

void* complibMemAlloc(uint64_t size)
{
    if (size > COMPLIB_MAX_ALLOC)
        return nullptr;
    auto* raw = static_cast<uint8_t*>(std::malloc(size_t(size) + 32));
    if (!raw)
        return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    uintptr_t aligned = (start + 16) & ~uintptr_t(15); // always 1 to 16 bytes past the start
    auto* block = reinterpret_cast<uint8_t*>(aligned);
    block[-1] = uint8_t(aligned - start);
    return block;
}

void* complibMemAllocZeroed(uint64_t size)
{
    if (size > COMPLIB_MAX_ALLOC)
        return nullptr;
    auto* raw = static_cast<uint8_t*>(std::calloc(1, size_t(size) + 32));
    if (!raw)
        return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    uintptr_t aligned = (start + 16) & ~uintptr_t(15);
    auto* block = reinterpret_cast<uint8_t*>(aligned);
    block[-1] = uint8_t(aligned - start);
#ifdef MADV_HUGEPAGE
    // Fewer page faults while the store fills: a hint, whose refusal changes nothing.
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const uintptr_t from = (start + kHuge - 1) & ~(kHuge - 1), to = (start + size_t(size)) & ~(kHuge - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
    return block;
}

static uint8_t* platformBlock(void* block)
{
    auto* b = static_cast<uint8_t*>(block);
    return b - b[-1];
}

uint32_t complibMemFree(void* block)
{
    if (!block)
        return COMPLIB_E_NULL;
    std::free(platformBlock(block));
    return COMPLIB_OK;
}

void* complibMemReAlloc(void* block, uint64_t size)
{
    if (!block)
        return complibMemAlloc(size);
    uint8_t* raw = platformBlock(block);
    size_t distance = static_cast<uint8_t*>(block) - raw;
    size_t usable = malloc_usable_size(raw);
    size_t old = usable > distance ? usable - distance : 0;
    if (size <= old)
        return block; // fits in place
    if (size > COMPLIB_MAX_ALLOC) {
        complibMemFree(block);
        return nullptr;
    }
    // The platform's resize keeps the bytes (a large block is remapped, not copied); the
    // distance to the aligned start moves with it, and is mended when the new platform
    // block's alignment differs.
    auto* moved = static_cast<uint8_t*>(std::realloc(raw, size_t(size) + 32));
    if (!moved) {
        // The old block goes in every case; callers must not release it again.
        std::free(raw);
        return nullptr;
    }
    uintptr_t start = reinterpret_cast<uintptr_t>(moved);
    uintptr_t aligned = (start + 16) & ~uintptr_t(15);
    auto* fresh = reinterpret_cast<uint8_t*>(aligned);
    if (aligned - start != distance)
        std::memmove(fresh, moved + distance, old);
    fresh[-1] = uint8_t(aligned - start);
    return fresh;
}

uint16_t complibSwapInt16(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }

uint32_t complibSwapInt32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

uint32_t complibMemToVal(const uint8_t* bytes, int count)
{
    uint32_t v = 0;
    for (int i = 0; i < count && i < 4; ++i)
        v = (v << 8) | bytes[i];
    return v;
}

uint8_t* complibValToMem(uint8_t* buffer, int count, uint32_t value)
{
    for (int i = count - 1; i >= 0; --i) {
        buffer[i] = uint8_t(value);
        value >>= 8;
    }
    return buffer;
}

int complibLibCmemcmp(const void* a, const void* b, size_t n)
{
    auto* p = static_cast<const uint8_t*>(a);
    auto* q = static_cast<const uint8_t*>(b);
    for (size_t i = 0; i < n; ++i)
        if (p[i] != q[i])
            return int(p[i]) - int(q[i]);
    return 0;
}

void* complibLibCmemmove(void* dst, const void* src, size_t n)
{
    auto* d = static_cast<uint8_t*>(dst);
    auto* s = static_cast<const uint8_t*>(src);
    if (s >= d) {
        for (size_t i = 0; i < n; ++i)
            d[i] = s[i];
    } else {
        for (size_t i = n; i > 0; --i)
            d[i - 1] = s[i - 1];
    }
    return dst;
}

int complibLibCstrcmp(const char* a, const char* b)
{
    auto* p = reinterpret_cast<const uint8_t*>(a);
    auto* q = reinterpret_cast<const uint8_t*>(b);
    for (;; ++p, ++q) {
        if (*p != *q)
            return int(*p) - int(*q);
        if (!*p)
            return 0;
    }
}
