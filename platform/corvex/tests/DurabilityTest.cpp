// A writer process is killed with SIGKILL at random moments. After each kill the catalog
// must open, pass SQLite's integrity check, and hold exactly what the writer reported as
// committed, plus all or nothing of the call it was in when it died.
#include "platform/corvex/DataBaseConnection.h"
#include "platform/testsupport/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using State = std::map<qint64, QString>; // fileId -> fileName

struct Op {
    char kind = 0; // 'B', 'U' or 'R'
    qint64 key = 0;
    qint64 count = 0;
    QString name;

    void applyTo(State& s) const
    {
        switch (kind) {
        case 'B':
            for (qint64 k = key; k < key + count; ++k)
                s[k] = name;
            break;
        case 'U':
            if (s.count(key))
                s[key] = name;
            break;
        case 'R': s.erase(key); break;
        default: break;
        }
    }
};

// Applies the committed calls of the writer's report to `state`; answers the call that was
// announced but not reported committed, if any.
std::optional<Op> replay(const QByteArray& report, State& state)
{
    std::optional<Op> pending;
    for (const QByteArray& line : report.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (line == "C") {
            if (pending)
                pending->applyTo(state);
            pending.reset();
        } else if (f[0] == "B" && f.size() == 4) {
            pending = Op{'B', f[1].toLongLong(), f[2].toLongLong(), QStringLiteral("t") + QString::fromLatin1(f[3])};
        } else if (f[0] == "U" && f.size() == 3) {
            pending = Op{'U', f[1].toLongLong(), 0, QStringLiteral("t") + QString::fromLatin1(f[2])};
        } else if (f[0] == "R" && f.size() == 2) {
            pending = Op{'R', f[1].toLongLong(), 0, {}};
        }
        // "READY" and a line cut short by the kill are no calls.
    }
    return pending;
}

// Starts the writer and kills it with SIGKILL `runMs` after it reported its `commits`-th
// commit (after "READY" for none), so that the kill falls at a random moment of a call that
// follows real work however slowly a loaded machine lets it write. Everything it printed; none,
// with the reason, when it did not get there within a minute or ended by itself.
std::optional<QByteArray> runAndKill(const QString& writer, const QStringList& arguments, int commits, int runMs,
                                     QString* error)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(writer, arguments);
    if (!child.waitForStarted(60000)) {
        *error = QStringLiteral("the writer did not start");
        return std::nullopt;
    }
    QByteArray report;
    const auto reached = [&] {
        const QList<QByteArray> lines = report.split('\n');
        // The last piece is a line not yet whole.
        return lines.contains("READY") && lines.count("C") - (lines.last() == "C") >= commits;
    };
    QElapsedTimer clock;
    clock.start();
    while (!reached() && child.state() == QProcess::Running && clock.elapsed() < 60000) {
        child.waitForReadyRead(1000);
        report += child.readAllStandardOutput();
    }
    if (!reached()) {
        const bool ended = child.state() != QProcess::Running;
        child.kill();
        child.waitForFinished(10000);
        *error = (ended ? QStringLiteral("the writer ended by itself (status %1) before %2 commits: ")
                        : QStringLiteral("the writer (%1) did not report %2 commits within a minute: "))
                     .arg(ended ? child.exitCode() : int(child.processId()))
                     .arg(commits)
            + QString::fromLatin1(report.right(200));
        return std::nullopt;
    }
    QThread::msleep(static_cast<unsigned long>(runMs));
    child.kill();
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::CrashExit) {
        *error = QStringLiteral("the writer stopped by itself (status %1)").arg(child.exitCode());
        return std::nullopt;
    }
    return report + child.readAllStandardOutput();
}

// The integrity check's verdict and the file table, read with plain SQLite.
bool readCatalog(const QString& path, QString* verdict, State* state)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(stmt) == SQLITE_ROW)
        verdict->append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
    sqlite3_finalize(stmt);
    ok = ok && sqlite3_prepare_v2(db, "SELECT fileId, fileName FROM files", -1, &stmt, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(stmt) == SQLITE_ROW)
        (*state)[sqlite3_column_int64(stmt, 0)] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

} // namespace

TEST(CorvexDurability, EveryReportedCommitSurvivesSigkill)
{
    const QByteArray writer = qgetenv("CORVEX_DURABILITY_WRITER");
    ASSERT_FALSE(writer.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("imgdata"));
    QRandomGenerator rng(20240601);
    State model;
    int killedMidCall = 0;
    constexpr int kRounds = 25;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Killed a random while after it opened the catalog or after one of its first commits.
        const int commits = int(rng.bounded(3));
        const int runMs = int(rng.bounded(5, 150));
        QString why;
        const std::optional<QByteArray> killed = runAndKill(QString::fromLocal8Bit(writer),
                                                            {path, QString::number(round + 1)}, commits, runMs, &why);
        ASSERT_TRUE(killed) << why.toStdString();
        const QByteArray& report = *killed;

        State committed = model;
        const std::optional<Op> pending = replay(report, committed);
        QString verdict;
        State stored;
        ASSERT_TRUE(readCatalog(path, &verdict, &stored));
        EXPECT_EQ(verdict, QStringLiteral("ok"));
        if (stored == committed) {
            model = committed;
        } else {
            ASSERT_TRUE(pending) << "the catalog lost or gained calls";
            State after = committed;
            pending->applyTo(after);
            ASSERT_TRUE(stored == after) << "a call was stored in part";
            model = after;
            ++killedMidCall;
        }

        corvex::DataBaseConnection db;
        ASSERT_EQ(db.openConnectionWithPath(path), corvex::kCorvexOK) << db.lastError().message.toStdString();
    }
    RecordProperty("killed_mid_call", killedMidCall);
}
