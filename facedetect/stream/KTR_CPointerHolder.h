// Single-pointer owner used throughout the face library. Handing a holder to another
// (construction or assignment from it) moves the pointer and leaves the source empty.
// Destruction never throws: a throwing destructor of the held object is reported as an
// "E" diagnostic ("ac", 962) and swallowed.
#pragma once

#include "facedetect/base/Diagnostics.h"

#include <utility>

namespace Rastelle {

template <class T>
class KTR_CPointerHolder {
public:
    KTR_CPointerHolder() noexcept = default;
    explicit KTR_CPointerHolder(T* p) noexcept : m_pointer(p) { }
    KTR_CPointerHolder(KTR_CPointerHolder&& other) noexcept : m_pointer(other.release()) { }
    template <class U>
    KTR_CPointerHolder(KTR_CPointerHolder<U>&& other) noexcept : m_pointer(other.release()) { }
    KTR_CPointerHolder(const KTR_CPointerHolder&) = delete;
    KTR_CPointerHolder& operator=(const KTR_CPointerHolder&) = delete;

    KTR_CPointerHolder& operator=(KTR_CPointerHolder&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }

    virtual ~KTR_CPointerHolder() { reset(); }

    T* get() const noexcept { return m_pointer; }
    T* operator->() const noexcept { return m_pointer; }
    T& operator*() const noexcept { return *m_pointer; }
    explicit operator bool() const noexcept { return m_pointer != nullptr; }

    T* release() noexcept { return std::exchange(m_pointer, nullptr); }

    // Destroys the held object (clearing the pointer first) and takes p.
    void reset(T* p = nullptr) noexcept
    {
        T* old = std::exchange(m_pointer, p);
        if (!old)
            return;
        try {
            delete old;
        } catch (...) {
            KTR_writeDiagnosticLine('E', "ac", 962, "");
        }
    }

private:
    T* m_pointer = nullptr;
};

} // namespace Rastelle
