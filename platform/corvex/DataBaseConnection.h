// The catalog database engine: one open catalog file over SQLite.
//
// Shape, and why:
// - One SQLite connection, guarded by our own mutex: the main thread, the registration
//   thread and add-on worker threads call at once, and a cancel must reach only the call
//   that carries its wait handle (SQLite's interrupt would stop whatever runs).
// - Every call is one transaction: a write of 100 rows commits once, and a call that fails
//   or is cancelled half-way leaves nothing behind. Calls may also be grouped into one
//   transaction (runInOneTransaction) when several writes must hold together.
// - WAL journal, synchronous FULL, exclusive locking: a committed call survives a crash or
//   a power cut, and no other program writes the catalog while it is open here.
// - Keys are the caller's: INTEGER PRIMARY KEY without AUTOINCREMENT, and a row without a
//   key is refused rather than numbered by SQLite. There are no foreign-key constraints:
//   keys pointing at removed rows are legal and left to the reader.
// - SQL text comes only from the fixed table layouts; every value is bound to a cached
//   prepared statement.
// - A file that is damaged, not a catalog or of a newer version is refused and left as it
//   is; once damage shows during use, the connection refuses further writes. A journal
//   damaged before the last changes it holds is kept aside as it is, and what is lost said.
//
// Results: 0 on success, else a code of CorvexResult. Out-parameters are set on success only.
#pragma once

#include "platform/corvex/CorvexEventWaitHandle.h"
#include "platform/corvex/CorvexResult.h"
#include "platform/corvex/DataBaseEntity.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace corvex {

// Column indexes of a call; none (null) means every column.
using ColumnIndexes = std::set<int>;

// A look at every row of a table without making its entities: `row` gets the values of
// `columns` (in rising index order) of each row, in the table's order, and `done` is called
// once after the last one, only when the read got to its end.
//
// With `aside` the read only steps and copies the rows; their values are made and handed to
// `row` and `done` on a thread of the tap's own, which goes on after the read has returned
// (the caller does other work meanwhile) until `join()`. The read's result covers the
// stepping: a read that fails hands over no `done`.
struct RowTap {
    ColumnIndexes columns;
    std::function<void(const QVariant* values)> row;
    std::function<void()> done;
    bool aside = false;

    RowTap();
    ~RowTap(); // joins
    RowTap(const RowTap&) = delete;
    RowTap& operator=(const RowTap&) = delete;
    // Every row handed over (and `done` called when it is to be); at once without `aside`.
    void join() const;

    struct Aside;
    // The read's, made by the read (which takes the tap as it is given).
    mutable std::unique_ptr<Aside> m_aside;
};

struct CorvexError {
    int code = kCorvexOK;
    QString message;
};

class DataBaseConnection {
public:
    // Version of the table layout, kept in the file's user_version.
    static constexpr int kSchemaVersion = 1;
    // How long an open waits for another program to let go of the file.
    static constexpr int kBusyTimeoutMs = 3000;
    // A read of more rows than this makes the rows past it into entities on a few threads.
    static constexpr int kRowsBeforeThreads = 32768;

    DataBaseConnection();
    ~DataBaseConnection();
    DataBaseConnection(const DataBaseConnection&) = delete;
    DataBaseConnection& operator=(const DataBaseConnection&) = delete;

    // Opens the catalog at `path`, creating an empty one (mode 0600) when the file does not
    // exist but its folder does. 0 on success.
    int openConnectionWithPath(const QString& path);
    void closeConnection();
    bool isOpen() const;
    // Compacts the database file at `path`: the open catalog itself, or another file.
    int executeVacuumWithPath(const QString& path);

    int getPrimaryColumnIndex(int* index, int type) const;

    // All rows of table `type`; `columns` null for whole rows, else the listed columns (the
    // key is always read).
    int getAllEntities(EntityList* out, int type, const ColumnIndexes* columns,
                       const CorvexEventWaitHandle* wait);
    // Only the tap's look at every row of table `type`, in one read: no entities are made.
    int visitAllRows(int type, const RowTap& tap, const CorvexEventWaitHandle* wait);
    // The rows whose key equals the key of one of `whereIn`: each row once, in rising key
    // order. `targetIndex` must be the key column.
    int getEntities(EntityList* out, int type, const ColumnIndexes* columns, const EntityList& whereIn,
                    int targetIndex, const CorvexEventWaitHandle* wait);
    // Inserts rows that carry their keys; a row without a key, or whose key is taken, fails
    // the whole call.
    int addEntities(const EntityList& entities, int type, const CorvexEventWaitHandle* wait);
    // Deletes the rows with the entities' keys; missing rows are no failure.
    int removeEntities(const EntityList& entities, int type, const CorvexEventWaitHandle* wait);
    // Writes whole rows (`columns` null, none written as empty) or only the listed columns
    // of the rows with the entities' keys. The key itself is never rewritten.
    int updateEntities(const EntityList& entities, int type, const ColumnIndexes* columns,
                       const CorvexEventWaitHandle* wait);
    // The largest value of column `index` (-1: the key), none for an empty table.
    int getMaxData(QVariant* out, int type, int index);

    // Runs `body` with every call it makes on this connection as one transaction: committed
    // when it answers 0 and each of its calls succeeded, rolled back with all of them
    // otherwise (after a failed call the later ones fail at once with the same code). Other
    // threads' calls wait until it ends. A group inside a group joins the outer one. The
    // result is the body's, the failed call's or the commit's code. A `redoable` group (work
    // that is done again when it is lost) is committed without waiting for the disk: a power
    // loss may take it back, never damage the file; the next full commit makes it durable.
    int runInOneTransaction(const QString& what, const std::function<int()>& body, bool redoable = false);

    // What the last failing call reported, with a message for the user.
    CorvexError lastError() const;
    QString path() const;
    // What the last opening had to give up, for the user: the committed changes of a damaged
    // journal that could not be recovered (SQLite rolls the catalog back to the last change
    // before the damage), with where the journal's copy is kept. Empty when nothing was lost.
    QString openNotice() const;
    // Reads every page of the open catalog (SQLite's quick check): damage found there stops
    // further writes, as damage found in use does. kCorvexOK for a whole file. Holds the
    // connection for as long as it reads.
    int checkIntegrity();
    // From now on until the catalog closes, every write waits for the verdict of a check
    // (the first write runs it when no check has begun), so that nothing is written to a
    // file whose damage is not known yet; reads go on meanwhile.
    void holdWritesUntilChecked();
    // The check the held writes wait for: runs it unless it ran or runs already (then waits
    // for it), and gives its verdict; nothing to do when writes are not held.
    int checkHeldWrites();
    // What the user is told of damage found in the open catalog (what is damaged, that it is
    // kept as it is and nothing more is saved in it); empty while none was found. The first
    // finding also posts kDamageFoundNotification, from the thread that found it, with the
    // text under kDamageNoticeKey.
    QString damageNotice() const;
    static constexpr const char* kDamageFoundNotification = "catalog damage found";
    static constexpr const char* kDamageNoticeKey = "Notice";
    // What the user is told when the last opening failed for another reason than damage (the
    // catalog's folder is a file, cannot be read, lies on a read-only disk, ...): what cannot
    // be opened and why, that nothing is kept, and what to do about it; empty after a
    // successful opening. The failure also posts kOpenFailedNotification, from the opening
    // thread, with the text under kDamageNoticeKey. Damage found by the opening is told as
    // damage (kDamageFoundNotification) instead.
    QString openFailureNotice() const;
    static constexpr const char* kOpenFailedNotification = "catalog cannot be opened";

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace corvex
