// The writer that the store's kill test starts and kills: it rewrites the records of a
// small store in place, over and over, and says on stdout which write it begins ("W record
// version") and when that write has come back done ("C"). Each record's payload is words
// (record << 24 | version), and its header's payload size also follows the version, so that
// a record made of two writes shows.
#include "wrappers/mnl/DataFileAccessManager.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kRecords = 4;
constexpr int32_t kAlloc = 1024 * 1024;

QByteArray record(int32_t index, int32_t version)
{
    const int32_t used = kAlloc - 4 * (version % 7);
    QByteArray out(8 + kAlloc, '\0');
    std::memcpy(out.data(), &kAlloc, 4);
    std::memcpy(out.data() + 4, &used, 4);
    const uint32_t word = uint32_t(index) << 24 | uint32_t(version & 0xFFFFFF);
    for (int32_t at = 8; at < 8 + kAlloc; at += 4)
        std::memcpy(out.data() + at, &word, 4);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::unique_ptr<DataFileAccessManager> store = DataFileAccessManager::initWithFilePath(QString::fromLocal8Bit(argv[1]));
    if (!store)
        return 3;
    if (store->fileSize() == 0) {
        const int32_t header = 0;
        if (store->addData(QByteArray(reinterpret_cast<const char*>(&header), 4)) != 0)
            return 4;
        for (int32_t r = 0; r < kRecords; ++r)
            if (store->addData(record(r, 0)) < 0)
                return 4;
    }
    std::printf("READY\n");
    std::fflush(stdout);
    QRandomGenerator rng(quint32(std::atoi(argv[2])));
    for (int32_t version = 1;; ++version) {
        const int32_t r = int32_t(rng.bounded(kRecords));
        std::printf("W %d %d\n", r, version);
        std::fflush(stdout);
        if (!store->writeSeekData(record(r, version), 4 + int64_t(r) * (8 + kAlloc)))
            return 5;
        std::printf("C\n");
        std::fflush(stdout);
    }
}
