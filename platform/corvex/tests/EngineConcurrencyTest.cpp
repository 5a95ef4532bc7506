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

TEST_F(EngineFixture, ATapReadAsideHandsEveryRowInOrderOnItsOwnThreadAndNothingOfAStoppedRead)
{
    DataBaseConnection db;
    openOk(db);
    // Several of the tap's batches and a part of one.
    constexpr qint64 n = 3 * 2048 + 17;
    ASSERT_EQ(db.addEntities(fileRows(1, n), 1, nullptr), kCorvexOK);
    for (const bool aside : {false, true}) {
        SCOPED_TRACE(aside ? "aside" : "in the read");
        std::vector<QString> names;
        std::vector<qint64> sizes;
        std::atomic<int> dones{0};
        std::thread::id rowsThread;
        RowTap tap;
        tap.columns = {CommonBaseTableEntity::kFileName, CommonBaseTableEntity::kFilesize};
        tap.row = [&](const QVariant* v) {
            rowsThread = std::this_thread::get_id();
            names.push_back(v[0].toString());
            sizes.push_back(v[1].toLongLong());
        };
        tap.done = [&] { ++dones; };
        tap.aside = aside;
        ASSERT_EQ(db.visitAllRows(1, tap, nullptr), kCorvexOK);
        // The connection serves other calls while the rows are still being made.
        EntityList one;
        ASSERT_EQ(db.getEntities(&one, 1, nullptr, {fileRow(5)}, 0, nullptr), kCorvexOK);
        EXPECT_EQ(one.size(), 1u);
        tap.join();
        EXPECT_EQ(dones.load(), 1);
        EXPECT_EQ(rowsThread == std::this_thread::get_id(), !aside);
        ASSERT_EQ(names.size(), std::size_t(n));
        for (qint64 k = 1; k <= n; ++k) {
            ASSERT_EQ(names[std::size_t(k - 1)], QStringLiteral("IMG_%1.JPG").arg(k));
            ASSERT_EQ(sizes[std::size_t(k - 1)], 4096 + k);
        }
    }
    // A read stopped on its way hands over no end, aside or not: stopped by the first row
    // handed over, which aside comes while the read still steps through a long table.
    ASSERT_EQ(db.addEntities(fileRows(n + 1, 200000), 1, nullptr), kCorvexOK);
    for (const bool aside : {false, true}) {
        SCOPED_TRACE(aside ? "stopped aside" : "stopped in the read");
        CorvexEventWaitHandle wait(false);
        std::atomic<int> rows{0}, dones{0};
        RowTap tap;
        tap.columns = {CommonBaseTableEntity::kFileName};
        tap.row = [&](const QVariant*) {
            if (rows++ == 0)
                wait.setEvent();
        };
        tap.done = [&] { ++dones; };
        tap.aside = aside;
        EXPECT_EQ(db.visitAllRows(1, tap, &wait), kCorvexCancelled);
        tap.join();
        EXPECT_EQ(dones.load(), 0);
        EXPECT_GT(rows.load(), 0);
        EXPECT_LT(rows.load(), n + 200000);
    }
}
