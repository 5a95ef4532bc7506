// How a forward pass spreads its work over threads: the caller's own pool runs tasks 0 to
// n - 1 (in any order, on any threads) and returns when all are done. Without one, the
// tasks run one after the other on the calling thread.
#pragma once

#include <functional>

namespace facenet {

using ParallelFor = std::function<void(int tasks, const std::function<void(int task)>& run)>;

} // namespace facenet
