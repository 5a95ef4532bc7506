// The registration pipeline on a catalog context alone, the other domains stood in for: a
// scan hands what left the library to the removal and makes the path table of what stays
// and what is new, a removal the catalog refuses is the scan's failure and stores nothing
// new, detail information is written a unit at a time and a refused unit leaves the stored
// states as they were, and path registration takes the managed paths only, behind the gate.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/DBHelperUtility.h"
#include "catalog/db/RegistrationService.h"
#include "catalog/objects/CorvexFileObject.h"

#include <QDir>
#include <QFile>

#include <map>
#include <set>
#include <utility>

using namespace fixtures;

namespace {

class RegistrationServiceTest : public ContextTest {
protected:
    void SetUp() override
    {
        ContextTest::SetUp();
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("library")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("outside")));
        makeService();
    }
    void TearDown() override
    {
        // The service is built on *m_context, so it goes before the base class cleans up.
        m_service.reset();
        ContextTest::TearDown();
    }

    void makeService()
    {
        RegistrationService::Domains d;
        d.managedFolders = [this] { return QStringList{library()}; };
        d.movieFileExtensions = [] { return QStringList{QStringLiteral("mov"), QStringLiteral("mp4")}; };
        d.registerAnalysisInformationToDB = [this] { return m_analysis; };
        // An unknown path gives a null file and still returns 0, so the caller has to look at the
        // pointer, not at the code.
        d.getFileObjectFromPath = [this](const QString& path, CorvexObjectPtr* file) {
            *file = inTable(path);
            return 0u;
        };
        // The flags decide what an unknown path does to the list. For {a, x, b} with x unknown,
        // ignoreError with keepSize gives {a, null, b}, so results stay aligned with the paths;
        // ignoreError alone gives {a, b}. Without ignoreError the list ends at {a}, whatever
        // keepSize says, and the return is still 0.
        d.getFileObjectsFromPathsKeepArraySize = [this](const QStringList& paths, bool ignoreError, bool keepSize,
                                                        OptionalCorvexObjectList* files) {
            CorvexObjectList found;
            for (const QString& p : paths) {
                const CorvexObjectPtr file = inTable(p);
                if (!file && !ignoreError)
                    break;
                if (file || keepSize)
                    found.push_back(file);
            }
            *files = found;
            return 0u;
        };
        d.isManagedPath = [this](const QString& path) { return DBHelperUtility::isPathInFolder({library()}, path); };
        // The files are noted before the refusal is decided, so m_removed tells what the scan
        // asked to remove, not what went. A refusal returns 5 without touching the catalog.
        d.unregisterFileObjects = [this](const CorvexObjectList& files, UpdateCorvexObjects* updates) {
            m_removed.insert(m_removed.end(), files.begin(), files.end());
            return m_refuseRemoval ? 5u : CorvexUtilWrapper::removeObjects(files, kCorvexFileObjectType, updates);
        };
        // A refused write returns before body runs, so none of the unit's work is done and nothing
        // has to be rolled back. Otherwise the detail lock is held over the whole transaction.
        d.writeTogether = [this](const std::function<quint32()>& body, bool redoable) {
            if (m_refuseWrites)
                return 5u;
            std::lock_guard hold(m_context->detailInfoLock());
            return CorvexUtilWrapper::runInOneTransaction(body, redoable);
        };
        d.setLastRegistrationError = [this](const QString& what, bool ofScan) { m_errors.emplace_back(what, ofScan); };
        d.clearLastScanError = [this] { ++m_scanErrorsCleared; };
        m_service = std::make_unique<RegistrationService>(*m_context, std::move(d));
    }
    // The old service is dropped before the catalog is reopened, and the new one is bound to the
    // context as it stands afterwards. Flags and recorded lists belong to the fixture and carry
    // over, so m_refuseWrites stays set across a reopen.
    void reopenWith(const char* sql = nullptr)
    {
        m_service.reset();
        reopen(sql);
        makeService();
    }

    QString library() const { return m_dir.filePath(QStringLiteral("library")); }
    QString libraryFile(const QString& name) const { return QDir(library()).filePath(name); }
    QString outsideFile(const QString& name) const { return m_dir.filePath(QStringLiteral("outside/") + name); }
    // The table is keyed by createUppercaseFileHashString of the path, so a lookup must go through
    // the same function. A missing key gives a null pointer.
    CorvexObjectPtr inTable(const QString& path) const
    {
        std::shared_lock guard(m_context->tableLock());
        return m_context->fileHashTable().value(DBHelperUtility::createUppercaseFileHashString(path));
    }
    // Path -> state of every stored file record, as the catalog gives them.
    std::map<QString, qint64> stored() const
    {
        OptionalCorvexObjectList all;
        EXPECT_EQ(CorvexUtilWrapper::getObjects(&all, kCorvexFileObjectType), 0u);
        std::map<QString, qint64> out;
        for (const CorvexObjectPtr& o : all.value_or(CorvexObjectList{}))
            out[CatalogContext::filePathOf(o.get())] = intOf(as<CorvexFileObject>(o)->fileState());
        return out;
    }
    std::set<QString> pathsOf(const CorvexObjectList& files) const
    {
        std::set<QString> out;
        for (const CorvexObjectPtr& f : files)
            out.insert(CatalogContext::filePathOf(f.get()));
        return out;
    }
    std::set<QString> tablePaths() const
    {
        std::shared_lock guard(m_context->tableLock());
        std::set<QString> out;
        for (const CorvexObjectPtr& f : m_context->fileHashTable())
            out.insert(CatalogContext::filePathOf(f.get()));
        return out;
    }
    CorvexObjectList allFiles() const
    {
        OptionalCorvexObjectList all;
        EXPECT_EQ(CorvexUtilWrapper::getObjects(&all, kCorvexFileObjectType), 0u);
        return all.value_or(CorvexObjectList{});
    }

    std::unique_ptr<RegistrationService> m_service;
    bool m_analysis = true;
    bool m_refuseRemoval = false;
    bool m_refuseWrites = false;
    CorvexObjectList m_removed;
    // The message, and whether it was noted as a scan's failure (true) or another step's (false).
    std::vector<std::pair<QString, bool>> m_errors;
    int m_scanErrorsCleared = 0;
};

TEST_F(RegistrationServiceTest, AScanHandsWhatLeftTheLibraryToTheRemovalAndTablesWhatStaysAndWhatIsNew)
{
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("a.jpg")), 8, 8));
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("b.jpg")), 8, 8));
    m_service->baseInfoRegister();
    EXPECT_TRUE(m_service->baseInfoRegisteredComplete().load());
    EXPECT_TRUE(m_service->lastScanChanged().load());
    ASSERT_EQ(stored(), (std::map<QString, qint64>{{libraryFile(QStringLiteral("a.jpg")), 0},
                                                   {libraryFile(QStringLiteral("b.jpg")), 0}}));
    // Kept to compare the pointer after the next scan: the table must still give this very object,
    // not an equal one made anew.
    const CorvexObjectPtr a = inTable(libraryFile(QStringLiteral("a.jpg")));
    ASSERT_TRUE(a);

    // b goes, c comes; a record outside the library goes, a downloaded material's stays.
    ASSERT_TRUE(QFile::remove(libraryFile(QStringLiteral("b.jpg"))));
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("c.jpg")), 8, 8));
    // No file is written for either outside record. Both lie outside the managed folder; what sets
    // the second apart and keeps it from removal is its premium file type.
    addFileRecord(m_dir.filePath(QStringLiteral("outside")), QStringLiteral("x.jpg"));
    const CorvexObjectPtr premium = addFileRecord(m_dir.filePath(QStringLiteral("outside")), QStringLiteral("kit"));
    as<CorvexFileObject>(premium)->setFileType(QVariant::fromValue(qint64(RegistrationService::kPremiumFileType)));
    ASSERT_EQ(CorvexUtilWrapper::updateObjects({premium}, kCorvexFileObjectType, nullptr), 0u);

    m_service->baseInfoRegister();
    EXPECT_EQ(pathsOf(m_removed), (std::set<QString>{libraryFile(QStringLiteral("b.jpg")), outsideFile("x.jpg")}));
    EXPECT_EQ(tablePaths(), (std::set<QString>{libraryFile(QStringLiteral("a.jpg")),
                                               libraryFile(QStringLiteral("c.jpg")), outsideFile("kit")}));
    EXPECT_EQ(inTable(libraryFile(QStringLiteral("a.jpg"))), a) << "an unchanged file keeps its record";
    EXPECT_EQ(stored().at(libraryFile(QStringLiteral("c.jpg"))), 0);
    EXPECT_TRUE(m_service->lastScanChanged().load());
    EXPECT_EQ(m_scanErrorsCleared, 2);
    EXPECT_TRUE(m_errors.empty());

    m_removed.clear();
    m_service->baseInfoRegister();
    EXPECT_TRUE(m_removed.empty());
    EXPECT_FALSE(m_service->lastScanChanged().load()) << "nothing changed on disk";

    // A scan cancelled before it begins changes nothing, even with a file gone.
    ASSERT_TRUE(QFile::remove(libraryFile(QStringLiteral("c.jpg"))));
    // The flag is set before the call, so the scan does not act on c's missing file and its record
    // stays in the catalog.
    m_service->scanCancel() = true;
    m_service->baseInfoRegister();
    EXPECT_TRUE(m_removed.empty());
    EXPECT_EQ(stored().count(libraryFile(QStringLiteral("c.jpg"))), 1u);
}

TEST_F(RegistrationServiceTest, ARemovalTheCatalogRefusesIsTheScansFailureAndStoresNoNewRecord)
{
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("a.jpg")), 8, 8));
    m_service->baseInfoRegister();
    // One file goes and another comes before the same scan, so the refused removal has a new
    // record to hold back.
    ASSERT_TRUE(QFile::remove(libraryFile(QStringLiteral("a.jpg"))));
    ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("n.jpg")), 8, 8));
    m_refuseRemoval = true;

    m_service->baseInfoRegister();
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_TRUE(m_errors[0].first.contains(QLatin1String("could not be removed"))) << m_errors[0].first.toStdString();
    EXPECT_TRUE(m_errors[0].second) << "noted as the scan's failure";
    // The table is what the catalog holds: the record that could not go, nothing new.
    EXPECT_EQ(stored(), (std::map<QString, qint64>{{libraryFile(QStringLiteral("a.jpg")), 0}}));
    EXPECT_EQ(tablePaths(), (std::set<QString>{libraryFile(QStringLiteral("a.jpg"))}));
}

TEST_F(RegistrationServiceTest, DetailInformationIsWrittenAUnitAtATimeAndARefusedUnitKeepsTheStoredStates)
{
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(writeJpeg(libraryFile(QString::fromLatin1(name)), 8, 8));
    m_service->baseInfoRegister();
    const std::map<QString, qint64> scanned = stored();
    ASSERT_EQ(scanned.size(), 3u);

    m_analysis = false;
    EXPECT_EQ(m_service->registDetailInfos(allFiles(), 2, nullptr, nullptr), 0u);
    EXPECT_EQ(stored(), scanned) << "the analysis switch is off";

    m_analysis = true;
    m_refuseWrites = true;
    // Three files in units of two make units of 2 and 1. The refusal code comes back to the
    // caller, and the single error speaks of 2 files: the left-over unit of one reports nothing of
    // its own.
    EXPECT_EQ(m_service->registDetailInfos(allFiles(), 2, nullptr, nullptr), 5u);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0], std::make_pair(QStringLiteral("The detail information of 2 files could not be stored"), false));
    // Reading after a reopen shows what the catalog stored, not states changed only on objects in
    // memory.
    reopenWith();
    EXPECT_EQ(stored(), scanned);

    m_refuseWrites = false;
    m_service->baseInfoRegister(); // the attribute table a start gives
    EXPECT_EQ(m_service->registDetailInfos(allFiles(), 2, nullptr, nullptr), 0u);
    reopenWith();
    for (const auto& [path, state] : stored())
        EXPECT_EQ(state, 20) << path.toStdString() << ": a readable picture waits for sensing";
}

TEST_F(RegistrationServiceTest, PathRegistrationTakesTheManagedPathsOnlyBehindTheGateAndKeepsAKnownRecord)
{
    const QString inside = libraryFile(QStringLiteral("n.jpg"));
    const QString outside = outsideFile(QStringLiteral("o.jpg"));
    ASSERT_TRUE(writeJpeg(inside, 8, 8));
    ASSERT_TRUE(writeJpeg(outside, 8, 8));

    // Starts as an empty list rather than no value, so the check below proves that the call itself
    // cleared it.
    OptionalCorvexObjectList files = CorvexObjectList{};
    EXPECT_EQ(m_service->registerFileObjectsFromPaths({outside}, &files), 0u);
    EXPECT_FALSE(files.has_value());
    EXPECT_EQ(m_stops, 0) << "nothing to write, no pass stopped";
    EXPECT_TRUE(stored().empty());

    // The unmanaged path comes first and leaves no null in its place: the result holds one file,
    // not two.
    EXPECT_EQ(m_service->registerFileObjectsFromPaths({outside, inside}, &files), 0u);
    ASSERT_TRUE(files && files->size() == 1u);
    EXPECT_EQ(CatalogContext::filePathOf(files->front().get()), inside);
    EXPECT_EQ(stored(), (std::map<QString, qint64>{{inside, 20}})) << "registered with its detail information";
    EXPECT_EQ(inTable(inside), files->front());
    EXPECT_EQ(m_stops, 1);
    EXPECT_EQ(m_starts, 1);

    // The id is the telling check for the second registration: stored() is keyed by path, so two
    // records for one path would show there as a single entry.
    const qint64 id = intOf(as<CorvexFileObject>(files->front())->fileId());
    EXPECT_EQ(m_service->registerFileObjectsFromPaths({inside}, &files), 0u);
    ASSERT_TRUE(files && files->size() == 1u);
    EXPECT_EQ(intOf(as<CorvexFileObject>(files->front())->fileId()), id);
    EXPECT_EQ(stored().size(), 1u);
}

} // namespace
