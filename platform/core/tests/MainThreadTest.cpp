#include "platform/core/MainThread.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using platform::MainThread;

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
    worker.join();
    EXPECT_FALSE(ran.load());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.load());
}
