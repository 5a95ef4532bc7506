/*
 * Checks delivery of named notifications to observers that may filter by name and by sender.
 * Handlers run on the thread that posts, in the order in which they were added. The later tests
 * concern removal: when removeObserver returns to another thread, the handler has finished and
 * what it refers to may be destroyed, while a handler removing itself must not wait for its own
 * call. Posting, adding and removing from several threads at once is covered too.
 */
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenter, DeliversByNameAndSenderInOrderOnThePostingThread)
{
    NotificationCenter center;
    int a = 0, b = 0;
    std::vector<QString> seen;
    const auto poster = std::this_thread::get_id();
    std::thread::id deliveredOn;
    // The address of a serves as the sender's identity; this observer hears the named notification
    // from a and not from b.
    center.addObserver("update objects", &a, [&](const Notification& n) {
        seen.push_back("from-a:" + n.userInfo.value("state").toString());
        deliveredOn = std::this_thread::get_id();
    });
    // A null sender matches every sender, and the null name of the next observer matches every
    // name.
    center.addObserver("update objects", nullptr, [&](const Notification&) { seen.push_back("any"); });
    center.addObserver(QString(), nullptr, [&](const Notification& n) { seen.push_back("all:" + n.name); });

    center.postNotification("update objects", &a, { { "state", "added" } });
    center.postNotification("update objects", &b);
    center.postNotification("other", &a);
    // The first post reaches all three observers, the second comes from b and skips the first
    // observer, and "other" reaches just the one without a name: 3 + 2 + 1 entries.
    const std::vector<QString> expected { "from-a:added", "any", "all:update objects", "any", "all:update objects",
                                          "all:other" };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(deliveredOn, poster);
}

TEST(NotificationCenter, RemovedObserversAreNotCalledAgain)
{
    NotificationCenter center;
    int owner = 0;
    int calls = 0;
    const auto id = center.addObserver("n", nullptr, [&](const Notification&) { ++calls; });
    center.addObserver("n", nullptr, [&](const Notification&) { ++calls; }, &owner);
    center.addObserver("n", nullptr, [&](const Notification&) { ++calls; }, &owner);
    center.postNotification("n");
    EXPECT_EQ(calls, 3);
    center.removeObserver(id);
    // Removes both observers that were added with this owner, without needing their ids.
    center.removeObservers(&owner);
    center.postNotification("n");
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(center.observerCount(), 0);
}

TEST(NotificationCenter, ObserverMayRemoveItselfAndOthersDuringDelivery)
{
    NotificationCenter center;
    int first = 0, second = 0;
    platform::ObserverId secondId = 0;
    // Both ids are captured by reference, since they get their values after this handler is
    // written; they are set before the first post.
    platform::ObserverId firstId = center.addObserver("n", nullptr, [&](const Notification&) {
        ++first;
        center.removeObserver(firstId);
        center.removeObserver(secondId);
    });
    secondId = center.addObserver("n", nullptr, [&](const Notification&) { ++second; });
    center.postNotification("n");
    center.postNotification("n");
    EXPECT_EQ(first, 1);
    // The second observer was registered when the delivery began, yet its removal by the first
    // takes effect within that same delivery.
    EXPECT_EQ(second, 0);
}

TEST(NotificationCenter, TwoThreadsPostWhileAThirdAddsAndRemoves)
{
    NotificationCenter center;
    std::atomic<int> delivered { 0 };
    center.addObserver("tick", nullptr, [&](const Notification&) { delivered.fetch_add(1); });
    std::atomic<bool> stop { false };
    constexpr int kPosts = 20000;
    auto post = [&] {
        for (int i = 0; i < kPosts; ++i)
            center.postNotification("tick");
    };
    // Adds and removes an observer in a loop while two other threads post, so removals meet
    // deliveries in progress.
    std::thread churn([&] {
        while (!stop.load()) {
            // Once removeObserver returns the handler is done: its state may be destroyed.
            auto flag = std::make_shared<std::atomic<bool>>(true);
            // Freed right after the removal, so a call that came late would write to freed memory;
            // the shared flag outlives it and reports such a call.
            auto* raw = new int(0);
            const auto id = center.addObserver("tick", nullptr, [raw, flag](const Notification&) {
                EXPECT_TRUE(flag->load());
                ++*raw;
            });
            center.removeObserver(id);
            flag->store(false);
            delete raw;
        }
    });
    std::thread t1(post), t2(post);
    t1.join();
    t2.join();
    // Set after both posters have ended, which keeps the additions and removals going for as long
    // as notifications are posted.
    stop.store(true);
    churn.join();
    // The permanent observer must get every post of both threads, 40000 in all, whatever happens
    // to the temporary ones.
    EXPECT_EQ(delivered.load(), 2 * kPosts);
}

TEST(NotificationCenter, RemovalWaitsForACallRunningOnAnotherThread)
{
    NotificationCenter center;
    std::atomic<bool> inside { false };
    std::atomic<bool> finished { false };
    const auto id = center.addObserver("slow", nullptr, [&](const Notification&) {
        inside.store(true);
        // Long enough for the removal below to arrive while this call is still running.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        finished.store(true);
    });
    std::thread poster([&] { center.postNotification("slow"); });
    while (!inside.load())
        std::this_thread::yield();
    center.removeObserver(id);
    EXPECT_TRUE(finished.load());
    poster.join();
}
