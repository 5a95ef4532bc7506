// Rows through a real catalog file: every column kind of every table, partial and whole
// updates, lookups by key, the largest key, compaction.
#include "EngineFixture.h"

#include "platform/corvex/CommonExtTableEntity.h"
#include "platform/corvex/EventMasterTableEntity.h"
#include "platform/corvex/EventTableEntity.h"
#include "platform/corvex/FaceTableEntity.h"
#include "platform/corvex/PersonTableEntity.h"

#include <QRandomGenerator>

#include <algorithm>
#include <limits>
#include <set>

using namespace corvex;
using corvextest::EngineFixture;
using corvextest::fileRow;
using corvextest::fileRows;

namespace {

// A value of the column's kind that a careless encoding would not bring back: dates in
// year 1 and with milliseconds, strings with NUL and non-Latin text, lists mixing every
// element kind, top-bit 64-bit integers.
QVariant sampleValue(ColumnKind kind, int column, int variant)
{
    switch (kind) {
    case ColumnKind::Integer:
        return variant == 0 ? QVariant(qlonglong(column * 1000 + 7)) : QVariant(std::numeric_limits<qlonglong>::min() + column);
    case ColumnKind::Real: return QVariant(variant == 0 ? 12.345 : -0.5);
    case ColumnKind::Text:
        return variant == 0 ? QVariant(QStringLiteral("Ärger \u65e5\u672c %1").arg(column))
                            : QVariant(QString::fromUtf8("a\0b", 3));
    case ColumnKind::Date:
        return variant == 0 ? QVariant(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC))
                            : QVariant(QDateTime::fromMSecsSinceEpoch(1234567890123LL, Qt::UTC));
    case ColumnKind::Data:
        return variant == 0 ? QVariant(QByteArray("\x00\xff\x10sensing", 10)) : QVariant(QByteArray(70000, '\x5a'));
    case ColumnKind::Array:
        if (variant == 0)
            return QVariantList{QVariant(qlonglong(-1)), QVariant(qulonglong(0x8000000000000000ULL))};
        return QVariantList{QVariant(1.5), QStringLiteral("x"), QByteArray("\0", 1), true,
                            QDateTime::fromMSecsSinceEpoch(-5, Qt::UTC), QVariantList{QVariant(qlonglong(3))},
                            QVariantMap{{QStringLiteral("k"), QVariant(qlonglong(9))}}, QVariant()};
    }
    return {};
}

void expectSame(const QVariant& expected, const QVariant& actual, const std::string& where)
{
    if (expected.metaType().id() == QMetaType::QDateTime) {
        ASSERT_EQ(actual.metaType().id(), QMetaType::QDateTime) << where;
        EXPECT_EQ(expected.toDateTime().toMSecsSinceEpoch(), actual.toDateTime().toMSecsSinceEpoch()) << where;
        return;
    }
    EXPECT_EQ(expected, actual) << where << ": stored " << expected.toString().toStdString() << ", read "
                                << actual.toString().toStdString();
    if (expected.metaType().id() == QMetaType::QString) {
        EXPECT_EQ(actual.metaType().id(), QMetaType::QString) << where;
        EXPECT_EQ(expected.toString().size(), actual.toString().size()) << where;
    }
}

// Every row read holds what was written to it, column by column, in the order written. With
// `nullTexts`, a text written empty must also come back empty rather than as none.
void expectRowsRead(const EntityList& written, const EntityList& read, int type, bool nullTexts)
{
    const TableSpec* spec = tableSpecForType(type);
    ASSERT_EQ(read.size(), written.size()) << spec->name;
    for (std::size_t r = 0; r < written.size(); ++r) {
        ASSERT_EQ(read[r]->entityType(), type);
        for (int c = 0; c < spec->columnCount(); ++c) {
            const std::string where = std::string(spec->name) + "." + spec->columns[std::size_t(c)].name + " row " +
                                      std::to_string(r);
            const QVariant expected = written[r]->value(c);
            const QVariant actual = read[r]->value(c);
            ASSERT_EQ(expected.isValid(), actual.isValid()) << where;
            if (expected.isValid())
                expectSame(expected, actual, where);
            if (nullTexts && expected.typeId() == QMetaType::QString) {
                ASSERT_EQ(expected.toString().isNull(), actual.toString().isNull()) << where;
            }
        }
    }
}

} // namespace

TEST_F(EngineFixture, EveryTableRoundTripsEveryColumnKindAcrossReopen)
{
    std::map<int, std::vector<EntityList>> written;
    {
        DataBaseConnection db;
        openOk(db);
        for (int type : allTableTypes()) {
            const TableSpec* spec = tableSpecForType(type);
            EntityList rows;
            for (int variant = 0; variant < 2; ++variant) {
                EntityPtr row = DataBaseEntity::create(type);
                ASSERT_EQ(row->entityType(), type);
                row->setValue(0, QVariant(qlonglong(variant + 1)));
                for (int c = 1; c < spec->columnCount(); ++c)
                    row->setValue(c, sampleValue(spec->columns[std::size_t(c)].kind, c, variant));
                rows.push_back(row);
            }
            // A row holding only its key, and one holding empty (not none) text and data.
            rows.push_back(DataBaseEntity::createWithPrimaryKey(type, 3));
            EntityPtr empties = DataBaseEntity::createWithPrimaryKey(type, 4);
            for (int c = 1; c < spec->columnCount(); ++c) {
                const ColumnKind kind = spec->columns[std::size_t(c)].kind;
                if (kind == ColumnKind::Text)
                    empties->setValue(c, QString(QLatin1String("")));
                else if (kind == ColumnKind::Data)
                    empties->setValue(c, QByteArray(""));
                else if (kind == ColumnKind::Array)
                    empties->setValue(c, QVariantList());
            }
            rows.push_back(empties);
            ASSERT_EQ(db.addEntities(rows, type, nullptr), kCorvexOK) << db.lastError().message.toStdString();
            written[type].push_back(rows);
        }
    }
    DataBaseConnection db;
    openOk(db);
    for (int type : allTableTypes()) {
        EntityList read;
        ASSERT_EQ(db.getAllEntities(&read, type, nullptr, nullptr), kCorvexOK);
        expectRowsRead(written[type].front(), read, type, false);
    }
}

// A long read (a large library's catalog at a start) is made on several threads: every kind of
// value, none, and empty text or data still come back as written, each in its own row, in key
// order, whether a row falls in the first rows, in a whole batch or in the short last one.
TEST_F(EngineFixture, EveryColumnKindComesBackFromALongReadInOrder)
{
    constexpr int first = DataBaseConnection::kRowsBeforeThreads, batch = 2048;
    constexpr int n = first + 3 * batch + 5;
    DataBaseConnection db;
    openOk(db);
    // The tables that between them hold every kind of column.
    std::set<ColumnKind> kinds;
    for (int type : allTableTypes()) {
        const TableSpec* spec = tableSpecForType(type);
        const std::size_t before = kinds.size();
        for (int c = 0; c < spec->columnCount(); ++c)
            kinds.insert(spec->columns[std::size_t(c)].kind);
        if (kinds.size() == before)
            continue;
        EntityList rows;
        for (int k = 0; k < n; ++k) {
            EntityPtr row = DataBaseEntity::createWithPrimaryKey(type, qlonglong(k + 1));
            // The first batch of the threads holds empty texts only: no bytes at all.
            const int variant = k >= first && k < first + batch ? 3 : (k * 7) % 4;
            for (int c = 1; c < spec->columnCount(); ++c) {
                const ColumnKind kind = spec->columns[std::size_t(c)].kind;
                if (variant < 2)
                    row->setValue(c, sampleValue(kind, c, variant));
                else if (variant == 3 && kind == ColumnKind::Text)
                    row->setValue(c, QString(QLatin1String("")));
                else if (variant == 3 && kind == ColumnKind::Data)
                    row->setValue(c, QByteArray(""));
                else if (kind == ColumnKind::Integer && c == 1)
                    row->setValue(c, qlonglong(k) * 1000003);
            }
            rows.push_back(row);
        }
        ASSERT_EQ(db.addEntities(rows, type, nullptr), kCorvexOK) << db.lastError().message.toStdString();
        EntityList read;
        ASSERT_EQ(db.getAllEntities(&read, type, nullptr, nullptr), kCorvexOK);
        expectRowsRead(rows, read, type, true);
    }
    EXPECT_EQ(kinds.size(), 6u);
}

TEST_F(EngineFixture, UpdatesWriteTheListedColumnsOrWholeRowsWithNone)
{
    DataBaseConnection db;
    openOk(db);
    auto face = FaceTableEntity::entityWithPrimaryKey(1);
    face->setFileId(10);
    face->setPersonId(20);
    face->setLibraryIds(QVariantList{QVariant(qlonglong(5)), QVariant(qlonglong(6))});
    ASSERT_EQ(db.addEntities({face}, FaceTableEntity::kType, nullptr), kCorvexOK);

    // Only the file column is written, whatever else the row holds.
    auto change = FaceTableEntity::entityWithPrimaryKey(1);
    change->setFileId(11);
    const ColumnIndexes fileColumn{FaceTableEntity::kFileId};
    ASSERT_EQ(db.updateEntities({change}, FaceTableEntity::kType, &fileColumn, nullptr), kCorvexOK);
    EntityList read;
    ASSERT_EQ(db.getAllEntities(&read, FaceTableEntity::kType, nullptr, nullptr), kCorvexOK);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->value(FaceTableEntity::kFileId).toLongLong(), 11);
    EXPECT_EQ(read[0]->value(FaceTableEntity::kPersonId).toLongLong(), 20);
    EXPECT_EQ(read[0]->value(FaceTableEntity::kLibraryIds).toList().size(), 2);

    // A whole-row write stores none where the row holds none.
    ASSERT_EQ(db.updateEntities({change}, FaceTableEntity::kType, nullptr, nullptr), kCorvexOK);
    ASSERT_EQ(db.getAllEntities(&read, FaceTableEntity::kType, nullptr, nullptr), kCorvexOK);
    EXPECT_EQ(read[0]->value(FaceTableEntity::kFileId).toLongLong(), 11);
    EXPECT_FALSE(read[0]->value(FaceTableEntity::kPersonId).isValid());
    EXPECT_FALSE(read[0]->value(FaceTableEntity::kLibraryIds).isValid());

    // Writing a row that is not stored, or no column at all, changes nothing and is no failure.
    auto absent = FaceTableEntity::entityWithPrimaryKey(99);
    EXPECT_EQ(db.updateEntities({absent}, FaceTableEntity::kType, nullptr, nullptr), kCorvexOK);
    const ColumnIndexes none;
    EXPECT_EQ(db.updateEntities({face}, FaceTableEntity::kType, &none, nullptr), kCorvexOK);
    ASSERT_EQ(db.getAllEntities(&read, FaceTableEntity::kType, nullptr, nullptr), kCorvexOK);
    EXPECT_EQ(read.size(), 1u);
}

TEST_F(EngineFixture, FindsThousandsOfKeysOnceEachInKeyOrder)
{
    DataBaseConnection db;
    openOk(db);
    ASSERT_EQ(db.addEntities(fileRows(1, 5000), CommonBaseTableEntity::kType, nullptr), kCorvexOK);

    EntityList probe;
    std::vector<qint64> expected;
    QRandomGenerator rng(42);
    std::set<qint64> seen;
    for (int i = 0; i < 4000; ++i) {
        const qint64 key = rng.bounded(1, 6500); // some beyond the stored keys
        probe.push_back(CommonBaseTableEntity::entityWithPrimaryKey(QVariant(qlonglong(key))));
        if (key <= 5000 && seen.insert(key).second)
            expected.push_back(key);
    }
    std::sort(expected.begin(), expected.end());
    probe.push_back(CommonBaseTableEntity::entityWithPrimaryKey(QVariant())); // no key: finds nothing
    probe.push_back(nullptr);

    EntityList found;
    ASSERT_EQ(db.getEntities(&found, CommonBaseTableEntity::kType, nullptr, probe, 0, nullptr), kCorvexOK);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        ASSERT_EQ(found[i]->primaryKeyValue().toLongLong(), expected[i]);
        EXPECT_EQ(found[i]->value(CommonBaseTableEntity::kFileName).toString(), QStringLiteral("IMG_%1.JPG").arg(expected[i]));
    }

    // The key column alone.
    const ColumnIndexes keyOnly{0};
    ASSERT_EQ(db.getEntities(&found, CommonBaseTableEntity::kType, &keyOnly, probe, 0, nullptr), kCorvexOK);
    ASSERT_EQ(found.size(), expected.size());
    EXPECT_TRUE(found[0]->primaryKeyValue().isValid());
    EXPECT_FALSE(found[0]->value(CommonBaseTableEntity::kFileName).isValid());

    // Only the key column can be the target.
    EXPECT_EQ(db.getEntities(&found, CommonBaseTableEntity::kType, nullptr, probe, 3, nullptr), kCorvexInvalidArgument);
}

// Rows with the same folder share one string, neighbours or not; every row still reads back
// its own text, whether it differs in length, in one byte only, or is empty rather than none.
TEST_F(EngineFixture, RowsShareTheirEqualTextAndKeepTheirOwn)
{
    const QVariant folders[] = {QStringLiteral("/p/2024/a"), QStringLiteral("/p/2024/a"), QStringLiteral("/p/2024/b"),
                                QStringLiteral("/p/2024/b/c"), QString(""), QString(""), QVariant(),
                                QStringLiteral("/p/2024/b/c"), QStringLiteral("/p/日本"), QStringLiteral("/p/日本")};
    constexpr int n = int(std::size(folders));
    EntityList rows;
    for (int k = 0; k < n; ++k) {
        auto row = fileRow(k + 1);
        row->setFolderPath(folders[k]);
        rows.push_back(row);
    }
    DataBaseConnection db;
    openOk(db);
    ASSERT_EQ(db.addEntities(rows, CommonBaseTableEntity::kType, nullptr), kCorvexOK);

    EntityList all, byKey;
    ASSERT_EQ(db.getAllEntities(&all, CommonBaseTableEntity::kType, nullptr, nullptr), kCorvexOK);
    ASSERT_EQ(db.getEntities(&byKey, CommonBaseTableEntity::kType, nullptr, rows, 0, nullptr), kCorvexOK);
    for (const EntityList* read : {&all, &byKey}) {
        ASSERT_EQ(read->size(), std::size_t(n));
        for (int k = 0; k < n; ++k) {
            const QVariant v = (*read)[std::size_t(k)]->value(CommonBaseTableEntity::kFolderPath);
            EXPECT_EQ(v.isValid(), folders[k].isValid()) << k;
            EXPECT_EQ(v.toString(), folders[k].toString()) << k;
            EXPECT_EQ(v.typeId(), folders[k].typeId()) << k;
        }
        const auto text = [&](int k) { return (*read)[std::size_t(k)]->value(CommonBaseTableEntity::kFolderPath).toString(); };
        EXPECT_EQ(text(0).constData(), text(1).constData());
        EXPECT_EQ(text(8).constData(), text(9).constData());
        EXPECT_NE(text(1).constData(), text(2).constData());
        // Not neighbours: a row between them held another text.
        EXPECT_EQ(text(3).constData(), text(7).constData());
    }
}

// Past the first few thousand rows, a column whose texts all differ (file names) is read
// plainly while a folder column keeps sharing; both read back every row's own text.
TEST_F(EngineFixture, ManyRowsOfFoldersInAnyOrderAndDistinctNamesReadBackExactly)
{
    constexpr int n = 9000, kFolders = 7;
    EntityList rows;
    for (int k = 0; k < n; ++k) {
        auto row = fileRow(k + 1, QStringLiteral("IMG_%1.JPG").arg(k * 7919 % n));
        row->setFolderPath(QStringLiteral("/p/%1").arg(k * 3 % kFolders));
        rows.push_back(row);
    }
    DataBaseConnection db;
    openOk(db);
    ASSERT_EQ(db.addEntities(rows, CommonBaseTableEntity::kType, nullptr), kCorvexOK);
    EntityList all;
    ASSERT_EQ(db.getAllEntities(&all, CommonBaseTableEntity::kType, nullptr, nullptr), kCorvexOK);
    ASSERT_EQ(all.size(), std::size_t(n));
    const auto text = [&](int k, int column) { return all[std::size_t(k)]->value(column).toString(); };
    for (int k = 0; k < n; ++k) {
        ASSERT_EQ(text(k, CommonBaseTableEntity::kFileName), QStringLiteral("IMG_%1.JPG").arg(k * 7919 % n)) << k;
        ASSERT_EQ(text(k, CommonBaseTableEntity::kFolderPath), QStringLiteral("/p/%1").arg(k * 3 % kFolders)) << k;
    }
    EXPECT_EQ(text(n - 1, CommonBaseTableEntity::kFolderPath).constData(),
              text(n - 1 - kFolders, CommonBaseTableEntity::kFolderPath).constData());
}

TEST_F(EngineFixture, LargestValueIsNoneOnAnEmptyTable)
{
    DataBaseConnection db;
    openOk(db);
    QVariant max = 123;
    ASSERT_EQ(db.getMaxData(&max, PersonTableEntity::kType, -1), kCorvexOK);
    EXPECT_FALSE(max.isValid());

    auto a = PersonTableEntity::entityWithPrimaryKey(4);
    a->setPersonState(2);
    auto b = PersonTableEntity::entityWithPrimaryKey(9);
    b->setPersonState(1);
    ASSERT_EQ(db.addEntities({a, b}, PersonTableEntity::kType, nullptr), kCorvexOK);
    ASSERT_EQ(db.getMaxData(&max, PersonTableEntity::kType, -1), kCorvexOK);
    EXPECT_EQ(max.toLongLong(), 9);
    ASSERT_EQ(db.getMaxData(&max, PersonTableEntity::kType, PersonTableEntity::kPersonState), kCorvexOK);
    EXPECT_EQ(max.toLongLong(), 2);

    // Removing the largest key frees it.
    ASSERT_EQ(db.removeEntities({b}, PersonTableEntity::kType, nullptr), kCorvexOK);
    ASSERT_EQ(db.getMaxData(&max, PersonTableEntity::kType, -1), kCorvexOK);
    EXPECT_EQ(max.toLongLong(), 4);
    EXPECT_EQ(db.getMaxData(&max, PersonTableEntity::kType, 7), kCorvexInvalidArgument);
}

TEST_F(EngineFixture, VacuumShrinksTheFile)
{
    DataBaseConnection db;
    openOk(db);
    EntityList rows = fileRows(1, 20000);
    for (const EntityPtr& r : rows)
        r->setValue(CommonBaseTableEntity::kFolderPath, QString(300, QLatin1Char('p')));
    ASSERT_EQ(db.addEntities(rows, CommonBaseTableEntity::kType, nullptr), kCorvexOK);
    ASSERT_EQ(db.removeEntities(rows, CommonBaseTableEntity::kType, nullptr), kCorvexOK);
    // Closing moves the journal into the file, so the size before is the file's own.
    db.closeConnection();
    const qint64 before = fileSize();
    openOk(db);
    ASSERT_GT(before, 4 * 1024 * 1024);
    ASSERT_EQ(db.executeVacuumWithPath(m_path), kCorvexOK) << db.lastError().message.toStdString();
    const qint64 after = fileSize();
    EXPECT_LT(after, before / 10);
    // The catalog is still usable.
    ASSERT_EQ(db.addEntities({fileRow(1)}, CommonBaseTableEntity::kType, nullptr), kCorvexOK);
    EntityList read;
    ASSERT_EQ(db.getAllEntities(&read, CommonBaseTableEntity::kType, nullptr, nullptr), kCorvexOK);
    EXPECT_EQ(read.size(), 1u);
}

TEST_F(EngineFixture, VacuumOfAnotherFile)
{
    const QString other = m_dir.filePath(QStringLiteral("other"));
    {
        DataBaseConnection db;
        ASSERT_EQ(db.openConnectionWithPath(other), kCorvexOK);
        EntityList rows = fileRows(1, 5000);
        ASSERT_EQ(db.addEntities(rows, CommonBaseTableEntity::kType, nullptr), kCorvexOK);
        ASSERT_EQ(db.removeEntities(rows, CommonBaseTableEntity::kType, nullptr), kCorvexOK);
    }
    const qint64 before = QFileInfo(other).size();
    DataBaseConnection db;
    openOk(db);
    ASSERT_EQ(db.executeVacuumWithPath(other), kCorvexOK) << db.lastError().message.toStdString();
    EXPECT_LT(QFileInfo(other).size(), before);
}
