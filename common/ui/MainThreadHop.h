// A synchronous hop to the main thread for the windows of this folder. A worker that waits
// on the main thread counts itself in GXHelper's attach counter for as long as it waits, so
// that the main thread's own wait loops know someone is blocked on them.
#pragma once

#include "common/util/GXHelper.h"

#include "platform/core/MainThread.h"

#include <utility>

namespace mainthreadhop {

template <class Fn>
auto call(Fn&& fn)
{
    if (platform::MainThread::isCurrent())
        return fn();
    struct Attach {
        Attach() { GXHelper::attachMainThreadFromWorkerThread(); }
        ~Attach() { GXHelper::detachMainThreadFromWorkerThread(); }
    } attach;
    return platform::MainThread::call(std::forward<Fn>(fn));
}

} // namespace mainthreadhop
