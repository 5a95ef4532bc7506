// Threads under an address-space limit (ulimit -v, prlimit --as). Each thread takes its stack
// and, once it allocates, a malloc arena of 64 MB of addresses; a pool that starts one per
// core can pass the limit, and Qt's pool then loses the task given to the thread that did
// not start (a picture's conversion waits for it for good).
#pragma once

#include <QtGlobal>

#include <optional>

namespace platform {

class AddressSpace {
public:
    AddressSpace() = delete;

    // The bytes left below the limit, none when there is no limit.
    static std::optional<qint64> room();
    // Asks the libraries loaded later for no thread pools of their own (OpenBLAS's pthread
    // build starts a thread for each core as it loads, and under a limit their stacks may not
    // fit, which ends the process there); settings given are kept. The environment is
    // changed: only at the start of main, before any thread.
    static void askForNoLibraryPools();
    // malloc's arenas bounded to kMallocArenas: by default glibc gives each thread that
    // allocates while another holds an arena one of its own, up to eight a core, and each
    // keeps what its thread freed (a first start's decoding and sensing workers left a
    // gigabyte held that way). Four keep no more there than two did, and a start whose
    // catalog load allocates beside the window's own start waits less on the arenas' locks.
    // A bound the user set (MALLOC_ARENA_MAX, or glibc.malloc.arena_max in GLIBC_TUNABLES)
    // is kept. At the start of main, before any thread.
    static void boundMallocArenas();
    static constexpr int kMallocArenas = 4;
    // Qt's global thread pool kept to the threads that fit in the room left, at `perThread`
    // bytes each (one at least). Nothing changes without a limit.
    static void fitThreadPool(qint64 perThread = qint64(128) << 20);
};

} // namespace platform
