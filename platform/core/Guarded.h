// A value with the lock that guards it, for a field that threads read and write on its own:
// each call holds the lock for its own length and hands out copies, never a reference that
// outlives the hold. Fields that must be read or changed together keep one lock of their own.
#pragma once

#include <mutex>
#include <utility>

namespace platform {

template <typename T>
class Guarded {
public:
    Guarded() = default;
    explicit Guarded(T value) : m_value(std::move(value)) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    T get() const
    {
        std::lock_guard guard(m_lock);
        return m_value;
    }

    void set(T value)
    {
        std::lock_guard guard(m_lock);
        m_value = std::move(value);
    }

    // Reads and changes the value in one hold (a set that depends on what is there);
    // `change` gets the value by reference and must not call this holder again.
    template <typename Change>
    decltype(auto) update(Change&& change)
    {
        std::lock_guard guard(m_lock);
        return std::forward<Change>(change)(m_value);
    }

private:
    mutable std::mutex m_lock;
    T m_value{};
};

} // namespace platform
