// Calls stopped through their wait handle, and several threads on one connection.
#include "EngineFixture.h"

#include <QElapsedTimer>

#include <atomic>
#include <thread>

using namespace corvex;
using corvextest::EngineFixture;
using corvextest::fileRow;
using corvextest::fileRows;

TEST_F(EngineFixture, ASetWaitHandleStopsCallsAndWritesNothing)
{
    DataBaseConnection db;
    openOk(db);
    CorvexEventWaitHandle wait(false);
    wait.setEvent();
    EntityList out;
    EXPECT_EQ(db.addEntities(fileRows(1, 10), 1, &wait), kCorvexCancelled);
    EXPECT_EQ(db.getAllEntities(&out, 1, nullptr, &wait), kCorvexCancelled);
    wait.resetEvent();
    ASSERT_EQ(db.getAllEntities(&out, 1, nullptr, &wait), kCorvexOK);
    EXPECT_TRUE(out.empty());

    // Set while a large write runs: the call ends early and its transaction is rolled back.
    const EntityList rows = fileRows(1, 200000);
    std::atomic<bool> started{false};
    std::thread canceller([&] {
        while (!started)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        wait.setEvent();
    });
    started = true;
    const int rc = db.addEntities(rows, 1, &wait);
    canceller.join();
    EXPECT_EQ(rc, kCorvexCancelled);
    wait.resetEvent();
    ASSERT_EQ(db.getAllEntities(&out, 1, nullptr, nullptr), kCorvexOK);
    EXPECT_TRUE(out.empty());
}

TEST_F(EngineFixture, ASetWaitHandleStopsALongRead)
{
    DataBaseConnection db;
    openOk(db);
    ASSERT_EQ(db.addEntities(fileRows(1, 200000), 1, nullptr), kCorvexOK);

    QElapsedTimer timer;
    timer.start();
    EntityList out;
    ASSERT_EQ(db.getAllEntities(&out, 1, nullptr, nullptr), kCorvexOK);
    const qint64 full = timer.elapsed();
    ASSERT_EQ(out.size(), 200000u);
    out.clear();

    CorvexEventWaitHandle wait(false);
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max<qint64>(1, full / 5)));
        wait.setEvent();
    });
    timer.restart();
    const int rc = db.getAllEntities(&out, 1, nullptr, &wait);
    const qint64 stopped = timer.elapsed();
    canceller.join();
    EXPECT_EQ(rc, kCorvexCancelled);
    EXPECT_TRUE(out.empty()); // a stopped read hands out nothing
    EXPECT_LT(stopped, full);
    // Calls without the handle, and with it once reset, run as before.
    wait.resetEvent();
    ASSERT_EQ(db.getEntities(&out, 1, nullptr, {fileRow(7)}, 0, &wait), kCorvexOK);
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(EngineFixture, TwoWritersAndAReaderShareOneConnection)
{
    DataBaseConnection db;
    openOk(db);
    constexpr int kBatches = 100;
    constexpr int kBatch = 10;
    std::atomic<int> failures{0};
    std::atomic<bool> writing{true};
    auto writer = [&](qint64 base) {
        for (int b = 0; b < kBatches; ++b) {
            if (db.addEntities(fileRows(base + b * kBatch, kBatch), 1, nullptr) != kCorvexOK)
                ++failures;
            // Rewrite the batch just written, as registration does.
            EntityList rows = fileRows(base + b * kBatch, kBatch);
            for (const EntityPtr& r : rows)
                r->setValue(CommonBaseTableEntity::kFileState, 40);
            if (db.updateEntities(rows, 1, nullptr, nullptr) != kCorvexOK)
                ++failures;
        }
    };
    std::size_t lastSeen = 0;
    bool shrank = false;
    std::thread reader([&] {
        while (writing) {
            EntityList out;
            if (db.getAllEntities(&out, 1, nullptr, nullptr) != kCorvexOK)
                ++failures;
            shrank = shrank || out.size() < lastSeen;
            lastSeen = out.size();
            // Each call is one transaction: a batch is seen whole or not at all.
            if (out.size() % kBatch != 0)
                ++failures;
        }
    });
    std::thread a(writer, 1);
    std::thread b(writer, 100001);
    a.join();
    b.join();
    writing = false;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(shrank);
    EntityList out;
    ASSERT_EQ(db.getAllEntities(&out, 1, nullptr, nullptr), kCorvexOK);
    ASSERT_EQ(out.size(), std::size_t(2 * kBatches * kBatch));
    for (const EntityPtr& r : out)
        EXPECT_EQ(r->value(CommonBaseTableEntity::kFileState).toInt(), 40);
}
