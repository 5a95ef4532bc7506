// A flag that a caller sets to ask the engine calls carrying it to stop early. The engine
// looks at it while a call runs (between rows and from SQLite's progress callback), so a
// set handle ends the running call with -10007 and rolls back what it had written. Any
// thread may set or reset it.
#pragma once

#include <atomic>

namespace corvex {

class CorvexEventWaitHandle {
public:
    explicit CorvexEventWaitHandle(bool initialState = false)
        : m_set(initialState)
    {
    }
    CorvexEventWaitHandle(const CorvexEventWaitHandle&) = delete;
    CorvexEventWaitHandle& operator=(const CorvexEventWaitHandle&) = delete;

    void setEvent() { m_set.store(true, std::memory_order_release); }
    void resetEvent() { m_set.store(false, std::memory_order_release); }
    bool isSet() const { return m_set.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_set;
};

} // namespace corvex
