// Inserts 100,000 file rows and reads them back by key in batches, once through the
// catalog engine and once through a plain SQLite loop with prepared statements, on files
// of the same shape and settings (WAL, synchronous FULL, exclusive locking, one transaction
// per batch). Prints rows per second of each and the ratio of their times.
//
//   catalog_engine_bench [rows] [batch] [runs]   (defaults 100000, 1000, 5)
#include "bench/BenchClock.h"
#include "bench/BenchTargets.h"
#include "platform/corvex/CommonBaseTableEntity.h"
#include "platform/corvex/DataBaseConnection.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace corvex;

namespace {

using Clock = std::chrono::steady_clock;

// Wall-clock and processor time of one phase. The processor time leaves out what other
// programs on a shared machine take, and the waits for the disk.
struct Span {
    // Starts far above real measurements, so the first keepBest call replaces it.
    double wall = 1e9;
    double cpu = 1e9;
};

// Starts timing at construction. span() only reads the clocks and stops nothing, so a caller must
// take it before doing work that should stay out of the figure.
class Timer {
public:
    Timer()
        : m_wall(Clock::now())
        , m_cpu(bench::threadCpuSeconds())
    {
    }
    Span span() const { return {std::chrono::duration<double>(Clock::now() - m_wall).count(), bench::threadCpuSeconds() - m_cpu}; }

private:
    Clock::time_point m_wall;
    double m_cpu;
};

// Takes the two minima separately, so the best wall time and the best processor time may come from
// different runs.
void keepBest(Span& best, const Span& s)
{
    best.wall = std::min(best.wall, s.wall);
    best.cpu = std::min(best.cpu, s.cpu);
}

// The fields follow the column order of the plain table, which is also the order of the bind and
// column numbers in PlainSide. Changing one means changing all of them.
struct PlainRow {
    qint64 fileId = 0;
    qint64 takenDateTime = 0;
    qint64 rating = 0;
    std::string fileName;
    std::string folderPath;
    qint64 filetype = 0;
    qint64 filesize = 0;
    qint64 createDateTime = 0;
    qint64 updateDateTime = 0;
    qint64 fileState = 0;
};

// Derives every field from the key, so both sides store the same data on every run. Key 25 gives
// rating 1, IMG_100025.JPG, size 2000425 and folder /home/user/Pictures/2001/2. As 12 divides 24,
// the folders repeat after 24 keys.
PlainRow makeRow(qint64 key)
{
    PlainRow r;
    r.fileId = key;
    r.takenDateTime = 1600000000000LL + key * 60000;
    r.rating = key % 6;
    r.fileName = "IMG_" + std::to_string(100000 + key) + ".JPG";
    r.folderPath = "/home/user/Pictures/" + std::to_string(2000 + key % 24) + "/" + std::to_string(key % 12 + 1);
    r.filetype = 1;
    r.filesize = 2000000 + key * 17;
    r.createDateTime = r.takenDateTime + 1000;
    r.updateDateTime = r.takenDateTime + 2000;
    r.fileState = 40;
    return r;
}

struct Times {
    Span insert;
    Span read;
};

// An ordinary function rather than an assert, so the calls written inside its argument also run in
// builds that turn asserts off.
void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "catalog_engine_bench: %s failed\n", what);
        std::exit(1);
    }
}

class EngineSide {
public:
    // Builds the entities and opens the database before any timer starts, so converting the rows
    // to Qt values does not count against the engine.
    EngineSide(const QString& path, const std::vector<PlainRow>& source, std::size_t batch)
        : m_source(source)
        , m_batch(batch)
    {
        m_rows.reserve(source.size());
        for (const PlainRow& s : source) {
            auto e = std::make_shared<CommonBaseTableEntity>();
            e->setFileId(QVariant(s.fileId));
            e->setTakenDateTime(QDateTime::fromMSecsSinceEpoch(s.takenDateTime, Qt::UTC));
            e->setRating(QVariant(s.rating));
            e->setFileName(QString::fromStdString(s.fileName));
            e->setFolderPath(QString::fromStdString(s.folderPath));
            e->setFiletype(QVariant(s.filetype));
            e->setFilesize(QVariant(s.filesize));
            e->setCreateDateTime(QDateTime::fromMSecsSinceEpoch(s.createDateTime, Qt::UTC));
            e->setUpdateDateTime(QDateTime::fromMSecsSinceEpoch(s.updateDateTime, Qt::UTC));
            e->setFileState(QVariant(s.fileState));
            m_rows.push_back(e);
            // The lookups get entities made from the key alone, kept in the same order as m_rows,
            // so reading does not start from rows that are already filled.
            m_keys.push_back(CommonBaseTableEntity::entityWithPrimaryKey(QVariant(s.fileId)));
        }
        check(m_db.openConnectionWithPath(path) == kCorvexOK, "engine open");
    }

    Span insert()
    {
        const Timer timer;
        for (std::size_t i = 0; i < m_rows.size(); i += m_batch) {
            // The min cuts the last batch short: 2500 rows in batches of 1000 give the ranges 0 to
            // 1000, 1000 to 2000 and 2000 to 2500. Building the slice is part of the timed work.
            const EntityList slice(m_rows.begin() + long(i), m_rows.begin() + long(std::min(m_rows.size(), i + m_batch)));
            check(m_db.addEntities(slice, CommonBaseTableEntity::kType, nullptr) == kCorvexOK, "engine add");
        }
        return timer.span();
    }

    Span read()
    {
        std::size_t found = 0;
        qint64 chars = 0;
        const Timer timer;
        for (std::size_t i = 0; i < m_keys.size(); i += m_batch) {
            const EntityList slice(m_keys.begin() + long(i), m_keys.begin() + long(std::min(m_keys.size(), i + m_batch)));
            // A new list for each batch, so found adds up only that batch's rows, and releasing
            // them falls inside the timed loop as it does on the plain side.
            EntityList out;
            check(m_db.getEntities(&out, CommonBaseTableEntity::kType, nullptr, slice, 0, nullptr) == kCorvexOK, "engine read");
            found += out.size();
            // Fetches a value from every returned entity, so the timing includes getting at the
            // data and not just receiving the list. PlainSide::read does the same with its rows.
            for (const EntityPtr& e : out)
                chars += e->value(CommonBaseTableEntity::kFileName).toString().size();
        }
        // The time is taken before the check. A key that was not found shows up here as a count
        // below the source size.
        const Span span = timer.span();
        check(found == m_source.size() && chars > 0, "engine read-back");
        return span;
    }

private:
    // Held by reference, so the source rows must outlive this object; main declares them before
    // its loop.
    const std::vector<PlainRow>& m_source;
    std::size_t m_batch;
    EntityList m_rows;
    EntityList m_keys;
    DataBaseConnection m_db;
};

// Passes the statement itself as the label, so a failure message shows which SQL did not run.
void exec(sqlite3* db, const char* sql)
{
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
}

// The baseline: the same batches and rows as EngineSide, but with direct SQLite calls. Setup and
// preparing the statements happen in the constructor, outside the timed phases.
class PlainSide {
public:
    PlainSide(const QString& path, const std::vector<PlainRow>& source, std::size_t batch)
        : m_source(source)
        , m_batch(batch)
    {
        check(sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK,
              "plain open");
        // Set before WAL mode is first used, which lets SQLite keep the WAL index in its own
        // memory instead of a shared-memory file.
        exec(m_db, "PRAGMA locking_mode=EXCLUSIVE");
        exec(m_db, "PRAGMA journal_mode=WAL");
        exec(m_db, "PRAGMA synchronous=FULL");
        // An INTEGER PRIMARY KEY is the table's rowid, so the lookup by fileId goes straight to
        // the row without a separate index. The table must exist before the statements below can
        // be prepared.
        exec(m_db, "CREATE TABLE files (fileId INTEGER PRIMARY KEY, takenDateTime INTEGER, rating INTEGER, fileName TEXT, "
                   "folderPath TEXT, filetype INTEGER, filesize INTEGER, createDateTime INTEGER, updateDateTime INTEGER, "
                   "fileState INTEGER)");
        check(sqlite3_prepare_v2(m_db, "INSERT INTO files VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)", -1, &m_insert, nullptr) ==
                  SQLITE_OK,
              "plain prepare");
        check(sqlite3_prepare_v2(m_db, "SELECT fileId, takenDateTime, rating, fileName, folderPath, filetype, filesize, "
                                       "createDateTime, updateDateTime, fileState FROM files WHERE fileId=?1",
                                 -1, &m_select, nullptr) == SQLITE_OK,
              "plain prepare");
    }
    ~PlainSide()
    {
        // Statements go first, because sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        sqlite3_finalize(m_insert);
        sqlite3_finalize(m_select);
        sqlite3_close(m_db);
    }

    Span insert()
    {
        const Timer timer;
        for (std::size_t i = 0; i < m_source.size(); i += m_batch) {
            // One explicit transaction per batch; without it each insert would commit, and wait
            // for the disk, by itself. IMMEDIATE takes the write lock here rather than at the
            // first insert.
            exec(m_db, "BEGIN IMMEDIATE");
            for (std::size_t j = i; j < std::min(m_source.size(), i + m_batch); ++j) {
                const PlainRow& r = m_source[j];
                sqlite3_bind_int64(m_insert, 1, r.fileId);
                sqlite3_bind_int64(m_insert, 2, r.takenDateTime);
                sqlite3_bind_int64(m_insert, 3, r.rating);
                // SQLITE_STATIC makes SQLite use the string without copying it. That holds because
                // r refers to a row in m_source, which stays unchanged through the step.
                sqlite3_bind_text(m_insert, 4, r.fileName.data(), int(r.fileName.size()), SQLITE_STATIC);
                sqlite3_bind_text(m_insert, 5, r.folderPath.data(), int(r.folderPath.size()), SQLITE_STATIC);
                sqlite3_bind_int64(m_insert, 6, r.filetype);
                sqlite3_bind_int64(m_insert, 7, r.filesize);
                sqlite3_bind_int64(m_insert, 8, r.createDateTime);
                sqlite3_bind_int64(m_insert, 9, r.updateDateTime);
                sqlite3_bind_int64(m_insert, 10, r.fileState);
                check(sqlite3_step(m_insert) == SQLITE_DONE, "plain insert");
                // The statement must be reset before the next round binds new values, since SQLite
                // rejects binds on a statement that is still active.
                sqlite3_reset(m_insert);
            }
            exec(m_db, "COMMIT");
        }
        return timer.span();
    }

    Span read()
    {
        std::size_t found = 0;
        qint64 chars = 0;
        const Timer timer;
        for (std::size_t i = 0; i < m_source.size(); i += m_batch) {
            // Keeps the batch's lookups in one read transaction, so SQLite does not start and end
            // one for each SELECT.
            exec(m_db, "BEGIN");
            std::vector<PlainRow> out;
            out.reserve(m_batch);
            for (std::size_t j = i; j < std::min(m_source.size(), i + m_batch); ++j) {
                sqlite3_bind_int64(m_select, 1, m_source[j].fileId);
                // A missing key adds no row and does not stop the loop; the count after timing
                // catches it.
                if (sqlite3_step(m_select) == SQLITE_ROW) {
                    PlainRow r;
                    r.fileId = sqlite3_column_int64(m_select, 0);
                    r.takenDateTime = sqlite3_column_int64(m_select, 1);
                    r.rating = sqlite3_column_int64(m_select, 2);
                    // Copies the text, as SQLite's pointer is valid only until the statement is
                    // stepped or reset.
                    r.fileName.assign(reinterpret_cast<const char*>(sqlite3_column_text(m_select, 3)),
                                      std::size_t(sqlite3_column_bytes(m_select, 3)));
                    r.folderPath.assign(reinterpret_cast<const char*>(sqlite3_column_text(m_select, 4)),
                                        std::size_t(sqlite3_column_bytes(m_select, 4)));
                    r.filetype = sqlite3_column_int64(m_select, 5);
                    r.filesize = sqlite3_column_int64(m_select, 6);
                    r.createDateTime = sqlite3_column_int64(m_select, 7);
                    r.updateDateTime = sqlite3_column_int64(m_select, 8);
                    r.fileState = sqlite3_column_int64(m_select, 9);
                    out.push_back(std::move(r));
                }
                sqlite3_reset(m_select);
            }
            exec(m_db, "COMMIT");
            found += out.size();
            for (const PlainRow& r : out)
                chars += qint64(r.fileName.size());
        }
        const Span span = timer.span();
        check(found == m_source.size() && chars > 0, "plain read-back");
        return span;
    }

private:
    const std::vector<PlainRow>& m_source;
    std::size_t m_batch;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_select = nullptr;
};

// Rates and the first ratio use wall time, the last column processor time. Ratios are engine over
// plain, so above 1 the engine is slower: 100000 rows in 0.5 s against 0.4 s print 200000, 250000
// and 1.25.
void printLine(const char* what, double rows, const Span& engine, const Span& plain)
{
    std::printf("  %-18s %14.0f %14.0f %8.2f %10.2f\n", what, rows / engine.wall, rows / plain.wall, engine.wall / plain.wall,
                engine.cpu / plain.cpu);
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t n = argc > 1 ? std::size_t(std::atol(argv[1])) : 100000;
    const std::size_t batch = argc > 2 ? std::size_t(std::atol(argv[2])) : 1000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    std::vector<PlainRow> source;
    source.reserve(n);
    for (std::size_t k = 1; k <= n; ++k)
        source.push_back(makeRow(qint64(k)));

    // Reading leaves the data unchanged and can be repeated on one database, while a second insert
    // would collide with the existing primary keys. The defaults thus give 15 read timings but 5
    // insert timings per side.
    constexpr int kReadsPerRun = 3;
    Times engine, plain;
    for (int run = 0; run < runs; ++run) {
        // A new folder per run gives both sides an empty database. It is declared before e and p,
        // so they are destroyed, and the plain database closed, before the folder is removed.
        QTemporaryDir dir;
        check(dir.isValid(), "temporary folder");
        EngineSide e(dir.filePath(QStringLiteral("engine")), source, batch);
        PlainSide p(dir.filePath(QStringLiteral("plain")), source, batch);
        // The order alternates, so that neither side always runs on a warmer cache.
        if (run % 2 == 0) {
            keepBest(plain.insert, p.insert());
            keepBest(engine.insert, e.insert());
        } else {
            keepBest(engine.insert, e.insert());
            keepBest(plain.insert, p.insert());
        }
        for (int r = 0; r < kReadsPerRun; ++r) {
            keepBest(engine.read, e.read());
            keepBest(plain.read, p.read());
        }
    }
    const double rows = double(n);
    // Adds the best insert to the best read, which may come from different runs.
    const Span engineTotal{engine.insert.wall + engine.read.wall, engine.insert.cpu + engine.read.cpu};
    const Span plainTotal{plain.insert.wall + plain.read.wall, plain.insert.cpu + plain.read.cpu};
    std::printf("catalog engine vs plain SQLite loop: %zu file rows, batches of %zu, best of %d runs\n", n, batch, runs);
    std::printf("  %-18s %14s %14s %8s %10s\n", "", "engine rows/s", "plain rows/s", "ratio", "cpu ratio");
    printLine("insert", rows, engine.insert, plain.insert);
    printLine("read back by key", rows, engine.read, plain.read);
    // Each row is handled twice in the summed time, once written and once read, hence twice the
    // rows.
    printLine("insert + read", 2 * rows, engineTotal, plainTotal);
    // Only the combined wall time is judged; the separate insert and read ratios and the processor
    // time are printed for information.
    std::printf("  target: ratio of insert + read at most 1.50: %s\n",
                bench::target("catalog engine insert + read <= 1.5 x plain SQLite", engineTotal.wall <= 1.5 * plainTotal.wall));
    return bench::targetsExitCode();
}
