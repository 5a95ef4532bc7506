// A growable byte buffer with a cursor, and UConstMemory, a read-only view over bytes
// owned by someone else that can stand wherever a UMemory is expected. The zip entries
// keep their data in these; a view lets parsed entries point into the archive bytes
// without copying them.
//
// Sizes are size_t and every growth is checked for overflow and capped, so that no
// length read from an archive can wrap the arithmetic. A buffer grows to at least twice
// its capacity, so appending piece by piece costs linear time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ziplib {

class UMemory {
public:
    // No buffer grows beyond this (the zip format here cannot describe more anyway).
    static constexpr std::size_t kMaxCapacity = std::size_t(1) << 33;

    UMemory();
    explicit UMemory(unsigned long step);
    virtual ~UMemory();
    UMemory(const UMemory&) = delete;
    UMemory& operator=(const UMemory&) = delete;

    virtual unsigned long Append(UMemory& other);
    virtual unsigned long Append(const void* bytes, unsigned long n);
    virtual void* Resize(unsigned long n);
    virtual void* Reserve(unsigned long n);
    virtual void Clear();
    virtual void* Alloc(unsigned long n);
    virtual void Free();

    unsigned long SetLength(unsigned long n);
    // type 1: from the start, 2: from the cursor, 3: from the end.
    void* Seek(long offset, int type);

    std::uint8_t* Start() const { return m_start; }
    std::uint8_t* Cursor() const { return m_cursor; }
    std::size_t Length() const { return m_length; }
    std::size_t Capacity() const { return m_capacity; }

protected:
    std::uint8_t* m_start = nullptr;
    std::uint8_t* m_cursor = nullptr;
    std::size_t m_length = 0;
    std::size_t m_capacity = 0;
    std::size_t m_step = 256;
};

class UConstMemory : public UMemory {
public:
    UConstMemory(const void* bytes, unsigned long length);
    ~UConstMemory() override;

    unsigned long Append(UMemory& other) override;
    unsigned long Append(const void* bytes, unsigned long n) override;
    void* Resize(unsigned long n) override;
    void* Reserve(unsigned long n) override;
    void Clear() override;
    void* Alloc(unsigned long n) override;
    void Free() override;
};

} // namespace ziplib
