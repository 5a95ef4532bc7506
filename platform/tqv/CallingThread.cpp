#include "platform/tqv/CallingThread.h"

namespace tqv {

namespace {

thread_local bool tCallingThreadOnly = false;

} // namespace

bool callingThreadOnly()
{
    return tCallingThreadOnly;
}

void setCallingThreadOnly(bool only)
{
    tCallingThreadOnly = only;
}

void forRange(const cv::Range& range, const std::function<void(const cv::Range&)>& body)
{
    if (tCallingThreadOnly) {
        if (range.start < range.end)
            body(range);
        return;
    }
    cv::parallel_for_(range, body);
}

} // namespace tqv
