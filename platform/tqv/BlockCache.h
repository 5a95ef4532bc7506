// Large pixel blocks kept from one picture to the next. Every picture of a sensing pass
// makes working images of the same few sizes; handing them out fresh each time costs more
// in page faults (the kernel zeroing tens of megabytes) than the work done in them. A block
// given back is kept for a short while and handed out again for a request of the same size.
//
// Bounded: at most kMaxKept blocks and kMaxKeptBytes bytes are kept; a request of another
// size frees the kept blocks (the pictures have changed size); a block not asked for again
// within kIdle is freed by a helper thread that lives only while blocks are kept. Blocks
// come back uncleared: their users overwrite every byte they read. Thread-safe.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tqv {

class BlockCache {
public:
    static constexpr std::size_t kMinBytes = std::size_t(4) << 20;
    static constexpr std::size_t kMaxKept = 4;
    static constexpr std::size_t kMaxKeptBytes = std::size_t(512) << 20;
    static constexpr std::chrono::milliseconds kIdle {1500};

    static BlockCache& instance();

    // A block of `bytes`, kept or new (malloc); null when memory runs out.
    void* allocate(std::size_t bytes);
    // Takes back a block of allocate() (kept or freed) and frees any other block; null is fine.
    void release(void* block);
    // Frees every kept block now.
    void trim();

    std::size_t keptBlocks() const;
    std::size_t keptBytes() const;

    explicit BlockCache(std::chrono::milliseconds idle = kIdle) : m_idle(idle) {}
    ~BlockCache();
    BlockCache(const BlockCache&) = delete;
    BlockCache& operator=(const BlockCache&) = delete;

private:
    using Clock = std::chrono::steady_clock;
    struct Kept {
        void* block;
        std::size_t bytes;
        Clock::time_point since;
    };

    void startReaperLocked();
    void reap();
    void freeLocked(std::vector<void*>& out, std::size_t index);

    const std::chrono::milliseconds m_idle;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::unordered_map<void*, std::size_t> m_lent; // large blocks handed out, by size
    std::vector<Kept> m_kept;                      // oldest first
    std::size_t m_keptBytes = 0;
    std::thread m_reaper;
    bool m_reaping = false;
    bool m_stopping = false;
};

} // namespace tqv
