// Relations over a real catalog: foreign-key writes, relation rows, and what a reopen brings back.
#include "ManagerFixture.h"

#include "platform/corvex/EventRelationTableEntity.h"

using namespace corvexobjtest;

namespace {

// The checks in here are EXPECT_ because gtest's ASSERT_ macros compile only in functions
// returning void, so the objects come back even when the add fails. T and type are passed
// separately and must agree: in this file 1 goes with files, 2 with persons, 3 with faces, 4 with
// event masters and 5 with events.
template <class T>
std::vector<std::shared_ptr<T>> addMany(int n, int type)
{
    auto objects = makeMany<T>(n);
    EXPECT_EQ(CorvexUtilManager::addCorvexObjects(listOf(objects), type), kCorvexUtilSuccess);
    return objects;
}

} // namespace

TEST_F(ManagerFixture, FacesJoinAndLeaveFilesThroughTheirFileColumnOnly)
{
    auto fileA = newFile(QStringLiteral("a.jpg"));
    auto fileB = newFile(QStringLiteral("b.jpg"));
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({fileA, fileB}, 1), kCorvexUtilSuccess);
    auto faces = addMany<CorvexFaceObject>(3, 3);
    // Linking face 1 alone first makes the later call a mix of one face already in A and two new
    // ones.
    ASSERT_EQ(fileA->registerFaceObjects({faces[0]}), kCorvexUtilSuccess);

    // Unsaved changes of the faces do not reach the engine with the relation.
    faces[1]->setLibraryIds(QVariantList{QVariant(qlonglong(7)), QVariant(qlonglong(8))});
    ASSERT_EQ(fileA->registerFaceObjects(listOf(faces)), kCorvexUtilSuccess);
    for (const auto& f : faces)
        EXPECT_EQ(f->fileId(), fileA->fileId());
    OptionalCorvexObjectList got;
    ASSERT_EQ(fileA->getFaceObjects(&got), kCorvexUtilSuccess);
    EXPECT_EQ(keysOf(got), (std::vector<qint64>{1, 2, 3}));
    // Only the file column was written for face 2: the ids 7 and 8 exist in the object in memory,
    // while the stored row still has no library ids.
    EXPECT_FALSE(stored(3, 2)->dbEntity()->value(corvex::FaceTableEntity::kLibraryIds).isValid());
    EXPECT_EQ(stored(3, 2)->dbEntity()->value(corvex::FaceTableEntity::kFileId).toInt(), 1);

    // Registering faces the file has already is no write at all.
    ASSERT_EQ(fileA->registerFaceObjects(listOf(faces)), kCorvexUtilSuccess);

    // A face of A registered to B moves to B.
    ASSERT_EQ(fileB->registerFaceObjects({faces[2]}), kCorvexUtilSuccess);
    // Nothing unregistered face 3 from A. Overwriting its single file column was enough, which
    // leaves A with 1 and 2.
    ASSERT_EQ(fileA->getFaceObjects(&got), kCorvexUtilSuccess);
    EXPECT_EQ(keysOf(got), (std::vector<qint64>{1, 2}));
    CorvexObjectPtr owner;
    ASSERT_EQ(faces[2]->getFileObject(&owner), kCorvexUtilSuccess);
    // This compares pointers, so the getter has to return the same shared object the test added,
    // not an equal copy.
    EXPECT_EQ(owner, fileB);

    // Only A's own faces leave A.
    ASSERT_EQ(fileA->unregisterFaceObjects({faces[0], faces[2]}), kCorvexUtilSuccess);
    // faces[2] belongs to B by now, yet its presence in the list does not fail the call; it is
    // passed over and keeps B's key.
    EXPECT_FALSE(faces[0]->fileId().isValid());
    EXPECT_EQ(faces[2]->fileId(), fileB->fileId());
    // A cleared link is stored as an invalid value, not as key 0, and the engine's row has to
    // agree with the object.
    EXPECT_FALSE(stored(3, 1)->dbEntity()->value(corvex::FaceTableEntity::kFileId).isValid());

    // Operations of an object without a key.
    auto keyless = newFile(QStringLiteral("new.jpg"));
    // An empty but engaged list goes in, so that has_value() turning false proves the failing call
    // reset it.
    got = CorvexObjectList{};
    EXPECT_EQ(keyless->getFaceObjects(&got), kCorvexUtilFailure);
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(keyless->registerFaceObjects(listOf(faces)), kCorvexUtilFailure);
    EXPECT_EQ(CorvexUtilManager::connectOneToManyRelationshipToCorvexObjects(nullptr, 3, {1}, fileA.get(), nullptr),
              kCorvexUtilFailure);
}

TEST_F(ManagerFixture, PersonsFacesAndPrimaryFaces)
{
    auto persons = addMany<CorvexPersonObject>(2, 2);
    auto faces = addMany<CorvexFaceObject>(2, 3);
    // Starting from a non-null pointer shows that the getter itself writes null when the person
    // has no primary face, and reports success.
    CorvexObjectPtr primary = std::make_shared<CorvexFaceObject>();
    ASSERT_EQ(persons[0]->getPrimaryFaceObject(&primary), kCorvexUtilSuccess);
    EXPECT_EQ(primary, nullptr);
    // Clearing a primary face that was not set succeeds, whereas registering null, or a face that
    // has no key yet, is an error.
    EXPECT_EQ(persons[0]->unregisterPrimaryFaceObject(), kCorvexUtilSuccess);
    EXPECT_EQ(persons[0]->registerPrimaryFaceObject(nullptr), kCorvexUtilFailure);
    EXPECT_EQ(persons[0]->registerPrimaryFaceObject(std::make_shared<CorvexFaceObject>()), kCorvexUtilFailure);

    ASSERT_EQ(persons[0]->registerFaceObjects(listOf(faces)), kCorvexUtilSuccess);
    ASSERT_EQ(persons[0]->registerPrimaryFaceObject(faces[1]), kCorvexUtilSuccess);
    ASSERT_EQ(persons[0]->getPrimaryFaceObject(&primary), kCorvexUtilSuccess);
    EXPECT_EQ(primary, faces[1]);
    CorvexObjectPtr person;
    ASSERT_EQ(faces[0]->getPersonObject(&person), kCorvexUtilSuccess);
    EXPECT_EQ(person, persons[0]);

    // A primary face that has left the cache reads as -20001 and unregisters as a no-op.
    ASSERT_EQ(CorvexUtilManager::removeCorvexObjects({faces[1]}, 3), kCorvexUtilSuccess);
    EXPECT_EQ(persons[0]->getPrimaryFaceObject(&primary), kCorvexUtilFailure);
    // The pointer still held faces[1] from the earlier read, so the failing getter must have
    // cleared it.
    EXPECT_EQ(primary, nullptr);
    EXPECT_EQ(persons[0]->unregisterPrimaryFaceObject(), kCorvexUtilSuccess);
    // The stored column keeps key 2 although that face is gone: the no-op unregister left the
    // dangling key in place.
    EXPECT_EQ(stored(2, 1)->dbEntity()->value(corvex::PersonTableEntity::kPrimaryFaceId).toInt(), 2);

    // A new primary face can be registered over the dangling key 2. With a face that is still
    // cached, the unregister that follows really empties the stored column.
    ASSERT_EQ(persons[0]->registerPrimaryFaceObject(faces[0]), kCorvexUtilSuccess);
    ASSERT_EQ(persons[0]->unregisterPrimaryFaceObject(), kCorvexUtilSuccess);
    EXPECT_FALSE(stored(2, 1)->dbEntity()->value(corvex::PersonTableEntity::kPrimaryFaceId).isValid());

    // This moves the face from person 1 to person 2 without an unregister, just as faces move
    // between files.
    ASSERT_EQ(persons[1]->registerFaceObjects({faces[0]}), kCorvexUtilSuccess);
    OptionalCorvexObjectList got;
    ASSERT_EQ(persons[0]->getFaceObjects(&got), kCorvexUtilSuccess);
    EXPECT_TRUE(got->empty()); // the removed face left the cache, the other moved
    ASSERT_EQ(persons[1]->unregisterFaceObjects({faces[0]}), kCorvexUtilSuccess);
    ASSERT_EQ(faces[0]->getPersonObject(&person), kCorvexUtilSuccess);
    EXPECT_EQ(person, nullptr);
}

TEST_F(ManagerFixture, EventMastersEventsAndMemberFiles)
{
    auto masters = addMany<CorvexEventMasterObject>(2, 4);
    auto events = addMany<CorvexEventObject>(2, 5);
    // The files get keys 1, 2 and 3 in this order, and the key lists expected below rely on it.
    auto files = std::vector{newFile(QStringLiteral("a")), newFile(QStringLiteral("b")), newFile(QStringLiteral("c"))};
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects(listOf(files), 1), kCorvexUtilSuccess);

    CorvexObjectPtr primary = files[0];
    ASSERT_EQ(masters[0]->getPrimaryFileObject(&primary), kCorvexUtilSuccess);
    EXPECT_EQ(primary, nullptr);
    // File 2 becomes the primary file without being made a member. The member list checked later
    // is 1 and 3, so the two relations stay separate.
    ASSERT_EQ(masters[0]->registerPrimaryFileObject(files[1]), kCorvexUtilSuccess);
    ASSERT_EQ(masters[0]->getPrimaryFileObject(&primary), kCorvexUtilSuccess);
    EXPECT_EQ(primary, files[1]);

    ASSERT_EQ(masters[0]->registerEventObjects(listOf(events)), kCorvexUtilSuccess);
    CorvexObjectPtr master;
    ASSERT_EQ(events[1]->getEventMasterObject(&master), kCorvexUtilSuccess);
    EXPECT_EQ(master, masters[0]);
    ASSERT_EQ(masters[0]->unregisterEventObjects({events[0]}), kCorvexUtilSuccess);
    OptionalCorvexObjectList got;
    ASSERT_EQ(masters[0]->getEventObjects(&got), kCorvexUtilSuccess);
    EXPECT_EQ(keysOf(got), (std::vector<qint64>{2}));

    // The first link gets relation key 1; the same file twice, or a file not stored, adds nothing.
    auto unsaved = newFile(QStringLiteral("not stored"));
    // Three entries yield a single link here, and neither the unsaved file nor the repeat turns
    // the call into a failure.
    ASSERT_EQ(masters[0]->registerFileObjects({files[0], unsaved, files[0]}), kCorvexUtilSuccess);
    ASSERT_EQ(masters[0]->registerFileObjects({files[0], files[2]}), kCorvexUtilSuccess);
    // One file may belong to several masters, unlike a face, which has one file column. That is
    // why membership is kept in relation rows.
    ASSERT_EQ(masters[1]->registerFileObjects({files[0]}), kCorvexUtilSuccess);
    ASSERT_EQ(masters[0]->getFileObjects(&got), kCorvexUtilSuccess);
    EXPECT_EQ(keysOf(got), (std::vector<qint64>{1, 3}));
    ASSERT_EQ(files[0]->getEventMasterObjects(&got), kCorvexUtilSuccess);
    EXPECT_EQ(keysOf(got), (std::vector<qint64>{1, 2}));

    // A member file removed from the cache is passed over.
    ASSERT_EQ(CorvexUtilManager::removeCorvexObjects({files[2]}, 1), kCorvexUtilSuccess);
    // The link to file 3 was not unregistered. A member list skips a target missing from the
    // cache, while the primary face getter reports failure for one.
    ASSERT_EQ(masters[0]->getFileObjects(&got), kCorvexUtilSuccess);
    EXPECT_EQ(keysOf(got), (std::vector<qint64>{1}));

    // File 2 is only the primary file, not a member, and is accepted without error. For file 1
    // just the link to master 1 goes; its link to master 2 remains.
    ASSERT_EQ(masters[0]->unregisterFileObjects({files[0], files[1]}), kCorvexUtilSuccess);
    ASSERT_EQ(masters[0]->getFileObjects(&got), kCorvexUtilSuccess);
    EXPECT_TRUE(got->empty());
    ASSERT_EQ(files[0]->getEventMasterObjects(&got), kCorvexUtilSuccess);
    EXPECT_EQ(keysOf(got), (std::vector<qint64>{2}));
}

TEST_F(ManagerFixture, TheFirstRelationRowGetsKeyOneAndLinksAreNotRepeated)
{
    auto master = addMany<CorvexEventMasterObject>(1, 4)[0];
    auto file = newFile(QStringLiteral("a"));
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({file}, 1), kCorvexUtilSuccess);
    ASSERT_EQ(master->registerFileObjects({file}), kCorvexUtilSuccess);
    ASSERT_EQ(master->registerFileObjects({file}), kCorvexUtilSuccess);
    // One row, keyed 1, naming both sides; read through the engine directly.
    CorvexUtilManager::closeManager();
    // The manager is closed before a second connection opens the same path, so the rows read here
    // come from storage and not from its cache.
    corvex::DataBaseConnection peek;
    ASSERT_EQ(peek.openConnectionWithPath(m_path), corvex::kCorvexOK);
    corvex::EntityList rows;
    ASSERT_EQ(peek.getAllEntities(&rows, 100, nullptr, nullptr), corvex::kCorvexOK);
    // This has to be an ASSERT_, since rows[0] is dereferenced next. Two rows would mean that the
    // repeated registration had added a second link.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->primaryKeyValue().toInt(), 1);
    EXPECT_EQ(rows[0]->value(corvex::EventRelationTableEntity::kFileId).toInt(), 1);
    EXPECT_EQ(rows[0]->value(corvex::EventRelationTableEntity::kEventMasterId).toInt(), 1);
    peek.closeConnection();
    // The test closed the manager itself, so it opens it again and ends in the state it started
    // from.
    ASSERT_EQ(CorvexUtilManager::openManagerWithPath(m_path), kCorvexUtilSuccess);
}

TEST_F(ManagerFixture, RelationsSurviveAReopen)
{
    auto file = newFile(QStringLiteral("a"));
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({file}, 1), kCorvexUtilSuccess);
    auto person = addMany<CorvexPersonObject>(1, 2)[0];
    auto faces = addMany<CorvexFaceObject>(2, 3);
    auto master = addMany<CorvexEventMasterObject>(1, 4)[0];
    auto event = addMany<CorvexEventObject>(1, 5)[0];
    ASSERT_EQ(file->registerFaceObjects(listOf(faces)), kCorvexUtilSuccess);
    ASSERT_EQ(person->registerFaceObjects(listOf(faces)), kCorvexUtilSuccess);
    ASSERT_EQ(person->registerPrimaryFaceObject(faces[1]), kCorvexUtilSuccess);
    ASSERT_EQ(master->registerEventObjects({event}), kCorvexUtilSuccess);
    ASSERT_EQ(master->registerPrimaryFileObject(file), kCorvexUtilSuccess);
    ASSERT_EQ(master->registerFileObjects({file}), kCorvexUtilSuccess);

    // Everything before this point wrote one example of each relation kind: face, person and event
    // columns, both primary columns and a relation row. From here on the objects are looked up
    // again by type and key.
    reopen();
    auto f = std::dynamic_pointer_cast<CorvexFileObject>(cached(1, 1));
    auto p = std::dynamic_pointer_cast<CorvexPersonObject>(cached(2, 1));
    auto m = std::dynamic_pointer_cast<CorvexEventMasterObject>(cached(4, 1));
    auto e = std::dynamic_pointer_cast<CorvexEventObject>(cached(5, 1));
    // The casts give null for an object that was not loaded or has the wrong type, so the test
    // must stop here before using them.
    ASSERT_TRUE(f && p && m && e);
    OptionalCorvexObjectList got;
    ASSERT_EQ(f->getFaceObjects(&got), kCorvexUtilSuccess);
    EXPECT_EQ(keysOf(got), (std::vector<qint64>{1, 2}));
    ASSERT_EQ(p->getFaceObjects(&got), kCorvexUtilSuccess);
    EXPECT_EQ(keysOf(got), (std::vector<qint64>{1, 2}));
    CorvexObjectPtr one;
    ASSERT_EQ(p->getPrimaryFaceObject(&one), kCorvexUtilSuccess);
    // Comparing with the cached object checks that the relation resolves to the instance the
    // catalog holds after the reopen.
    EXPECT_EQ(one, cached(3, 2));
    ASSERT_EQ(m->getPrimaryFileObject(&one), kCorvexUtilSuccess);
    EXPECT_EQ(one, f);
    ASSERT_EQ(e->getEventMasterObject(&one), kCorvexUtilSuccess);
    EXPECT_EQ(one, m);
    ASSERT_EQ(m->getFileObjects(&got), kCorvexUtilSuccess);
    EXPECT_EQ(keysOf(got), (std::vector<qint64>{1}));
    // The same relation row is read from the file's side, so both directions must work after
    // loading.
    ASSERT_EQ(f->getEventMasterObjects(&got), kCorvexUtilSuccess);
    EXPECT_EQ(keysOf(got), (std::vector<qint64>{1}));
}
