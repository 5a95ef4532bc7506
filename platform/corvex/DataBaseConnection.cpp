/*
 * Runs the catalog's reads and writes on one SQLite connection, with entities as rows and columns
 * picked by a bit mask. A row call takes the recursive lock, resolves table and mask, and gives
 * transaction() a body that steps cached statements. Writes first pass a gate, before taking the
 * lock, so they can be held until an integrity check has ended. runInOneTransaction keeps the lock
 * for a group of calls sharing one transaction, which the first failure loses as a whole. Long
 * reads copy rows while stepping and make the values on other threads.
 */
#include "platform/corvex/DataBaseConnection.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/SecureFile.h"
#include "platform/corvex/KeyValue.h"
#include "platform/corvex/SqliteValue.h"

#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_map>

Q_LOGGING_CATEGORY(lcCorvex, "lumeno.corvex", QtWarningMsg)

namespace corvex {

namespace {

// The value goes into the upper bits of a statement's cache key. The last four take neither a
// table nor a mask.
enum class Op : quint64 { SelectAll = 1, SelectByKeys, Insert, Update, Delete, Max, Begin, BeginImmediate, Commit, Rollback };

using Mask = quint32;

// Keys looked up by one run of the key statement; a short last run binds none (NULL) to the
// places left over, which match no row.
constexpr int kKeysPerLookup = 128;

// One bit for each column: the ten columns of the files table give (1 << 10) - 1 = 1023. The shift
// needs a layout of fewer than 32 columns.
Mask allColumns(const TableSpec& spec)
{
    return Mask((1u << spec.columnCount()) - 1u);
}

// Does not escape a quote inside the name, so it is meant for the fixed names of the layout.
QByteArray quoted(const char* name)
{
    return QByteArray("\"") + name + "\"";
}

// Column list of a select: the key first, then the other columns of the mask in index order.
QByteArray selectList(const TableSpec& spec, Mask mask)
{
    QByteArray out;
    // Result columns are numbered by their place among the chosen ones: a mask with bits 0 and 3
    // of the files table selects fileId as result 0 and fileName as result 1. makeEntity counts
    // the same way.
    for (int i = 0; i < spec.columnCount(); ++i) {
        if (!(mask & (1u << i)))
            continue;
        if (!out.isEmpty())
            out += ',';
        out += quoted(spec.columns[std::size_t(i)].name);
    }
    return out;
}

QByteArray declaredType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer:
    case ColumnKind::Date: return "INTEGER";
    case ColumnKind::Real: return "REAL";
    case ColumnKind::Text: return "TEXT";
    case ColumnKind::Data:
    case ColumnKind::Array: return "BLOB";
    }
    return "BLOB";
}

QByteArray createTableSql(const TableSpec& spec)
{
    QByteArray sql = "CREATE TABLE " + quoted(spec.name) + " (";
    for (int i = 0; i < spec.columnCount(); ++i) {
        const ColumnSpec& c = spec.columns[std::size_t(i)];
        if (i > 0)
            sql += ", ";
        sql += quoted(c.name) + ' ';
        // In SQLite a column declared exactly INTEGER PRIMARY KEY is the row's own number, so
        // lookups by key need no separate index and a key cannot occur twice.
        sql += i == spec.keyIndex ? QByteArray("INTEGER PRIMARY KEY") : declaredType(c.kind);
    }
    sql += ')';
    return sql;
}

// The low byte of an extended code is its primary code: a primary-key conflict, 1555, gives 1555 &
// 0xff = 19, which is SQLITE_CONSTRAINT. Without the mask the extended codes switched on at
// opening would fall to the default.
int codeForSqlite(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return kCorvexOK;
    case SQLITE_INTERRUPT: return kCorvexCancelled;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return kCorvexLocked;
    case SQLITE_READONLY:
    case SQLITE_PERM: return kCorvexReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return kCorvexCorrupt;
    case SQLITE_CANTOPEN: return kCorvexMissing;
    case SQLITE_FULL: return kCorvexFull;
    case SQLITE_CONSTRAINT: return kCorvexConstraint;
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    case SQLITE_RANGE: return kCorvexInvalidArgument;
    default: return kCorvexError;
    }
}

// Compares device and inode, so another spelling of the path or a link to the file still matches.
// A path that cannot be looked up matches nothing.
bool sameFile(const QString& a, const struct stat& bStat)
{
    struct stat aStat;
    if (::stat(QFile::encodeName(a).constData(), &aStat) != 0)
        return false;
    return aStat.st_dev == bStat.st_dev && aStat.st_ino == bStat.st_ino;
}

// SQLite's write-ahead journal: a 32-byte header (magic, format, page size, checkpoint
// sequence, two salts, a checksum of the header) and frames of a 24-byte header (page, the
// database's size in pages on a commit frame, else 0, the salts, a running checksum) and a
// page. Opening takes the frames up to the last commit whose whole chain of checksums holds;
// what follows a damaged frame is given up without a word, and the next checkpoint makes
// that for good.
struct JournalLoss {
    quint64 commits = 0; // changes committed after the damage, lost
    // Pages given up with those changes: everything since the last good commit, intact pages
    // included. Zero when no commit is lost.
    quint64 frames = 0;
};

quint32 bigEndian32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// Adds to the sums in *s0 and *s1, so successive calls make one running checksum. The input is
// taken eight bytes at a time and a shorter rest would be left out; the callers pass 8, 24 or a
// page size, all multiples of eight. When the words are not big-endian they are read in the
// machine's own order.
void journalChecksum(const uchar* p, qsizetype n, bool bigEndianWords, quint32* s0, quint32* s1)
{
    for (qsizetype i = 0; i + 8 <= n; i += 8) {
        quint32 x0, x1;
        if (bigEndianWords) {
            x0 = bigEndian32(p + i);
            x1 = bigEndian32(p + i + 4);
        } else {
            std::memcpy(&x0, p + i, 4);
            std::memcpy(&x1, p + i + 4, 4);
        }
        *s0 += x0 + *s1;
        *s1 += x1 + *s0;
    }
}

// The committed changes of the journal at `path` that an opening would give up: commit frames
// of this journal's generation (its salts) after the first frame whose checksum fails. A
// journal cut short in its last change (a crash while writing) loses nothing committed.
JournalLoss journalLoss(const QString& path)
{
    JournalLoss loss;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return loss;
    const QByteArray head = file.read(32);
    if (head.size() < 32)
        return loss;
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    const quint32 magic = bigEndian32(h);
    const quint32 pageSize = bigEndian32(h + 8);
    // A power of two has a single bit set, so 4096 & 4095 is 0 while 5000 & 4999 is not. The size
    // is checked before it decides how much is read for a frame.
    const bool sizeOk = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    if ((magic & 0xFFFFFFFEu) != 0x377F0682u || !sizeOk)
        return loss; // not a journal SQLite would read at all
    const bool bigEndianWords = (magic & 1) != 0;
    quint32 s0 = 0, s1 = 0;
    // Covers the 24 bytes before the header's own checksum. The resulting sums are where the chain
    // of the frames starts, so they are kept on.
    journalChecksum(h, 24, bigEndianWords, &s0, &s1);
    // A damaged header gives up the whole journal: its frames are told by their salts.
    bool intact = bigEndian32(h + 4) == 3007000 && s0 == bigEndian32(h + 24) && s1 == bigEndian32(h + 28);
    // Stays empty when the header cannot be believed; the first frame read then supplies the
    // salts.
    std::optional<std::pair<quint32, quint32>> salts;
    if (intact)
        salts = std::pair(bigEndian32(h + 16), bigEndian32(h + 20));
    QByteArray frame;
    while (true) {
        frame = file.read(24 + qint64(pageSize));
        // A frame cut short ends the walk and is not counted, since a crash while writing leaves
        // just that.
        if (frame.size() < 24 + qsizetype(pageSize))
            break;
        const auto* f = reinterpret_cast<const uchar*>(frame.constData());
        const std::pair<quint32, quint32> frameSalts(bigEndian32(f + 8), bigEndian32(f + 12));
        if (!salts)
            salts = frameSalts;
        if (frameSalts != *salts)
            continue; // left from an earlier round of the journal
        const bool commit = bigEndian32(f + 4) != 0;
        // The sums run over the first 8 bytes of the frame header and the page, on top of all
        // frames before. Once one frame fails, `intact` stays false, because no later sum can be
        // trusted to continue the chain.
        if (intact) {
            journalChecksum(f, 8, bigEndianWords, &s0, &s1);
            journalChecksum(f + 24, qsizetype(pageSize), bigEndianWords, &s0, &s1);
            intact = bigEndian32(f) != 0 && s0 == bigEndian32(f + 16) && s1 == bigEndian32(f + 20);
            if (intact) {
                // A good commit clears the count, as everything up to it will be recovered. For
                // frames good, good commit, good, damaged, commit, the pages count 1, 0, 1, 2, 3
                // and one commit is lost.
                if (commit)
                    loss = {};
                else
                    ++loss.frames;
                continue;
            }
        }
        ++loss.frames;
        loss.commits += commit;
    }
    // Pages without a commit after the damage belong to a change that was never finished, so
    // nothing is reported.
    if (loss.commits == 0)
        loss.frames = 0;
    return loss;
}

// A copy of the file beside it, under a name of its own (".damaged", ".damaged-2", ...); the
// copy's path, or none.
QString keepCopy(const QString& path)
{
    for (int n = 1; n < 1000; ++n) {
        const QString copy = path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
        // exists() follows links and answers false for one that leads nowhere, so links are asked
        // about as well and their names passed over.
        if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink())
            continue;
        return QFile::copy(path, copy) ? copy : QString();
    }
    return QString();
}

// What stands on the way to `folder` when reaching something in it failed with `error`: the
// first path on the way that is something else than a folder (ENOTDIR), or the first folder
// this process may not look into (EACCES); `folder` itself when none is found.
QString blockOnTheWay(const QString& folder, int error)
{
    // Expects an absolute path, which is rebuilt from the root part by part. If /home/a is a plain
    // file, the folder /home/a/catalog with ENOTDIR gives "/home/a".
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(path);
        struct stat st;
        if (::stat(native.constData(), &st) != 0)
            break;
        if (error == ENOTDIR && !S_ISDIR(st.st_mode))
            return path;
        // AT_EACCESS asks with the effective user, the one under which the files are really
        // opened.
        if (error == EACCES && S_ISDIR(st.st_mode) && ::faccessat(AT_FDCWD, native.constData(), X_OK, AT_EACCESS) != 0)
            return path;
    }
    return folder;
}

} // namespace

// The connection whose group of calls this thread runs: its calls passed the write gate.
thread_local const void* t_groupOf = nullptr;

// The state behind the connection and the SQL work on it. What concerns the database is used with
// `lock` held; `gate` and `verdict` have a mutex of their own. The helpers set lastError and
// return its code, so a caller can pass a failure straight on.
struct DataBaseConnection::Impl {
    // Recursive: a group of calls holds it from its start to its end, and its calls take it again.
    mutable std::recursive_mutex lock;
    // The write gate (holdWritesUntilChecked): taken without `lock`, never while holding it.
    enum class Gate { kOpen, kPending, kChecking };
    // Guards `gate` and `verdict`. holdWritesUntilChecked takes it while holding `lock`, so taking
    // `lock` with this one held could lock two threads against each other.
    std::mutex gateLock;
    std::condition_variable gateChanged;
    Gate gate = Gate::kOpen;
    // The answer of the last check run through the gate, or kCorvexNotOpen when closing released
    // it.
    int verdict = kCorvexOK;
    // Inside runInOneTransaction: how deep, and the first failure of a call in it.
    int groupDepth = 0;
    // Nonzero from the first failing call until the group ends; later calls of the group answer
    // with it and groupError without running.
    int groupFailure = kCorvexOK;
    CorvexError groupError;
    // Null while no catalog is open. It is opened without SQLite's own mutexes, so each use relies
    // on `lock`.
    sqlite3* db = nullptr;
    QString path;
    // Device and inode of the open file, taken at the end of opening. Closing does not clear it,
    // so it means something only while db is set.
    struct stat fileId {};
    // Damage seen during use: further writes are refused until the catalog is reopened.
    bool damaged = false;
    QString openNotice;
    QString damageNotice;
    QString openFailureNotice;
    // What the user must put right when the opening fails: the file or folder in the way.
    QString openPlace;
    // What to do about it, when the failure tells more than its code.
    QString openRemedy;
    // The running call's handle, borrowed for that call and read by progress(); null between
    // calls.
    const CorvexEventWaitHandle* currentWait = nullptr;
    // Owned here and keyed by operation, table and mask. They must be finalized before the
    // database is closed.
    std::unordered_map<quint64, sqlite3_stmt*> statements;
    // Not reset by a call that succeeds, so it is worth reading only after a failing code. Mutable
    // so that const calls can record a failure.
    mutable CorvexError lastError;

    // SQLite calls this in the middle of long statements. A nonzero answer makes the statement end
    // with SQLITE_INTERRUPT, which codeForSqlite turns into kCorvexCancelled.
    static int progress(void* self)
    {
        const CorvexEventWaitHandle* wait = static_cast<Impl*>(self)->currentWait;
        return wait && wait->isSet() ? 1 : 0;
    }

    // Returns the code it was given, so that callers can record and return in one statement. A
    // stop was asked for, so it is logged as debug output and not as a warning.
    int fail(int code, const QString& message) const
    {
        lastError = {code, message};
        if (code == kCorvexCancelled)
            qCDebug(lcCorvex).noquote() << message;
        else
            qCWarning(lcCorvex).noquote() << message;
        return code;
    }

    QString name() const { return path.isEmpty() ? QStringLiteral("(none)") : QStringLiteral("\"%1\"").arg(path); }

    // A message for the user from an SQLite result, naming what failed.
    int failSqlite(int rc, const QString& what)
    {
        const int code = codeForSqlite(rc);
        // The connection's own text says more than the general one, but the next call on the
        // connection may replace it, so it is read first.
        const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        // Besides reporting the error, damage in the open file puts an end to writing.
        // SQLITE_NOTADB counts here too, as it maps to the same code.
        if (code == kCorvexCorrupt && db)
            noteDamage(detail);
        QString message;
        switch (code) {
        case kCorvexCancelled: message = QStringLiteral("The catalog operation (%1) was stopped.").arg(what); break;
        case kCorvexLocked:
            message = QStringLiteral("The catalog database %1 is in use by another program (%2).").arg(name(), detail);
            break;
        case kCorvexReadOnly:
            message = QStringLiteral("The catalog database %1 cannot be written (%2).").arg(name(), detail);
            break;
        case kCorvexCorrupt:
            message = QStringLiteral("The catalog database %1 is damaged (%2); it is left as it is.").arg(name(), detail);
            break;
        case kCorvexMissing:
            message = QStringLiteral("The catalog database %1 cannot be opened (%2).").arg(name(), detail);
            break;
        case kCorvexFull:
            message = QStringLiteral("The disk holding the catalog database %1 is full.").arg(name());
            break;
        case kCorvexConstraint: message = QStringLiteral("%1: a row with that key exists already (%2).").arg(what, detail); break;
        default: message = QStringLiteral("%1 failed on the catalog database %2: %3.").arg(what, name(), detail); break;
        }
        return fail(code, message);
    }

    // Damage in the open file: no more writes, and the user is told once.
    void noteDamage(const QString& detail)
    {
        damaged = true;
        // A notice already there means the user has been told. closeDb empties it, so damage met
        // after the next opening is told again.
        if (!damageNotice.isEmpty())
            return;
        damageNotice = QStringLiteral(
                           "The catalog database %1 is damaged (%2).\n\nLumeno keeps it as it is and shows what it "
                           "could read of it, but nothing more is saved in it from now on: ratings, events, names "
                           "of people and photos found from now on are not kept when Lumeno quits. Your photos "
                           "themselves are not touched.\n\nTo go on with a catalog that keeps your work, start a "
                           "new one: the damaged catalog is kept aside, and Lumeno registers your folders anew.")
                           .arg(name(), detail);
        qCWarning(lcCorvex).noquote() << damageNotice;
        // Posted with `lock` held: an observer that asks the connection from another thread waits
        // until the running call is over.
        platform::NotificationCenter::defaultCenter().postNotification(
            QLatin1String(DataBaseConnection::kDamageFoundNotification), nullptr,
            {{QLatin1String(DataBaseConnection::kDamageNoticeKey), damageNotice}});
    }

    // The opening failed with `code` (lastError says why): the user is told what that means
    // for their work and what to do, once for this opening.
    void noteOpenFailure(int code, const QString& place)
    {
        // A remedy set by openLocked knows the exact obstacle and goes before the general advice
        // for the code.
        QString remedy = openRemedy;
        if (remedy.isEmpty()) {
            switch (code) {
            case kCorvexMissing:
                remedy = QStringLiteral("make \"%1\" a folder that you may open and read").arg(place);
                break;
            case kCorvexReadOnly:
                remedy = QStringLiteral("make \"%1\" writable for you (on a disk that is not read-only)").arg(place);
                break;
            case kCorvexLocked: remedy = QStringLiteral("quit the other program that uses the catalog"); break;
            case kCorvexFull: remedy = QStringLiteral("free some space on the disk that holds \"%1\"").arg(place); break;
            case kCorvexUnknownFormat:
                remedy = QStringLiteral("open it with the program that wrote it, or move \"%1\" aside so that Lumeno "
                                        "starts a new catalog").arg(place);
                break;
            case kCorvexInvalidArgument:
                remedy = QStringLiteral("move \"%1\" aside so that Lumeno makes its catalog there").arg(place);
                break;
            default: remedy = QStringLiteral("check \"%1\" and the disk that holds it").arg(place); break;
            }
        }
        openFailureNotice = QStringLiteral("Lumeno cannot open its catalog. %1\n\nNothing you do now is kept: "
                                           "ratings, events, names of people and the photos Lumeno registers are "
                                           "lost when it quits. Your photos themselves are not touched.\n\nTo keep "
                                           "your work, quit Lumeno, %2, and start Lumeno again.")
                                .arg(lastError.message, remedy);
        qCWarning(lcCorvex).noquote() << openFailureNotice;
        platform::NotificationCenter::defaultCenter().postNotification(
            QLatin1String(DataBaseConnection::kOpenFailedNotification), nullptr,
            {{QLatin1String(DataBaseConnection::kDamageNoticeKey), openFailureNotice}});
    }

    int checkLocked();

    // Lets the writes held for the check go, with its verdict (damage found keeps them out).
    void openGate(int result)
    {
        {
            std::lock_guard g(gateLock);
            gate = Gate::kOpen;
            verdict = result;
        }
        // Wakes all waiters, since several writers and closeConnection may wait on the same
        // condition.
        gateChanged.notify_all();
    }

    // Before a write takes `lock`: waits for the check's verdict, or runs the check itself
    // when none has begun. A call of a group passed the gate with its group.
    void awaitVerdict()
    {
        // The thread's group holds `lock` already. Waiting here could then block a check that
        // needs that lock to finish.
        if (t_groupOf == this)
            return;
        std::unique_lock g(gateLock);
        for (;;) {
            // An open gate lets the write on whatever the verdict was; after damage it is
            // transaction() that refuses, by the `damaged` flag.
            if (gate == Gate::kOpen)
                return;
            if (gate == Gate::kPending) {
                // Marked before the mutex is given back, so that other writers wait for this check
                // and do not start a second one. The mutex has to be free during it, because
                // checkLocked takes `lock`.
                gate = Gate::kChecking;
                g.unlock();
                openGate(checkLocked());
                return;
            }
            // After waking, the loop looks at the state anew, since the gate may have been closed
            // again in the meantime.
            gateChanged.wait(g);
        }
    }

    // `sql` may hold several statements parted by semicolons. SQLite's message copy is freed
    // unread, because failSqlite takes the text from the connection.
    int exec(const char* sql, const QString& what)
    {
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        sqlite3_free(err);
        return rc == SQLITE_OK ? kCorvexOK : failSqlite(rc, what);
    }

    void finalizeAll()
    {
        for (auto& [key, stmt] : statements)
            sqlite3_finalize(stmt);
        statements.clear();
    }

    void closeDb()
    {
        // Statements go first: sqlite3_close refuses to close a connection that still has some.
        finalizeAll();
        if (db) {
            const int rc = sqlite3_close(db);
            if (rc != SQLITE_OK)
                qCWarning(lcCorvex) << "closing the catalog database failed:" << sqlite3_errstr(rc);
        }
        db = nullptr;
        // The notices about opening and lastError are left alone, so they can still be asked for
        // after a failed opening was closed.
        path.clear();
        damaged = false;
        damageNotice.clear();
        currentWait = nullptr;
    }

    // `spec` may be null for the four transaction operations alone, which return before it is
    // used. Parameter numbers chosen here are relied on by the code that binds.
    QByteArray sqlFor(Op op, const TableSpec* spec, Mask mask)
    {
        switch (op) {
        case Op::Begin: return "BEGIN";
        case Op::BeginImmediate: return "BEGIN IMMEDIATE";
        case Op::Commit: return "COMMIT";
        case Op::Rollback: return "ROLLBACK";
        default: break;
        }
        const QByteArray table = quoted(spec->name);
        const QByteArray key = quoted(spec->columns[std::size_t(spec->keyIndex)].name);
        switch (op) {
        case Op::SelectAll: return "SELECT " + selectList(*spec, mask) + " FROM " + table;
        case Op::SelectByKeys: {
            QByteArray params;
            // Gives ?1 to ?128 whatever the number of keys asked for, so one cached statement
            // serves lookups of any size.
            for (int i = 1; i <= kKeysPerLookup; ++i)
                params += (i > 1 ? ",?" : "?") + QByteArray::number(i);
            return "SELECT " + selectList(*spec, mask) + " FROM " + table + " WHERE " + key + " IN (" + params + ")";
        }
        case Op::Insert: {
            QByteArray values;
            // Column i is parameter i + 1. With the key at index 0, the key is ?1 and the other
            // columns follow from ?2, as addEntities binds them.
            for (int i = 0; i < spec->columnCount(); ++i)
                values += (i ? ",?" : "?") + QByteArray::number(i + 1);
            return "INSERT INTO " + table + " (" + selectList(*spec, allColumns(*spec)) + ") VALUES (" + values + ")";
        }
        case Op::Update: {
            QByteArray set;
            // ?1 is the key in the WHERE part. For rating and fileName (bits 2 and 3) the text is
            // SET "rating"=?2,"fileName"=?3 WHERE "fileId"=?1. The mask must not be empty, which
            // updateEntities sees to.
            int param = 2;
            for (int i = 0; i < spec->columnCount(); ++i) {
                if (!(mask & (1u << i)))
                    continue;
                if (!set.isEmpty())
                    set += ',';
                set += quoted(spec->columns[std::size_t(i)].name) + "=?" + QByteArray::number(param++);
            }
            return "UPDATE " + table + " SET " + set + " WHERE " + key + "=?1";
        }
        case Op::Delete: return "DELETE FROM " + table + " WHERE " + key + "=?1";
        case Op::Max: {
            // `mask` carries the one column index here.
            return "SELECT MAX(" + quoted(spec->columns[std::size_t(mask)].name) + ") FROM " + table;
        }
        default: return {};
        }
    }

    // The cached statement, prepared on first use; null with lastError set on failure.
    sqlite3_stmt* statement(Op op, const TableSpec* spec, Mask mask)
    {
        // Three fields that do not overlap: the mask in the low 32 bits, the table type from bit
        // 32 and the operation from bit 48. An update (4) of table 6 with mask 8 gives (4 << 48) |
        // (6 << 32) | 8. Type numbers must stay below 65536 for this.
        const quint64 key = (quint64(op) << 48) | (quint64(spec ? spec->type : 0) << 32) | mask;
        auto it = statements.find(key);
        if (it != statements.end())
            return it->second;
        const QByteArray sql = sqlFor(op, spec, mask);
        sqlite3_stmt* stmt = nullptr;
        // The persistent flag tells SQLite that the statement will be kept for a long time and
        // used often.
        const int rc = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            // A statement over the fixed layout fails to prepare only when the file's tables
            // are not ours.
            fail(kCorvexUnknownFormat, QStringLiteral("The catalog database %1 does not have the expected tables (%2).")
                                           .arg(name(), QString::fromUtf8(sqlite3_errmsg(db))));
            return nullptr;
        }
        // Reached by prepared statements alone, so one that failed is tried afresh next time.
        statements.emplace(key, stmt);
        return stmt;
    }

    // For BEGIN, COMMIT and ROLLBACK, which return no rows: anything but SQLITE_DONE is a failure.
    // The reset leaves the cached statement ready for its next use.
    int stepControl(Op op, const QString& what)
    {
        sqlite3_stmt* stmt = statement(op, nullptr, 0);
        if (!stmt)
            return lastError.code;
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE ? kCorvexOK : failSqlite(rc, what);
    }

    // Runs `body` as one transaction: committed when it answers 0, rolled back otherwise.
    template <class Body>
    int transaction(const QString& what, bool write, const CorvexEventWaitHandle* wait, Body&& body)
    {
        if (!db)
            return fail(kCorvexNotOpen, QStringLiteral("%1: no catalog database is open.").arg(what));
        // Reads of a damaged catalog go on, so that what is still readable can be shown.
        if (write && damaged)
            return fail(kCorvexCorrupt, QStringLiteral("%1: the catalog database %2 is damaged; it is not written any more.")
                                            .arg(what, name()));
        // Asked before anything has begun, so a handle set beforehand costs no transaction.
        if (wait && wait->isSet())
            return fail(kCorvexCancelled, QStringLiteral("The catalog operation (%1) was stopped.").arg(what));
        if (groupDepth > 0) {
            // A call of a group: the group's transaction is its own. Once one call failed,
            // the group is lost (SQLite may have rolled it back already), so no later call
            // writes on its own.
            if (groupFailure != kCorvexOK) {
                // Puts the first failure's text back, so the caller reads the cause and not
                // something recorded since.
                lastError = groupError;
                return groupFailure;
            }
            currentWait = wait;
            const int rc = body();
            currentWait = nullptr;
            if (rc != kCorvexOK) {
                // A failed read loses the group just as a failed write does.
                groupFailure = rc;
                groupError = lastError;
            }
            return rc;
        }
        currentWait = wait;
        // A write takes the write lock at its start, so a lock held elsewhere shows before any row
        // is bound and not halfway through. A read takes a plain BEGIN.
        int rc = stepControl(write ? Op::BeginImmediate : Op::Begin, what);
        if (rc == kCorvexOK) {
            rc = body();
            if (rc == kCorvexOK) {
                rc = stepControl(Op::Commit, what);
            }
            // SQLite rolls some failures back by itself, a full disk for instance. Autocommit is
            // then on again and another ROLLBACK would fail, so it is sent only while the
            // transaction is still open.
            if (rc != kCorvexOK && !sqlite3_get_autocommit(db)) {
                // The handle that stopped the body is still set, and progress() would let it
                // interrupt the rollback too.
                currentWait = nullptr;
                // The caller must learn why the body failed, so its error outlasts whatever the
                // rollback records.
                const CorvexError kept = lastError;
                if (stepControl(Op::Rollback, what) != kCorvexOK)
                    qCWarning(lcCorvex) << "rolling back failed after" << what;
                lastError = kept;
            }
        }
        currentWait = nullptr;
        return rc;
    }

    bool cancelled(const CorvexEventWaitHandle* wait) const { return wait && wait->isSet(); }

    int cancelledFail(const QString& what) const
    {
        return fail(kCorvexCancelled, QStringLiteral("The catalog operation (%1) was stopped.").arg(what));
    }

    int readRows(sqlite3_stmt* stmt, const TableSpec& spec, Mask mask, EntityList& out, const CorvexEventWaitHandle* wait,
                 const QString& what)
    {
        int rc;
        int n = 0;
        RowReader reader;
        // A short read is made here as it steps. A long one (the whole catalog of a large
        // library at a start) has its rows copied out and made into entities on other threads:
        // stepping is a small part of the cost, the values and entities the rest. The threads
        // cost processor time of their own (a fresh thread's memory comes page by page), worth
        // it only when the read is long enough to be felt.
        std::optional<RowMaker> maker;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // The first kRowsBeforeThreads rows are made here and the next one starts the maker.
            // finish() appends behind the rows already in `out`, so the order holds across the
            // change.
            if (maker) {
                maker->append(stmt);
            } else if (n == kRowsBeforeThreads) {
                maker.emplace(spec, mask);
                maker->append(stmt);
            } else {
                out.push_back(rowEntity(stmt, spec, mask, reader));
            }
            // Asks the handle once in 256 rows, which keeps the test cheap. On a stop the maker's
            // destructor joins its threads.
            if ((++n & 255) == 0 && cancelled(wait)) {
                sqlite3_reset(stmt);
                return cancelledFail(what);
            }
        }
        sqlite3_reset(stmt);
        // Also runs when stepping ended in an error; the rows do no harm, because the callers hand
        // them out on success only.
        if (maker)
            maker->finish(out);
        return rc == SQLITE_DONE ? kCorvexOK : failSqlite(rc, what);
    }

    // Makes entities of copied rows on a few threads, batch by batch, in the rows' order. When
    // every thread is busy (or none could be had) the stepping thread makes a batch itself, so
    // the copies never pile up.
    class RowMaker {
    public:
        // Keeps a reference to the layout, which is constant data. The number of set bits in the
        // mask is the number of result columns in a copied row.
        RowMaker(const TableSpec& spec, Mask mask)
            : m_spec(spec)
            , m_mask(mask)
            , m_columns(std::popcount(mask))
            , m_batch(m_columns)
        {
            m_batch.reserve(kBatchRows);
            const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
            // Leaves one core to the stepping thread: 8 cores give 3 threads, 2 cores give 1 and a
            // single core gives none.
            const unsigned threads = std::min(kMaxThreads, cores - 1);
            for (unsigned i = 0; i < threads; ++i) {
                // A thread that cannot be started is no failure of the read: the maker goes on
                // with those it has, down to none.
                try {
                    m_threads.emplace_back([this] { work(); });
                } catch (const std::system_error&) {
                    break;
                }
            }
        }
        // After finish() there is nothing left to join. When a read is stopped early, the batches
        // already queued are still made before the threads end.
        ~RowMaker() { stop(); }
        RowMaker(const RowMaker&) = delete;
        RowMaker& operator=(const RowMaker&) = delete;

        void append(sqlite3_stmt* stmt)
        {
            m_batch.append(stmt);
            if (m_batch.rowCount() == kBatchRows)
                hand();
        }

        // Every row made; appended to `out` in the order they were stepped.
        void finish(EntityList& out)
        {
            // The last batch is mostly a partial one: 5000 rows go as 2048, 2048 and 904.
            if (m_batch.rowCount() > 0)
                hand();
            // The lists in m_made are filled by the threads, so they may be read only after all
            // have been joined.
            stop();
            std::size_t total = out.size();
            for (const auto& made : m_made)
                total += made->size();
            out.reserve(total);
            for (const auto& made : m_made)
                std::move(made->begin(), made->end(), std::back_inserter(out));
        }

    private:
        static constexpr qsizetype kBatchRows = 2048;
        static constexpr unsigned kMaxThreads = 3;

        struct Job {
            RowBatch rows;
            // Points to a list owned by m_made through a unique_ptr, so its address holds while
            // that vector grows.
            EntityList* into;
        };

        void hand()
        {
            // The place in the result is taken now, by the stepping thread, so the order of the
            // rows does not depend on which thread finishes first. m_made needs no lock, because
            // the threads see just the list they were given.
            m_made.push_back(std::make_unique<EntityList>());
            EntityList* into = m_made.back().get();
            {
                std::lock_guard guard(m_lock);
                // At most two batches wait for each thread, six with three threads. With the queue
                // full, the stepping thread makes this one itself, which also slows the copying
                // down to what the threads can take.
                if (!m_threads.empty() && m_jobs.size() < 2 * m_threads.size()) {
                    m_jobs.push_back({std::move(m_batch), into});
                    m_ready.notify_one();
                    // A batch made before is taken again: fresh storage for every batch
                    // would cost more than the copying.
                    if (!m_spare.empty()) {
                        m_batch = std::move(m_spare.back());
                        m_spare.pop_back();
                    } else {
                        m_batch = RowBatch(m_columns);
                        m_batch.reserve(kBatchRows);
                    }
                    return;
                }
            }
            // Done after the mutex is given back, so the threads can go on taking jobs meanwhile.
            make(m_batch, into, m_reader);
            m_batch.clear();
        }

        void work()
        {
            // Each thread has its own reader, since make() changes nothing shared and a common
            // reader would be.
            RowReader reader;
            for (;;) {
                std::unique_lock guard(m_lock);
                m_ready.wait(guard, [this] { return !m_jobs.empty() || m_stopping; });
                // The wait also ends when stopping, but a queue that still holds jobs is emptied
                // first; a thread leaves on an empty queue alone.
                if (m_jobs.empty())
                    return;
                Job job = std::move(m_jobs.front());
                m_jobs.pop_front();
                guard.unlock();
                make(job.rows, job.into, reader);
                job.rows.clear();
                // The spare list is shared with hand(), so the emptied batch is given back under
                // the mutex.
                guard.lock();
                m_spare.push_back(std::move(job.rows));
            }
        }

        void make(const RowBatch& rows, EntityList* into, RowReader& reader) const
        {
            into->reserve(std::size_t(rows.rowCount()));
            for (qsizetype row = 0; row < rows.rowCount(); ++row) {
                // `col` counts the chosen columns, which is how cells lie in a copied row, not the
                // columns of the table.
                into->push_back(makeEntity(m_spec, m_mask, [&](int col, ColumnKind kind) {
                    return reader.value(rows.cell(row, col), col, kind);
                }));
            }
        }

        // The jobs handed are all made before the threads end.
        void stop()
        {
            {
                std::lock_guard guard(m_lock);
                // Set under the mutex: otherwise a thread that had just found nothing to do could
                // fall asleep after the notification and not be woken.
                m_stopping = true;
            }
            m_ready.notify_all();
            for (std::thread& thread : m_threads)
                thread.join();
            // Lets stop() run twice, from finish() and then from the destructor, as the second
            // call finds no thread to join.
            m_threads.clear();
        }

        const TableSpec& m_spec;
        const Mask m_mask;
        const int m_columns;
        RowBatch m_batch;
        RowReader m_reader;
        // One list for each batch, in the order the rows were stepped.
        std::vector<std::unique_ptr<EntityList>> m_made;
        std::mutex m_lock;
        std::condition_variable m_ready;
        // Shared with the threads, as are m_spare and m_stopping; all three are used under m_lock.
        std::deque<Job> m_jobs;
        std::vector<RowBatch> m_spare;
        bool m_stopping = false;
        std::vector<std::thread> m_threads;
    };

    // An entity of the columns of `mask`, the n-th of them given by `valueOf(n, kind)`.
    template <class ValueOf>
    static EntityPtr makeEntity(const TableSpec& spec, Mask mask, ValueOf valueOf)
    {
        EntityPtr entity = DataBaseEntity::create(spec.type);
        // The entity was just made and no one else has it yet, so its values are written in place.
        QVariant* values = entity->unsharedValues();
        int col = 0;
        for (int i = 0; i < spec.columnCount(); ++i) {
            // `col` advances with chosen columns and `i` with all of them: for a mask with bits 0
            // and 3, result 1 goes to values[3]. Columns outside the mask stay as create() left
            // them.
            if (mask & (1u << i))
                values[i] = valueOf(col++, spec.columns[std::size_t(i)].kind);
        }
        return entity;
    }

    static EntityPtr rowEntity(sqlite3_stmt* stmt, const TableSpec& spec, Mask mask, RowReader& reader)
    {
        return makeEntity(spec, mask, [&](int col, ColumnKind kind) { return reader.columnValue(stmt, col, kind); });
    }

    // Binds the values of `mask`, in index order, to the parameters from `firstParam` on.
    int bindRow(sqlite3_stmt* stmt, const TableSpec& spec, const QVariant* values, Mask mask, int firstParam,
                BindHolder& holder, const QString& what)
    {
        // Parameters count the chosen columns without gaps, just as sqlFor numbers them, so both
        // must walk the mask in the same order.
        int param = firstParam;
        for (int i = 0; i < spec.columnCount(); ++i) {
            if (!(mask & (1u << i)))
                continue;
            QString error;
            const int rc = bindValue(stmt, param++, values[i], spec.columns[std::size_t(i)].kind, holder, &error);
            if (rc != SQLITE_OK) {
                // With no text from bindValue the failure is SQLite's own; a text means the value
                // does not suit the column, and the message then names column and table.
                if (error.isEmpty())
                    return failSqlite(rc, what);
                return fail(kCorvexInvalidArgument, QStringLiteral("%1: column %2 of %3: %4")
                                                        .arg(what, QString::fromLatin1(spec.columns[std::size_t(i)].name),
                                                             QString::fromLatin1(spec.name), error));
            }
        }
        return kCorvexOK;
    }

    // Checks that every entity is a row of `spec` with an integer key; collects the keys.
    int checkRows(const EntityList& entities, const TableSpec& spec, std::vector<qint64>* keys, const QString& what)
    {
        // Runs before the transaction begins, so one bad row refuses the whole call with nothing
        // written. keys[i] belongs to entities[i], which adding and updating rely on.
        keys->reserve(entities.size());
        for (const EntityPtr& e : entities) {
            if (!e)
                return fail(kCorvexInvalidArgument, QStringLiteral("%1: the list holds an empty place.").arg(what));
            if (e->entityType() != spec.type)
                return fail(kCorvexInvalidArgument, QStringLiteral("%1: a row of table %2 was given for table %3.")
                                                        .arg(what).arg(e->entityType()).arg(spec.type));
            qint64 key;
            // Read in place: a copy of every row's key was a good part of a large add.
            if (!e->withValues([&](const QVariant* values) { return keyAsInt64(values[spec.keyIndex], &key); }))
                return fail(kCorvexInvalidArgument, QStringLiteral("%1: a row of %2 has no whole-number key.")
                                                        .arg(what, QString::fromLatin1(spec.name)));
            keys->push_back(key);
        }
        return kCorvexOK;
    }

    // Null with lastError set for an unknown type; callers then return lastError.code.
    const TableSpec* spec(int type, const QString& what)
    {
        const TableSpec* s = tableSpecForType(type);
        if (!s)
            fail(kCorvexInvalidArgument, QStringLiteral("%1: there is no catalog table of type %2.").arg(what).arg(type));
        return s;
    }

    // The mask of `columns` (null: all); false with lastError set for an index outside the table.
    bool maskOf(const TableSpec& s, const ColumnIndexes* columns, Mask* mask, const QString& what)
    {
        if (!columns) {
            *mask = allColumns(s);
            return true;
        }
        // Order and repeats of the list are lost: {3, 1, 3} gives bits 1 and 3, the value 10. An
        // empty list gives 0, to which the entity reads add the key and for which an update writes
        // nothing.
        Mask m = 0;
        for (int c : *columns) {
            if (c < 0 || c >= s.columnCount()) {
                fail(kCorvexInvalidArgument, QStringLiteral("%1: table %2 has no column %3.")
                                                 .arg(what, QString::fromLatin1(s.name)).arg(c));
                return false;
            }
            m |= 1u << c;
        }
        *mask = m;
        return true;
    }

    int openLocked(const QString& path);
    int createOrCheckSchema();
    int vacuumOther(const QString& path);
};

DataBaseConnection::DataBaseConnection()
    : d(std::make_unique<Impl>())
{
}

// Closing also releases writers that still wait at the gate.
DataBaseConnection::~DataBaseConnection()
{
    closeConnection();
}

int DataBaseConnection::openConnectionWithPath(const QString& path)
{
    std::lock_guard guard(d->lock);
    // A second opening is refused before the notices are cleared, so the open catalog is left
    // untouched.
    if (d->db)
        return d->fail(kCorvexInvalidArgument, QStringLiteral("The catalog connection is open already (%1).").arg(d->name()));
    d->openFailureNotice.clear();
    d->openPlace.clear();
    d->openRemedy.clear();
    const int rc = d->openLocked(path);
    if (rc != kCorvexOK) {
        // Damage found on the way is told as such.
        const bool damageTold = !d->damageNotice.isEmpty();
        const QString place = d->openPlace.isEmpty() ? QFileInfo(path).absoluteFilePath() : d->openPlace;
        // Empties damageNotice, which is why damageTold is read beforehand; lastError remains for
        // the notice below.
        d->closeDb();
        // A missing path is the caller's mistake and not something the user could put right, so it
        // gets no notice.
        if (!damageTold && !path.isEmpty())
            d->noteOpenFailure(rc, place);
    }
    return rc;
}

// Goes from the outside in: the file and its folder, a new file if needed, the journal, the SQLite
// connection, the schema, and last the settings that change the file. On failure it returns at
// once and leaves openPlace and openRemedy for the notice; openConnectionWithPath closes what was
// opened.
int DataBaseConnection::Impl::openLocked(const QString& givenPath)
{
    if (givenPath.isEmpty())
        return fail(kCorvexInvalidArgument, QStringLiteral("No path was given for the catalog database."));
    path = QFileInfo(givenPath).absoluteFilePath();
    const QByteArray native = QFile::encodeName(path);
    const QString folder = QFileInfo(path).absolutePath();

    struct stat st;
    bool exists = false;
    // lstat looks at the path itself, so a symbolic link shows as a link and not as the file it
    // leads to.
    if (::lstat(native.constData(), &st) == 0) {
        openPlace = path;
        if (S_ISLNK(st.st_mode))
            return fail(kCorvexInvalidArgument, QStringLiteral("The catalog database %1 is a symbolic link; it is not followed.").arg(name()));
        if (!S_ISREG(st.st_mode))
            return fail(kCorvexInvalidArgument, QStringLiteral("The catalog database %1 is not a file.").arg(name()));
        // A file without any write bit was made read-only on purpose; honour that even for
        // the superuser, who could write it anyway.
        const bool noWriteBit = (st.st_mode & 0222) == 0;
        if (noWriteBit || ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0) {
            // errno comes from faccessat, which is not called when the file has no write bit, so
            // it may be looked at only in the other case.
            if (!noWriteBit && errno == EROFS) {
                openPlace = folder;
                return fail(kCorvexReadOnly, QStringLiteral("The catalog database %1 lies on a read-only disk (%2).")
                                                 .arg(name(), QString::fromLocal8Bit(std::strerror(EROFS))));
            }
            return fail(kCorvexReadOnly, QStringLiteral("The catalog database %1 is read-only.").arg(name()));
        }
        exists = true;
    } else if (const int error = errno; error != ENOENT) {
        // A file that is merely absent goes on to be created; any other reason ends here, and the
        // user is told which part of the path is in the way.
        openPlace = blockOnTheWay(folder, error);
        const QString why = QString::fromLocal8Bit(std::strerror(error));
        if (error == ENOTDIR) {
            openRemedy = QStringLiteral("move the file \"%1\" elsewhere (Lumeno then makes its folder there)").arg(openPlace);
            return fail(kCorvexMissing, QStringLiteral("The catalog database %1 cannot be reached: \"%2\" is a file, "
                                                       "not a folder (%3).").arg(name(), openPlace, why));
        }
        if (error == EACCES) {
            openRemedy = QStringLiteral("set the permissions of \"%1\" so that you may open it").arg(openPlace);
            return fail(kCorvexMissing, QStringLiteral("The catalog database %1 cannot be reached: the folder \"%2\" "
                                                       "may not be opened (%3).").arg(name(), openPlace, why));
        }
        return fail(kCorvexMissing, QStringLiteral("The catalog database %1 cannot be reached (%2).").arg(name(), why));
    }
    openPlace = exists ? path : folder;
    // The folder is not made here: a missing one is reported with the folder as the place to look
    // at.
    if (!QFileInfo(folder).isDir())
        return fail(kCorvexMissing, QStringLiteral("The folder \"%1\" of the catalog database does not exist.").arg(folder));
    // The journal lives beside the file, so the folder must be writable too.
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) != 0) {
        openPlace = folder;
        if (errno == EROFS)
            return fail(kCorvexReadOnly, QStringLiteral("The folder \"%1\" of the catalog database lies on a read-only "
                                                        "disk (%2).").arg(folder, QString::fromLocal8Bit(std::strerror(EROFS))));
        return fail(kCorvexReadOnly, QStringLiteral("The folder \"%1\" of the catalog database is read-only.").arg(folder));
    }
    if (!exists) {
        QString error;
        // Makes an empty file that its owner alone may read and write; creation is left out of the
        // SQLite flags below. SQLite takes an empty file for an empty database, so
        // createOrCheckSchema finds version 0 without tables and lays them out.
        const int fd = platform::SecureFile::createExclusive(path, &error, 0600);
        if (fd < 0)
            return fail(kCorvexError, QStringLiteral("The catalog database %1 cannot be created (%2).").arg(name(), error));
        ::close(fd);
    }

    // Before SQLite reads the journal, and with it gives up what follows damage in it.
    openNotice.clear();
    const QString journal = path + QLatin1String("-wal");
    if (exists && QFileInfo(journal).isFile()) {
        if (const JournalLoss loss = journalLoss(journal); loss.commits > 0) {
            // The copy has to be made before the database is opened, as SQLite may later overwrite
            // the damaged part. Failing to copy does not stop the opening; the notice then says
            // so.
            const QString copy = keepCopy(journal);
            // The journal keeps no times of its changes: only when it was written last, which
            // may be later than them (a damage written to it, say).
            const QString written = QFileInfo(journal).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
            openNotice = QStringLiteral("The journal %1 of the catalog was damaged: the last %2 changes written to the "
                                        "catalog (%4 pages of the journal) could not be recovered and are lost; the "
                                        "catalog is as it was before them. The journal was last written at %3. %5 "
                                        "What those changes had registered is registered again.")
                             .arg(QStringLiteral("\"%1\"").arg(journal))
                             .arg(loss.commits)
                             .arg(written)
                             .arg(loss.frames)
                             .arg(copy.isEmpty() ? QStringLiteral("The journal could not be kept.")
                                                 : QStringLiteral("The damaged journal is kept as \"%1\".").arg(copy));
            qCWarning(lcCorvex).noquote() << openNotice;
        }
    }

    // NOMUTEX leaves all locking to `lock`. NOFOLLOW refuses a link that took the file's place
    // after the lstat above, and without a create flag a file that has vanished is an error and
    // not a new catalog.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    // SQLite may set the handle even when opening fails; the message is read from it and closeDb
    // later releases it.
    int rc = sqlite3_open_v2(native.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK)
        return failSqlite(rc, QStringLiteral("Opening"));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite may fall back to reading only when a file cannot be opened for writing, and reports
    // no error, so the mode is asked for.
    if (sqlite3_db_readonly(db, "main") == 1)
        return fail(kCorvexReadOnly, QStringLiteral("The catalog database %1 is read-only.").arg(name()));
    // Lets progress() look at the wait handle about once in 1000 steps of SQLite's virtual
    // machine, also inside a statement that returns no row for a long time.
    sqlite3_progress_handler(db, 1000, &Impl::progress, this);

    const QString what = QStringLiteral("Opening");
    // Exclusive locking: the lock, taken by the first transaction below and kept until the
    // catalog is closed, keeps other programs out; with WAL the journal index then lives in
    // our own memory.
    if ((rc = exec("PRAGMA locking_mode=EXCLUSIVE", what)) != kCorvexOK)
        return rc;
    // The file is judged before anything changes it: a file that is not ours stays as it is,
    // down to its journal mode.
    if ((rc = createOrCheckSchema()) != kCorvexOK)
        return rc;
    // Prepares every statement of whole rows, which proves the tables have our columns.
    for (int type : allTableTypes()) {
        // Both statements stay in the cache, so the first full read or add finds them prepared.
        const TableSpec* s = tableSpecForType(type);
        if (!statement(Op::SelectAll, s, allColumns(*s)) || !statement(Op::Insert, s, allColumns(*s)))
            return lastError.code;
    }
    {
        sqlite3_stmt* stmt = nullptr;
        int src = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
        QByteArray mode;
        if (src == SQLITE_OK && (src = sqlite3_step(stmt)) == SQLITE_ROW)
            mode = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        if (src != SQLITE_ROW)
            return failSqlite(src, what);
        if (mode.toLower() != "wal")
            return fail(kCorvexError, QStringLiteral("The catalog database %1 cannot use a write-ahead journal.").arg(name()));
    }
    // FULL: each call's commit reaches the disk before it answers, as the face store's writes do.
    if ((rc = exec("PRAGMA synchronous=FULL", what)) != kCorvexOK)
        return rc;
    if ((rc = exec("PRAGMA foreign_keys=OFF", what)) != kCorvexOK)
        return rc;
    ::stat(native.constData(), &fileId);
    return kCorvexOK;
}

// Decides by user_version and the number of schema entries: 0 with none is a new catalog, 0 with
// some is another program's file, a number above kSchemaVersion is a newer layout, and the rest is
// taken as it is. All of it happens in one transaction, so a refused file is left unchanged.
int DataBaseConnection::Impl::createOrCheckSchema()
{
    const QString what = QStringLiteral("Opening");
    int rc = exec("BEGIN IMMEDIATE", what);
    if (rc != kCorvexOK)
        return rc;
    // Ends the transaction and hands the code back, with the error that led here still in
    // lastError.
    auto abort = [&](int code) {
        const CorvexError kept = lastError;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        lastError = kept;
        return code;
    };

    int version = -1;
    int tables = 0;
    {
        sqlite3_stmt* stmt = nullptr;
        int src = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
        // `src` carries the last result on, so one test after the finalize covers both a failed
        // prepare and a failed step.
        if (src == SQLITE_OK && (src = sqlite3_step(stmt)) == SQLITE_ROW)
            version = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        if (src != SQLITE_ROW)
            return abort(failSqlite(src, what));
        // sqlite_master lists indexes, views and triggers as well as tables, so any of them marks
        // the file as in use.
        src = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
        if (src == SQLITE_OK && (src = sqlite3_step(stmt)) == SQLITE_ROW)
            tables = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        if (src != SQLITE_ROW)
            return abort(failSqlite(src, what));
    }

    if (version > kSchemaVersion)
        return abort(fail(kCorvexUnknownFormat, QStringLiteral("The catalog database %1 was written by a newer version "
                                                               "(layout %2); it is left as it is.")
                                                    .arg(name())
                                                    .arg(version)));
    if (version == 0 && tables > 0)
        return abort(fail(kCorvexUnknownFormat,
                          QStringLiteral("%1 is a database of another program, not a catalog; it is left as it is.").arg(name())));
    if (version == 0) {
        for (int type : allTableTypes()) {
            const QByteArray sql = createTableSql(*tableSpecForType(type));
            if ((rc = exec(sql.constData(), what)) != kCorvexOK)
                return abort(rc);
        }
        // The version is written in the same transaction as the tables, so a crash cannot leave
        // tables without it, which the next opening would take for another program's database.
        const QByteArray pragma = "PRAGMA user_version=" + QByteArray::number(kSchemaVersion);
        if ((rc = exec(pragma.constData(), what)) != kCorvexOK)
            return abort(rc);
    }
    return exec("COMMIT", what);
}

void DataBaseConnection::closeConnection()
{
    {
        // `lock` is given back at the end of this block, before the gate is waited for: a check
        // under way needs it to come to its end.
        std::lock_guard guard(d->lock);
        d->closeDb();
    }
    // Writes that waited for a check find the catalog closed.
    std::unique_lock g(d->gateLock);
    if (d->gate != Impl::Gate::kOpen) {
        // A check under way gives its verdict first.
        d->gateChanged.wait(g, [this] { return d->gate != Impl::Gate::kChecking; });
        g.unlock();
        d->openGate(kCorvexNotOpen);
    }
}

// Like the other questions here, waits for a call that is running on another thread.
bool DataBaseConnection::isOpen() const
{
    std::lock_guard guard(d->lock);
    return d->db != nullptr;
}

QString DataBaseConnection::path() const
{
    std::lock_guard guard(d->lock);
    return d->path;
}

QString DataBaseConnection::openNotice() const
{
    std::lock_guard guard(d->lock);
    return d->openNotice;
}

QString DataBaseConnection::openFailureNotice() const
{
    std::lock_guard guard(d->lock);
    return d->openFailureNotice;
}

QString DataBaseConnection::damageNotice() const
{
    std::lock_guard guard(d->lock);
    return d->damageNotice;
}

int DataBaseConnection::checkIntegrity()
{
    {
        // When writes are being held, this check is the one they wait for, so its result opens the
        // gate. Otherwise it is a check by itself and leaves the verdict as it was.
        std::unique_lock g(d->gateLock);
        if (d->gate == Impl::Gate::kPending) {
            d->gate = Impl::Gate::kChecking;
            g.unlock();
            const int rc = d->checkLocked();
            d->openGate(rc);
            return rc;
        }
    }
    return d->checkLocked();
}

void DataBaseConnection::holdWritesUntilChecked()
{
    // Takes `lock` first and gateLock second, the one order in which both may be held. Nothing is
    // held back when no catalog is open or a check is already pending or running.
    std::lock_guard guard(d->lock);
    std::lock_guard g(d->gateLock);
    if (d->db && d->gate == Impl::Gate::kOpen)
        d->gate = Impl::Gate::kPending;
}

int DataBaseConnection::checkHeldWrites()
{
    // Runs the pending check on this thread or waits for the one under way. Without either it
    // answers at once with the last verdict.
    d->awaitVerdict();
    std::lock_guard g(d->gateLock);
    return d->verdict;
}

int DataBaseConnection::Impl::checkLocked()
{
    std::lock_guard guard(lock);
    if (!db)
        return fail(kCorvexNotOpen, QStringLiteral("Checking: no catalog database is open."));
    // Damage already known is not looked for again.
    if (damaged)
        return kCorvexCorrupt;
    sqlite3_stmt* stmt = nullptr;
    // quick_check(3) ends after three findings, enough for the message without reading on through
    // a badly damaged file.
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(3)", -1, &stmt, nullptr);
    QStringList found;
    // Enters with the result of the prepare, so a failed prepare skips the loop; then it runs
    // until a step gives something other than a row.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            found.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        return failSqlite(rc, QStringLiteral("Checking"));
    // A sound database answers with the single row "ok"; other rows describe damage.
    if (found == QStringList {QStringLiteral("ok")})
        return kCorvexOK;
    // Sets the flag by which transaction() refuses the writes that waited for this check.
    noteDamage(QStringLiteral("database disk image is malformed"));
    return fail(kCorvexCorrupt, QStringLiteral("The catalog database %1 is damaged: %2; it is left as it is.")
                                    .arg(name(), found.join(QLatin1String("; "))));
}

int DataBaseConnection::runInOneTransaction(const QString& what, const std::function<int()>& body, bool redoable)
{
    d->awaitVerdict();
    std::lock_guard guard(d->lock);
    // `lock` is held for a whole group, so a depth above zero means that this very thread is
    // inside one. The inner group joins the outer transaction and neither commits nor rolls back.
    if (d->groupDepth > 0) {
        ++d->groupDepth;
        const int rc = body();
        --d->groupDepth;
        // Reports the group's failure even when the inner body answered 0 after one of its calls
        // had failed.
        return rc != kCorvexOK ? rc : d->groupFailure;
    }
    if (!d->db)
        return d->fail(kCorvexNotOpen, QStringLiteral("%1: no catalog database is open.").arg(what));
    if (d->damaged)
        return d->fail(kCorvexCorrupt, QStringLiteral("%1: the catalog database %2 is damaged; it is not written any more.")
                                           .arg(what, d->name()));
    // A redoable group neither waits for the disk at its commit nor starts a checkpoint (two
    // more waits) before the journal holds ten times the usual; every other write waits again.
    if (redoable && d->exec("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=10000", what) != kCorvexOK)
        return d->lastError.code;
    // Runs after the commit or rollback and before `lock` is given back, on each way out from
    // here. The order matters because SQLite does not change the sync level inside a transaction.
    const auto fullSync = qScopeGuard([&] {
        if (redoable && d->exec("PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=1000", what) != kCorvexOK)
            qCWarning(lcCorvex) << "the catalog could not be set back to full sync after" << what;
    });
    int rc = d->stepControl(Op::BeginImmediate, what);
    if (rc != kCorvexOK)
        return rc;
    // From here on transaction() runs the bodies of calls directly, without a BEGIN or COMMIT of
    // their own.
    d->groupDepth = 1;
    d->groupFailure = kCorvexOK;
    {
        // Marks this thread as past the gate for this connection. The earlier value is put back
        // afterwards, as the group may run inside one of another connection.
        const void* outerGroup = std::exchange(t_groupOf, d.get());
        const auto restore = qScopeGuard([outerGroup] { t_groupOf = outerGroup; });
        rc = body();
    }
    d->groupDepth = 0;
    // The first failed call decides, even if the body overlooked it and answered 0, so a group is
    // never committed in part.
    if (d->groupFailure != kCorvexOK) {
        rc = d->groupFailure;
        d->lastError = d->groupError;
    } else if (rc != kCorvexOK && d->lastError.code == kCorvexOK) {
        d->fail(kCorvexError, QStringLiteral("%1 was given up.").arg(what));
    }
    if (rc == kCorvexOK)
        rc = d->stepControl(Op::Commit, what);
    // As in transaction(): sent only while SQLite still has the transaction open, with the first
    // error kept for the caller.
    if (rc != kCorvexOK && !sqlite3_get_autocommit(d->db)) {
        const CorvexError kept = d->lastError;
        if (d->stepControl(Op::Rollback, what) != kCorvexOK)
            qCWarning(lcCorvex) << "rolling back failed after" << what;
        d->lastError = kept;
    }
    d->groupFailure = kCorvexOK;
    return rc;
}

CorvexError DataBaseConnection::lastError() const
{
    std::lock_guard guard(d->lock);
    return d->lastError;
}

int DataBaseConnection::executeVacuumWithPath(const QString& path)
{
    d->awaitVerdict();
    std::lock_guard guard(d->lock);
    const QString what = QStringLiteral("Compacting");
    if (path.isEmpty())
        return d->fail(kCorvexInvalidArgument, QStringLiteral("No path was given for compacting a catalog database."));
    // Asked by device and inode, so the open catalog is recognised under any path that leads to
    // it, and is then compacted through its own connection; its exclusive lock would keep a second
    // one out.
    if (d->db && sameFile(path, d->fileId)) {
        if (d->damaged)
            return d->fail(kCorvexCorrupt, QStringLiteral("The catalog database %1 is damaged; it is not compacted.").arg(d->name()));
        // Called without transaction(), because SQLite refuses VACUUM inside a transaction.
        int rc = d->exec("VACUUM", what);
        if (rc != kCorvexOK)
            return rc;
        // The compacted pages are in the journal until a checkpoint moves them into the file.
        return d->exec("PRAGMA wal_checkpoint(TRUNCATE)", what);
    }
    return d->vacuumOther(path);
}

// Uses a connection of its own that lasts for this call. Errors go through codeForSqlite and not
// failSqlite, so damage in the other file does not stop writes to the open catalog.
int DataBaseConnection::Impl::vacuumOther(const QString& other)
{
    const QByteArray native = QFile::encodeName(other);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(kCorvexMissing, QStringLiteral("The database \"%1\" to compact does not exist.").arg(other));
    if ((st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0)
        return fail(kCorvexReadOnly, QStringLiteral("The database \"%1\" to compact is read-only.").arg(other));
    sqlite3* other_db = nullptr;
    int rc = sqlite3_open_v2(native.constData(), &other_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // Closes the handle on each path after the opening attempt. The message is read first, because
    // it belongs to that handle.
    auto finish = [&](int src) {
        int code = kCorvexOK;
        if (src != SQLITE_OK && src != SQLITE_DONE && src != SQLITE_ROW) {
            code = codeForSqlite(src);
            fail(code, QStringLiteral("Compacting the database \"%1\" failed (%2).")
                           .arg(other, QString::fromUtf8(other_db ? sqlite3_errmsg(other_db) : sqlite3_errstr(src))));
        }
        sqlite3_close(other_db);
        return code;
    };
    if (rc != SQLITE_OK)
        return finish(rc);
    sqlite3_busy_timeout(other_db, kBusyTimeoutMs);
    rc = sqlite3_exec(other_db, "VACUUM", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(other_db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    return finish(rc);
}

// The layout is constant, so `lock` is needed only to record an error. `index` may be null to ask
// just whether the table exists.
int DataBaseConnection::getPrimaryColumnIndex(int* index, int type) const
{
    const TableSpec* s = tableSpecForType(type);
    if (!s) {
        std::lock_guard guard(d->lock);
        return d->fail(kCorvexInvalidArgument, QStringLiteral("There is no catalog table of type %1.").arg(type));
    }
    if (index)
        *index = s->keyIndex;
    return kCorvexOK;
}

int DataBaseConnection::getAllEntities(EntityList* out, int type, const ColumnIndexes* columns,
                                       const CorvexEventWaitHandle* wait)
{
    std::lock_guard guard(d->lock);
    const QString what = QStringLiteral("Reading table %1").arg(type);
    const TableSpec* s = d->spec(type, what);
    Mask mask;
    if (!s || !d->maskOf(*s, columns, &mask, what))
        return d->lastError.code;
    // The key is read even when the caller did not list it, so entities that were read can be
    // given back to update or remove calls.
    mask |= 1u << s->keyIndex;
    // Filled apart and moved over on success, so `out` is unchanged after a failure. It may be
    // null.
    EntityList rows;
    const int rc = d->transaction(what, false, wait, [&] {
        sqlite3_stmt* stmt = d->statement(Op::SelectAll, s, mask);
        return stmt ? d->readRows(stmt, *s, mask, rows, wait, what) : d->lastError.code;
    });
    if (rc == kCorvexOK && out)
        *out = std::move(rows);
    return rc;
}

// The rows of an aside tap, copied as they are stepped, made into values on the tap's own
// thread batch by batch while the reading thread goes on. Without a thread to spare the read
// makes them itself as it steps.
struct RowTap::Aside {
    static constexpr qsizetype kBatchRows = 2048;

    explicit Aside(const RowTap& tap, std::vector<ColumnKind> kinds)
        : tap(tap)
        , kinds(std::move(kinds))
        , batch(int(this->kinds.size()))
    {
        // The thread starts in the constructor's body, when all members it uses exist. If it
        // cannot start, started() is false and visitAllRows drops the object and makes the values
        // itself.
        batch.reserve(kBatchRows);
        try {
            thread = std::thread([this] { work(); });
        } catch (const std::system_error&) {
        }
    }

    bool started() const { return thread.joinable(); }

    void append(sqlite3_stmt* stmt)
    {
        batch.append(stmt);
        if (batch.rowCount() == kBatchRows)
            hand();
    }

    // The stepping is over: `complete` when it got to the end of the table.
    void finish(bool complete)
    {
        // After a stop or an error the unfinished batch is dropped, but batches already handed
        // over still reach tap.row.
        if (complete && batch.rowCount() > 0)
            hand();
        std::lock_guard guard(lock);
        // Both flags are set under the mutex before the notification, so the thread sees them
        // together.
        ended = true;
        reachedEnd = complete;
        ready.notify_one();
    }

    void join()
    {
        if (thread.joinable())
            thread.join();
    }

    // Puts no limit on waiting batches, so the reading thread does not wait for a slow tap, and
    // the copies take memory until they are made.
    void hand()
    {
        std::lock_guard guard(lock);
        batches.push_back(std::move(batch));
        batch = RowBatch(int(kinds.size()));
        batch.reserve(kBatchRows);
        ready.notify_one();
    }

    void work()
    {
        RowReader reader;
        // One array serves all rows: the pointer given to tap.row is good during that call, and
        // the next row overwrites the values.
        std::vector<QVariant> made(kinds.size());
        for (;;) {
            std::unique_lock guard(lock);
            ready.wait(guard, [this] { return !batches.empty() || ended; });
            // Left only when nothing is queued, so tap.done comes after the last row, on this same
            // thread, and only when the table was read to its end.
            if (batches.empty()) {
                const bool complete = reachedEnd;
                guard.unlock();
                if (complete && tap.done)
                    tap.done();
                return;
            }
            RowBatch rows = std::move(batches.front());
            batches.pop_front();
            guard.unlock();
            for (qsizetype row = 0; row < rows.rowCount(); ++row) {
                for (std::size_t k = 0; k < kinds.size(); ++k)
                    made[k] = reader.value(rows.cell(row, int(k)), int(k), kinds[k]);
                tap.row(made.data());
            }
        }
    }

    // Used by the thread as long as it runs, so the tap must outlive it; the tap's destructor
    // joins it.
    const RowTap& tap;
    const std::vector<ColumnKind> kinds;
    RowBatch batch;
    std::mutex lock;
    std::condition_variable ready;
    std::deque<RowBatch> batches;
    bool ended = false;
    bool reachedEnd = false;
    std::thread thread;
};

RowTap::RowTap() = default;

RowTap::~RowTap()
{
    // The thread must end before the tap's members go, and a std::thread destroyed while still
    // joinable would end the program.
    join();
}

void RowTap::join() const
{
    if (m_aside)
        m_aside->join();
}

// The tap has to list its columns in rising order, each once: the select returns them in index
// order, while `kinds` follows the tap's list. With {3, 1} column 1 would come first and be read
// as the kind of column 3. For an aside tap this may return before all rows were passed on;
// tap.join() waits for them.
int DataBaseConnection::visitAllRows(int type, const RowTap& tap, const CorvexEventWaitHandle* wait)
{
    std::lock_guard guard(d->lock);
    const QString what = QStringLiteral("Reading table %1").arg(type);
    const TableSpec* s = d->spec(type, what);
    Mask mask;
    if (!s || !d->maskOf(*s, &tap.columns, &mask, what))
        return d->lastError.code;
    return d->transaction(what, false, wait, [&] {
        sqlite3_stmt* stmt = d->statement(Op::SelectAll, s, mask);
        if (!stmt)
            return d->lastError.code;
        std::vector<QVariant> values(tap.columns.size());
        std::vector<ColumnKind> kinds;
        for (int c : tap.columns)
            kinds.push_back(s->columns[std::size_t(c)].kind);
        // A tap read twice waits for its first rows before it is handed more.
        tap.join();
        // Safe to destroy only because the join above has ended the thread of an earlier read.
        tap.m_aside.reset();
        if (tap.aside) {
            tap.m_aside = std::make_unique<RowTap::Aside>(tap, kinds);
            if (!tap.m_aside->started())
                tap.m_aside.reset();
        }
        RowTap::Aside* const aside = tap.m_aside.get();
        RowReader reader;
        int rc;
        int n = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (aside) {
                aside->append(stmt);
            } else {
                for (std::size_t k = 0; k < kinds.size(); ++k)
                    values[k] = reader.columnValue(stmt, int(k), kinds[k]);
                tap.row(values.data());
            }
            // Asks the handle once in 256 rows; the aside thread is then told that the end was not
            // reached, so tap.done is not called.
            if ((++n & 255) == 0 && d->cancelled(wait)) {
                sqlite3_reset(stmt);
                if (aside)
                    aside->finish(false);
                return d->cancelledFail(what);
            }
        }
        // Ends the read on the cached statement before the transaction is committed or rolled
        // back.
        sqlite3_reset(stmt);
        if (aside)
            aside->finish(rc == SQLITE_DONE);
        if (rc != SQLITE_DONE)
            return d->failSqlite(rc, what);
        // An aside tap calls done from its own thread; here it comes on the calling thread, with
        // `lock` still held.
        if (!aside && tap.done)
            tap.done();
        return int(kCorvexOK);
    });
}

int DataBaseConnection::getEntities(EntityList* out, int type, const ColumnIndexes* columns, const EntityList& whereIn,
                                    int targetIndex, const CorvexEventWaitHandle* wait)
{
    std::lock_guard guard(d->lock);
    const QString what = QStringLiteral("Reading rows of table %1 by key").arg(type);
    const TableSpec* s = d->spec(type, what);
    Mask mask;
    if (!s || !d->maskOf(*s, columns, &mask, what))
        return d->lastError.code;
    // The cached statement compares the key column alone, so any other target is refused.
    if (targetIndex != s->keyIndex)
        return d->fail(kCorvexInvalidArgument, QStringLiteral("%1: rows can be found only by their key column.").arg(what));
    mask |= 1u << s->keyIndex;

    // Each key once, in rising order; entities without a usable key find nothing.
    std::vector<qint64> keys;
    keys.reserve(whereIn.size());
    for (const EntityPtr& e : whereIn) {
        qint64 key;
        // Rows without a usable key are passed over and not reported, unlike in the writing calls.
        // A key that has no row simply adds nothing to the result.
        if (e && keyAsInt64(e->value(targetIndex), &key))
            keys.push_back(key);
    }
    // Sorting puts equal keys side by side, which unique() needs to drop repeats; without it a key
    // falling into two runs would be returned twice.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

    EntityList rows;
    rows.reserve(keys.size());
    const int rc = d->transaction(what, false, wait, [&] {
        sqlite3_stmt* stmt = d->statement(Op::SelectByKeys, s, mask);
        if (!stmt)
            return d->lastError.code;
        for (std::size_t first = 0; first < keys.size(); first += kKeysPerLookup) {
            if (d->cancelled(wait))
                return d->cancelledFail(what);
            // 300 keys make three runs, of 128, 128 and 44 keys; the last binds NULL to the other
            // 84 places.
            const std::size_t n = std::min<std::size_t>(kKeysPerLookup, keys.size() - first);
            // Bound values outlast a reset, so all places are bound in each run; otherwise keys of
            // the run before would be found again.
            for (std::size_t i = 0; i < std::size_t(kKeysPerLookup); ++i) {
                if (i < n)
                    sqlite3_bind_int64(stmt, int(i + 1), keys[first + i]);
                else
                    sqlite3_bind_null(stmt, int(i + 1));
            }
            if (const int src = d->readRows(stmt, *s, mask, rows, wait, what); src != kCorvexOK)
                return src;
        }
        return int(kCorvexOK);
    });
    if (rc == kCorvexOK && out)
        *out = std::move(rows);
    return rc;
}

int DataBaseConnection::addEntities(const EntityList& entities, int type, const CorvexEventWaitHandle* wait)
{
    // Comes before `lock`, because the check that is waited for needs that lock.
    d->awaitVerdict();
    std::lock_guard guard(d->lock);
    const QString what = QStringLiteral("Adding rows to table %1").arg(type);
    const TableSpec* s = d->spec(type, what);
    if (!s)
        return d->lastError.code;
    std::vector<qint64> keys;
    // The rows are checked even though the transaction has not begun; an empty list then answers 0
    // without touching the database.
    if (int rc = d->checkRows(entities, *s, &keys, what); rc != kCorvexOK)
        return rc;
    if (entities.empty())
        return kCorvexOK;
    return d->transaction(what, true, wait, [&] {
        sqlite3_stmt* stmt = d->statement(Op::Insert, s, allColumns(*s));
        if (!stmt)
            return d->lastError.code;
        BindHolder holder;
        // The key is bound as the whole number checked above; the other columns follow it.
        const Mask others = allColumns(*s) & ~(1u << s->keyIndex);
        std::size_t n = 0;
        for (std::size_t i = 0; i < entities.size(); ++i) {
            // Looks at the handle once in 64 rows. A stop makes transaction() roll back the rows
            // added so far.
            if ((++n & 63) == 0 && d->cancelled(wait))
                return d->cancelledFail(what);
            holder.clear();
            // Parameter 1 is the key, and bindRow fills the rest from 2 on, matching the numbers
            // in the insert text.
            sqlite3_bind_int64(stmt, 1, keys[i]);
            int rc = entities[i]->withValues([&](const QVariant* values) {
                return d->bindRow(stmt, *s, values, others, 2, holder, what);
            });
            if (rc == kCorvexOK) {
                const int src = sqlite3_step(stmt);
                if (src != SQLITE_DONE)
                    rc = d->failSqlite(src, QStringLiteral("%1 (key %2)").arg(what).arg(keys[i]));
            }
            // Comes after failSqlite has read the error and before any return, so the cached
            // statement is idle when the transaction ends.
            sqlite3_reset(stmt);
            if (rc != kCorvexOK)
                return rc;
        }
        return int(kCorvexOK);
    });
}

int DataBaseConnection::removeEntities(const EntityList& entities, int type, const CorvexEventWaitHandle* wait)
{
    d->awaitVerdict();
    std::lock_guard guard(d->lock);
    const QString what = QStringLiteral("Removing rows from table %1").arg(type);
    const TableSpec* s = d->spec(type, what);
    if (!s)
        return d->lastError.code;
    std::vector<qint64> keys;
    if (int rc = d->checkRows(entities, *s, &keys, what); rc != kCorvexOK)
        return rc;
    if (keys.empty())
        return kCorvexOK;
    return d->transaction(what, true, wait, [&] {
        sqlite3_stmt* stmt = d->statement(Op::Delete, s, 0);
        if (!stmt)
            return d->lastError.code;
        std::size_t n = 0;
        // Removing a key that has no row succeeds, since the DELETE then simply matches nothing.
        for (qint64 key : keys) {
            if ((++n & 63) == 0 && d->cancelled(wait))
                return d->cancelledFail(what);
            sqlite3_bind_int64(stmt, 1, key);
            const int src = sqlite3_step(stmt);
            sqlite3_reset(stmt);
            if (src != SQLITE_DONE)
                return d->failSqlite(src, what);
        }
        return int(kCorvexOK);
    });
}

int DataBaseConnection::updateEntities(const EntityList& entities, int type, const ColumnIndexes* columns,
                                       const CorvexEventWaitHandle* wait)
{
    d->awaitVerdict();
    std::lock_guard guard(d->lock);
    const QString what = QStringLiteral("Writing rows of table %1").arg(type);
    const TableSpec* s = d->spec(type, what);
    Mask mask;
    if (!s || !d->maskOf(*s, columns, &mask, what))
        return d->lastError.code;
    // The key finds the row and is not itself written, even when the caller lists it or asks for
    // all columns.
    mask &= ~(1u << s->keyIndex);
    std::vector<qint64> keys;
    if (int rc = d->checkRows(entities, *s, &keys, what); rc != kCorvexOK)
        return rc;
    // Leaves before the statement is built, because an UPDATE with an empty SET part is not valid
    // SQL.
    if (keys.empty() || mask == 0)
        return kCorvexOK;
    return d->transaction(what, true, wait, [&] {
        // Each set of columns has a statement of its own in the cache, so repeated partial updates
        // of the same columns prepare it once.
        sqlite3_stmt* stmt = d->statement(Op::Update, s, mask);
        if (!stmt)
            return d->lastError.code;
        BindHolder holder;
        std::size_t n = 0;
        for (std::size_t i = 0; i < entities.size(); ++i) {
            if ((++n & 63) == 0 && d->cancelled(wait))
                return d->cancelledFail(what);
            holder.clear();
            sqlite3_bind_int64(stmt, 1, keys[i]);
            int rc = entities[i]->withValues([&](const QVariant* values) {
                // Starts at parameter 2, as parameter 1 is the key in the WHERE part. A key
                // without a row changes nothing and is not reported.
                return d->bindRow(stmt, *s, values, mask, 2, holder, what);
            });
            if (rc == kCorvexOK) {
                const int src = sqlite3_step(stmt);
                if (src != SQLITE_DONE)
                    rc = d->failSqlite(src, what);
            }
            sqlite3_reset(stmt);
            if (rc != kCorvexOK)
                return rc;
        }
        return int(kCorvexOK);
    });
}

int DataBaseConnection::getMaxData(QVariant* out, int type, int index)
{
    std::lock_guard guard(d->lock);
    const QString what = QStringLiteral("Reading the largest value of table %1").arg(type);
    const TableSpec* s = d->spec(type, what);
    if (!s)
        return d->lastError.code;
    // An index of -1 stands for the key column; other values outside the table are refused.
    const int column = index == -1 ? s->keyIndex : index;
    if (column < 0 || column >= s->columnCount())
        return d->fail(kCorvexInvalidArgument, QStringLiteral("%1: there is no column %2.").arg(what).arg(index));
    QVariant result;
    const int rc = d->transaction(what, false, nullptr, [&] {
        // The column's number travels in place of a mask, so this statement is cached apart for
        // each column.
        sqlite3_stmt* stmt = d->statement(Op::Max, s, Mask(column));
        if (!stmt)
            return d->lastError.code;
        const int src = sqlite3_step(stmt);
        // MAX over an empty table still gives one row, holding NULL, so an empty table is no
        // failure.
        if (src == SQLITE_ROW)
            result = columnValue(stmt, 0, s->columns[std::size_t(column)].kind);
        sqlite3_reset(stmt);
        return src == SQLITE_ROW ? int(kCorvexOK) : d->failSqlite(src, what);
    });
    if (rc == kCorvexOK && out)
        *out = result;
    return rc;
}

} // namespace corvex
