// Work cut into parts: every item is worked on once, in ranges no smaller than asked and on no
// more threads than allowed, whatever the remainder of the count.
#include "platform/core/WorkInParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(WorkInParts, EveryItemOnceInRangesOfAtLeastTheSizeAskedOnNoMoreThreadsThanAllowed)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    struct Case {
        std::size_t count, perPart, maxParts;
    } cases[] = {{0, 4, 4}, {1, 4, 4}, {7, 4, 4}, {8, 4, 4}, {1001, 100, 3}, {1000, 1, 1000}, {65537, 32768, 4}};
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> seen(c.count);
        std::mutex lock;
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        std::set<std::thread::id> threads;
        platform::runInParts(c.count, c.perPart, c.maxParts, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                ++seen[i];
            std::lock_guard guard(lock);
            ranges.emplace_back(from, to);
            threads.insert(std::this_thread::get_id());
        });
        const std::string what = std::to_string(c.count) + " items by " + std::to_string(c.perPart);
        for (std::size_t i = 0; i < c.count; ++i)
            ASSERT_EQ(seen[i].load(), 1) << what << ", item " << i;
        EXPECT_LE(ranges.size(), std::min<std::size_t>(c.maxParts, cores)) << what;
        EXPECT_LE(threads.size(), ranges.size()) << what;
        // The parts follow one another; all but the last hold at least the size asked.
        std::sort(ranges.begin(), ranges.end());
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            EXPECT_EQ(ranges[r].first, r == 0 ? 0 : ranges[r - 1].second) << what;
            if (r + 1 < ranges.size()) {
                EXPECT_GE(ranges[r].second - ranges[r].first, c.perPart) << what;
            }
        }
    }
}

} // namespace
