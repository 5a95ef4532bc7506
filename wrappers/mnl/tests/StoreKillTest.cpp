// A writer process rewriting the face dictionary store's records is killed with SIGKILL at
// random moments. After each kill the store opens and every record holds exactly one write:
// the last one reported done, or the one it was in when it died, never a mix of two.
#include "wrappers/mnl/DataFileAccessManager.h"

#include "platform/testsupport/TestSupport.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>

namespace {

constexpr int32_t kRecords = 4;
constexpr int32_t kAlloc = 1024 * 1024;

// The version a record holds, or none when its bytes are not all of one write.
std::optional<int32_t> versionOf(const QByteArray& store, int32_t index)
{
    const qsizetype at = 4 + qsizetype(index) * (8 + kAlloc);
    if (store.size() < at + 8 + kAlloc)
        return std::nullopt;
    int32_t alloc = 0, used = 0;
    std::memcpy(&alloc, store.constData() + at, 4);
    std::memcpy(&used, store.constData() + at + 4, 4);
    uint32_t first = 0;
    std::memcpy(&first, store.constData() + at + 8, 4);
    if (alloc != kAlloc || int32_t(first >> 24) != index)
        return std::nullopt;
    const int32_t version = int32_t(first & 0xFFFFFF);
    if (used != kAlloc - 4 * (version % 7))
        return std::nullopt;
    for (qsizetype p = at + 8; p < at + 8 + kAlloc; p += 4)
        if (std::memcmp(store.constData() + p, &first, 4) != 0)
            return std::nullopt;
    return version;
}

TEST(StoreKill, EveryRecordHoldsOneWholeWriteAfterSigkill)
{
    const QByteArray writer = qgetenv("MNL_STORE_WRITER");
    ASSERT_FALSE(writer.isEmpty());
    testsupport::TempHome home;
    const QString path = home.file(QStringLiteral("MNL.dat"));
    QRandomGenerator rng(20240917);
    std::map<int32_t, int32_t> done{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    int killedMidWrite = 0, finishedAtOpen = 0, droppedAtOpen = 0;
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QString why;
        const std::optional<QByteArray> killed = testsupport::runUntilKilled(
            QString::fromLocal8Bit(writer), {path, QString::number(round + 1)}, int(rng.bounded(2, 60)), &why);
        ASSERT_TRUE(killed) << why.toStdString();
        const QByteArray& report = *killed;

        std::optional<std::pair<int32_t, int32_t>> pending;
        for (const QByteArray& line : report.split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (line == "C" && pending) {
                done[pending->first] = pending->second;
                pending.reset();
            } else if (f.size() == 3 && f[0] == "W") {
                pending = std::make_pair(f[1].toInt(), f[2].toInt());
            }
        }
        // A journal the kill left whole (80 bytes of header and hash, then the record) holds a
        // write that must be finished by the opening; a torn one is dropped.
        const bool wholeJournal = QFileInfo(DataFileAccessManager::journalPath(path)).size() == 80 + 8 + kAlloc;
        // Opening finishes or drops what the kill cut short.
        {
            std::unique_ptr<DataFileAccessManager> store = DataFileAccessManager::initWithFilePath(path);
            ASSERT_NE(store, nullptr);
        }
        EXPECT_EQ(QFileInfo(DataFileAccessManager::journalPath(path)).size(), 0);
        const QByteArray bytes = testsupport::readFile(path);
        ASSERT_EQ(bytes.size(), 4 + kRecords * (8 + kAlloc));
        for (int32_t r = 0; r < kRecords; ++r) {
            const std::optional<int32_t> held = versionOf(bytes, r);
            ASSERT_TRUE(held) << "record " << r << " holds parts of two writes";
            if (pending && pending->first == r && (*held == pending->second || wholeJournal)) {
                EXPECT_EQ(*held, pending->second) << "record " << r << ": a whole journal was not applied";
                finishedAtOpen += wholeJournal;
                done[r] = *held;
            } else {
                EXPECT_EQ(*held, done[r]) << "record " << r << " lost a write reported done";
            }
        }
        if (pending) {
            ++killedMidWrite;
            droppedAtOpen += done[pending->first] != pending->second;
        }
    }
    ASSERT_GT(killedMidWrite, 0);
    EXPECT_GT(finishedAtOpen, 0) << "no kill landed while a whole journal waited";
    RecordProperty("killed_mid_write", killedMidWrite);
    RecordProperty("finished_at_open", finishedAtOpen);
    RecordProperty("dropped_at_open", droppedAtOpen);
}

} // namespace
