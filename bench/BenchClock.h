// Processor time, beside the wall time the benchmarks also take: on a machine shared with other
// programs it leaves out what they take and the waits for a core.
#pragma once

#include <ctime>

namespace bench {

inline double cpuSeconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// This thread's.
inline double threadCpuSeconds()
{
    return cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// The whole process's, every thread of it.
inline double processCpuSeconds()
{
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

} // namespace bench
