/*
 * Counts live Scope objects under one mutex and wakes waiters on each drop, so that a program's
 * end can wait for the count to reach zero.
 */
#include "platform/core/WorkInFlight.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform::WorkInFlight {

namespace {

struct State {
    std::mutex lock;
    std::condition_variable changed;
    int running = 0;
};

// Never destroyed: work still running at exit leaves through it.
State& state()
{
    static State* s = new State;
    return *s;
}

} // namespace

Scope::Scope()
{
    State& s = state();
    std::lock_guard guard(s.lock);
    ++s.running;
}

Scope::~Scope()
{
    State& s = state();
    {
        std::lock_guard guard(s.lock);
        --s.running;
    }
    s.changed.notify_all();
}

int running()
{
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.running;
}

bool waitUntilNone(std::chrono::milliseconds bound)
{
    State& s = state();
    std::unique_lock guard(s.lock);
    // The predicate is tested before the first wait, so a count of zero returns true at once even
    // with a zero bound.
    return s.changed.wait_for(guard, bound, [&] { return s.running == 0; });
}

void endAtOnceIfStillRunning(int status, std::chrono::milliseconds bound)
{
    if (waitUntilNone(bound))
        return;
    // _Exit does not flush stdio buffers, so buffered output would be lost without this.
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace platform::WorkInFlight
