// Work over many items run side by side: `count` items cut into ranges of at least `perPart`
// items, at most `maxParts` of them and one per core, `work(from, to)` run on each, the calling
// thread taking the first. When no thread can be had, the calling thread does the rest itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

inline void runInParts(std::size_t count, std::size_t perPart, std::size_t maxParts,
                       const std::function<void(std::size_t from, std::size_t to)>& work)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t parts = std::clamp<std::size_t>(count / std::max<std::size_t>(1, perPart), 1,
                                                      std::max<std::size_t>(1, std::min(maxParts, cores)));
    const std::size_t chunk = (count + parts - 1) / parts;
    std::vector<std::thread> workers;
    std::size_t mine = 0;
    for (std::size_t part = 1; part < parts; ++part) {
        try {
            workers.emplace_back(work, std::min(count, part * chunk), std::min(count, (part + 1) * chunk));
        } catch (const std::system_error&) {
            mine = part;
            break;
        }
    }
    work(0, std::min(count, chunk));
    if (mine > 0)
        work(std::min(count, mine * chunk), count);
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace platform
