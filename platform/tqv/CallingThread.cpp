/*
 * Keeps two settings per thread, run in place and a stop word, which forRange() consults on the
 * thread that calls it.
 */
#include "platform/tqv/CallingThread.h"

#include <exception>

namespace tqv {

namespace {

thread_local bool tCallingThreadOnly = false;
thread_local const std::atomic<bool>* tStop = nullptr;

// A run given up for its caller.
struct RunStopped : std::exception {
    const char* what() const noexcept override { return "the run was given up"; }
};

} // namespace

bool callingThreadOnly()
{
    return tCallingThreadOnly;
}

void setCallingThreadOnly(bool only)
{
    tCallingThreadOnly = only;
}

// Only the pointer is kept: the word must outlive its use here, and null removes it.
void setCallingThreadStop(const std::atomic<bool>* stop)
{
    tStop = stop;
}

void throwIfStopped()
{
    if (tStop && tStop->load(std::memory_order_relaxed))
        throw RunStopped();
}

void forRange(const cv::Range& range, const std::function<void(const cv::Range&)>& body)
{
    if (tCallingThreadOnly) {
        throwIfStopped();
        if (range.start < range.end)
            body(range);
        return;
    }
    // The stop word is not looked at on this path.
    cv::parallel_for_(range, body);
}

} // namespace tqv
