/*
 * Runs one background thread that sleeps for an interval, prints the current step and sleeps again
 * until it is told to stop. The mutex guards the interval and the end flag, while the step is
 * atomic, so naming a step never waits for the thread.
 */
#include "app/launch/StartWatch.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace StartWatch {

namespace {

struct Watch {
    std::mutex mutex;
    std::condition_variable stopped;
    bool ended = false;
    std::thread thread;
    std::atomic<const char*> step {""};
    std::chrono::milliseconds interval {20000};
};

Watch& watch()
{
    static Watch instance;
    return instance;
}

} // namespace

void setInterval(std::chrono::milliseconds interval)
{
    std::lock_guard<std::mutex> lock(watch().mutex);
    watch().interval = interval;
}

void begin(const char* first)
{
    Watch& w = watch();
    w.step = first;
    // The tests of the watch wait less.
    if (const char* ms = std::getenv("LUMENO_START_WATCH_MS"); ms && std::atoi(ms) > 0)
        setInterval(std::chrono::milliseconds(std::atoi(ms)));
    if (w.thread.joinable())
        return;
    // end() has to join this thread before the program exits, because destroying a joinable
    // std::thread terminates the process.
    w.thread = std::thread([&w] {
        const auto started = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> lock(w.mutex);
        for (;;) {
            if (w.stopped.wait_for(lock, w.interval, [&w] { return w.ended; }))
                return;
            const auto waited = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
            std::fprintf(stderr, "Lumeno: the start has shown no window after %lld s; it is %s.\n",
                         static_cast<long long>(waited.count()), w.step.load());
            std::fflush(stderr);
        }
    });
}

void step(const char* now)
{
    watch().step = now;
}

void end()
{
    Watch& w = watch();
    {
        // Setting the flag under the mutex keeps the notification from falling between the
        // thread's check of it and its sleep, which would delay the join by a whole interval.
        std::lock_guard<std::mutex> lock(w.mutex);
        w.ended = true;
    }
    w.stopped.notify_all();
    if (w.thread.joinable())
        w.thread.join();
}

} // namespace StartWatch
