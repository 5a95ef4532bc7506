// Whether the engine's runs on this thread keep their work on it. By default a run shares its
// rows and layers out among OpenCV's threads; a caller that runs several pictures side by side
// on threads of its own has every core busy already, and a run that spreads its work then only
// wakes pool threads that compete with those callers (and spin waiting for more). The results
// are the same either way: the work is cut into the same parts, which then run one after the
// other, in order.
#pragma once

#include <opencv2/core/utility.hpp>

#include <atomic>
#include <functional>

namespace tqv {

bool callingThreadOnly();
void setCallingThreadOnly(bool only);
// A word that, once true, makes this thread's runs give up at their next step (they fail, as
// a run that cannot finish does): a caller whose pictures are no longer wanted does not wait
// for them. None by default.
void setCallingThreadStop(const std::atomic<bool>* stop);
// Throws when this thread's stop word is true.
void throwIfStopped();

// cv::parallel_for_ over `range`, or the whole range at once on this thread (after a look at
// the stop word).
void forRange(const cv::Range& range, const std::function<void(const cv::Range&)>& body);

} // namespace tqv
