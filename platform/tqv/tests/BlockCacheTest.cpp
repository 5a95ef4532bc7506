// The kept large blocks: handed out again only for the same size, bounded in count and
// bytes, freed when the pictures change size or the cache has been idle, and safe to use
// from several threads at once.
#include "platform/tqv/BlockCache.h"
#include "platform/tqv/TlbEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using tqv::BlockCache;

namespace {

constexpr std::size_t kBig = BlockCache::kMinBytes * 3;

} // namespace

TEST(BlockCache, KeepsLargeBlocksForTheSameSizeOnly)
{
    BlockCache cache;
    struct Case {
        const char* what;
        std::size_t first, second;
        bool reused;
        std::size_t keptAfterSecond; // once the second block is taken
    };
    const Case cases[] = {
        {"same large size", kBig, kBig, true, 0},
        {"another large size frees the kept one", kBig, kBig + 4096, false, 0},
        {"small blocks are not kept", BlockCache::kMinBytes - 1, BlockCache::kMinBytes - 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        void* a = cache.allocate(c.first);
        ASSERT_NE(a, nullptr);
        std::memset(a, 0x5a, c.first);
        cache.release(a);
        EXPECT_EQ(cache.keptBlocks(), c.first >= BlockCache::kMinBytes ? 1u : 0u);
        void* b = cache.allocate(c.second);
        ASSERT_NE(b, nullptr);
        if (c.reused) {
            EXPECT_EQ(b, a);
            EXPECT_EQ(static_cast<unsigned char*>(b)[c.second - 1], 0x5a); // handed back as left
        }
        EXPECT_EQ(cache.keptBlocks(), c.keptAfterSecond);
        std::memset(b, 1, c.second);
        cache.release(b);
        cache.trim();
        EXPECT_EQ(cache.keptBlocks(), 0u);
        EXPECT_EQ(cache.keptBytes(), 0u);
    }
}

TEST(BlockCache, BoundedAndFreedWhenIdle)
{
    BlockCache cache(std::chrono::milliseconds(100));
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < BlockCache::kMaxKept + 2; ++i)
        blocks.push_back(cache.allocate(kBig));
    for (void* b : blocks)
        cache.release(b);
    EXPECT_EQ(cache.keptBlocks(), BlockCache::kMaxKept);
    EXPECT_EQ(cache.keptBytes(), BlockCache::kMaxKept * kBig);
    // A block the cache did not hand out is freed, never kept.
    cache.release(std::malloc(kBig));
    EXPECT_EQ(cache.keptBlocks(), BlockCache::kMaxKept);
    for (int wait = 0; wait < 100 && cache.keptBlocks() > 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(cache.keptBlocks(), 0u);
    // And it keeps working after the helper thread has gone.
    void* again = cache.allocate(kBig);
    cache.release(again);
    EXPECT_EQ(cache.keptBlocks(), 1u);
}

TEST(BlockCache, SharedBetweenThreads)
{
    BlockCache cache(std::chrono::milliseconds(5));
    std::atomic<int> wrong {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            const std::size_t bytes = kBig + std::size_t(t % 2) * 4096;
            for (int i = 0; i < 40; ++i) {
                auto* p = static_cast<unsigned char*>(cache.allocate(bytes));
                if (!p) {
                    ++wrong;
                    continue;
                }
                p[0] = static_cast<unsigned char>(t);
                p[bytes - 1] = static_cast<unsigned char>(t);
                std::this_thread::yield();
                // No other thread may have been handed the same block meanwhile.
                if (p[0] != t || p[bytes - 1] != t)
                    ++wrong;
                cache.release(p);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_LE(cache.keptBlocks(), BlockCache::kMaxKept);
}

TEST(BlockCache, EngineBlocksOfAWorkingImageComeBack)
{
    // The engine's allocator keeps a working image's block for the next picture.
    const std::size_t working = std::size_t(4000) * 3000 * 6;
    void* first = QBAlloc(working);
    QBFree(first);
    void* second = QBAlloc(working);
    EXPECT_EQ(second, first);
    QBFree(second);
    tqv::BlockCache::instance().trim();
    EXPECT_EQ(tqv::BlockCache::instance().keptBlocks(), 0u);
}
