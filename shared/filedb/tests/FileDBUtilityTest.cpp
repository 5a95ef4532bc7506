// File operations with the catalog following, on real folders and a real catalog: moves keep
// records, copies and duplicates register, delete and trash remove, folders take every file
// below them along, a failure part-way keeps what was done, refused names touch nothing, and
// nothing is lost when a target name is taken.
#include "shared/filedb/FileDBUtility.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/objects/CorvexObject.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <optional>

namespace {

// Gives each test its own folder tree and database. The helper is shared by the whole process, so
// SetUp opens it on the new tree and TearDown shuts it down again.
class FileDBTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // "library/AB" is there because its name begins like "library/A": a match on the bare
        // beginning of a path would wrongly include it. "outside" lies beside the library for
        // moves and copies across its border.
        for (const char* folder : { "library/A/sub", "library/B", "library/AB", "outside", "data" })
            ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QLatin1String(folder))));
        m_helper = CORVEXHelper::instance();
        m_helper->setThumbnailFolderPath(path("data"));
        m_helper->initializeDBWithPath(path("data/imgdata"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without an
        // open catalog.
        ASSERT_TRUE(m_helper->isCatalogOpen()) << m_helper->catalogOpenError().toStdString();
        m_settings = std::make_unique<PreferenceSettings>();
        auto view = std::make_shared<ViewSettings>();
        // Only "library" is managed. The tests rely on this when they expect files in "outside" to
        // have no record.
        view->setManagedFolderArray({ path("library") });
        view->setRegisterAnalysisInformationToDB(true);
        view->setUseFaceDetection(false);
        m_settings->setViewSettings(view);
        // The helper gets a plain pointer; m_settings owns the object and lives until after
        // TearDown has ended the helper.
        m_helper->setPreferenceSettings(m_settings.get());
    }

    void TearDown() override
    {
        // Every stop of background registration must have had its start by now. Checking it here
        // covers each test, and as a non-fatal check it lets the shutdown below go on.
        EXPECT_EQ(m_helper->stopNestCount(), 0) << "registration left paused";
        m_helper->terminateDB();
        CORVEXHelper::terminate();
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // A small JPEG whose pixels tell the files apart.
    QString photo(const QString& relative, int shade = 128)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        // Shade 10 gives the colour (10, 245, 90) and 240 gives (240, 15, 90). Values from 0 to
        // 255 keep both channels in range.
        image.fill(QColor(shade, 255 - shade, 90));
        const QString p = path(relative);
        // A fatal assertion needs a function that returns void, so this one only records the
        // failure.
        EXPECT_TRUE(image.save(p, "JPEG")) << p.toStdString();
        return p;
    }

    // Registers files as the folder scan would have.
    void catalogue(const QStringList& relatives)
    {
        QStringList paths;
        for (const QString& r : relatives)
            paths << path(r);
        CorvexObjectList files;
        // A failed assertion here leaves only this helper; the calling test continues with its
        // next line.
        ASSERT_EQ(m_helper->registerFileObjectsFromPathArray(paths, &files), 0u);
        // The tests dereference the ids of these files right afterwards, so each must be found by
        // its path first.
        for (const QString& p : paths)
            ASSERT_TRUE(idAt(p)) << p.toStdString();
    }

    std::optional<qint64> idAt(const QString& absolute) const
    {
        CorvexObjectPtr file;
        // An error code and a missing object both give an empty result, so an expected absence
        // does not tell the two apart.
        if (m_helper->getFileObjectFromPath(absolute, &file) != 0 || !file)
            return std::nullopt;
        return file->primaryKey().toLongLong();
    }
    // An empty result compares unequal to any number, so tests can compare it directly with a
    // saved id and fail cleanly when the record is gone.
    std::optional<qint64> id(const QString& relative) const { return idAt(path(relative)); }

    QStringList trashed() const
    {
        // Entries come sorted by name, which lets tests compare the whole list. A trash folder
        // that was never created gives an empty list.
        return QDir(m_home.file(QStringLiteral("data/Trash/files"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    testsupport::TempHome m_home;
    QTemporaryDir m_dir;
    // Points to the shared helper and is not owned; TearDown ends it through the class function.
    CORVEXHelper* m_helper = nullptr;
    std::unique_ptr<PreferenceSettings> m_settings;
};

} // namespace

// Record ids are read before the move and compared after it. An equal id shows that the record was
// changed in place, not deleted and made anew.
TEST_F(FileDBTest, MovedFilesKeepTheirRecords)
{
    photo("library/A/x.jpg");
    photo("library/A/y.jpg");
    catalogue({ "library/A/x.jpg", "library/A/y.jpg" });
    const qint64 x = *id("library/A/x.jpg"), y = *id("library/A/y.jpg");

    // Start values that success does not produce, so a 0 afterwards proves that the call wrote it.
    int err = -1;
    quint32 dbErr = 99;
    ASSERT_TRUE(FileDBUtility::filesMove(path("library/A"), path("library/B"), { "x.jpg", "y.jpg" }, &err, &dbErr));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(dbErr, 0u);
    EXPECT_TRUE(QFile::exists(path("library/B/x.jpg")));
    EXPECT_FALSE(QFile::exists(path("library/A/x.jpg")));
    EXPECT_EQ(id("library/B/x.jpg"), x);
    EXPECT_EQ(id("library/B/y.jpg"), y);
    EXPECT_FALSE(id("library/A/x.jpg"));

    // Out of the library: the record goes, the file stays whole.
    const QByteArray bytes = testsupport::readFile(path("library/B/x.jpg"));
    ASSERT_TRUE(FileDBUtility::fileMove(path("library/B"), path("outside"), "x.jpg", &err, &dbErr));
    EXPECT_FALSE(id("outside/x.jpg"));
    EXPECT_FALSE(id("library/B/x.jpg"));
    EXPECT_EQ(testsupport::readFile(path("outside/x.jpg")), bytes);
    // Into the library: a new record.
    ASSERT_TRUE(FileDBUtility::fileMove(path("outside"), path("library/A"), "x.jpg", &err, &dbErr));
    // Only presence is checked, since the old record was removed when the file left the library.
    EXPECT_TRUE(id("library/A/x.jpg"));
}

TEST_F(FileDBTest, AFailurePartWayKeepsTheCatalogInStepWithWhatWasDone)
{
    photo("library/A/one.jpg");
    photo("library/A/three.jpg");
    catalogue({ "library/A/one.jpg", "library/A/three.jpg" });
    const qint64 one = *id("library/A/one.jpg"), three = *id("library/A/three.jpg");

    int err = -1;
    quint32 dbErr = 99;
    // "two.jpg" passes the name check, which does not look at the disk, and fails in the second
    // move. By then the done list holds "one.jpg", which alone is passed to the catalog, and the
    // loop ends before "three.jpg".
    EXPECT_FALSE(FileDBUtility::filesMove(path("library/A"), path("library/B"), { "one.jpg", "two.jpg", "three.jpg" }, &err, &dbErr));
    EXPECT_EQ(err, 2); // two.jpg does not exist
    // one.jpg moved and its record followed it; three.jpg was not touched.
    EXPECT_TRUE(QFile::exists(path("library/B/one.jpg")));
    EXPECT_EQ(id("library/B/one.jpg"), one);
    EXPECT_FALSE(id("library/A/one.jpg"));
    EXPECT_TRUE(QFile::exists(path("library/A/three.jpg")));
    EXPECT_EQ(id("library/A/three.jpg"), three);
    // The catalog update for "one.jpg" succeeded, so dbErr is 0 although the call as a whole
    // answered false.
    EXPECT_EQ(dbErr, 0u);

    // Failing on the first item: nothing done, the catalog code is left as it was.
    dbErr = 99;
    // The done list is empty here, so the call returns before the catalog step; err is still
    // written.
    EXPECT_FALSE(FileDBUtility::filesMove(path("library/A"), path("library/B"), { "none.jpg", "three.jpg" }, &err, &dbErr));
    EXPECT_EQ(err, 2);
    EXPECT_EQ(dbErr, 99u);
    EXPECT_EQ(id("library/A/three.jpg"), three);
}

TEST_F(FileDBTest, ATakenNameLosesNothing)
{
    photo("library/A/x.jpg", 10);
    photo("library/B/x.jpg", 240);
    catalogue({ "library/A/x.jpg", "library/B/x.jpg" });
    const qint64 a = *id("library/A/x.jpg"), b = *id("library/B/x.jpg");
    const QByteArray bytesA = testsupport::readFile(path("library/A/x.jpg"));
    const QByteArray bytesB = testsupport::readFile(path("library/B/x.jpg"));
    // Without different contents, an overwritten file would go unnoticed in the checks below.
    ASSERT_NE(bytesA, bytesB);
    // The move runs first and the copy second on the same files, which works because a refused
    // move must leave both in place.
    for (const bool copy : { false, true }) {
        int err = 0;
        quint32 dbErr = 99;
        const bool ok = copy ? FileDBUtility::fileCopy(path("library/A"), path("library/B"), "x.jpg", &err, &dbErr)
                             : FileDBUtility::fileMove(path("library/A"), path("library/B"), "x.jpg", &err, &dbErr);
        EXPECT_FALSE(ok);
        // 17 is the POSIX number for a file that already exists.
        EXPECT_EQ(err, 17);
        EXPECT_EQ(dbErr, 99u);
        EXPECT_EQ(testsupport::readFile(path("library/A/x.jpg")), bytesA);
        EXPECT_EQ(testsupport::readFile(path("library/B/x.jpg")), bytesB);
        EXPECT_EQ(id("library/A/x.jpg"), a);
        EXPECT_EQ(id("library/B/x.jpg"), b);
    }
}

TEST_F(FileDBTest, CopiesGetRecordsOfTheirOwn)
{
    photo("library/A/x.jpg");
    photo("outside/o.jpg");
    catalogue({ "library/A/x.jpg" });
    const qint64 x = *id("library/A/x.jpg");
    int err = -1;
    quint32 dbErr = 99;
    ASSERT_TRUE(FileDBUtility::filesCopy(path("library/A"), path("library/B"), { "x.jpg" }, &err, &dbErr));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(dbErr, 0u);
    ASSERT_TRUE(id("library/B/x.jpg"));
    // A different id shows that the copy has a record of its own and did not take over that of the
    // original, which the next check finds unchanged.
    EXPECT_NE(*id("library/B/x.jpg"), x);
    EXPECT_EQ(id("library/A/x.jpg"), x);
    // Into the library from outside: registered; out of it: nothing new.
    ASSERT_TRUE(FileDBUtility::fileCopy(path("outside"), path("library/AB"), "o.jpg", &err, &dbErr));
    EXPECT_TRUE(id("library/AB/o.jpg"));
    ASSERT_TRUE(FileDBUtility::fileCopy(path("library/A"), path("outside"), "x.jpg", &err, &dbErr));
    EXPECT_FALSE(id("outside/x.jpg"));
    EXPECT_EQ(id("library/A/x.jpg"), x);
}

TEST_F(FileDBTest, DeletingAndTrashingFilesRemovesTheirRecords)
{
    photo("library/A/x.jpg");
    photo("library/A/y.jpg");
    photo("library/B/z.jpg");
    catalogue({ "library/A/x.jpg", "library/A/y.jpg", "library/B/z.jpg" });
    int err = -1;
    quint32 dbErr = 99;
    ASSERT_TRUE(FileDBUtility::fileDestroy(path("library/A"), path("library/A"), "x.jpg", &err, &dbErr));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(dbErr, 0u);
    EXPECT_FALSE(QFile::exists(path("library/A/x.jpg")));
    EXPECT_FALSE(id("library/A/x.jpg"));
    // Sets destroy apart from recycle: the file is gone and did not pass through the trash.
    EXPECT_TRUE(trashed().isEmpty());

    // The calendar's form: full paths from several folders, an empty source.
    ASSERT_TRUE(FileDBUtility::filesRecycle(QString(), QString(), { path("library/A/y.jpg"), path("library/B/z.jpg") }, &err, &dbErr));
    EXPECT_EQ(err, 0);
    EXPECT_FALSE(id("library/A/y.jpg"));
    EXPECT_FALSE(id("library/B/z.jpg"));
    EXPECT_EQ(trashed(), (QStringList { "y.jpg", "z.jpg" }));
}

TEST_F(FileDBTest, ARefusedTrashMovesNothing)
{
    photo("library/A/x.jpg");
    photo("library/A/locked.jpg");
    catalogue({ "library/A/x.jpg", "library/A/locked.jpg" });
    // Takes away write permission on the file itself. A rename needs it only on the folder, so the
    // refusal expected below comes from the trash operation's own check.
    ASSERT_EQ(::chmod(QFile::encodeName(path("library/A/locked.jpg")).constData(), 0444), 0);
    int err = -1;
    quint32 dbErr = 99;
    // "x.jpg" comes first and could be moved, but both names share a folder and go in one call.
    // After the refusal both are still in place, so nothing counts as done and dbErr stays 99.
    EXPECT_FALSE(FileDBUtility::filesRecycle(path("library/A"), QString(), { "x.jpg", "locked.jpg" }, &err, &dbErr));
    EXPECT_EQ(err, 13);
    EXPECT_EQ(dbErr, 99u);
    EXPECT_TRUE(QFile::exists(path("library/A/x.jpg")));
    EXPECT_TRUE(id("library/A/x.jpg"));
    EXPECT_TRUE(id("library/A/locked.jpg"));
    EXPECT_TRUE(trashed().isEmpty());
}

TEST_F(FileDBTest, FoldersTakeEveryFileBelowThemAlong)
{
    photo("library/A/x.jpg");
    photo("library/A/sub/deep.jpg");
    photo("library/AB/near.jpg");
    catalogue({ "library/A/x.jpg", "library/A/sub/deep.jpg", "library/AB/near.jpg" });
    // The three ids stand for a file directly in the folder, one in a subfolder, and one in the
    // neighbour "AB", which must survive everything done to "A".
    const qint64 x = *id("library/A/x.jpg"), deep = *id("library/A/sub/deep.jpg"), near = *id("library/AB/near.jpg");
    int err = -1;
    quint32 dbErr = 99;

    // A folder moved within the library keeps its files' records.
    ASSERT_TRUE(FileDBUtility::directoryMove(path("library"), path("library/B"), "A", &err, &dbErr));
    EXPECT_EQ(dbErr, 0u);
    EXPECT_EQ(id("library/B/A/x.jpg"), x);
    EXPECT_EQ(id("library/B/A/sub/deep.jpg"), deep);
    EXPECT_FALSE(id("library/A/x.jpg"));

    // A copy of it registers every file below.
    ASSERT_TRUE(FileDBUtility::directoryCopy(path("library/B"), path("library"), "A", &err, &dbErr));
    ASSERT_TRUE(id("library/A/sub/deep.jpg"));
    // The moved folder still exists in "library/B", so the files of its copy need ids of their
    // own.
    EXPECT_NE(*id("library/A/sub/deep.jpg"), deep);

    // To the trash: every record below goes, the neighbour whose name begins alike stays.
    ASSERT_TRUE(FileDBUtility::directoryRecycle(path("library"), path("library"), "A", &err, &dbErr));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(dbErr, 0u);
    EXPECT_FALSE(QFileInfo::exists(path("library/A")));
    EXPECT_EQ(trashed(), QStringList { "A" });
    EXPECT_FALSE(id("library/A/x.jpg"));
    EXPECT_FALSE(id("library/A/sub/deep.jpg"));
    EXPECT_EQ(id("library/AB/near.jpg"), near);
    // The trashed folder and the one in "library/B" are both called "A"; only the records below
    // the given path may go.
    EXPECT_EQ(id("library/B/A/x.jpg"), x);

    // An empty destination is accepted, because destroy does not use one.
    ASSERT_TRUE(FileDBUtility::directoryDestroy(path("library/B"), QString(), "A", &err, &dbErr));
    EXPECT_FALSE(id("library/B/A/x.jpg"));
    EXPECT_FALSE(id("library/B/A/sub/deep.jpg"));
    EXPECT_EQ(id("library/AB/near.jpg"), near);

    // Out of the library, then back in.
    ASSERT_TRUE(FileDBUtility::directoryMove(path("library"), path("outside"), "AB", &err, &dbErr));
    EXPECT_FALSE(id("library/AB/near.jpg"));
    ASSERT_TRUE(FileDBUtility::directoryMove(path("outside"), path("library/B"), "AB", &err, &dbErr));
    EXPECT_TRUE(id("library/B/AB/near.jpg"));
}

TEST_F(FileDBTest, DuplicatesAreRegisteredAsNewFiles)
{
    photo("library/A/photo.jpg");
    photo("library/B/other.jpg");
    catalogue({ "library/A/photo.jpg" });
    const qint64 original = *id("library/A/photo.jpg");
    int err = -1;
    quint32 dbErr = 99;
    // Source and destination are the same folder. "photo.jpg" is in the listing taken before, so
    // the only new name is "photo copy.jpg".
    ASSERT_TRUE(FileDBUtility::fileDuplicate(path("library/A"), path("library/A"), "photo.jpg", &err, &dbErr));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(dbErr, 0u);
    ASSERT_TRUE(id("library/A/photo copy.jpg"));
    EXPECT_NE(*id("library/A/photo copy.jpg"), original);
    EXPECT_EQ(id("library/A/photo.jpg"), original);
    // "photo copy.jpg" is taken now, so the copy gets a counter, and the part between base and
    // extension is " 1".
    ASSERT_TRUE(FileDBUtility::fileDuplicate(path("library/A"), path("library/A"), "photo.jpg", &err, &dbErr));
    EXPECT_TRUE(id("library/A/photo copy 1.jpg"));

    // Several at once: each copy is registered, not one of them for all.
    photo("library/A/second.jpg");
    // Two new names appear at once and each item must find its own: "photo copy 2.jpg" does not
    // begin with "second copy", so the pairs cannot be swapped.
    ASSERT_TRUE(FileDBUtility::filesDuplicate(path("library/A"), path("library/A"), { "photo.jpg", "second.jpg" }, &err, &dbErr));
    EXPECT_TRUE(id("library/A/photo copy 2.jpg"));
    EXPECT_TRUE(id("library/A/second copy.jpg"));

    // Into another folder that holds an uncatalogued file: the copy is registered, the
    // stranger is not.
    ASSERT_TRUE(FileDBUtility::fileDuplicate(path("library/A"), path("library/B"), "photo.jpg", &err, &dbErr));
    EXPECT_TRUE(id("library/B/photo.jpg"));
    EXPECT_FALSE(id("library/B/other.jpg"));

    // A folder duplicated in place registers the files of its copy.
    photo("library/A/sub/deep.jpg");
    // "sub" has no extension, so the name is matched without a suffix. "deep.jpg" itself was never
    // catalogued, yet its copy must get a record.
    ASSERT_TRUE(FileDBUtility::directoryDuplicate(path("library/A"), path("library/A"), "sub", &err, &dbErr));
    EXPECT_TRUE(id("library/A/sub copy/deep.jpg"));

    // A destination that cannot be read: false, and neither code is touched.
    err = 1234;
    dbErr = 4321;
    // The path is absolute and well formed, so it passes the checks; the call ends when the
    // listing of the destination fails, before either code is written.
    EXPECT_FALSE(FileDBUtility::fileDuplicate(path("nowhere"), path("nowhere"), "photo.jpg", &err, &dbErr));
    EXPECT_EQ(err, 1234);
    EXPECT_EQ(dbErr, 4321u);
}

TEST_F(FileDBTest, NamesThatLeaveTheirFolderAreRefused)
{
    photo("library/A/x.jpg");
    // Lies one level above "library/A", so "../victim.jpg" names a real file and a check that let
    // it through would be seen by its effect.
    photo("library/victim.jpg");
    catalogue({ "library/A/x.jpg", "library/victim.jpg" });
    // One byte over the limit of 255, as each letter takes one byte in UTF-8.
    const QString longName = QString(256, QLatin1Char('n'));
    struct Case {
        const char* what;
        QString source;
        QString destination;
        QStringList names;
    };
    // Apart from the malformed names, the entries point at files that exist, so the refusal comes
    // from the form of the request and not from a missing file. The last entry puts a good name
    // first to show that the whole list is checked before anything is done.
    const Case cases[] = {
        { "parent", path("library/A"), path("outside"), { "../victim.jpg" } },
        { "slash", path("library"), path("outside"), { "A/x.jpg" } },
        { "dot dot", path("library/A"), path("outside"), { ".." } },
        { "dot", path("library/A"), path("outside"), { "." } },
        { "empty", path("library/A"), path("outside"), { "" } },
        { "too long", path("library/A"), path("outside"), { longName } },
        { "relative path, no source", QString(), path("outside"), { "library/victim.jpg" } },
        { "unresolved path, no source", QString(), path("outside"), { path("library/A/../victim.jpg") } },
        { "no destination", path("library/A"), QString(), { "x.jpg" } },
        { "relative source", QStringLiteral("library/A"), path("outside"), { "x.jpg" } },
        { "good then bad", path("library/A"), path("outside"), { "x.jpg", "../victim.jpg" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The numbers stand for move, copy, destroy and duplicate, as in the switch below.
        for (int op = 0; op < 4; ++op) {
            // This request is valid for destroy and would really delete "x.jpg", which later cases
            // and the final checks need.
            if (c.destination.isEmpty() && op == 2)
                continue; // deleting needs no destination
            // Starts at 0 so that the expected 22 must have been written by the call, while 99 in
            // dbErr shows that the catalog step was not reached.
            int err = 0;
            quint32 dbErr = 99;
            bool ok = true;
            switch (op) {
            case 0:
                ok = FileDBUtility::filesMove(c.source, c.destination, c.names, &err, &dbErr);
                break;
            case 1:
                ok = FileDBUtility::filesCopy(c.source, c.destination, c.names, &err, &dbErr);
                break;
            case 2:
                ok = FileDBUtility::filesDestroy(c.source, c.destination, c.names, &err, &dbErr);
                break;
            case 3:
                ok = FileDBUtility::filesDuplicate(c.source, c.destination, c.names, &err, &dbErr);
                break;
            }
            EXPECT_FALSE(ok) << op;
            EXPECT_EQ(err, FileDBUtility::kErrInvalidArgument) << op;
            EXPECT_EQ(dbErr, 99u) << op;
        }
    }
    // Checked once after all cases: a single request that got through would have removed a file or
    // its record, or left something in "outside".
    EXPECT_TRUE(QFile::exists(path("library/victim.jpg")));
    EXPECT_TRUE(id("library/victim.jpg"));
    EXPECT_TRUE(QFile::exists(path("library/A/x.jpg")));
    EXPECT_TRUE(id("library/A/x.jpg"));
    EXPECT_TRUE(QDir(path("outside")).isEmpty());
}
