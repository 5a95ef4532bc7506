// The bound on malloc's arenas: threads that allocate side by side share the bounded few
// instead of an arena each, and a bound the user set is left to glibc.
#include "platform/core/AddressSpace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The arenas malloc has made in this process (malloc_info writes one <heap> for each).
int arenas()
{
    char* text = nullptr;
    size_t size = 0;
    FILE* out = ::open_memstream(&text, &size);
    if (!out)
        return -1;
    ::malloc_info(0, out);
    std::fclose(out);
    int count = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")); ++at)
        ++count;
    std::free(text);
    return count;
}

// Eight threads that allocate at once, each holding its allocation until all have one (a
// thread that ended first would hand its arena on, however slow the machine): the arenas
// before and after.
std::pair<int, int> arenasAroundThreads()
{
    const int before = arenas();
    std::latch allHold(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&allHold] {
            void* held = std::malloc(1 << 16);
            std::memset(held, 1, 1 << 16);
            allHold.arrive_and_wait();
            std::free(held);
        });
    for (std::thread& t : threads)
        t.join();
    return {before, arenas()};
}

// This test in a fresh process of its own, whose malloc has made no arena for a thread yet,
// with `mode` in its environment; whether it passed.
bool passesInAFreshProcess(const char* mode)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("LUMENO_ARENAS_MODE", mode, 1);
        ::unsetenv("GLIBC_TUNABLES");
        if (std::strcmp(mode, "user") == 0)
            ::setenv("MALLOC_ARENA_MAX", "64", 1);
        else
            ::unsetenv("MALLOC_ARENA_MAX");
        char filter[] = "--gtest_filter=MallocArenas.*";
        char* argv[] = {const_cast<char*>("platform_core_tests"), filter, nullptr};
        ::execv("/proc/self/exe", argv);
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(MallocArenas, ThreadsShareTheBoundedArenasUnlessTheUserSetABound)
{
    const char* mode = std::getenv("LUMENO_ARENAS_MODE");
    if (!mode) {
        EXPECT_TRUE(passesInAFreshProcess("bounded")) << "threads took arenas past the bound";
        EXPECT_TRUE(passesInAFreshProcess("user")) << "the user's MALLOC_ARENA_MAX was replaced";
        return;
    }
    platform::AddressSpace::boundMallocArenas();
    const auto [before, after] = arenasAroundThreads();
    ASSERT_EQ(before, 1) << "a fresh process has its main arena only";
    if (std::strcmp(mode, "bounded") == 0)
        EXPECT_LE(after, platform::AddressSpace::kMallocArenas);
    else
        EXPECT_GT(after, platform::AddressSpace::kMallocArenas) << "the threads shared arenas without a bound";
}
