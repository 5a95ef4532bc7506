/*
 * Checks how work gets from other threads to the main thread, with and without waiting for it. The
 * tests run on the main thread and start workers that hand work over; since that work runs when
 * the main thread serves its events, the tests must keep processing events, or wait through
 * MainThread, until the worker is done. Joining a worker that still waits for a hop would block
 * both threads. Tests that could hang inside the tested call are guarded by a Watchdog.
 */
#include "platform/core/MainThread.h"
#include "platform/core/NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

using platform::MainThread;

namespace {

// Ends the program when a step that must not block is still blocked after `seconds`: a
// deadlock on the main thread cannot be failed any other way.
class Watchdog {
public:
    Watchdog(const char* what, int seconds)
        : m_thread([this, what, seconds] {
            std::unique_lock guard(m_lock);
            // The predicate covers a release that came before the wait and wakeups without a
            // cause; the result is false just when the time ran out unreleased.
            if (!m_done.wait_for(guard, std::chrono::seconds(seconds), [this] { return m_released; })) {
                std::fprintf(stderr, "deadlock: %s still blocked after %d s\n", what, seconds);
                // Leaves at once without running destructors, which could wait for the blocked
                // threads.
                std::_Exit(3);
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            // The flag changes under the lock so that the notification cannot fall between the
            // thread's check and its sleep.
            std::lock_guard guard(m_lock);
            m_released = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_released = false;
    // Declared last because members are initialized in order: the thread uses the lock, the
    // condition and the flag as soon as it starts.
    std::thread m_thread;
};

} // namespace

TEST(MainThread, WorkerHopsToTheMainThreadAndWaits)
{
    QThread* mainThread = QCoreApplication::instance()->thread();
    std::atomic<bool> done { false };
    QThread* ranOn = nullptr;
    int answer = 0;
    std::thread worker([&] {
        EXPECT_FALSE(MainThread::isCurrent());
        MainThread::run([&] { ranOn = QThread::currentThread(); });
        answer = MainThread::call([] { return 42; });
        done.store(true);
    });
    // The worker blocks in run() and call() until the main thread serves them, so events are
    // processed until it reports the end, and the join comes after that.
    while (!done.load())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_EQ(answer, 42);
}

TEST(MainThread, OnTheMainThreadWorkRunsDirectly)
{
    EXPECT_TRUE(MainThread::isCurrent());
    bool ran = false;
    MainThread::run([&] { ran = true; });
    EXPECT_TRUE(ran); // no event loop turn needed, so no deadlock on itself
    EXPECT_EQ(MainThread::call([] { return QString("direct"); }), QString("direct"));
}

TEST(MainThread, AsynchronousHopRunsOnTheNextLoopTurn)
{
    std::atomic<bool> ran { false };
    std::thread worker([&] { MainThread::run([&] { ran.store(true); }, false); });
    // The join needs no events because the hop was handed over with false and the worker does not
    // wait for it.
    worker.join();
    // The work is queued but has not run, as the main thread has not processed events since.
    EXPECT_FALSE(ran.load());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.load());
}

TEST(MainThread, HopsRunInTheOrderTheyWereHandedOver)
{
    std::vector<int> order;
    std::atomic<bool> done { false };
    std::thread worker([&] {
        MainThread::run([&] { order.push_back(1); }, false);
        MainThread::run([&] { order.push_back(2); }, false);
        // This one waits, so once it returns the two queued before it must have run as well. The
        // vector needs no lock because the hops run on the main thread.
        MainThread::run([&] { order.push_back(3); });
        done.store(true);
    });
    while (!done.load())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3 }));
}

TEST(MainThread, AWaitOnTheMainThreadServesHopsMeanwhile)
{
    std::atomic<bool> finished { false };
    bool ranOnMain = false;
    std::thread worker([&] {
        MainThread::run([&] { ranOnMain = MainThread::isCurrent(); });
        // The flag is set before the wake, so the waiter finds it true when it checks its
        // condition again.
        finished.store(true);
        MainThread::wake();
    });
    {
        Watchdog watchdog("MainThread::waitUntil", 10);
        MainThread::waitUntil([&] { return finished.load(); });
    }
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST(MainThread, RemovingAnObserverWhoseHandlerWaitsForTheMainThread)
{
    using platform::Notification;
    platform::NotificationCenter center;
    std::atomic<bool> inside { false };
    std::atomic<bool> finished { false };
    bool hopRan = false;
    const auto id = center.addObserver("n", nullptr, [&](const Notification&) {
        inside.store(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the main thread is in removeObserver
        MainThread::run([&] { hopRan = true; });
        finished.store(true);
    });
    std::thread poster([&] { center.postNotification("n"); });
    // Removal must start while the handler is running; removing earlier could mean the handler is
    // not called at all.
    while (!inside.load())
        std::this_thread::yield();
    {
        Watchdog watchdog("removeObserver", 10);
        // The handler needs the main thread for its hop while the main thread waits here for the
        // handler, so removal has to serve hops during its wait.
        center.removeObserver(id);
    }
    // Removal still waited for the call to end.
    EXPECT_TRUE(finished.load());
    EXPECT_TRUE(hopRan);
    poster.join();
    center.postNotification("n");
    EXPECT_EQ(center.observerCount(), 0);
}
