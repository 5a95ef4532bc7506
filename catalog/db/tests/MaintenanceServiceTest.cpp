// The maintenance service on a catalog context alone, the other domains stood in for: what
// an interrupted sensing left goes (its thumbnails only once the records are gone), invalid
// records go behind the write gate, and deleting the analysis hands every learned record to
// the removal, the files staying, and is not announced when the removal fails.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/MaintenanceService.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"

#include <QDir>
#include <QFile>

using namespace fixtures;

namespace {

class MaintenanceServiceTest : public ContextTest {
protected:
    void SetUp() override
    {
        ContextTest::SetUp();
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("faces")));
        MaintenanceService::Domains d;
        d.deleteFaceInfosWithPerson = [this](const CorvexObjectPtr&, const CorvexObjectList& faces, CorvexObjectList*) {
            m_infoFaces.insert(m_infoFaces.end(), faces.begin(), faces.end());
            return 0u;
        };
        d.unregisterRelationWithEventMasters = [](const CorvexObjectList&, CorvexObjectList*, CorvexObjectList*,
                                                  UpdateCorvexObjects*) { return 0u; };
        d.unregisterFileObjects = [](const CorvexObjectList&, UpdateCorvexObjects*) { return 0u; };
        d.commitDeleteCorvexObjectsRelation = [this](DeleteCorvexObjectsRelation& relation, bool clearMnl,
                                                     UpdateCorvexObjects* updates) {
            // As the removal does: what it removed goes into the change set.
            if (m_commitResult == 0u) {
                const QList<CorvexObjectPtr> persons = relation.removePersonObjects().values();
                updates->setRemovePersons(CorvexObjectList(persons.begin(), persons.end()));
            }
            m_committedFiles = relation.saveFileObjects();
            m_committedFaces = relation.removeFaceObjects();
            m_committedPersons = relation.removePersonObjects();
            m_clearedMnl = clearMnl;
            return m_commitResult;
        };
        d.getFaceObjectsWithFile = [](const CorvexObjectPtr&, OptionalCorvexObjectList*) { return 0u; };
        d.writeTogether = [this](const std::function<quint32()>& body) {
            return m_writeResult == 0u ? body() : m_writeResult;
        };
        d.mnlHelper = [] { return std::shared_ptr<MNLHelper>(); };
        d.faceThumFolderPath = [this] { return faces(); };
        d.deleteFaceThumbnailFile = [](const QString& path) { return QFile::remove(path); };
        d.imageDBFullPath = [this] { return catalogPath(); };
        d.setBackgroundProcessComplete = [this](bool complete) { m_complete = complete; };
        m_service = std::make_unique<MaintenanceService>(*m_context, std::move(d));
    }
    void TearDown() override
    {
        m_service.reset();
        ContextTest::TearDown();
    }

    QString faces() const { return m_dir.filePath(QStringLiteral("faces")); }
    void touch(const QString& name)
    {
        QFile f(QDir(faces()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    CorvexObjectPtr add(const CorvexObjectPtr& object, int type)
    {
        EXPECT_EQ(CorvexUtilWrapper::addObjects({object}, type, nullptr), 0u);
        return object;
    }
    CorvexObjectPtr person(const QString& name)
    {
        const CorvexObjectPtr p = CatalogContext::createPersonObject(nullptr);
        as<CorvexPersonObject>(p)->setPersonName(name);
        return add(p, kCorvexPersonObjectType);
    }
    QList<qint64> ids(int type)
    {
        OptionalCorvexObjectList list;
        EXPECT_EQ(CorvexUtilWrapper::getObjects(&list, type), 0u);
        QList<qint64> found;
        for (const CorvexObjectPtr& o : list.value_or(CorvexObjectList{}))
            found.append(idOf(o));
        return found;
    }

    std::unique_ptr<MaintenanceService> m_service;
    CorvexObjectList m_infoFaces;
    CorvexObjectDictionary m_committedFiles, m_committedFaces, m_committedPersons;
    bool m_clearedMnl = false;
    quint32 m_commitResult = 0;
    quint32 m_writeResult = 0;
    std::optional<bool> m_complete;
};

TEST_F(MaintenanceServiceTest, LeftoversOfAnInterruptedSensingGoTheirThumbnailsOnlyAfterTheRecords)
{
    const CorvexObjectPtr stray = add(CatalogContext::createFaceObject(nullptr), kCorvexFaceObjectType);
    const qint64 strayId = idOf(stray);
    person(QString());
    const CorvexObjectPtr named = person(QStringLiteral("Anna"));
    touch(QStringLiteral("%1.jpcache").arg(strayId));
    touch(QStringLiteral("999.jpcache"));
    touch(QStringLiteral("7.jpcache_abc123"));
    touch(QStringLiteral("notes.txt"));

    // The catalog refuses the removal: the records and the thumbnails of their faces stay.
    m_writeResult = kCatalogFailure;
    EXPECT_EQ(m_service->removeLeftovers(), kCatalogFailure);
    EXPECT_EQ(ids(kCorvexFaceObjectType), QList<qint64>{strayId});
    EXPECT_EQ(ids(kCorvexPersonObjectType).size(), 2);
    EXPECT_TRUE(QFile::exists(QDir(faces()).filePath(QStringLiteral("999.jpcache"))));

    m_writeResult = 0;
    ASSERT_EQ(m_service->removeLeftovers(), 0u);
    EXPECT_TRUE(ids(kCorvexFaceObjectType).isEmpty());
    EXPECT_EQ(ids(kCorvexPersonObjectType), QList<qint64>{idOf(named)});
    EXPECT_EQ(QDir(faces()).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
    // Opening maintenance: no pass can run yet, so none is stopped.
    EXPECT_EQ(m_stops, 0);
}

TEST_F(MaintenanceServiceTest, InvalidRecordsGoBehindTheGateAndAreAnnounced)
{
    addFileRecord(QStringLiteral("/photos"), QStringLiteral("a.jpg"));
    const CorvexObjectPtr stray = add(CatalogContext::createFaceObject(nullptr), kCorvexFaceObjectType);
    person(QStringLiteral("Ben")); // without faces

    NotificationLog log;
    ASSERT_EQ(m_service->deleteInvalidData(), 0u);
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("update any objects")});
    EXPECT_EQ(m_stops, 1);
    EXPECT_EQ(m_starts, 1);
    EXPECT_TRUE(ids(kCorvexFaceObjectType).isEmpty());
    EXPECT_TRUE(ids(kCorvexPersonObjectType).isEmpty());
    EXPECT_EQ(ids(kCorvexFileObjectType).size(), 1);
    // The face's information went with it.
    ASSERT_EQ(m_infoFaces.size(), 1u);
    EXPECT_EQ(m_infoFaces.front(), stray);
}

TEST_F(MaintenanceServiceTest, DeletingTheAnalysisThatTheRemovalRefusesIsNotAnnounced)
{
    const CorvexObjectPtr file = addFileRecord(QStringLiteral("/photos"), QStringLiteral("a.jpg"));
    CorvexFileObjectExtension::setFileStateEx(*as<CorvexFileObject>(file), QVariant::fromValue(qint64(40)), nullptr);
    person(QStringLiteral("Anna"));
    m_commitResult = kCatalogFailure;
    NotificationLog log;
    EXPECT_EQ(m_service->deleteAnalyzedInfo(), kCatalogFailure);
    EXPECT_TRUE(log.states("update").isEmpty());
    // The file keeps the state the catalog still holds for it, faces and all.
    EXPECT_EQ(intOf(as<CorvexFileObject>(file)->fileState()), 40);
    // The registration is not sent back to work on what is still there.
    EXPECT_FALSE(m_complete.has_value());
    EXPECT_EQ(m_stops, 1);
    EXPECT_EQ(m_starts, 1);
}

TEST_F(MaintenanceServiceTest, DeletingTheAnalysisHandsEveryLearnedRecordToTheRemoval)
{
    const CorvexObjectPtr file = addFileRecord(QStringLiteral("/photos"), QStringLiteral("a.jpg"));
    const CorvexObjectPtr face = add(CatalogContext::createFaceObject(nullptr), kCorvexFaceObjectType);
    const CorvexObjectPtr anna = person(QStringLiteral("Anna"));

    NotificationLog log;
    ASSERT_EQ(m_service->deleteAnalyzedInfo(), 0u);
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("remove analyze infos")});
    EXPECT_EQ(m_complete, std::optional<bool>(false));
    EXPECT_TRUE(m_clearedMnl);
    EXPECT_EQ(m_committedFaces.size(), 1);
    EXPECT_TRUE(m_committedFaces.values().contains(face));
    EXPECT_EQ(m_committedPersons.values(), QList<CorvexObjectPtr>{anna});
    // The files stay, sent back to the start of their registration.
    EXPECT_EQ(m_committedFiles.values(), QList<CorvexObjectPtr>{file});
    EXPECT_EQ(intOf(as<CorvexFileObject>(file)->fileState()), 0);
}

} // namespace
