// The file service on a catalog context alone, the other domains stood in for: lookups wait
// while the load makes the path table and answer one entry a path as asked, a rename moves
// the record in the path table (and, refused by the catalog, keeps it findable by its stored
// name), a move keeps the record inside the library and hands what leaves to the removal and
// what enters to the registration, and a deleted folder takes only the records below it.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FileOperationInfo.h"
#include "catalog/db/FileService.h"
#include "catalog/objects/CorvexFileObject.h"

#include <QDir>

#include <algorithm>
#include <chrono>
#include <future>

using namespace fixtures;

namespace {

// Exercises FileService on a bare catalog context, with its links to the other domains replaced by
// small lambdas. Those for removal and registration only note what they were given, so a test can
// read from m_unregistered and m_registered what the service passed on. Lookups go through the
// path table, which the tests fill themselves, while storedAt reads the catalog directly;
// comparing both shows whether memory and database agree. The service is built on the context and
// must be dropped before that context is closed.
class FileServiceTest : public ContextTest {
protected:
    void SetUp() override
    {
        ContextTest::SetUp();
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("library/sub")));
        makeService();
    }
    // The service goes first, because it was built on the context that the base class takes down.
    void TearDown() override
    {
        m_service.reset();
        ContextTest::TearDown();
    }

    // The library is the only managed folder, and that is what decides whether a path counts as
    // inside or outside. Several lambdas capture the fixture, so the service must not outlive it.
    void makeService()
    {
        FileService::Domains d;
        d.managedFolders = [this] { return QStringList{library()}; };
        d.movieFileExtensions = [] { return QStringList{QStringLiteral("mov"), QStringLiteral("mp4")}; };
        // Nothing is really removed: the records are collected and 0 reports success, so the
        // catalog keeps them after a test has unregistered them.
        d.unregisterFileObjects = [this](const CorvexObjectList& files, UpdateCorvexObjects*) {
            m_unregistered.insert(m_unregistered.end(), files.begin(), files.end());
            return 0u;
        };
        d.registerFileObjectsFromPaths = [this](const QStringList& paths, OptionalCorvexObjectList*) {
            m_registered += paths;
            return 0u;
        };
        // These two do nothing and do not touch m_stops or m_starts, the counters the tests check.
        d.stopBackgroundRegistering = [] {};
        d.startBackgroundRegistering = [] {};
        d.registDetailInfos = [](const CorvexObjectList&, int, const FileService::CancelWord*, UpdateCorvexObjects*) {
            return 0u;
        };
        d.setFileInfo = [](CorvexFileObject&, CorvexFileObjectInfo*, DetailInfoCorvexObject*, bool,
                           UpdateCorvexObjects*) { return 0u; };
        d.getFaceObjectsWithFile = [](const CorvexObjectPtr&, OptionalCorvexObjectList*) { return 0u; };
        d.waitForBaseInfoRegistration = [] {};
        m_service = std::make_unique<FileService>(*m_context, std::move(d));
    }
    // Closes and opens the catalog again (running `sql` on it meanwhile), the service anew.
    void reopenWith(const char* sql = nullptr)
    {
        // The old service must be gone before its context is replaced. Path table entries and
        // record pointers from before do not carry over; callers fetch the record with storedAt
        // and enter it again if they need lookups.
        m_service.reset();
        reopen(sql);
        makeService();
    }

    QString library() const { return m_dir.filePath(QStringLiteral("library")); }
    QString libraryFile(const QString& name) const { return QDir(library()).filePath(name); }
    // A stored record of `folder`/`name`, in the path table.
    CorvexObjectPtr catalogued(const QString& folder, const QString& name)
    {
        const CorvexObjectPtr file = addFileRecord(folder, name);
        // The entry is keyed by the hash of the full path, not by folder and name separately. The
        // test for deleted folders calls addFileRecord alone, so it does without this entry.
        m_service->setHashEntry(DBHelperUtility::createUppercaseFileHashString(QDir(folder).filePath(name)), file);
        return file;
    }
    // A path without a record is not an error: the call must still return 0, and only the null
    // pointer tells.
    CorvexObjectPtr byPath(const QString& path) const
    {
        CorvexObjectPtr file;
        EXPECT_EQ(m_service->getFileObjectFromPath(path, &file), 0u);
        return file;
    }
    // The stored record of `folder`/`name` as the catalog gives it.
    CorvexObjectPtr storedAt(const QString& folder, const QString& name) const
    {
        OptionalCorvexObjectList all;
        EXPECT_EQ(CorvexUtilWrapper::getObjects(&all, kCorvexFileObjectType), 0u);
        for (const CorvexObjectPtr& o : all.value_or(CorvexObjectList{})) {
            const auto f = as<CorvexFileObject>(o);
            if (f->folderPath().toString() == folder && f->fileName().toString() == name)
                return o;
        }
        return nullptr;
    }
    static std::shared_ptr<FileOperationInfo> pair(const QString& from, const QString& to)
    {
        auto info = std::make_shared<FileOperationInfo>();
        info->setSourcePath(from);
        info->setDestinationPath(to);
        return info;
    }

    std::unique_ptr<FileService> m_service;
    // Both lists grow with every call and are not cleared in between, so a check covers everything
    // handed on since the test began.
    CorvexObjectList m_unregistered;
    QStringList m_registered;
};

TEST_F(FileServiceTest, LookupsWaitWhileTheLoadMakesThePathTableAndAnswerOneEntryAPathAsAsked)
{
    const CorvexObjectPtr a = catalogued(library(), QStringLiteral("a.jpg"));
    const CorvexObjectPtr b = catalogued(library(), QStringLiteral("b.jpg"));
    const QString missing = libraryFile(QStringLiteral("none.jpg"));

    {
        // The flag is set under the table lock, as lookups on other threads depend on it. It plays
        // the part of a load in progress.
        std::unique_lock guard(m_context->tableLock());
        m_context->pathTableLoading() = true;
    }
    auto lookup = std::async(std::launch::async, [&] { return byPath(libraryFile(QStringLiteral("a.jpg"))); });
    // A timeout means the lookup is still waiting. This has to stay an EXPECT: leaving the test
    // here would destroy the future, whose destructor waits for a lookup that nobody would release
    // any more.
    EXPECT_EQ(lookup.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    {
        std::unique_lock guard(m_context->tableLock());
        m_context->pathTableLoading() = false;
    }
    // The flag is cleared under the lock first and the waiters are woken afterwards; without the
    // wake-up the lookup could sleep on although the table is ready.
    m_context->pathTableReady().notify_all();
    EXPECT_EQ(lookup.get(), a);

    const QStringList paths{libraryFile(QStringLiteral("a.jpg")), missing, libraryFile(QStringLiteral("b.jpg"))};
    // The missing path stands in the middle, so the rows differ visibly. Keeping the size puts a
    // null in its place and results line up with the paths by index; otherwise it is dropped. When
    // errors are not ignored and the first path already fails, there is no list at all, even if
    // the size was to be kept.
    const struct {
        QStringList paths;
        bool ignoreError;
        bool keepSize;
        std::optional<CorvexObjectList> expected;
    } cases[] = {
        {paths, true, true, CorvexObjectList{a, nullptr, b}},
        {paths, true, false, CorvexObjectList{a, b}},
        // Without ignoring, the walk ends at the first path without a record.
        {paths, false, false, CorvexObjectList{a}},
        {{missing}, true, true, CorvexObjectList{nullptr}},
        {{missing}, false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        // Starts out filled, so the row expecting no list also proves that an old result is
        // cleared.
        OptionalCorvexObjectList found = CorvexObjectList{a};
        EXPECT_EQ(m_service->getFileObjectsFromPathsKeepArraySize(c.paths, c.ignoreError, c.keepSize, &found), 0u);
        EXPECT_EQ(found, c.expected) << c.paths.join(QLatin1Char(' ')).toStdString() << " " << c.ignoreError << " "
                                     << c.keepSize;
    }
}

// Renames once with success, then with names that are refused at once, then against a database
// that rejects the update. After each refusal the object must still carry its last stored name.
TEST_F(FileServiceTest, ARenameMovesTheRecordInThePathTableAndOneTheCatalogRefusesKeepsItsStoredName)
{
    const CorvexObjectPtr a = catalogued(library(), QStringLiteral("a.jpg"));
    NotificationLog log;
    ASSERT_EQ(m_service->setFileName(a, QStringLiteral("b.jpg")), 0u);
    EXPECT_EQ(byPath(libraryFile(QStringLiteral("b.jpg"))), a);
    EXPECT_EQ(byPath(libraryFile(QStringLiteral("a.jpg"))), nullptr);
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("update file objects")});
    EXPECT_EQ(m_stops, 1);
    EXPECT_EQ(m_starts, 1);

    for (const char* name : {"x/y", "..", ".", ""}) {
        EXPECT_EQ(m_service->setFileName(a, QString::fromLatin1(name)), kCatalogFailure) << name;
        EXPECT_EQ(as<CorvexFileObject>(a)->fileName().toString(), QStringLiteral("b.jpg"));
    }
    // The count is still 1, so bad names are turned down before background registering is stopped.
    EXPECT_EQ(m_stops, 1);

    reopenWith("CREATE TRIGGER refuse_file_update BEFORE UPDATE ON files BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const CorvexObjectPtr stored = storedAt(library(), QStringLiteral("b.jpg"));
    ASSERT_NE(stored, nullptr);
    // The reopened catalog needs the path entry again; without it the lookups below would say
    // nothing about the failed rename.
    m_service->setHashEntry(DBHelperUtility::createUppercaseFileHashString(libraryFile(QStringLiteral("b.jpg"))),
                            stored);
    EXPECT_NE(m_service->setFileName(stored, QStringLiteral("c.jpg")), 0u);
    // Name and path table must both be back at b.jpg. A leftover c.jpg in either would make memory
    // disagree with the row in the database.
    EXPECT_EQ(as<CorvexFileObject>(stored)->fileName().toString(), QStringLiteral("b.jpg"));
    EXPECT_EQ(byPath(libraryFile(QStringLiteral("b.jpg"))), stored);
    EXPECT_EQ(byPath(libraryFile(QStringLiteral("c.jpg"))), nullptr);
}

TEST_F(FileServiceTest, AMoveKeepsTheRecordInTheLibraryAndHandsWhatLeavesAndEntersOn)
{
    const CorvexObjectPtr a = catalogued(library(), QStringLiteral("a.jpg"));
    const CorvexObjectPtr b = catalogued(library(), QStringLiteral("b.jpg"));
    const QString moved = libraryFile(QStringLiteral("sub/a.jpg"));
    ASSERT_TRUE(writeJpeg(moved, 16, 16));
    const QString outside = m_dir.filePath(QStringLiteral("b.jpg"));

    const QString arriving = libraryFile(QStringLiteral("c.jpg"));
    // One call covers all three cases: a.jpg stays inside, b.jpg leaves, c.jpg arrives. Only the
    // destination of a.jpg has been written to disk.
    ASSERT_EQ(m_service->moveFiles({pair(libraryFile(QStringLiteral("a.jpg")), moved),
                                    pair(libraryFile(QStringLiteral("b.jpg")), outside),
                                    pair(m_dir.filePath(QStringLiteral("c.jpg")), arriving)}),
              0u);
    EXPECT_EQ(byPath(moved), a);
    EXPECT_EQ(byPath(libraryFile(QStringLiteral("a.jpg"))), nullptr);
    EXPECT_EQ(m_unregistered, CorvexObjectList{b});
    EXPECT_EQ(m_registered, QStringList{arriving});
    // The whole batch is wrapped in one stop and one start, not one for each pair.
    EXPECT_EQ(m_stops, 1);
    EXPECT_EQ(m_starts, 1);

    // The same record, stored at its new place.
    const qint64 id = idOf(a);
    reopenWith();
    const CorvexObjectPtr stored = storedAt(QDir(library()).filePath(QStringLiteral("sub")), QStringLiteral("a.jpg"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(idOf(stored), id);
    EXPECT_EQ(storedAt(library(), QStringLiteral("a.jpg")), nullptr);
}

TEST_F(FileServiceTest, ADeletedFolderTakesOnlyTheRecordsBelowIt)
{
    const CorvexObjectPtr inside = addFileRecord(libraryFile(QStringLiteral("sub")), QStringLiteral("a.jpg"));
    const CorvexObjectPtr deeper = addFileRecord(libraryFile(QStringLiteral("sub/deeper")), QStringLiteral("b.jpg"));
    // These three must survive: sub2 only shares its first letters with sub, d.jpg lies above it,
    // and the last folder has the same name but stands outside the library.
    addFileRecord(libraryFile(QStringLiteral("sub2")), QStringLiteral("c.jpg"));
    addFileRecord(library(), QStringLiteral("d.jpg"));
    addFileRecord(m_dir.filePath(QStringLiteral("sub")), QStringLiteral("e.jpg"));

    NotificationLog log;
    // The folder with a trailing "/", and one outside the library.
    const QStringList folders{libraryFile(QStringLiteral("sub/")), m_dir.filePath(QStringLiteral("sub"))};
    ASSERT_EQ(m_service->deleteDirectories(folders), 0u);
    QList<qint64> ids;
    for (const CorvexObjectPtr& f : m_unregistered)
        ids.append(idOf(f));
    // The order of removal is not part of the check, so the ids are sorted; inside was added
    // before deeper and is expected first.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<qint64>{idOf(inside), idOf(deeper)}));
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("update file objects")});
}

} // namespace
