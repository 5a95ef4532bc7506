// Catalog objects and the factory, without an engine.
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexImageObjectInfo.h"
#include "catalog/objects/CorvexMovieObjectInfo.h"
#include "catalog/objects/CorvexPdfObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "catalog/objects/CorvexTemplateObjectInfo.h"
#include "catalog/objects/CorvexUtilFactory.h"
#include "platform/corvex/EventRelationTableEntity.h"

#include <QDateTime>

#include <gtest/gtest.h>

TEST(CatalogObjects, ANewObjectHasNoKeyUntilGivenOne)
{
    auto file = std::make_shared<CorvexFileObject>();
    EXPECT_FALSE(file->fileId().isValid());
    EXPECT_FALSE(file->isValid());
    EXPECT_EQ(file->createFileObjectInfo(), nullptr);
    EXPECT_EQ(file->createDetailInfoCorvexObject(), nullptr);
    ASSERT_EQ(file->dbEntity()->entityType(), 1);

    file->setPrimaryKey(7);
    EXPECT_EQ(file->fileId().toInt(), 7);
    EXPECT_TRUE(file->isValid());
    auto info = file->createFileObjectInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->fileId().toInt(), 7);
    EXPECT_EQ(info->detailInfoType(), 6);
    EXPECT_EQ(info->parentCorvexObject(), file);
    // Made, not held: the holder stays empty until a load or a set.
    EXPECT_EQ(file->fileObjectInfo(), nullptr);
}

TEST(CatalogObjects, FileTypeChoosesTheDetailKind)
{
    struct Case {
        QVariant fileType;
        int kind;
    } cases[] = {{1, 7}, {0x11, 7}, {2, 8}, {0x24, 9}, {5, 10}, {3, 0}, {0, 0}, {0x10, 0}, {QVariant(), 0},
                 {QStringLiteral("1"), 0}};
    for (const Case& c : cases) {
        auto file = std::make_shared<CorvexFileObject>();
        file->setPrimaryKey(3);
        file->setFileType(c.fileType);
        SCOPED_TRACE(c.fileType.toString().toStdString());
        auto detail = file->createDetailInfoCorvexObject();
        EXPECT_EQ(detail ? detail->detailInfoType() : 0, c.kind);
        if (detail) {
            EXPECT_EQ(detail->primaryKey().toInt(), 3);
            EXPECT_EQ(detail->parentCorvexObject(), file);
        }
    }
}

TEST(CatalogObjects, CopiesTakeTheListedColumnsOnly)
{
    auto event = std::make_shared<CorvexEventObject>();
    event->setPrimaryKey(4);
    event->dbEntity()->setValue(corvex::EventTableEntity::kEventMasterId, 9);
    event->setStartDate(QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC));
    auto eventCopy = std::dynamic_pointer_cast<CorvexEventObject>(event->copyObject());
    ASSERT_NE(eventCopy, nullptr);
    EXPECT_EQ(eventCopy->eventId().toInt(), 4);
    EXPECT_FALSE(eventCopy->eventMasterId().isValid());
    EXPECT_EQ(eventCopy->startDate(), event->startDate());
    EXPECT_FALSE(eventCopy->endDate().isValid());
    EXPECT_NE(eventCopy->dbEntity(), event->dbEntity());

    auto face = std::make_shared<CorvexFaceObject>();
    face->setPrimaryKey(2);
    face->dbEntity()->setValue(corvex::FaceTableEntity::kFileId, 10);
    face->dbEntity()->setValue(corvex::FaceTableEntity::kPersonId, 11);
    face->setLibraryIds(QVariantList{QVariant(qlonglong(1)), QVariant(qlonglong(2))});
    face->setUserObject(3);
    auto faceCopy = std::dynamic_pointer_cast<CorvexFaceObject>(face->copyObject());
    ASSERT_NE(faceCopy, nullptr);
    EXPECT_EQ(faceCopy->fileId().toInt(), 10);
    EXPECT_EQ(faceCopy->personId().toInt(), 11);
    EXPECT_FALSE(faceCopy->userObject().isValid());
    // The copied list is the copy's own.
    face->setLibraryIds(QVariantList{});
    EXPECT_EQ(faceCopy->libraryIds().toList().size(), 2);

    auto master = std::make_shared<CorvexEventMasterObject>();
    master->setPrimaryKey(5);
    master->setEventName(QStringLiteral("Trip"));
    master->dbEntity()->setValue(corvex::EventMasterTableEntity::kPrimaryFileId, 77);
    auto masterCopy = master->copyObject();
    EXPECT_FALSE(masterCopy->dbEntity()->value(corvex::EventMasterTableEntity::kPrimaryFileId).isValid());
    EXPECT_EQ(masterCopy->dbEntity()->value(corvex::EventMasterTableEntity::kEventName).toString(), QStringLiteral("Trip"));

    auto person = std::make_shared<CorvexPersonObject>();
    person->setPrimaryKey(6);
    person->dbEntity()->setValue(corvex::PersonTableEntity::kPrimaryFaceId, 8);
    EXPECT_EQ(person->copyObject()->dbEntity()->value(corvex::PersonTableEntity::kPrimaryFaceId).toInt(), 8);

    EXPECT_EQ(CorvexObject().copyObject(), nullptr);
}

TEST(CatalogObjects, FactoryMakesTheClassOfTheRow)
{
    for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
        auto object = CorvexUtilFactory::createCorvexObjectWithEntity(corvex::DataBaseEntity::createWithPrimaryKey(type, 1));
        ASSERT_NE(object, nullptr) << type;
        if (auto main = std::dynamic_pointer_cast<AdvancedCorvexObject>(object))
            EXPECT_EQ(main->advancedCorvexObjectType(), type);
        else
            EXPECT_EQ(std::dynamic_pointer_cast<DetailInfoCorvexObject>(object)->detailInfoType(), type);
        EXPECT_TRUE(object->isValid());
    }
    EXPECT_EQ(CorvexUtilFactory::createCorvexObjectWithEntity(corvex::EventRelationTableEntity::entityWithPrimaryKey(1)), nullptr);
    EXPECT_EQ(CorvexUtilFactory::createEntityWithType(11, 1), nullptr);
    EXPECT_EQ(CorvexUtilFactory::createEntityWithType(100, 4)->primaryKeyValue().toInt(), 4);

    auto keyless = std::make_shared<CorvexFaceObject>();
    EXPECT_EQ(CorvexUtilFactory::createDetailInfoCorvexObjectWithType(12, keyless), nullptr);
    // A main row is no detail information.
    auto face = std::make_shared<CorvexFaceObject>();
    face->setPrimaryKey(1);
    EXPECT_EQ(CorvexUtilFactory::createDetailInfoCorvexObjectWithEntity(corvex::DataBaseEntity::createWithPrimaryKey(1, 1), face),
              nullptr);
}

TEST(CatalogObjects, DetailHoldersKeepReplaceAndRelease)
{
    auto file = std::make_shared<CorvexFileObject>();
    file->setPrimaryKey(1);
    file->setFileType(2);
    auto info = file->createFileObjectInfo();
    std::weak_ptr<CorvexFileObjectInfo> watch = info;
    file->setFileObjectInfo(info);
    file->setFileObjectInfo(info); // the same value: kept
    info.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(file->fileObjectInfo(), watch.lock());
    file->setFileObjectInfo(nullptr);
    EXPECT_TRUE(watch.expired());

    // Load and release through the detail objects themselves.
    auto movie = file->createDetailInfoCorvexObject();
    ASSERT_NE(std::dynamic_pointer_cast<CorvexMovieObjectInfo>(movie), nullptr);
    movie->loadDetailInfoOnParentCorvexObject();
    EXPECT_EQ(file->fileDetailInfoObject(), movie);
    movie->releaseDetailInfoOnParentCorvexObject();
    EXPECT_EQ(file->fileDetailInfoObject(), nullptr);

    auto face = std::make_shared<CorvexFaceObject>();
    face->setPrimaryKey(3);
    auto faceInfo = face->createFaceObjectInfo();
    faceInfo->loadDetailInfoOnParentCorvexObject();
    EXPECT_EQ(face->faceObjectInfo(), faceInfo);

    // The parent is not kept alive by its detail objects.
    std::weak_ptr<CorvexFaceObject> faceWatch = face;
    face.reset();
    EXPECT_TRUE(faceWatch.expired());
    EXPECT_EQ(faceInfo->parentCorvexObject(), nullptr);
    faceInfo->releaseDetailInfoOnParentCorvexObject(); // no parent: nothing happens
}

TEST(CatalogObjects, RelationHooksFollowTheirTables)
{
    auto file = std::make_shared<CorvexFileObject>();
    file->setPrimaryKey(10);
    auto master = std::make_shared<CorvexEventMasterObject>();
    master->setPrimaryKey(20);
    auto face = std::make_shared<CorvexFaceObject>();
    face->setPrimaryKey(30);

    auto faceRow = corvex::FaceTableEntity::entityWithPrimaryKey(30);
    EXPECT_TRUE(file->addRelationshipToEntity(faceRow, 3));
    EXPECT_EQ(faceRow->fileId().toInt(), 10);
    face->setDbEntity(faceRow);
    EXPECT_TRUE(file->hasRelationshipToCorvexObject(face.get(), 3));
    EXPECT_FALSE(file->hasRelationshipToCorvexObject(face.get(), 2));
    EXPECT_TRUE(file->removeRelationshipToEntity(faceRow, 3));
    EXPECT_FALSE(file->hasRelationshipToCorvexObject(face.get(), 3));

    // A hook refuses a type it does not link to, and a row of another table.
    EXPECT_FALSE(file->removeRelationshipToEntity(corvex::EventRelationTableEntity::entityWithPrimaryKey(1), 100));
    EXPECT_FALSE(file->addRelationshipToEntity(corvex::FaceTableEntity::entityWithPrimaryKey(1), 4));
    EXPECT_FALSE(std::make_shared<CorvexEventObject>()->addRelationshipToEntity(faceRow, 3));

    auto relation = corvex::EventRelationTableEntity::entityWithPrimaryKey(1);
    EXPECT_TRUE(file->addRelationshipToEntity(relation, 100));
    EXPECT_FALSE(file->foreignKeyToEntity(relation, 100).isValid()); // the master side is not set yet
    EXPECT_TRUE(master->addRelationshipToEntity(relation, 100));
    EXPECT_EQ(file->foreignKeyToEntity(relation, 100).toInt(), 20);
    EXPECT_EQ(master->foreignKeyToEntity(relation, 100).toInt(), 10);
    auto otherFile = std::make_shared<CorvexFileObject>();
    otherFile->setPrimaryKey(11);
    EXPECT_FALSE(otherFile->foreignKeyToEntity(relation, 100).isValid());

    auto personRow = corvex::PersonTableEntity::entityWithPrimaryKey(5);
    EXPECT_TRUE(face->addRelationshipToEntity(personRow, 2));
    EXPECT_EQ(personRow->primaryFaceId().toInt(), 30);
}
