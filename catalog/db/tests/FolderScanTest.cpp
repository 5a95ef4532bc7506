// The library folder scan and the path lookups on real folders: reconciliation, media that
// are not mounted, big files, the first-start sample, path registration and removal.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/DBHelperUtility.h"
#include "catalog/objects/CorvexFileObject.h"
#include "platform/testsupport/TestSupport.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace fixtures;

namespace {

class FolderScan : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        setPreferences(true);
    }
    void TearDown() override
    {
        DBHelperUtility::setExtraRemovableMediaRoots({});
        CatalogTest::TearDown();
    }

    std::shared_ptr<CorvexFileObject> record(const QString& path)
    {
        return std::static_pointer_cast<CorvexFileObject>(fileAt(path));
    }
    qint64 idOf(const QString& path)
    {
        const auto r = record(path);
        return r ? intOf(r->fileId()) : -1;
    }
    void touch(const QString& name, int size = 8) { ASSERT_TRUE(writeJpeg(libraryFile(name), size, size)); }
    // A library of `count` small JPEGs in ten folders, registered.
    void registerManyFiles(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString path = libraryFile(QStringLiteral("%1/%2.jpg").arg(i % 10).arg(i));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            ASSERT_TRUE(testsupport::writeFile(path, QByteArray("\xff\xd8\xff\xd9", 4)));
        }
        m_helper->baseInfoRegister();
    }
};

TEST_F(FolderScan, RecordsFollowTheFilesAndKeepTheirIdentityWhileUnchanged)
{
    touch(QStringLiteral("a.jpg"));
    touch(QStringLiteral("b.jpg"));
    touch(QStringLiteral("c.jpg"));
    ASSERT_TRUE(QDir().mkpath(libraryFile(QStringLiteral("sub"))));
    touch(QStringLiteral("sub/d.jpg"));
    m_helper->baseInfoRegister();
    ASSERT_EQ(files().size(), 4u);
    const qint64 a = idOf(libraryFile(QStringLiteral("a.jpg")));
    const qint64 b = idOf(libraryFile(QStringLiteral("b.jpg")));
    record(libraryFile(QStringLiteral("a.jpg")))->setRating(QVariant::fromValue(qint64(4)));
    CorvexUtilWrapper::updateObjects({fileAt(libraryFile(QStringLiteral("a.jpg")))}, 1, nullptr);

    // Renamed outside the system, rewritten, deleted, added; then the next start.
    ASSERT_TRUE(QFile::rename(libraryFile(QStringLiteral("b.jpg")), libraryFile(QStringLiteral("b2.jpg"))));
    touch(QStringLiteral("c.jpg"), 30);
    ASSERT_TRUE(QFile::remove(libraryFile(QStringLiteral("sub/d.jpg"))));
    touch(QStringLiteral("e.jpg"));
    NotificationLog log;
    reopen();
    m_helper->baseInfoRegister();

    EXPECT_EQ(files().size(), 4u);
    EXPECT_EQ(idOf(libraryFile(QStringLiteral("a.jpg"))), a);
    EXPECT_EQ(intOf(record(libraryFile(QStringLiteral("a.jpg")))->rating()), 4);
    EXPECT_EQ(idOf(libraryFile(QStringLiteral("b.jpg"))), -1);
    EXPECT_NE(idOf(libraryFile(QStringLiteral("b2.jpg"))), -1);
    EXPECT_NE(b, -1);
    EXPECT_EQ(idOf(libraryFile(QStringLiteral("sub/d.jpg"))), -1);
    EXPECT_NE(idOf(libraryFile(QStringLiteral("e.jpg"))), -1);
    EXPECT_EQ(intOf(record(libraryFile(QStringLiteral("c.jpg")))->fileState()), 0);
    // The removal was announced; the path table leads to the new records.
    EXPECT_TRUE(log.states("update").contains(QStringLiteral("update file objects")));
    CorvexObjectPtr found;
    ASSERT_EQ(m_helper->getFileObjectFromPath(libraryFile(QStringLiteral("b2.jpg")), &found), kCatalogSuccess);
    EXPECT_EQ(found, fileAt(libraryFile(QStringLiteral("b2.jpg"))));
    // Letter case is part of a path here.
    ASSERT_EQ(m_helper->getFileObjectFromPath(libraryFile(QStringLiteral("A.JPG")), &found), kCatalogSuccess);
    EXPECT_FALSE(found);
}

TEST_F(FolderScan, LeavingTheLibraryRemovesRecordsButUnpluggedMediaKeepThem)
{
    const QString media = m_dir.filePath(QStringLiteral("media"));
    const QString disk = media + QStringLiteral("/DISK");
    ASSERT_TRUE(QDir().mkpath(disk));
    DBHelperUtility::setExtraRemovableMediaRoots({media});
    touch(QStringLiteral("home.jpg"));
    ASSERT_TRUE(writeJpeg(disk + QStringLiteral("/trip.jpg"), 8, 8));
    setPreferences(true, {library(), disk});
    m_helper->baseInfoRegister();
    ASSERT_EQ(files().size(), 2u);
    const qint64 trip = idOf(disk + QStringLiteral("/trip.jpg"));

    // Mounted and unchanged: the record stays.
    m_helper->baseInfoRegister();
    EXPECT_EQ(idOf(disk + QStringLiteral("/trip.jpg")), trip);
    // Unplugged: the record stays through scans, also with no managed folders at all.
    ASSERT_TRUE(QDir(disk).removeRecursively());
    m_helper->baseInfoRegister();
    EXPECT_EQ(idOf(disk + QStringLiteral("/trip.jpg")), trip);
    setPreferences(true, {QStringLiteral("/nonexistent-lumeno-folder")});
    m_helper->baseInfoRegister();
    EXPECT_EQ(idOf(disk + QStringLiteral("/trip.jpg")), trip);
    EXPECT_EQ(files().size(), 1u); // home.jpg left the library
}

TEST_F(FolderScan, FilesOfTwoGigabytesAndMoreKeepTheirRecord)
{
    const QString big = libraryFile(QStringLiteral("big.mov"));
    const int fd = ::open(QFile::encodeName(big).constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(3) << 30), 0); // sparse: takes no room
    ::close(fd);
    m_helper->baseInfoRegister();
    const auto first = record(big);
    ASSERT_TRUE(first);
    EXPECT_EQ(intOf(first->fileSize()), qint64(3) << 30);
    reopen();
    m_helper->baseInfoRegister();
    EXPECT_EQ(intOf(record(big)->fileId()), intOf(first->fileId()));
    // Its detail registration finds it (the sizes match): zeros under a movie's name, no
    // movie, done and kept as unsupported.
    EXPECT_EQ(m_helper->registDetailInfos(files(), 100, nullptr, nullptr), kCatalogSuccess);
    EXPECT_EQ(intOf(record(big)->fileState()), 40);
    EXPECT_EQ(intOf(record(big)->fileType()), 0);
}

TEST_F(FolderScan, AnUnreadableRecordIsExaminedAgainInPlace)
{
    touch(QStringLiteral("a.jpg"));
    m_helper->baseInfoRegister();
    auto a = record(libraryFile(QStringLiteral("a.jpg")));
    a->setFileState(QVariant::fromValue(qint64(-10)));
    a->setRating(QVariant::fromValue(qint64(5)));
    CorvexUtilWrapper::updateObjects({a}, 1, nullptr);
    reopen();
    m_helper->baseInfoRegister();
    const auto again = record(libraryFile(QStringLiteral("a.jpg")));
    EXPECT_EQ(intOf(again->fileId()), intOf(a->fileId()));
    EXPECT_EQ(intOf(again->fileState()), 0);
    EXPECT_EQ(intOf(again->rating()), 5);
}

TEST_F(FolderScan, TheFirstStartSampleIsSpreadOverTheLibrary)
{
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(testsupport::writeFile(libraryFile(QStringLiteral("f%1.jpg").arg(i, 4, 10, QLatin1Char('0'))), ""));
    m_helper->registerBaseInfo();
    std::vector<qint64> ids, sampled;
    for (const CorvexObjectPtr& f : files()) {
        ids.push_back(intOf(f->primaryKey()));
        if (intOf(std::static_pointer_cast<CorvexFileObject>(f)->fileState()) != 0)
            sampled.push_back(intOf(f->primaryKey()));
    }
    std::sort(ids.begin(), ids.end());
    std::sort(sampled.begin(), sampled.end());
    ASSERT_EQ(sampled.size(), 300u);
    for (std::size_t i = 0; i < sampled.size(); ++i)
        ASSERT_EQ(sampled[i], ids[i * 3]) << i;
    // Not a first start any more: another scan samples nothing.
    reopen();
    m_helper->registerBaseInfo();
    int changed = 0;
    for (const CorvexObjectPtr& f : files())
        changed += intOf(std::static_pointer_cast<CorvexFileObject>(f)->fileState()) != 0;
    EXPECT_EQ(changed, 300);
}

TEST_F(FolderScan, ASmallFirstStartRegistersEverythingUnlessAnalysisIsOff)
{
    for (int i = 0; i < 50; ++i)
        touch(QStringLiteral("s%1.jpg").arg(i));
    setPreferences(false);
    m_helper->registerBaseInfo();
    for (const CorvexObjectPtr& f : files())
        ASSERT_EQ(intOf(std::static_pointer_cast<CorvexFileObject>(f)->fileState()), 0);
    setPreferences(true);
    m_helper->registerBaseInfo();
    for (const CorvexObjectPtr& f : files())
        ASSERT_EQ(intOf(std::static_pointer_cast<CorvexFileObject>(f)->fileState()), 20);
}

// A first start fills each new record in one go: it must hold what the recording setters give
// an empty record, for every kind of file, in the library's root and in its folders.
TEST_F(FolderScan, AFirstStartsRecordsHoldWhatTheSettersGiveANewRecord)
{
    // Away from GMT, where the taken date is stored in its GMT form.
    const ScopedTimeZone zone("Asia/Tokyo");
    ASSERT_TRUE(QDir().mkpath(libraryFile(QStringLiteral("a/b"))));
    const QStringList names{QStringLiteral("root.jpg"), QStringLiteral("a/one.jpg"), QStringLiteral("a/b/two.JPG"),
                            QStringLiteral("a/clip.mov"), QStringLiteral("a/b/paper.pdf"), QStringLiteral("a/b/two.jpg")};
    for (const QString& name : names)
        ASSERT_TRUE(testsupport::writeFile(libraryFile(name), QByteArray("\xff\xd8\xff\xd9", 4)));
    // Another time and size on one file.
    ASSERT_TRUE(testsupport::writeFile(libraryFile(QStringLiteral("a/one.jpg")), QByteArray(5000, 'x')));
    struct timespec times[2] = {{1234567890, 0}, {1234567890, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(libraryFile(QStringLiteral("a/one.jpg"))).constData(), times, 0), 0);
    m_helper->baseInfoRegister();
    ASSERT_EQ(files().size(), std::size_t(names.size()));
    using Row = corvex::CommonBaseTableEntity;
    for (const QString& name : names) {
        const QString path = libraryFile(name);
        const auto made = record(path);
        ASSERT_TRUE(made) << path.toStdString();
        const std::optional<FileStat> stat = DBHelperUtility::getFileStat(path);
        ASSERT_TRUE(stat);
        CorvexFileObject expected;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        m_helper->setFileObject(expected, path.left(slash), path.mid(slash + 1),
                                DBHelperUtility::getCorvexFileType(path, m_helper->movieFileExtensions()), &*stat,
                                QDateTime(), QDateTime(), QDateTime(), nullptr);
        const std::vector<QVariant> got = made->dbEntity()->values();
        const std::vector<QVariant> want = expected.dbEntity()->values();
        for (int column = Row::kTakenDateTime; column <= Row::kFileState; ++column)
            EXPECT_EQ(got[std::size_t(column)], want[std::size_t(column)]) << path.toStdString() << " column " << column;
        // The path table leads to it.
        CorvexObjectPtr found;
        ASSERT_EQ(m_helper->getFileObjectFromPath(path, &found), kCatalogSuccess);
        EXPECT_EQ(found, made) << path.toStdString();
    }
}

// The catalog refuses the new records (as a full disk does): the scan says so, and neither a
// record nor a path entry is left of them; the next start makes them all.
TEST_F(FolderScan, AFirstStartWhoseRecordsCannotBeStoredLeavesNoRecordAndNoPathEntry)
{
    QStringList paths;
    for (int i = 0; i < 60; ++i) {
        const QString path = libraryFile(QStringLiteral("%1/%2.jpg").arg(i % 3).arg(i));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(testsupport::writeFile(path, QByteArray("\xff\xd8\xff\xd9", 4)));
        paths.append(path);
    }
    reopen("CREATE TRIGGER full BEFORE INSERT ON files WHEN (SELECT COUNT(*) FROM files) >= 40 "
           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
    m_helper->baseInfoRegister();
    EXPECT_TRUE(files().empty());
    EXPECT_TRUE(m_helper->lastRegistrationError().contains(QLatin1String("The records of 60 new files could not be stored")))
        << m_helper->lastRegistrationError().toStdString();
    for (const QString& path : paths) {
        CorvexObjectPtr found;
        m_helper->getFileObjectFromPath(path, &found);
        EXPECT_FALSE(found) << path.toStdString();
    }
    reopen("DROP TRIGGER full;");
    m_helper->baseInfoRegister();
    EXPECT_EQ(files().size(), std::size_t(paths.size()));
    for (const QString& path : paths) {
        CorvexObjectPtr found;
        ASSERT_EQ(m_helper->getFileObjectFromPath(path, &found), kCatalogSuccess);
        EXPECT_TRUE(found && found == fileAt(path)) << path.toStdString();
    }
}

TEST_F(FolderScan, PathRegistrationRegistersAtOnceAndKeepsOneEntryPerPath)
{
    m_helper->baseInfoRegister();
    touch(QStringLiteral("a.jpg"));
    touch(QStringLiteral("c.jpg"));
    ASSERT_TRUE(testsupport::writeFile(libraryFile(QStringLiteral("notes.txt")), "x"));
    const QStringList paths{libraryFile(QStringLiteral("a.jpg")), libraryFile(QStringLiteral("notes.txt")),
                            libraryFile(QStringLiteral("c.jpg"))};
    NotificationLog log;
    CorvexObjectList out;
    ASSERT_EQ(m_helper->registerFileObjectsFromPathArray(paths, &out), kCatalogSuccess);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], fileAt(paths[0]));
    EXPECT_EQ(out[1], nullptr);
    EXPECT_EQ(out[2], fileAt(paths[2]));
    // The lookup that picks files for detail registration stops at the path without a record.
    EXPECT_EQ(intOf(std::static_pointer_cast<CorvexFileObject>(out[0])->fileState()), 20);
    EXPECT_EQ(intOf(std::static_pointer_cast<CorvexFileObject>(out[2])->fileState()), 0);
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("update any objects")});
    // Registering a catalogued path again keeps its one record.
    CorvexObjectList again;
    ASSERT_EQ(m_helper->registerFileObjectsFromPathArray({paths[2]}, &again), kCatalogSuccess);
    EXPECT_EQ(again, CorvexObjectList{out[2]});
    EXPECT_EQ(files().size(), 2u);
}

TEST_F(FolderScan, LookupsByPathAndRemovalByPath)
{
    touch(QStringLiteral("a.jpg"));
    touch(QStringLiteral("c.jpg"));
    m_helper->baseInfoRegister();
    const QString a = libraryFile(QStringLiteral("a.jpg")), b = libraryFile(QStringLiteral("b.jpg")),
                  c = libraryFile(QStringLiteral("c.jpg"));
    OptionalCorvexObjectList out;
    ASSERT_EQ(m_helper->getFileObjectsFromPathsKeepArraySize({a, b, c}, true, true, &out), kCatalogSuccess);
    EXPECT_EQ(*out, (CorvexObjectList{fileAt(a), nullptr, fileAt(c)}));
    ASSERT_EQ(m_helper->getFileObjectsFromPaths({a, b, c}, true, &out), kCatalogSuccess);
    EXPECT_EQ(*out, (CorvexObjectList{fileAt(a), fileAt(c)}));
    ASSERT_EQ(m_helper->getFileObjectsFromPaths({a, b, c}, false, &out), kCatalogSuccess);
    EXPECT_EQ(*out, CorvexObjectList{fileAt(a)});
    ASSERT_EQ(m_helper->getFileObjectsFromPaths({b}, true, &out), kCatalogSuccess);
    EXPECT_FALSE(out);
    CorvexObjectPtr one;
    EXPECT_EQ(m_helper->getFileObjectFromPath(QString(), &one), kCatalogFailure);

    EXPECT_TRUE(m_helper->isManagedPath(libraryFile(QStringLiteral("2010/a.jpg"))));
    EXPECT_FALSE(m_helper->isManagedPath(library() + QStringLiteral("Old/a.jpg")));
    EXPECT_FALSE(m_helper->isManagedPath(library().toUpper() + QStringLiteral("/a.jpg")));

    NotificationLog log;
    EXPECT_EQ(m_helper->unregisterFileObjectsFromPaths({b}), kCatalogSuccess);
    EXPECT_TRUE(log.entries().isEmpty());
    EXPECT_EQ(m_helper->unregisterFileObjectsFromPaths({a, b}), kCatalogSuccess);
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("update file objects")});
    EXPECT_EQ(files().size(), 1u);
    ASSERT_EQ(m_helper->getFileObjectFromPath(a, &one), kCatalogSuccess);
    EXPECT_FALSE(one);
    EXPECT_TRUE(QFile::exists(a)); // the file itself is the user's
}

// A folder's listing takes its records from an index by folder: it follows every change of
// the path table, however the change comes.
TEST_F(FolderScan, AFolderLookupFindsTheFolderOwnRecordsAfterEveryChange)
{
    ASSERT_TRUE(QDir().mkpath(libraryFile(QStringLiteral("sub"))));
    touch(QStringLiteral("a.jpg"));
    touch(QStringLiteral("c.jpg"));
    touch(QStringLiteral("sub/d.jpg"));
    m_helper->baseInfoRegister();
    const auto inFolder = [this](const QString& folder) {
        QHash<QString, CorvexObjectPtr> found{{QStringLiteral("stale.jpg"), nullptr}};
        EXPECT_EQ(m_helper->getFileObjectsInFolder(folder, &found), kCatalogSuccess);
        return found;
    };
    const auto names = [&](const QString& folder) {
        const QHash<QString, CorvexObjectPtr> found = inFolder(folder);
        QStringList listed;
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            EXPECT_EQ(it.value(), fileAt(QDir(folder).filePath(it.key()))) << it.key().toStdString();
            listed.append(it.key());
        }
        listed.sort();
        return listed;
    };
    const QStringList both{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")};
    EXPECT_EQ(names(library()), both);
    EXPECT_EQ(names(library() + QLatin1Char('/')), both);
    EXPECT_EQ(names(libraryFile(QStringLiteral("sub"))), QStringList{QStringLiteral("d.jpg")});
    EXPECT_TRUE(inFolder(m_dir.path()).isEmpty());
    EXPECT_TRUE(inFolder(QString()).isEmpty());

    // A file the system has just written, one taken out, one renamed.
    touch(QStringLiteral("b.jpg"));
    CorvexObjectList out;
    ASSERT_EQ(m_helper->registerFileObjectsFromPathArray({libraryFile(QStringLiteral("b.jpg"))}, &out), kCatalogSuccess);
    EXPECT_EQ(names(library()), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    ASSERT_EQ(m_helper->unregisterFileObjectsFromPaths({libraryFile(QStringLiteral("a.jpg"))}), kCatalogSuccess);
    EXPECT_EQ(names(library()), (QStringList{QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    ASSERT_TRUE(QFile::rename(libraryFile(QStringLiteral("c.jpg")), libraryFile(QStringLiteral("e.jpg"))));
    ASSERT_EQ(m_helper->setFileName(fileAt(libraryFile(QStringLiteral("c.jpg"))), QStringLiteral("e.jpg")), kCatalogSuccess);
    EXPECT_EQ(names(library()), (QStringList{QStringLiteral("b.jpg"), QStringLiteral("e.jpg")}));
    // A file come in a folder listed empty before, and in one never listed.
    ASSERT_TRUE(QDir().mkpath(libraryFile(QStringLiteral("empty"))));
    ASSERT_TRUE(QDir().mkpath(libraryFile(QStringLiteral("unlisted"))));
    EXPECT_TRUE(names(libraryFile(QStringLiteral("empty"))).isEmpty());
    touch(QStringLiteral("empty/g.jpg"));
    touch(QStringLiteral("unlisted/h.jpg"));
    ASSERT_EQ(m_helper->registerFileObjectsFromPathArray(
                  {libraryFile(QStringLiteral("empty/g.jpg")), libraryFile(QStringLiteral("unlisted/h.jpg"))}, &out),
              kCatalogSuccess);
    EXPECT_EQ(names(libraryFile(QStringLiteral("empty"))), QStringList{QStringLiteral("g.jpg")});
    EXPECT_EQ(names(libraryFile(QStringLiteral("unlisted"))), QStringList{QStringLiteral("h.jpg")});
    ASSERT_EQ(m_helper->unregisterFileObjectsFromPaths({libraryFile(QStringLiteral("empty/g.jpg"))}), kCatalogSuccess);
    EXPECT_TRUE(names(libraryFile(QStringLiteral("empty"))).isEmpty());
    EXPECT_EQ(names(library()), (QStringList{QStringLiteral("b.jpg"), QStringLiteral("e.jpg")}));

    // A next scan makes the table anew.
    ASSERT_TRUE(QFile::remove(libraryFile(QStringLiteral("sub/d.jpg"))));
    touch(QStringLiteral("sub/f.jpg"));
    m_helper->baseInfoRegister();
    EXPECT_EQ(names(libraryFile(QStringLiteral("sub"))), QStringList{QStringLiteral("f.jpg")});
    EXPECT_EQ(names(library()), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("e.jpg")}));
}

TEST_F(FolderScan, BesideTheWindowAWriterWaitsForTheScanAndALookupFindsTheLoadedRecord)
{
    touch(QStringLiteral("a.jpg"));
    touch(QStringLiteral("b.jpg"));
    m_helper->baseInfoRegister();
    // The next start, b.jpg gone and c.jpg come meanwhile: the scan changes the records.
    ASSERT_TRUE(QFile::remove(libraryFile(QStringLiteral("b.jpg"))));
    touch(QStringLiteral("c.jpg"));
    reopen();
    const QString a = libraryFile(QStringLiteral("a.jpg"));
    const CorvexObjectPtr loaded = fileAt(a);
    ASSERT_TRUE(loaded);

    m_helper->beginBaseInfoRegistration();
    // A lookup made as the scan begins (the folder view listing the folder it shows) is
    // answered from the records as loaded, not from an empty table.
    auto lookup = std::async(std::launch::async, [&] {
        CorvexObjectPtr found;
        m_helper->getFileObjectFromPath(a, &found);
        return found;
    });
    // A writer (the record renamed) does not go beside the scan: the scan would take the
    // renamed record for one whose file is gone, and put back the old name's entry. The file
    // itself is renamed once the record is.
    const QString a2 = libraryFile(QStringLiteral("a2.jpg"));
    auto writer = std::async(std::launch::async, [&] { return m_helper->setFileName(loaded, QStringLiteral("a2.jpg")); });
    EXPECT_EQ(writer.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // The lookup is let go once the scan has put the loaded table in place; the scan is not
    // over until it has its answer, so the writer cannot rename the record before the lookup.
    bool answered = false;
    std::thread scan([&] {
        m_helper->runBaseInfoRegistration([&] {
            m_helper->baseInfoRegister();
            answered = lookup.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        });
    });
    scan.join();
    ASSERT_TRUE(answered) << "the lookup waited past the scan";
    EXPECT_EQ(lookup.get(), loaded);
    // After the scan the lookups answer from its table, not the loaded one.
    CorvexObjectPtr gone, come;
    ASSERT_EQ(m_helper->getFileObjectFromPath(libraryFile(QStringLiteral("b.jpg")), &gone), kCatalogSuccess);
    EXPECT_FALSE(gone);
    ASSERT_EQ(m_helper->getFileObjectFromPath(libraryFile(QStringLiteral("c.jpg")), &come), kCatalogSuccess);
    EXPECT_TRUE(come);
    ASSERT_EQ(writer.get(), kCatalogSuccess);
    ASSERT_TRUE(QFile::rename(a, a2));
    EXPECT_EQ(files().size(), 2u);
    CorvexObjectPtr found;
    ASSERT_EQ(m_helper->getFileObjectFromPath(a2, &found), kCatalogSuccess);
    EXPECT_EQ(found, loaded);
    ASSERT_EQ(m_helper->getFileObjectFromPath(a, &found), kCatalogSuccess);
    EXPECT_FALSE(found);
    // The next start finds the record where its file is.
    reopen();
    m_helper->baseInfoRegister();
    EXPECT_EQ(idOf(a2), intOf(std::static_pointer_cast<CorvexFileObject>(loaded)->fileId()));
}

// A next start whose scan compares while the load still makes the records' objects (the
// load held once it has handed over the file rows): an unchanged library is told from the
// rows alone, without waiting for the load; any change is reconciled with the records.
TEST_F(FolderScan, ANextStartIsToldUnchangedFromTheLoadedRowsAndReconcilesAnyChange)
{
    const QString a = libraryFile(QStringLiteral("a.jpg"));
    const QString b = libraryFile(QStringLiteral("b.jpg"));
    const QString c = libraryFile(QStringLiteral("sub/c.jpg"));
    const QString d = libraryFile(QStringLiteral("d.jpg"));
    touch(QStringLiteral("a.jpg"));
    touch(QStringLiteral("b.jpg"));
    ASSERT_TRUE(QDir().mkpath(libraryFile(QStringLiteral("sub"))));
    touch(QStringLiteral("sub/c.jpg"));
    m_helper->baseInfoRegister();
    record(a)->setRating(QVariant::fromValue(qint64(4)));
    ASSERT_EQ(CorvexUtilWrapper::updateObjects({fileAt(a)}, 1, nullptr), kCatalogSuccess);
    const qint64 idA = idOf(a), idB = idOf(b);

    struct Case {
        const char* what;
        std::function<void()> change; // on the files, before the start
        const char* sql;              // on the closed catalog
        bool unchanged;
        std::function<void()> check;
        std::function<void()> afterLoad = {}; // a write once the load is over, before the scan
    };
    const std::vector<Case> cases = {
        {"nothing changed", {}, nullptr, true,
         [&] {
             EXPECT_EQ(files().size(), 3u);
             EXPECT_EQ(idOf(a), idA);
             EXPECT_EQ(intOf(record(a)->rating()), 4);
         }},
        {"a file rewritten in place", [&] { touch(QStringLiteral("b.jpg"), 40); }, nullptr, false,
         [&] {
             EXPECT_EQ(idOf(b), idB);
             EXPECT_EQ(intOf(record(b)->fileSize()), QFileInfo(b).size());
         }},
        {"a file gone", [&] { ASSERT_TRUE(QFile::remove(c)); }, nullptr, false,
         [&] {
             EXPECT_FALSE(record(c));
             EXPECT_EQ(files().size(), 2u);
         }},
        {"a file come", [&] { touch(QStringLiteral("d.jpg")); }, nullptr, false, [&] { EXPECT_TRUE(record(d)); }},
        {"a record found unreadable before", {}, "UPDATE files SET fileState = -10 WHERE fileName = 'a.jpg'", false,
         [&] {
             EXPECT_EQ(idOf(a), idA);
             EXPECT_EQ(intOf(record(a)->fileState()), 0);
         }},
        {"a record outside the library", {}, "UPDATE files SET folderPath = '/elsewhere' WHERE fileName = 'b.jpg'",
         false,
         [&] {
             EXPECT_EQ(files().size(), 3u);
             ASSERT_TRUE(record(b));
             EXPECT_NE(idOf(b), idB);
         }},
        // The rows read by the load are not the records any more.
        {"a record renamed after the load", {}, nullptr, false,
         [&] {
             EXPECT_FALSE(record(libraryFile(QStringLiteral("a3.jpg"))));
             EXPECT_TRUE(record(a));
             EXPECT_EQ(files().size(), 3u);
         },
         [&] { ASSERT_EQ(m_helper->setFileName(fileAt(a), QStringLiteral("a3.jpg")), kCatalogSuccess); }},
        {"nothing changed, the load over first", {}, nullptr, true, [&] { EXPECT_EQ(files().size(), 3u); },
         [] {}},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.what);
        if (step.change)
            step.change();
        const bool hold = !step.afterLoad;
        CatalogContext::holdLoadsAfterFileRows(hold);
        m_helper->terminateDB();
        m_helper->terminateMNL();
        CORVEXHelper::terminate();
        if (step.sql)
            runSql(QDir(data()).filePath(QStringLiteral("imgdata")), step.sql);
        m_helper = CORVEXHelper::instance();
        m_helper->initializeDBWithPath(QDir(data()).filePath(QStringLiteral("imgdata")));
        setPreferences(true);
        if (step.afterLoad) {
            ASSERT_TRUE(m_helper->isCatalogOpen()) << m_helper->catalogOpenError().toStdString();
            step.afterLoad();
        }
        m_helper->beginBaseInfoRegistration();
        m_helper->runBaseInfoRegistration([&] { m_helper->baseInfoRegister(); });
        // Told from the rows, the scan ends with the load still held; otherwise it waited for it.
        EXPECT_EQ(CatalogContext::heldLoads(), hold && step.unchanged ? 1 : 0);
        EXPECT_TRUE(m_helper->baseInfoRegisteredComplete());
        CatalogContext::holdLoadsAfterFileRows(false);
        ASSERT_TRUE(m_helper->isCatalogOpen()) << m_helper->catalogOpenError().toStdString();
        EXPECT_EQ(m_helper->lastScanChangedFiles(), !step.unchanged);
        step.check();
        // The lookups answer from the records' table, whichever way the scan went.
        for (const CorvexObjectPtr& file : files()) {
            CorvexObjectPtr found;
            const QString path = CatalogContext::filePathOf(file.get());
            ASSERT_EQ(m_helper->getFileObjectFromPath(path, &found), kCatalogSuccess);
            EXPECT_EQ(found, file) << path.toStdString();
        }
    }
}

TEST_F(FolderScan, BesideTheWindowAPauseDoesNotWaitForTheScan)
{
    // A menu or a dialog pauses registration: the window must not freeze for the scan.
    m_helper->beginBaseInfoRegistration();
    auto pause = std::async(std::launch::async, [&] {
        m_helper->stopBackgroundRegistering();
        m_helper->startBackgroundRegistering();
        return true;
    });
    const bool answered = pause.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    m_helper->runBaseInfoRegistration([&] { m_helper->baseInfoRegister(); });
    EXPECT_TRUE(answered);
    pause.wait();
}

TEST_F(FolderScan, AScanCancelledAtTheQuitChangesNothing)
{
    touch(QStringLiteral("a.jpg"));
    touch(QStringLiteral("b.jpg"));
    m_helper->baseInfoRegister();
    ASSERT_TRUE(QFile::remove(libraryFile(QStringLiteral("a.jpg"))));
    touch(QStringLiteral("c.jpg"));
    reopen();
    // The quit comes before the walk has been through the folders: what it did not reach is
    // not taken for gone, and nothing new is recorded.
    m_helper->beginBaseInfoRegistration();
    m_helper->cancelBaseInfoRegistration();
    m_helper->runBaseInfoRegistration([&] { m_helper->registerBaseInfo(); });
    EXPECT_EQ(files().size(), 2u);
    EXPECT_TRUE(record(libraryFile(QStringLiteral("a.jpg"))));
    EXPECT_FALSE(record(libraryFile(QStringLiteral("c.jpg"))));
    EXPECT_FALSE(m_helper->baseInfoRegisteredComplete());
}

TEST_F(FolderScan, ALargeLibraryInManyFoldersIsReconciledLikeASmallOne)
{
    // Enough files and folders for the walk and the judgement of the records to go side by
    // side; the files need only be there (the scan reads no content).
    constexpr int kFolders = 8, kPerFolder = 1300;
    const auto name = [](int folder, int n) { return QStringLiteral("f%1/IMG_%2.jpg").arg(folder).arg(n, 4, 10, QLatin1Char('0')); };
    for (int folder = 0; folder < kFolders; ++folder) {
        ASSERT_TRUE(QDir().mkpath(libraryFile(QStringLiteral("f%1/deeper").arg(folder))));
        for (int n = 0; n < kPerFolder; ++n) {
            QFile file(libraryFile(name(folder, n)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("f%1/deeper/x.jpg").arg(folder)), 8, 8));
    }
    m_helper->baseInfoRegister();
    ASSERT_EQ(files().size(), size_t(kFolders * (kPerFolder + 1)));
    const qint64 kept = idOf(libraryFile(name(5, 7)));
    ASSERT_NE(kept, -1);

    // A folder gone, a file rewritten, files added, then the next start.
    ASSERT_TRUE(QDir(libraryFile(QStringLiteral("f3"))).removeRecursively());
    const QString changed = libraryFile(name(6, 9));
    const qint64 changedId = idOf(changed);
    touch(name(6, 9), 30);
    for (int n = 0; n < 50; ++n) {
        QFile file(libraryFile(QStringLiteral("f0/new_%1.jpg").arg(n)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    reopen();
    m_helper->baseInfoRegister();
    EXPECT_EQ(files().size(), size_t((kFolders - 1) * (kPerFolder + 1) + 50));
    EXPECT_EQ(idOf(libraryFile(name(5, 7))), kept);
    EXPECT_EQ(idOf(libraryFile(name(3, 7))), -1);
    // The rewritten file keeps its record, to be examined again.
    EXPECT_EQ(idOf(changed), changedId);
    EXPECT_EQ(intOf(record(changed)->fileState()), 0);
    // The path table holds every record and nothing else.
    CorvexObjectPtr found;
    for (const QString& path : {libraryFile(name(5, 7)), libraryFile(QStringLiteral("f7/deeper/x.jpg")),
                                libraryFile(QStringLiteral("f0/new_49.jpg")), changed}) {
        ASSERT_EQ(m_helper->getFileObjectFromPath(path, &found), kCatalogSuccess);
        EXPECT_EQ(found, fileAt(path)) << path.toStdString();
        EXPECT_TRUE(found) << path.toStdString();
    }
    ASSERT_EQ(m_helper->getFileObjectFromPath(libraryFile(name(3, 7)), &found), kCatalogSuccess);
    EXPECT_FALSE(found);
    EXPECT_EQ(m_helper->fileHashTable().size(), qsizetype(files().size()));
}

// The records are read into the caches aside of the thread that opens the catalog: whatever
// comes before they are whole, from that thread or another, waits for them.
TEST_F(FolderScan, CallsMadeWhileTheRecordsLoadWaitForThem)
{
    setPreferences(false);
    constexpr int kFiles = 4000;
    registerManyFiles(kFiles);
    ASSERT_EQ(files().size(), size_t(kFiles));
    touch(QStringLiteral("new.jpg"));
    const QString db = QDir(data()).filePath(QStringLiteral("imgdata"));
    const struct {
        const char* name;
        std::function<void()> call;
        size_t records;
    } cases[] = {
        {"the records read on the opening thread", [] {}, kFiles},
        // The start's scan finds every record it knows and adds the one new file only.
        {"the start-up scan on a thread of its own", [this] { std::thread([this] { m_helper->baseInfoRegister(); }).join(); },
         kFiles + 1},
        // The lookups of the first screen answer from the records as loaded, not from the
        // table of the catalog opened before.
        {"a record looked up by its path on another thread", [this] {
             CorvexObjectPtr found;
             std::thread([&] {
                 EXPECT_EQ(m_helper->getFileObjectFromPath(libraryFile(QStringLiteral("3/3.jpg")), &found), kCatalogSuccess);
             }).join();
             EXPECT_TRUE(found);
             EXPECT_EQ(found, fileAt(libraryFile(QStringLiteral("3/3.jpg"))));
         }, kFiles + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_helper->terminateDB();
        m_helper->initializeDBWithPath(db);
        c.call();
        EXPECT_EQ(files().size(), c.records);
        EXPECT_TRUE(record(libraryFile(QStringLiteral("3/3.jpg"))));
        EXPECT_TRUE(m_helper->isCatalogOpen());
    }
    EXPECT_TRUE(record(libraryFile(QStringLiteral("new.jpg"))));
    reopen();
    EXPECT_EQ(files().size(), size_t(kFiles + 1));
}

// Damage inside the records is found by their load, made aside: the opening still says so.
TEST_F(FolderScan, RecordsThatCannotBeLoadedLeaveTheCatalogClosedAndSayWhy)
{
    setPreferences(false);
    registerManyFiles(4000);
    m_helper->terminateDB();
    const QString db = QDir(data()).filePath(QStringLiteral("imgdata"));
    QByteArray bytes = testsupport::readFile(db);
    ASSERT_GT(bytes.size(), 64 * 4096);
    // The pages of the tables' rows, not the first pages that hold the table layout.
    for (qsizetype i = 32 * 4096; i < bytes.size(); ++i)
        bytes[i] = char(0x5a);
    ASSERT_TRUE(testsupport::writeFile(db, bytes));
    m_helper->initializeDBWithPath(db);
    EXPECT_FALSE(m_helper->isCatalogOpen());
    EXPECT_TRUE(m_helper->catalogOpenError().contains(QStringLiteral("damaged"))) << m_helper->catalogOpenError().toStdString();
    EXPECT_EQ(testsupport::readFile(db), bytes);
}

TEST(FolderScanOpen, ACatalogThatCannotBeOpenedSaysWhyAndTouchesNothing)
{
    QTemporaryDir dir;
    const QString library = dir.filePath(QStringLiteral("library"));
    ASSERT_TRUE(QDir().mkpath(library));
    ASSERT_TRUE(writeJpeg(library + QStringLiteral("/a.jpg"), 8, 8));
    const QString db = dir.filePath(QStringLiteral("imgdata"));
    const QByteArray garbage(4096, 'x');
    ASSERT_TRUE(testsupport::writeFile(db, garbage));
    CORVEXHelper* helper = CORVEXHelper::instance();
    helper->initializeDBWithPath(db);
    EXPECT_FALSE(helper->isCatalogOpen());
    EXPECT_FALSE(helper->catalogOpenError().isEmpty());
    helper->baseInfoRegister();
    OptionalCorvexObjectList out;
    EXPECT_EQ(helper->getFileObjects(&out), kCatalogFailure);
    EXPECT_EQ(testsupport::readFile(db), garbage);
    EXPECT_TRUE(QFile::exists(library + QStringLiteral("/a.jpg")));
    helper->terminateDB();
    CORVEXHelper::terminate();
}

} // namespace
