// A guarded value shared by threads: no change is lost and no reader sees half of one.
#include "platform/core/Guarded.h"

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Each thread increments the shared count. Threads 1 and 3 also replace the text while threads 0
// and 2 read it.
TEST(Guarded, ChangesFromManyThreadsAreAllKeptAndReadersSeeWholeValues)
{
    // Each text repeats a single letter, so a value mixed from two writes would equal neither.
    const QString a(512, QLatin1Char('a')), b(512, QLatin1Char('b'));
    platform::Guarded<int> count;
    platform::Guarded<QString> text(a);
    std::atomic<bool> torn{false};
    constexpr int kThreads = 4, kChanges = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; n < kChanges; ++n) {
                count.update([](int& value) { ++value; });
                if (t % 2)
                    text.set(n % 2 ? a : b);
                else if (const QString seen = text.get(); seen != a && seen != b)
                    torn = true;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // 4 threads with 20000 increments each must give 80000; an increment lost between reading and
    // writing back would lower the sum.
    EXPECT_EQ(count.get(), kThreads * kChanges);
    EXPECT_FALSE(torn);
}

} // namespace
