// Work over the indexes 0 to count - 1 cut into consecutive ranges, run side by side on the
// calling thread and a few helper threads, for loops whose items are independent and each a
// few microseconds (a large folder's entries). Small counts stay on the calling thread.
#pragma once

#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

namespace parallelranges {

// Runs work(from, to) over ranges of at least `perThread` indexes, on at most half the
// cores, and returns when every range is done.
template <typename Work>
void run(qsizetype count, qsizetype perThread, Work&& work)
{
    if (count <= 0)
        return;
    const qsizetype threads
        = std::clamp<qsizetype>(count / std::max<qsizetype>(1, perThread), 1, std::max(1, QThread::idealThreadCount() / 2));
    if (threads == 1) {
        work(qsizetype(0), count);
        return;
    }
    const qsizetype share = (count + threads - 1) / threads;
    std::vector<std::thread> helpers;
    for (qsizetype t = 1; t < threads && t * share < count; ++t)
        helpers.emplace_back([&work, t, share, count] { work(t * share, std::min(count, (t + 1) * share)); });
    work(qsizetype(0), std::min(count, share));
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace parallelranges
