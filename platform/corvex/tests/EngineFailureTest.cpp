// What the engine answers for files it must not use and for calls it must refuse: a
// clear code and message, and the file left exactly as it was.
#include "EngineFixture.h"

#include "platform/corvex/FaceTableEntity.h"
#include "platform/core/NotificationCenter.h"

#include <QDateTime>
#include <QFile>

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace corvex;
using corvextest::EngineFixture;
using corvextest::fileRow;
using corvextest::fileRows;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

// A plain SQLite database at `path`, made by `sql`.
void makeSqliteFile(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

TEST_F(EngineFixture, FilesThatMustNotBeUsedAreRefusedAndLeftAlone)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        int expected;
    };
    const std::vector<Case> cases = {
        {"garbage", [](const QString& p) { writeAll(p, QByteArray(8192, '\x7f')); }, kCorvexCorrupt},
        {"text file", [](const QString& p) { writeAll(p, "this is not a catalog\n"); }, kCorvexCorrupt},
        {"newer catalog", [](const QString& p) { makeSqliteFile(p, "CREATE TABLE files(fileId INTEGER PRIMARY KEY); PRAGMA user_version=7;"); },
         kCorvexUnknownFormat},
        {"another program's database", [](const QString& p) { makeSqliteFile(p, "CREATE TABLE notes(id INTEGER, body TEXT);"); },
         kCorvexUnknownFormat},
        {"catalog missing a table",
         [](const QString& p) { makeSqliteFile(p, "CREATE TABLE files(fileId INTEGER PRIMARY KEY); PRAGMA user_version=1;"); },
         kCorvexUnknownFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_path);
        c.make(m_path);
        const QByteArray before = readAll(m_path);
        DataBaseConnection db;
        EXPECT_EQ(db.openConnectionWithPath(m_path), c.expected);
        EXPECT_FALSE(db.isOpen());
        EXPECT_EQ(db.lastError().code, c.expected);
        EXPECT_FALSE(db.lastError().message.isEmpty());
        EXPECT_EQ(readAll(m_path), before);
    }
}

TEST_F(EngineFixture, MissingReadOnlyAndLinkedPathsGiveTheirCodes)
{
    DataBaseConnection db;
    EXPECT_EQ(db.openConnectionWithPath(QString()), kCorvexInvalidArgument);
    EXPECT_EQ(db.openConnectionWithPath(m_dir.filePath(QStringLiteral("no/such/folder/imgdata"))), kCorvexMissing);
    EXPECT_TRUE(db.lastError().message.contains(QStringLiteral("does not exist")));

    {
        DataBaseConnection maker;
        openOk(maker);
    }
    // Made read-only on purpose: refused, even for the superuser.
    ASSERT_EQ(::chmod(QFile::encodeName(m_path).constData(), 0444), 0);
    EXPECT_EQ(db.openConnectionWithPath(m_path), kCorvexReadOnly);
    EXPECT_TRUE(db.lastError().message.contains(QStringLiteral("read-only")));
    ASSERT_EQ(::chmod(QFile::encodeName(m_path).constData(), 0600), 0);

    const QString link = m_dir.filePath(QStringLiteral("link"));
    ASSERT_EQ(::symlink(QFile::encodeName(m_path).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_EQ(db.openConnectionWithPath(link), kCorvexInvalidArgument);

    // A new catalog is private to the user.
    const QString fresh = m_dir.filePath(QStringLiteral("fresh"));
    ASSERT_EQ(db.openConnectionWithPath(fresh), kCorvexOK);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(db.openConnectionWithPath(fresh), kCorvexInvalidArgument); // open already
}

// A catalog that cannot be opened at all is told once, with the way out, as the user reads it:
// what is in the way and why, that nothing is kept, what to put right. Damage met by the
// opening is told as damage only, and a later opening that succeeds leaves nothing to tell.
TEST_F(EngineFixture, ACatalogThatCannotBeOpenedIsToldWithWhatToPutRight)
{
    QStringList told;
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto observer = center.addObserver(QLatin1String(DataBaseConnection::kOpenFailedNotification), nullptr,
                                             [&](const platform::Notification& n) {
                                                 told.append(n.userInfo.value(QLatin1String(DataBaseConnection::kDamageNoticeKey)).toString());
                                             });
    const QString blocker = m_dir.filePath(QStringLiteral("Database"));
    writeAll(blocker, "a file where the catalog's folder belongs\n");
    struct Case {
        const char* name;
        QString path;
        int expected;
        QStringList says;
    };
    const std::vector<Case> cases = {
        {"its folder is a file", blocker + QStringLiteral("/imgdata"), kCorvexMissing,
         {QStringLiteral("\"%1\" is a file, not a folder (Not a directory)").arg(blocker), QStringLiteral("move the file \"%1\" elsewhere").arg(blocker)}},
        {"a folder above it is a file", blocker + QStringLiteral("/deeper/imgdata"), kCorvexMissing,
         {QStringLiteral("\"%1\" is a file").arg(blocker)}},
        {"its folder is missing", m_dir.filePath(QStringLiteral("gone/imgdata")), kCorvexMissing,
         {QStringLiteral("does not exist"), QStringLiteral("make \"%1\" a folder").arg(m_dir.filePath(QStringLiteral("gone")))}},
        {"it is a folder", m_dir.path(), kCorvexInvalidArgument,
         {QStringLiteral("is not a file"), QStringLiteral("move \"%1\" aside").arg(m_dir.path())}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        DataBaseConnection db;
        EXPECT_EQ(db.openConnectionWithPath(c.path), c.expected);
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told.first(), db.openFailureNotice());
        for (const QString& part : c.says + QStringList {QStringLiteral("Nothing you do now is kept"),
                                                         QStringLiteral("quit Lumeno")})
            EXPECT_TRUE(told.first().contains(part)) << told.first().toStdString() << "\nlacks: " << part.toStdString();
        EXPECT_TRUE(QFileInfo(blocker).isFile()) << "what is in the way is left as it is";
    }

    // Made read-only on purpose: the file itself is to be made writable.
    {
        DataBaseConnection maker;
        openOk(maker);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(m_path).constData(), 0444), 0);
    told.clear();
    DataBaseConnection db;
    EXPECT_EQ(db.openConnectionWithPath(m_path), kCorvexReadOnly);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("make \"%1\" writable").arg(m_path))) << told.first().toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(m_path).constData(), 0600), 0);
    told.clear();
    openOk(db);
    EXPECT_TRUE(db.openFailureNotice().isEmpty());
    db.closeConnection();

    // Garbage where the catalog is: damage, told by its own notification.
    writeAll(m_path, QByteArray(8192, '\x7f'));
    DataBaseConnection damaged;
    EXPECT_EQ(damaged.openConnectionWithPath(m_path), kCorvexCorrupt);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
    EXPECT_TRUE(damaged.openFailureNotice().isEmpty());
    center.removeObserver(observer);
}

TEST_F(EngineFixture, ACatalogHeldByAnotherProgramIsLocked)
{
    {
        DataBaseConnection maker;
        openOk(maker);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(m_path).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    DataBaseConnection db;
    EXPECT_EQ(db.openConnectionWithPath(m_path), kCorvexLocked);
    EXPECT_TRUE(db.lastError().message.contains(QStringLiteral("in use")));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    openOk(db);
}

TEST_F(EngineFixture, BadCallsAreRefusedWithoutWritingAnything)
{
    DataBaseConnection db;
    EntityList out;
    EXPECT_EQ(db.getAllEntities(&out, 1, nullptr, nullptr), kCorvexNotOpen);
    EXPECT_EQ(db.addEntities({fileRow(1)}, 1, nullptr), kCorvexNotOpen);
    openOk(db);

    struct Case {
        const char* name;
        std::function<int()> call;
        int expected;
    };
    const std::vector<Case> cases = {
        {"unknown table", [&] { return db.addEntities({fileRow(1)}, 11, nullptr); }, kCorvexInvalidArgument},
        {"row of another table", [&] { return db.addEntities({fileRow(1)}, FaceTableEntity::kType, nullptr); },
         kCorvexInvalidArgument},
        {"row without a key",
         [&] { return db.addEntities({fileRow(1), CommonBaseTableEntity::entityWithPrimaryKey(QVariant())}, 1, nullptr); },
         kCorvexInvalidArgument},
        {"fractional key", [&] { return db.addEntities({CommonBaseTableEntity::entityWithPrimaryKey(2.5)}, 1, nullptr); },
         kCorvexInvalidArgument},
        {"empty place", [&] { return db.removeEntities({fileRow(1), nullptr}, 1, nullptr); }, kCorvexInvalidArgument},
        {"date in a text column",
         [&] {
             auto row = fileRow(1);
             row->setFileName(QDateTime::currentDateTimeUtc());
             return db.addEntities({fileRow(2), row}, 1, nullptr);
         },
         kCorvexInvalidArgument},
        {"list in a number column",
         [&] {
             auto row = fileRow(1);
             row->setRating(QVariantList{1, 2});
             return db.addEntities({row}, 1, nullptr);
         },
         kCorvexInvalidArgument},
        {"column outside the table",
         [&] {
             const ColumnIndexes cols{12};
             return db.updateEntities({fileRow(1)}, 1, &cols, nullptr);
         },
         kCorvexInvalidArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.expected);
        EXPECT_FALSE(db.lastError().message.isEmpty());
        ASSERT_EQ(db.getAllEntities(&out, 1, nullptr, nullptr), kCorvexOK);
        EXPECT_TRUE(out.empty());
    }

    // A taken key fails the whole call: the rows before it are not kept either.
    ASSERT_EQ(db.addEntities({fileRow(5)}, 1, nullptr), kCorvexOK);
    EXPECT_EQ(db.addEntities(fileRows(1, 10), 1, nullptr), kCorvexConstraint);
    ASSERT_EQ(db.getAllEntities(&out, 1, nullptr, nullptr), kCorvexOK);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->primaryKeyValue().toLongLong(), 5);
}

TEST_F(EngineFixture, DamageFoundDuringUseStopsFurtherWrites)
{
    {
        DataBaseConnection db;
        openOk(db);
        ASSERT_EQ(db.addEntities(fileRows(1, 3000), 1, nullptr), kCorvexOK);
    }
    // Overwrite the pages past the first few (the file table's data) with garbage.
    QByteArray bytes = readAll(m_path);
    ASSERT_GT(bytes.size(), 40 * 4096);
    for (qsizetype i = 20 * 4096; i < bytes.size() - 4096; ++i)
        bytes[i] = char(0xA5 ^ (i & 0xff));
    writeAll(m_path, bytes);
    const QByteArray damaged = readAll(m_path);

    DataBaseConnection db;
    ASSERT_EQ(db.openConnectionWithPath(m_path), kCorvexOK) << db.lastError().message.toStdString();
    EntityList out;
    EXPECT_EQ(db.getAllEntities(&out, 1, nullptr, nullptr), kCorvexCorrupt);
    EXPECT_TRUE(db.lastError().message.contains(QStringLiteral("damaged")));
    EXPECT_EQ(db.addEntities({fileRow(9000)}, 1, nullptr), kCorvexCorrupt);
    EXPECT_EQ(db.executeVacuumWithPath(m_path), kCorvexCorrupt);
    db.closeConnection();
    EXPECT_EQ(readAll(m_path), damaged);
}

// Damage in pages the load never reads (here the list of free pages, as a torn write leaves
// it): the whole check at opening finds it, writes stop, the user's notice says what is
// damaged and that nothing more is saved, it is told once, and the file stays as it was.
TEST_F(EngineFixture, DamageTheLoadDoesNotMeetIsFoundByTheCheck)
{
    {
        DataBaseConnection db;
        openOk(db);
        ASSERT_EQ(db.addEntities(fileRows(1, 400), 1, nullptr), kCorvexOK);
        EXPECT_EQ(db.checkIntegrity(), kCorvexOK);
        EXPECT_TRUE(db.damageNotice().isEmpty());
    }
    QByteArray bytes = readAll(m_path);
    ASSERT_GT(bytes.size(), 8 * 4096);
    // The first free-list page (header offset 32) far past the end, one free page (offset 36).
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (24 - 8 * i)) & 0xff);
    };
    put32(32, 0x00ffffff);
    put32(36, 1);
    writeAll(m_path, bytes);

    int told = 0;
    QString toldText;
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto observer = center.addObserver(QLatin1String(DataBaseConnection::kDamageFoundNotification), nullptr,
                                             [&](const platform::Notification& n) {
                                                 ++told;
                                                 toldText = n.userInfo.value(QLatin1String(DataBaseConnection::kDamageNoticeKey)).toString();
                                             });
    DataBaseConnection db;
    ASSERT_EQ(db.openConnectionWithPath(m_path), kCorvexOK) << db.lastError().message.toStdString();
    EntityList out;
    ASSERT_EQ(db.getAllEntities(&out, 1, nullptr, nullptr), kCorvexOK);
    EXPECT_EQ(out.size(), 400u);
    EXPECT_EQ(db.checkIntegrity(), kCorvexCorrupt);
    EXPECT_EQ(db.checkIntegrity(), kCorvexCorrupt);
    EXPECT_EQ(db.addEntities({fileRow(9000)}, 1, nullptr), kCorvexCorrupt);
    const QString notice = db.damageNotice();
    EXPECT_TRUE(notice.contains(m_path)) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("nothing more is saved"))) << notice.toStdString();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(toldText, notice);
    center.removeObserver(observer);
    db.closeConnection();
    EXPECT_EQ(readAll(m_path), bytes);
}

// Writes held until the check: reads go on without it; the first write (alone or in a group)
// waits for the check's verdict, which it makes itself when none ran, so that a damaged file
// takes no write at all; a whole file takes it once checked, and a check asked for later
// gives the verdict already found.
TEST_F(EngineFixture, WritesHeldUntilTheCheckNeverReachADamagedFile)
{
    {
        DataBaseConnection db;
        openOk(db);
        ASSERT_EQ(db.addEntities(fileRows(1, 400), 1, nullptr), kCorvexOK);
    }
    const QByteArray whole = readAll(m_path);
    QByteArray bytes = whole;
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (24 - 8 * i)) & 0xff);
    };
    put32(32, 0x00ffffff);
    put32(36, 1);

    int told = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto observer = center.addObserver(QLatin1String(DataBaseConnection::kDamageFoundNotification), nullptr,
                                             [&](const platform::Notification&) { ++told; });
    struct Case {
        const char* name;
        QByteArray file;
        bool grouped;
        int expected;
    };
    for (const Case& c : {Case {"damaged, a write alone", bytes, false, kCorvexCorrupt},
                          Case {"damaged, a group", bytes, true, kCorvexCorrupt},
                          Case {"whole, a group", whole, true, kCorvexOK}}) {
        SCOPED_TRACE(c.name);
        writeAll(m_path, c.file);
        told = 0;
        DataBaseConnection db;
        openOk(db);
        db.holdWritesUntilChecked();
        EntityList out;
        ASSERT_EQ(db.getAllEntities(&out, 1, nullptr, nullptr), kCorvexOK);
        EXPECT_EQ(out.size(), 400u);
        EXPECT_EQ(told, 0) << "nothing checked the file before a write";
        const auto write = [&] { return db.addEntities({fileRow(9000)}, 1, nullptr); };
        const int rc = c.grouped ? db.runInOneTransaction(QStringLiteral("test"), [&] {
            const int first = write();
            return first != kCorvexOK ? first : db.removeEntities({fileRow(1)}, 1, nullptr);
        })
                                 : write();
        EXPECT_EQ(rc, c.expected) << db.lastError().message.toStdString();
        EXPECT_EQ(told, c.expected == kCorvexOK ? 0 : 1);
        EXPECT_EQ(db.checkHeldWrites(), c.expected);
        EXPECT_EQ(told, c.expected == kCorvexOK ? 0 : 1) << "the check ran once";
        db.closeConnection();
        if (c.expected != kCorvexOK) {
            EXPECT_EQ(readAll(m_path), c.file) << "the damaged file was written";
        }
    }
    center.removeObserver(observer);
}

// Calls grouped into one transaction hold together: all are committed, or a failing call
// takes the earlier ones back and refuses the later ones, and the catalog on disk shows it.
TEST_F(EngineFixture, GroupedCallsAreCommittedOrTakenBackTogether)
{
    const auto keys = [&](DataBaseConnection& db) {
        EntityList rows;
        EXPECT_EQ(db.getAllEntities(&rows, CommonBaseTableEntity::kType, nullptr, nullptr), kCorvexOK);
        std::vector<qint64> out;
        for (const EntityPtr& r : rows)
            out.push_back(r->primaryKeyValue().toLongLong());
        return out;
    };
    {
        DataBaseConnection db;
        openOk(db);
        ASSERT_EQ(db.addEntities(fileRows(1, 2), CommonBaseTableEntity::kType, nullptr), kCorvexOK);
        // All of the group.
        EXPECT_EQ(db.runInOneTransaction(QStringLiteral("test"), [&] {
            const int a = db.addEntities(fileRows(10, 3), CommonBaseTableEntity::kType, nullptr);
            const int b = db.removeEntities({fileRow(1)}, CommonBaseTableEntity::kType, nullptr);
            return a != kCorvexOK ? a : b;
        }), kCorvexOK);
        EXPECT_EQ(keys(db), (std::vector<qint64>{2, 10, 11, 12}));

        // The second call fails (key 2 is taken): the first goes back, the third is refused.
        int third = kCorvexOK;
        const int rc = db.runInOneTransaction(QStringLiteral("test"), [&] {
            db.removeEntities({fileRow(10)}, CommonBaseTableEntity::kType, nullptr);
            db.addEntities({fileRow(2)}, CommonBaseTableEntity::kType, nullptr); // answer not looked at
            third = db.addEntities({fileRow(20)}, CommonBaseTableEntity::kType, nullptr);
            return int(kCorvexOK);
        });
        EXPECT_NE(rc, kCorvexOK);
        EXPECT_EQ(third, rc);
        EXPECT_FALSE(db.lastError().message.isEmpty());
        EXPECT_EQ(keys(db), (std::vector<qint64>{2, 10, 11, 12}));

        // A body that gives up takes its calls back too; a group inside joins the outer one.
        EXPECT_NE(db.runInOneTransaction(QStringLiteral("test"), [&] {
            db.runInOneTransaction(QStringLiteral("inner"), [&] {
                return db.addEntities({fileRow(30)}, CommonBaseTableEntity::kType, nullptr);
            });
            return int(kCorvexError);
        }), kCorvexOK);
        EXPECT_EQ(keys(db), (std::vector<qint64>{2, 10, 11, 12}));
        // Single calls work as before afterwards.
        EXPECT_EQ(db.addEntities({fileRow(40)}, CommonBaseTableEntity::kType, nullptr), kCorvexOK);
    }
    DataBaseConnection again;
    openOk(again);
    EXPECT_EQ(keys(again), (std::vector<qint64>{2, 10, 11, 12, 40}));
}

// A journal left by a program that ended without closing the catalog (a crash, a power cut) is
// taken up to its first damaged frame: the committed changes after it are lost. The opening
// says how many, names the journal and keeps it as it was. A journal whose last change the
// crash cut short loses nothing that was committed, and is taken without a word.
TEST_F(EngineFixture, ChangesLostToADamagedJournalAreSaidAndTheJournalKept)
{
    constexpr int kCalls = 40;
    constexpr int kRowsPerCall = 25;
    const QString crashed = m_dir.filePath(QStringLiteral("crashed"));
    ASSERT_TRUE(QDir().mkpath(crashed));
    {
        DataBaseConnection db;
        openOk(db);
        for (int call = 0; call < kCalls; ++call)
            ASSERT_EQ(db.addEntities(fileRows(1 + call * kRowsPerCall, kRowsPerCall), 1, nullptr), kCorvexOK);
        // What is on disk while it is open is what a crash leaves.
        for (const QString& suffix : { QString(), QStringLiteral("-wal") })
            ASSERT_TRUE(QFile::copy(m_path + suffix, crashed + QStringLiteral("/imgdata") + suffix));
    }
    const QByteArray journal = readAll(crashed + QStringLiteral("/imgdata-wal"));
    ASSERT_GT(journal.size(), 32);
    const auto* h = reinterpret_cast<const uchar*>(journal.constData());
    const qsizetype frame = 24 + ((qsizetype(h[8]) << 24) | (qsizetype(h[9]) << 16) | (qsizetype(h[10]) << 8) | h[11]);
    const qsizetype frames = (journal.size() - 32) / frame;
    ASSERT_GT(frames, kCalls);
    const auto flipped = [&](qsizetype at) {
        QByteArray bytes = journal;
        bytes[at] = char(bytes[at] ^ 0x5A);
        return bytes;
    };
    const struct {
        const char* what;
        QByteArray bytes;
        bool lost;
    } cases[] = {
        { "an intact journal", journal, false },
        { "a journal whose last change was cut short", journal.left(journal.size() - frame / 2), false },
        { "a frame in the middle damaged", flipped(32 + (frames / 2) * frame + 24 + 100), true },
        { "the journal's header damaged", flipped(17), true },
    };
    int caseNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = m_dir.filePath(QStringLiteral("case%1").arg(++caseNumber));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/imgdata");
        ASSERT_TRUE(QFile::copy(crashed + QStringLiteral("/imgdata"), path));
        writeAll(path + QStringLiteral("-wal"), c.bytes);
        // When the journal was written last is all it tells of time, and is said as that.
        const QDateTime lastWritten(QDate(2021, 6, 5), QTime(14, 30));
        {
            QFile wal(path + QStringLiteral("-wal"));
            ASSERT_TRUE(wal.open(QIODevice::ReadWrite));
            ASSERT_TRUE(wal.setFileTime(lastWritten, QFileDevice::FileModificationTime));
        }

        DataBaseConnection db;
        ASSERT_EQ(db.openConnectionWithPath(path), kCorvexOK) << db.lastError().message.toStdString();
        EntityList rows;
        ASSERT_EQ(db.getAllEntities(&rows, 1, nullptr, nullptr), kCorvexOK);
        ASSERT_EQ(rows.size() % kRowsPerCall, 0u);
        const int kept = int(rows.size()) / kRowsPerCall;
        const QString notice = db.openNotice();
        if (!c.lost) {
            EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
            EXPECT_GE(kept, kCalls - 1);
            EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal.damaged")));
            continue;
        }
        EXPECT_LT(kept, kCalls);
        EXPECT_TRUE(notice.contains(QStringLiteral("\"%1-wal\"").arg(path))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("the last %1 changes").arg(kCalls - kept))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("\"%1-wal.damaged\"").arg(path))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("The journal was last written at 2021-06-05 14:30."))) << notice.toStdString();
        EXPECT_FALSE(notice.contains(QStringLiteral("latest"))) << "the journal holds no time of a change";
        EXPECT_EQ(readAll(path + QStringLiteral("-wal.damaged")), c.bytes);
    }
}
