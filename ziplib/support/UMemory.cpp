/*
 * Keeps one heap block described by start, cursor, length and capacity, where the length counts
 * the bytes in use and the cursor marks where the next ones go. Growth runs through Alloc, which
 * may move the block, so callers save the cursor as an offset and rebuild it afterwards. The view
 * class reuses the same fields over borrowed bytes and overrides whatever would grow or release
 * them; SetLength and Seek are shared by both.
 */
#include "ziplib/support/UMemory.h"

#include <cstdlib>
#include <cstring>

namespace ziplib {

UMemory::UMemory() = default;

UMemory::UMemory(unsigned long step)
    : m_step(step ? step : 256)
{
}

UMemory::~UMemory()
{
    std::free(m_start);
}

void* UMemory::Alloc(unsigned long n)
{
    if (n == 0) {
        Free();
        return nullptr;
    }
    // Capacity never shrinks for a non-zero n. An n equal to the capacity still grows the block,
    // so Reserve tests for an exact fit before calling.
    if (n < m_capacity)
        return m_start;
    if (n > kMaxCapacity)
        return nullptr;
    // Whole steps past n, and at least twice the old capacity: a buffer filled piece by
    // piece is copied a bounded number of times, not once per piece.
    const std::size_t steps = (n - m_capacity) / m_step + 1;
    if (steps > (kMaxCapacity - m_capacity) / m_step + 1)
        return nullptr;
    std::size_t capacity = m_capacity + m_step * steps;
    // With a step of 256, asking an empty buffer for 300 gives 512; asking that for 600 gives 768
    // by steps, which doubling raises to 1024.
    if (capacity < kMaxCapacity / 2 && capacity < 2 * m_capacity)
        capacity = 2 * m_capacity;
    if (capacity > kMaxCapacity)
        capacity = kMaxCapacity;
    auto* p = static_cast<std::uint8_t*>(std::realloc(m_start, capacity));
    // On failure realloc leaves the old block valid, so the fields stay untouched and the contents
    // survive.
    if (!p)
        return nullptr;
    m_start = p;
    m_capacity = capacity;
    // The cursor lands at the end of the data, not at its former place.
    m_cursor = m_start + m_length;
    return m_start;
}

unsigned long UMemory::Append(const void* bytes, unsigned long n)
{
    if (n == 0)
        return m_length;
    if (!bytes || n > kMaxCapacity - m_length)
        return 0;
    // Taken before Alloc, which can both move the block and reset the cursor.
    const std::size_t offset = static_cast<std::size_t>(m_cursor - m_start);
    const std::size_t end = offset > m_length ? offset : m_length;
    if (n > kMaxCapacity - end || !Alloc(end + n))
        return 0;
    std::memcpy(m_start + offset, bytes, n);
    m_cursor = m_start + offset + n;
    m_length += n;
    return m_length;
}

unsigned long UMemory::Append(UMemory& other)
{
    return Append(other.Start(), other.Length());
}

void* UMemory::Resize(unsigned long n)
{
    const std::size_t offset = static_cast<std::size_t>(m_cursor - m_start);
    if (!Alloc(n))
        return nullptr;
    // Returns the cursor rather than the start, and leaves the length as it was.
    m_cursor = m_start + (offset < m_capacity ? offset : m_length);
    return m_cursor;
}

void* UMemory::Reserve(unsigned long n)
{
    const std::size_t offset = static_cast<std::size_t>(m_cursor - m_start);
    if (n > kMaxCapacity - offset)
        return nullptr;
    if (offset + n > m_capacity) {
        if (!Alloc(offset + n))
            return nullptr;
        m_cursor = m_start + offset;
    }
    // Room for n bytes is guaranteed from here, but the length is unchanged until the caller sets
    // it.
    return m_cursor;
}

void UMemory::Clear()
{
    m_cursor = m_start;
    m_length = 0;
}

unsigned long UMemory::SetLength(unsigned long n)
{
    if (n > m_capacity)
        return 0;
    // Bytes gained by raising the length are not initialised, and the cursor stays put.
    m_length = n;
    return n;
}

void* UMemory::Seek(long offset, int type)
{
    std::uint8_t* base;
    switch (type) {
    case 1:
        base = m_start;
        break;
    case 2:
        base = m_cursor;
        break;
    case 3:
        base = m_start + m_length;
        break;
    default:
        return nullptr;
    }
    const long target = static_cast<long>(base - m_start) + offset;
    // The end itself is a valid target: with length 10, offset 0 from the end gives 10, while
    // offset 1 is refused.
    if (target < 0 || static_cast<std::size_t>(target) > m_length)
        return nullptr;
    m_cursor = m_start + target;
    return m_cursor;
}

void UMemory::Free()
{
    std::free(m_start);
    m_start = m_cursor = nullptr;
    m_length = m_capacity = 0;
}

UConstMemory::UConstMemory(const void* bytes, unsigned long length)
{
    // The cast only satisfies the base's pointer type. Null bytes give an empty view whatever
    // length is passed.
    m_start = m_cursor = static_cast<std::uint8_t*>(const_cast<void*>(bytes));
    m_length = m_capacity = bytes ? length : 0;
    m_step = 0;
}

UConstMemory::~UConstMemory()
{
    // The viewed bytes belong to someone else.
    m_start = m_cursor = nullptr;
}

unsigned long UConstMemory::Append(UMemory&)
{
    return 0;
}

unsigned long UConstMemory::Append(const void*, unsigned long)
{
    return m_length;
}

void* UConstMemory::Resize(unsigned long)
{
    return nullptr;
}

void* UConstMemory::Reserve(unsigned long)
{
    return nullptr;
}

void UConstMemory::Clear()
{
    // Only rewinds; the length is kept, so the viewed bytes can be read again.
    m_cursor = m_start;
}

void* UConstMemory::Alloc(unsigned long)
{
    return nullptr;
}

void UConstMemory::Free()
{
    // Forgets the bytes without freeing them, leaving an empty view.
    m_start = m_cursor = nullptr;
    m_length = m_capacity = 0;
}

} // namespace ziplib
