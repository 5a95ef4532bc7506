// Record removal on a catalog context alone, the other domains stood in for: removing a file
// behind the write gate takes its faces with their thumbnails and features, hides the person
// it leaves without faces, gives a person that loses its primary face another one and takes
// the file out of the path table; and a thumbnail path that is not a file of our own
// face-thumbnail folder is never deleted.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexFaceObjectInfoExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/RecordRemovalService.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>

using namespace fixtures;

namespace {

class RecordRemovalServiceTest : public ContextTest {
protected:
    void SetUp() override
    {
        ContextTest::SetUp();
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("faces/sub")));
        RecordRemovalService::Domains d;
        d.faceThumFolderPath = [this] { return m_thumbnails; };
        d.clearFaceDictionary = [] { ADD_FAILURE() << "the face dictionary is not emptied by a file's removal"; };
        d.removeFeature = [this](const CorvexObjectDictionary*, const PersonFaceRelationDictionary* relations,
                                 CorvexObjectDictionary*, CorvexObjectDictionary*, UpdateCorvexObjects*) {
            for (const auto& entry : *relations)
                for (const CorvexObjectPtr& f : entry->faces())
                    m_featuresRemoved.insert(idOf(f));
            return 0u;
        };
        d.setHashEntry = [](const QString&, const CorvexObjectPtr&) {};
        d.removeHashEntry = [this](const QString& key) { m_keysRemoved.append(key); };
        m_service = std::make_unique<RecordRemovalService>(*m_context, std::move(d));
    }
    void TearDown() override
    {
        m_service.reset();
        ContextTest::TearDown();
    }

    QString thumbnailFolder() const { return m_dir.filePath(QStringLiteral("faces")); }
    CorvexObjectPtr person()
    {
        const CorvexObjectPtr p = CatalogContext::createPersonObject(nullptr);
        EXPECT_EQ(CorvexUtilWrapper::addObjects({p}, kCorvexPersonObjectType, nullptr), 0u);
        return p;
    }
    // A face of `file` and `owner` (the owner's primary face when it is the first) with a
    // thumbnail in our folder.
    CorvexObjectPtr face(const CorvexObjectPtr& file, const CorvexObjectPtr& owner)
    {
        const CorvexObjectPtr f = CatalogContext::createFaceObject(nullptr);
        EXPECT_EQ(CorvexUtilWrapper::addObjects({f}, kCorvexFaceObjectType, nullptr), 0u);
        auto& o = *as<CorvexPersonObject>(owner);
        EXPECT_EQ(CorvexFileObjectExtension::registerFaceObjectsEx(*as<CorvexFileObject>(file), {f}, nullptr), 0u);
        EXPECT_EQ(CorvexPersonObjectExtension::registerFaceObjectsEx(o, {f}, nullptr), 0u);
        if (!primaryOf(owner)) {
            EXPECT_EQ(CorvexPersonObjectExtension::registerPrimaryFaceObjectEx(o, f, nullptr), 0u);
        }
        EXPECT_EQ(CorvexUtilWrapper::updateObjects({file}, kCorvexFileObjectType, nullptr), 0u);
        EXPECT_EQ(CorvexUtilWrapper::updateObjects({owner}, kCorvexPersonObjectType, nullptr), 0u);
        const auto info = as<CorvexFaceObjectInfo>(CatalogContext::createFaceObjectInfo(as<CorvexFaceObject>(f).get(),
                                                                                         nullptr));
        const QString thumbnail = QDir(thumbnailFolder()).filePath(QStringLiteral("%1.jpcache").arg(idOf(f)));
        EXPECT_TRUE(testsupport::writeFile(thumbnail, "face"));
        CorvexFaceObjectInfoExtension::setFaceThumbnailFilePathEx(*info, thumbnail, nullptr);
        EXPECT_EQ(CorvexUtilWrapper::addObjects({info}, kCorvexFaceInfoObjectType, nullptr), 0u);
        EXPECT_EQ(CorvexUtilWrapper::updateObjects({info}, kCorvexFaceInfoObjectType, nullptr), 0u);
        m_thumbnailOf.insert(idOf(f), thumbnail);
        return f;
    }
    CorvexObjectPtr primaryOf(const CorvexObjectPtr& p) const
    {
        CorvexObjectPtr primary;
        CorvexPersonObjectExtension::getPrimaryFaceObjectEx(*as<CorvexPersonObject>(p), &primary);
        return primary;
    }
    QSet<qint64> storedIds(int type) const
    {
        OptionalCorvexObjectList all;
        EXPECT_EQ(CorvexUtilWrapper::getObjects(&all, type), 0u);
        QSet<qint64> ids;
        for (const CorvexObjectPtr& o : all.value_or(CorvexObjectList{}))
            ids.insert(idOf(o));
        return ids;
    }

    std::unique_ptr<RecordRemovalService> m_service;
    QString m_thumbnails = m_dir.filePath(QStringLiteral("faces"));
    QSet<qint64> m_featuresRemoved;
    QStringList m_keysRemoved;
    QHash<qint64, QString> m_thumbnailOf;
};

TEST_F(RecordRemovalServiceTest, RemovingAFileTakesItsFacesAndHandsOnWhatItsPersonsKeep)
{
    const CorvexObjectPtr a = addFileRecord(m_dir.path(), QStringLiteral("a.jpg"));
    const CorvexObjectPtr c = addFileRecord(m_dir.path(), QStringLiteral("c.jpg"));
    const CorvexObjectPtr lone = person(), kept = person();
    const CorvexObjectPtr onlyFace = face(a, lone);
    const CorvexObjectPtr keptsFirst = face(a, kept), keptsOther = face(c, kept);
    ASSERT_EQ(idOf(primaryOf(kept)), idOf(keptsFirst));

    ASSERT_EQ(m_service->unregisterFileObjects({a}, nullptr), 0u);
    EXPECT_EQ(m_stops, 1);
    EXPECT_EQ(m_starts, 1);
    EXPECT_EQ(storedIds(kCorvexFileObjectType), QSet<qint64>{idOf(c)});
    EXPECT_EQ(storedIds(kCorvexFaceObjectType), QSet<qint64>{idOf(keptsOther)});
    EXPECT_EQ(m_featuresRemoved, (QSet<qint64>{idOf(onlyFace), idOf(keptsFirst)}));
    EXPECT_FALSE(QFile::exists(m_thumbnailOf[idOf(onlyFace)]));
    EXPECT_FALSE(QFile::exists(m_thumbnailOf[idOf(keptsFirst)]));
    EXPECT_TRUE(QFile::exists(m_thumbnailOf[idOf(keptsOther)]));
    EXPECT_EQ(intOf(as<CorvexPersonObject>(lone)->personState()), -2) << "left without faces: hidden";
    EXPECT_EQ(idOf(primaryOf(kept)), idOf(keptsOther));
    EXPECT_EQ(m_keysRemoved,
              QStringList{DBHelperUtility::createUppercaseFileHashString(m_dir.filePath(QStringLiteral("a.jpg")))});

    m_stops = 0;
    EXPECT_EQ(m_service->unregisterFileObjects({}, nullptr), 0u);
    EXPECT_EQ(storedIds(kCorvexFileObjectType), QSet<qint64>{idOf(c)});
}

TEST_F(RecordRemovalServiceTest, OnlyAThumbnailFileOfOurOwnFolderIsDeleted)
{
    const QString outside = m_dir.filePath(QStringLiteral("victim.jpcache"));
    const QString link = QDir(thumbnailFolder()).filePath(QStringLiteral("link.jpcache"));
    ASSERT_TRUE(testsupport::writeFile(outside, "keep me"));
    ASSERT_TRUE(QFile::link(outside, link));
    const struct {
        const char* name; // below the face-thumbnail folder
        bool deleted;
    } cases[] = {
        {"1.jpcache", true},
        {"1.jpg", false},
        {"sub/1.jpcache", false},
        {"../victim.jpcache", false},
    };
    for (const auto& c : cases) {
        const QString path = QDir(thumbnailFolder()).filePath(QString::fromLatin1(c.name));
        if (!QFile::exists(path)) {
            ASSERT_TRUE(testsupport::writeFile(path, "face"));
        }
        EXPECT_EQ(m_service->deleteFaceThumbnailFile(path), c.deleted) << c.name;
        EXPECT_EQ(QFile::exists(path), !c.deleted) << c.name;
    }
    EXPECT_FALSE(m_service->deleteFaceThumbnailFile(link));
    EXPECT_TRUE(QFile::exists(outside)) << "a link is not followed";

    const QString ours = QDir(thumbnailFolder()).filePath(QStringLiteral("2.jpcache"));
    ASSERT_TRUE(testsupport::writeFile(ours, "face"));
    m_thumbnails.clear();
    EXPECT_FALSE(m_service->deleteFaceThumbnailFile(ours)) << "no folder set, nothing is ours";
    EXPECT_TRUE(QFile::exists(ours));
}

} // namespace
