// Catalog maintenance on sensed photos: invalid records are removed (with their face
// information, thumbnails and features) or repaired, and deleting the analysis information
// leaves the file records alone, after which the registration learns everything again.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/EventInfo.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "platform/testsupport/TestSupport.h"
#include "wrappers/mnl/MNLHelper.h"

#include <QFileInfo>

using namespace fixtures;

namespace {

class Maintenance : public FaceCatalogTest {
protected:
    void SetUp() override
    {
        FaceCatalogTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"m1.jpg", "m2.jpg"})
            ASSERT_TRUE(writeFacePhoto(libraryFile(QString::fromLatin1(name)), QStringLiteral("messi")));
        ASSERT_TRUE(writeFacePhoto(libraryFile(QStringLiteral("mm.jpg")), QStringLiteral("megamind10")));
        registerAndSense();
    }

    CorvexObjectList all(int type)
    {
        OptionalCorvexObjectList list;
        CorvexUtilWrapper::getObjects(&list, type);
        return list ? *list : CorvexObjectList();
    }

    CorvexObjectList facesIn(const char* name)
    {
        OptionalCorvexObjectList faces;
        m_helper->getFaceObjectsWithFile(fileAt(libraryFile(QString::fromLatin1(name))), &faces);
        return faces ? *faces : CorvexObjectList();
    }

    CorvexObjectPtr personOf(const CorvexObjectPtr& f)
    {
        CorvexObjectPtr person;
        m_helper->getPersonObject(f, &person);
        return person;
    }
};

TEST_F(Maintenance, InvalidRecordsAreRemovedWithWhatHangsOnThemOrRepaired)
{
    const CorvexObjectPtr messi = personOf(facesIn("m1.jpg").front());
    // A person whose primary face was lost: repaired.
    ASSERT_EQ(CorvexPersonObjectExtension::unregisterPrimaryFaceObjectEx(*as<CorvexPersonObject>(messi), nullptr), 0u);
    // A person removed behind its face's back: the face is invalid.
    const CorvexObjectPtr orphan = facesIn("mm.jpg").front();
    const CorvexObjectPtr removed = personOf(orphan);
    const QString thumbnail = m_helper->getFaceThumbnailFilePath(orphan);
    const qint64 external = CorvexFaceObjectExtension::externalPersonIdOf(*as<CorvexFaceObject>(orphan));
    const qint32 feature = CorvexFaceObjectExtension::featureIdOf(*as<CorvexFaceObject>(orphan));
    ASSERT_EQ(CorvexUtilWrapper::removeObjects({removed}, kCorvexPersonObjectType, nullptr), 0u);
    // A person without faces: removed.
    const CorvexObjectPtr empty = m_helper->createPersonObject(nullptr);
    ASSERT_EQ(CorvexUtilWrapper::addObjects({empty}, kCorvexPersonObjectType, nullptr), 0u);

    NotificationLog log;
    ASSERT_EQ(m_helper->deleteInvalidData(), 0u);
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("update any objects")});
    EXPECT_TRUE(m_helper->getPrimaryFaceObject(messi));
    EXPECT_EQ(intOf(as<CorvexPersonObject>(empty)->personState()), -2);
    const CorvexObjectList faces = all(kCorvexFaceObjectType);
    EXPECT_TRUE(std::find(faces.begin(), faces.end(), orphan) == faces.end());
    EXPECT_FALSE(QFileInfo::exists(thumbnail));
    // Its feature no longer draws new faces to a person nobody owns.
    const auto left = MNLHelper::getFeatureIdList(external);
    EXPECT_TRUE(!left || !left->contains(feature));

    // Nothing invalid: still announced, as long as there are files.
    log.clear();
    ASSERT_EQ(m_helper->deleteInvalidData(), 0u);
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("update any objects")});
    EXPECT_EQ(m_helper->databaseOptimization(), 0u);
}

TEST_F(Maintenance, DeletingTheAnalysisKeepsTheFilesAndTheRegistrationLearnsItAgain)
{
    ASSERT_EQ(m_helper->setRating({fileAt(libraryFile(QStringLiteral("m1.jpg")))}, 5), 0u);
    const EventInfo info(Qt::yellow, QString());
    CorvexObjectPtr master;
    ASSERT_EQ(m_helper->registerEventMasterObject(1, 0, QStringLiteral("Match"), &info, &master), 0u);
    ASSERT_FALSE(QDir(thumbnails()).entryList(QDir::Files).isEmpty());

    NotificationLog log;
    ASSERT_EQ(m_helper->deleteAnalyzedInfo(), 0u);
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("remove analyze infos")});
    EXPECT_FALSE(m_helper->backgroundProcessComplete());
    std::recursive_mutex lock;
    const CorvexObjectList files = all(kCorvexFileObjectType);
    ASSERT_EQ(files.size(), 3u);
    CorvexUtilWrapper::loadDetailInfoObjects(files, kCorvexFileObjectType, lock);
    for (const CorvexObjectPtr& f : files) {
        const auto file = as<CorvexFileObject>(f);
        EXPECT_EQ(intOf(file->fileState()), 0);
        EXPECT_FALSE(file->fileObjectInfo());
        EXPECT_FALSE(file->fileDetailInfoObject());
    }
    CorvexUtilWrapper::releaseDetailInfoObjects(files, kCorvexFileObjectType, lock);
    EXPECT_EQ(intOf(as<CorvexFileObject>(fileAt(libraryFile(QStringLiteral("m1.jpg"))))->rating()), 5);
    EXPECT_TRUE(all(kCorvexFaceObjectType).empty());
    EXPECT_TRUE(all(kCorvexPersonObjectType).empty());
    EXPECT_TRUE(all(kCorvexEventMasterObjectType).empty());
    EXPECT_TRUE(QDir(thumbnails()).entryList(QDir::Files).isEmpty());
    const auto dictionary = MNLHelper::getRegisteredPersonIdList();
    EXPECT_TRUE(!dictionary || dictionary->isEmpty());

    // The next pass registers and senses everything again.
    registerAndSense();
    EXPECT_EQ(facesIn("m1.jpg").size(), 1u);
    EXPECT_EQ(personOf(facesIn("m1.jpg").front()), personOf(facesIn("m2.jpg").front()));
}

TEST(MaintenanceOfAnEmptyCatalog, PostsNothing)
{
    testsupport::TempHome home;
    QTemporaryDir dir;
    CORVEXHelper* helper = CORVEXHelper::instance();
    helper->initializeDBWithPath(dir.filePath(QStringLiteral("imgdata")));
    ASSERT_TRUE(helper->isCatalogOpen());
    NotificationLog log;
    EXPECT_EQ(helper->deleteAnalyzedInfo(), 0u);
    EXPECT_EQ(helper->deleteInvalidData(), 0u);
    EXPECT_TRUE(log.entries().isEmpty());
    helper->terminateDB();
    CORVEXHelper::terminate();
}

} // namespace
