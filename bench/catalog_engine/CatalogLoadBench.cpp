// The catalog's load at start (every file, event and link read into the object caches), once
// through the catalog's object layer and once as a plain SQLite read of the same rows into
// plain structures, on one catalog of 20,000 files in one run. Prints the processor time of
// each (the load runs on a thread of its own beside the window, so its processor time is what
// it takes from the start on a busy machine; the whole process's, as a large catalog's rows are
// made on a few threads) and their ratio.
//
//   catalog_load_bench [files] [runs]   (defaults 20000, 7)
#include "bench/BenchClock.h"
#include "bench/BenchTargets.h"
#include "catalog/objects/CorvexUtilManager.h"
#include "platform/corvex/CommonBaseTableEntity.h"
#include "platform/corvex/DataBaseConnection.h"
#include "platform/corvex/EventMasterTableEntity.h"
#include "platform/corvex/EventRelationTableEntity.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>


#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace corvex;

namespace {

constexpr double kTargetRatio = 2.2;
constexpr int kFilesPerFolder = 50;
constexpr int kEventMasters = 200;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "catalog_load_bench: %s failed\n", what);
        std::exit(1);
    }
}

// A library as registration leaves it: photos in a few hundred folders, each linked to an event.
void makeCatalog(const QString& path, int files)
{
    DataBaseConnection db;
    check(db.openConnectionWithPath(path) >= 0, "catalog open");
    EntityList rows, masters, links;
    for (int k = 1; k <= files; ++k) {
        auto e = std::make_shared<CommonBaseTableEntity>();
        const qint64 taken = 1600000000000LL + qint64(k) * 60000;
        e->setFileId(QVariant(qlonglong(k)));
        e->setTakenDateTime(QDateTime::fromMSecsSinceEpoch(taken, Qt::UTC));
        e->setRating(QVariant(qlonglong(k % 6)));
        e->setFileName(QStringLiteral("IMG_%1.JPG").arg(100000 + k));
        // Registration walks the library folder by folder, so a folder's files have neighbouring keys.
        const int folder = (k - 1) / kFilesPerFolder;
        e->setFolderPath(QStringLiteral("/home/user/Pictures/%1/%2 trip").arg(2000 + folder / 20).arg(folder % 20));
        e->setFiletype(QVariant(qlonglong(1)));
        e->setFilesize(QVariant(qlonglong(2000000 + k * 17)));
        e->setCreateDateTime(QDateTime::fromMSecsSinceEpoch(taken + 1000, Qt::UTC));
        e->setUpdateDateTime(QDateTime::fromMSecsSinceEpoch(taken + 2000, Qt::UTC));
        e->setFileState(QVariant(qlonglong(40)));
        rows.push_back(e);
        auto link = std::make_shared<EventRelationTableEntity>();
        link->setRelationId(QVariant(qlonglong(k)));
        link->setFileId(QVariant(qlonglong(k)));
        link->setEventMasterId(QVariant(qlonglong(k % kEventMasters + 1)));
        links.push_back(link);
    }
    for (int m = 1; m <= kEventMasters; ++m) {
        auto e = std::make_shared<EventMasterTableEntity>();
        e->setValue(0, QVariant(qlonglong(m)));
        e->setValue(1, QVariant(qlonglong(1)));
        e->setValue(3, QStringLiteral("Event %1").arg(m));
        e->setValue(4, QVariant(qlonglong(m)));
        masters.push_back(e);
    }
    check(db.addEntities(rows, CommonBaseTableEntity::kType, nullptr) == kCorvexOK, "adding files");
    check(db.addEntities(masters, EventMasterTableEntity::kType, nullptr) == kCorvexOK, "adding events");
    check(db.addEntities(links, EventRelationTableEntity::kType, nullptr) == kCorvexOK, "adding links");
    db.closeConnection();
}

// The time of the object layer's load alone; the open (and its check of the file) is left out.
double engineLoadMs(const QString& path, int files)
{
    check(CorvexUtilManager::openManagerWithPath(path) == kCorvexUtilSuccess, "manager open");
    const double start = 1e3 * bench::processCpuSeconds();
    check(CorvexUtilManager::loadAdvancedCorvexObjects() == kCorvexUtilSuccess, "load");
    const double ms = 1e3 * bench::processCpuSeconds() - start;
    OptionalCorvexObjectList loaded;
    CorvexUtilManager::getAdvancedCorvexObjects(&loaded, kCorvexFileObjectType);
    check(loaded && int(loaded->size()) == files, "loaded files");
    CorvexUtilManager::closeManager();
    return ms;
}

struct PlainFile {
    qint64 fileId, takenDateTime, rating;
    std::string fileName, folderPath;
    qint64 filetype, filesize, createDateTime, updateDateTime, fileState;
};
struct PlainMaster {
    qint64 eventMasterId, eventType, eventSubType;
    std::string eventName;
    qint64 primaryFileId;
    std::string customData;
};
struct PlainLink {
    qint64 relationId, fileId, eventMasterId;
};

std::string textAt(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

template <class Row, class Read>
std::vector<Row> readAll(sqlite3* db, const char* sql, Read read)
{
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK, sql);
    std::vector<Row> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        rows.push_back(read(stmt));
    sqlite3_finalize(stmt);
    return rows;
}

double plainReadMs(const QString& path, int files)
{
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
              SQLITE_OK,
          "plain open");
    const double start = 1e3 * bench::processCpuSeconds();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const auto fileRows = readAll<PlainFile>(db, "SELECT * FROM files", [](sqlite3_stmt* s) {
        return PlainFile{sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2), textAt(s, 3),
                         textAt(s, 4),               sqlite3_column_int64(s, 5), sqlite3_column_int64(s, 6),
                         sqlite3_column_int64(s, 7), sqlite3_column_int64(s, 8), sqlite3_column_int64(s, 9)};
    });
    const auto masterRows = readAll<PlainMaster>(db, "SELECT * FROM event_masters", [](sqlite3_stmt* s) {
        return PlainMaster{sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2),
                           textAt(s, 3), sqlite3_column_int64(s, 4), textAt(s, 5)};
    });
    const auto linkRows = readAll<PlainLink>(db, "SELECT * FROM event_relations", [](sqlite3_stmt* s) {
        return PlainLink{sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2)};
    });
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = 1e3 * bench::processCpuSeconds() - start;
    sqlite3_close(db);
    check(int(fileRows.size()) == files && int(linkRows.size()) == files && int(masterRows.size()) == kEventMasters,
          "plain read-back");
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int files = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    QTemporaryDir dir;
    check(dir.isValid(), "temporary folder");
    const QString path = dir.filePath(QStringLiteral("catalog.db"));
    makeCatalog(path, files);

    std::vector<double> engine, plain;
    for (int run = 0; run < runs; ++run) {
        // The order alternates, so that neither side always runs on a warmer cache.
        if (run % 2 == 0) {
            engine.push_back(engineLoadMs(path, files));
            plain.push_back(plainReadMs(path, files));
        } else {
            plain.push_back(plainReadMs(path, files));
            engine.push_back(engineLoadMs(path, files));
        }
    }
    const double e = median(engine), p = median(plain);
    const double ratio = p > 0 ? e / p : 0;
    std::printf("catalog load of %d files, %d events and %d links, processor time, median of %d runs\n", files,
                kEventMasters, files, runs);
    std::printf("  object layer %.1f ms, plain SQLite read %.1f ms, ratio %.2f (target <= %.1f): %s\n", e, p, ratio,
                kTargetRatio, bench::target("catalog load <= 2.2 x a plain SQLite read of its rows", ratio <= kTargetRatio));
    return bench::targetsExitCode();
}
