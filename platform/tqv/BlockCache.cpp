/*
 * Lends out large malloc blocks and keeps returned ones for reuse. A block moves from m_lent to
 * m_kept when it comes back, and to m_lent again when a request has exactly its size. One mutex
 * guards both lists, the byte count and the flags, while blocks are normally freed after it is let
 * go. Keeping a block starts the helper thread, which ends once nothing is kept.
 */
#include "platform/tqv/BlockCache.h"

#include <cstdlib>

namespace tqv {

BlockCache& BlockCache::instance()
{
    // Never destroyed: blocks may come back from other objects' destructors at exit.
    static BlockCache* cache = new BlockCache;
    return *cache;
}

BlockCache::~BlockCache()
{
    std::thread reaper;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        reaper = std::move(m_reaper);
    }
    // Joined without the mutex, which the helper needs to see m_stopping and leave.
    m_wake.notify_all();
    if (reaper.joinable())
        reaper.join();
    for (const Kept& k : m_kept)
        std::free(k.block);
}

void* BlockCache::allocate(std::size_t bytes)
{
    // Small blocks are not listed in m_lent, which is how release() knows to free them.
    if (bytes < kMinBytes)
        return std::malloc(bytes);
    std::vector<void*> unwanted;
    void* block = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Runs from the newest down, so that erasing entry i leaves the lower indexes valid. With
        // sizes A, B, A kept and A asked for, the last A is lent, B is freed and the first A
        // stays.
        for (std::size_t i = m_kept.size(); i-- > 0;) {
            if (m_kept[i].bytes == bytes) {
                if (!block) {
                    block = m_kept[i].block;
                    m_keptBytes -= m_kept[i].bytes;
                    m_kept.erase(m_kept.begin() + std::ptrdiff_t(i));
                }
            } else {
                freeLocked(unwanted, i); // another size: the pictures have changed
            }
        }
        if (block)
            m_lent.emplace(block, bytes);
    }
    for (void* p : unwanted)
        std::free(p);
    if (block)
        return block;
    block = std::malloc(bytes);
    if (block) {
        try {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lent.emplace(block, bytes);
        } catch (...) {
            // Not listed: it is freed, not kept, when it comes back.
        }
    }
    return block;
}

void BlockCache::release(void* block)
{
    if (!block)
        return;
    std::vector<void*> unwanted;
    bool kept = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto lent = m_lent.find(block);
        if (lent != m_lent.end()) {
            const std::size_t bytes = lent->second;
            m_lent.erase(lent);
            if (!m_stopping && bytes <= kMaxKeptBytes) {
                try {
                    m_kept.push_back(Kept {block, bytes, Clock::now()});
                    m_keptBytes += bytes;
                    kept = true;
                    // Drops the oldest first. With two blocks of 200 MB kept, a third makes 600,
                    // over the limit, so the first goes. The new block alone fits the limit, so
                    // the loop ends before reaching it.
                    while (m_kept.size() > kMaxKept || m_keptBytes > kMaxKeptBytes)
                        freeLocked(unwanted, 0);
                    startReaperLocked();
                } catch (...) {
                    // Reached with the block listed when the helper thread could not start: it is
                    // taken off again and freed below, as nothing would free it when idle.
                    if (kept && !m_kept.empty() && m_kept.back().block == block) {
                        m_keptBytes -= bytes;
                        m_kept.pop_back();
                    }
                    kept = false;
                }
            }
        }
    }
    for (void* p : unwanted)
        std::free(p);
    if (!kept)
        std::free(block);
}

void BlockCache::trim()
{
    std::vector<void*> unwanted;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The helper is not woken; it looks at the list again at its next deadline.
        while (!m_kept.empty())
            freeLocked(unwanted, 0);
    }
    for (void* p : unwanted)
        std::free(p);
}

std::size_t BlockCache::keptBlocks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_kept.size();
}

std::size_t BlockCache::keptBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_keptBytes;
}

void BlockCache::freeLocked(std::vector<void*>& out, std::size_t index)
{
    // Freed after the lock is let go, so that a free of many megabytes holds no one up.
    try {
        out.push_back(m_kept[index].block);
    } catch (...) {
        std::free(m_kept[index].block);
    }
    m_keptBytes -= m_kept[index].bytes;
    m_kept.erase(m_kept.begin() + std::ptrdiff_t(index));
}

void BlockCache::startReaperLocked()
{
    if (m_reaping || m_stopping)
        return;
    if (m_reaper.joinable())
        m_reaper.join(); // the last one has finished: it cleared the flag on its way out
    m_reaper = std::thread([this] { reap(); });
    // Set after the thread exists, so a failed start leaves it false. The new thread cannot clear
    // it earlier, as the caller holds the mutex.
    m_reaping = true;
}

void BlockCache::reap()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping && !m_kept.empty()) {
        const Clock::time_point due = m_kept.front().since + m_idle;
        if (Clock::now() < due) {
            m_wake.wait_until(lock, due);
            // The wait lets go of the mutex, so the list may have changed: look again from the
            // start.
            continue;
        }
        std::vector<void*> unwanted;
        const Clock::time_point now = Clock::now();
        while (!m_kept.empty() && m_kept.front().since + m_idle <= now)
            freeLocked(unwanted, 0);
        lock.unlock();
        for (void* p : unwanted)
            std::free(p);
        lock.lock();
    }
    m_reaping = false;
}

} // namespace tqv
