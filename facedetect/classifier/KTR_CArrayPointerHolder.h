// A fixed number of owning slots. Releasing the holder deletes every present object
// in index order, clearing each slot.
#pragma once

#include "facedetect/base/Diagnostics.h"
#include "facedetect/base/Exceptions.h"

#include <cstdint>
#include <memory>

namespace Rastelle {

template <class T>
class KTR_CArrayPointerHolder {
public:
    explicit KTR_CArrayPointerHolder(std::int32_t count)
        : m_count(count > 0 ? count : 0), m_slots(new T*[static_cast<std::size_t>(m_count)]())
    {
    }
    KTR_CArrayPointerHolder(const KTR_CArrayPointerHolder&) = delete;
    KTR_CArrayPointerHolder& operator=(const KTR_CArrayPointerHolder&) = delete;
    virtual ~KTR_CArrayPointerHolder() { release(); }

    std::int32_t count() const { return m_count; }
    // The object in slot index; an index outside the holder is out of range (116).
    T* at(std::int32_t index) const
    {
        check(index);
        return m_slots[index];
    }
    // Slot index takes ownership of p; an object already there is deleted.
    void set(std::int32_t index, T* p)
    {
        std::unique_ptr<T> guard(p);
        check(index);
        std::unique_ptr<T> old(m_slots[index]);
        m_slots[index] = guard.release();
    }

private:
    void check(std::int32_t index) const
    {
        if (index < 0 || index >= m_count)
            throw KTR_COutOfRangeException("no file", 116, "");
    }

    void release() noexcept
    {
        for (std::int32_t i = 0; i < m_count; ++i) {
            T* p = m_slots[i];
            m_slots[i] = nullptr;
            try {
                delete p;
            } catch (...) {
                KTR_writeDiagnosticLine('E', "no file", 68, "");
                break;
            }
        }
    }

    std::int32_t m_count;
    std::unique_ptr<T*[]> m_slots;
};

} // namespace Rastelle
