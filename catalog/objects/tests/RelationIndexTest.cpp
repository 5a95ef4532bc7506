// The one-to-many reads (person and file to faces, event master to events) answer from an index
// of the cache. Each mutation below first reads every relation, so that the index is built,
// then changes the catalog; every read after it must equal the plain filter over the whole
// cache (same objects, same order) and give the expected faces.
#include "ManagerFixture.h"

#include "platform/corvex/EventTableEntity.h"

#include <QThread>

#include <functional>
#include <thread>

using namespace corvexobjtest;
using corvex::EventTableEntity;
using corvex::FaceTableEntity;

namespace {

// The plain filter: every cached object of the kind, in the cache's order, that the origin relates to.
CorvexObjectList scanned(const CorvexObject& origin, int objectType)
{
    // Gets its answer without the relation query under test: it takes the whole cache of the kind
    // and lets the manager filter that list against the origin. This makes it the reference for
    // indexed().
    OptionalCorvexObjectList all, out;
    EXPECT_EQ(CorvexUtilManager::getAdvancedCorvexObjects(&all, objectType), kCorvexUtilSuccess);
    EXPECT_EQ(CorvexUtilManager::getCorvexObjectsWithObjectType(&out, objectType, *all, &origin, true),
              kCorvexUtilSuccess);
    return out.value_or(CorvexObjectList());
}

// Asks for the relation directly. No matches must still give a list, which is why has_value is
// checked; an absent list would otherwise pass as an empty one through value_or.
CorvexObjectList indexed(const CorvexObject& origin, int objectType)
{
    OptionalCorvexObjectList out;
    EXPECT_EQ(CorvexUtilManager::getOneToManyRelationshipToCorvexObjects(&out, objectType, &origin),
              kCorvexUtilSuccess);
    EXPECT_TRUE(out.has_value());
    return out.value_or(CorvexObjectList());
}

std::vector<qint64> sortedKeys(const CorvexObjectList& objects)
{
    return keysOf(OptionalCorvexObjectList(objects));
}

// Sets up a small catalog with known relations, and can compare both ways of reading for each
// origin in the cache. The numbers in the tests below depend on the keys given out here, which
// start at 1 for each kind.
class RelationIndexFixture : public ManagerFixture {
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        persons = addMany<CorvexPersonObject>(3, kCorvexPersonObjectType);
        // Two files are enough to split the faces: index i goes to files[i % 2], so face 1 at
        // index 0 belongs to file 1 and face 2 to file 2.
        files = {newFile(QStringLiteral("a.jpg")), newFile(QStringLiteral("b.jpg"))};
        ASSERT_EQ(CorvexUtilManager::addCorvexObjects(listOf(files), kCorvexFileObjectType), kCorvexUtilSuccess);
        masters = addMany<CorvexEventMasterObject>(2, kCorvexEventMasterObjectType);
        faces = addMany<CorvexFaceObject>(12, kCorvexFaceObjectType); // keys 1-12
        events = addMany<CorvexEventObject>(4, kCorvexEventObjectType);
        // Person 1: faces 1-5, person 2: faces 6-9, person 3: none; file 1: odd faces, file 2: even ones.
        ASSERT_EQ(persons[0]->registerFaceObjects({faces.begin(), faces.begin() + 5}), kCorvexUtilSuccess);
        // The iterator pair is half open: indexes 5 to 8 are the faces with keys 6 to 9. Faces 10
        // to 12 stay without a person, so later steps can connect them.
        ASSERT_EQ(persons[1]->registerFaceObjects({faces.begin() + 5, faces.begin() + 9}), kCorvexUtilSuccess);
        for (size_t i = 0; i < faces.size(); ++i)
            ASSERT_EQ(files[i % 2]->registerFaceObjects({faces[i]}), kCorvexUtilSuccess);
        // The fourth event and the second master stay unconnected, to be used when events are
        // moved.
        ASSERT_EQ(masters[0]->registerEventObjects({events[0], events[1], events[2]}), kCorvexUtilSuccess);
    }

    template <class T>
    static std::vector<std::shared_ptr<T>> addMany(int n, int type)
    {
        auto objects = makeMany<T>(n);
        EXPECT_EQ(CorvexUtilManager::addCorvexObjects(listOf(objects), type), kCorvexUtilSuccess);
        return objects;
    }

    // The origins as cached now (a reload makes new objects), and a person without a key.
    std::vector<std::pair<CorvexObjectPtr, int>> origins() const
    {
        // Pairs each origin with the kind to ask it for: persons and files with faces, event
        // masters with events.
        std::vector<std::pair<CorvexObjectPtr, int>> out;
        for (int type : {kCorvexPersonObjectType, kCorvexFileObjectType}) {
            OptionalCorvexObjectList all;
            CorvexUtilManager::getAdvancedCorvexObjects(&all, type);
            for (const CorvexObjectPtr& o : *all)
                out.emplace_back(o, kCorvexFaceObjectType);
        }
        OptionalCorvexObjectList all;
        CorvexUtilManager::getAdvancedCorvexObjects(&all, kCorvexEventMasterObjectType);
        for (const CorvexObjectPtr& o : *all)
            out.emplace_back(o, kCorvexEventObjectType);
        out.emplace_back(std::make_shared<CorvexPersonObject>(), kCorvexFaceObjectType);
        // An origin asked for a kind it has no relation to.
        out.emplace_back(cached(kCorvexPersonObjectType, 1), kCorvexEventObjectType);
        return out;
    }

    // The lists hold shared pointers, so equality means the same objects in the same order and not
    // merely equal values. The origins are fetched anew on each call, which keeps the check valid
    // after a reload.
    void expectAllAgree(const std::string& when) const
    {
        for (const auto& [origin, type] : origins()) {
            const CorvexObjectList a = indexed(*origin, type), b = scanned(*origin, type);
            EXPECT_EQ(a, b) << when << ": origin type " << dynamic_cast<AdvancedCorvexObject&>(*origin).advancedCorvexObjectType()
                            << " key " << origin->primaryKey().toLongLong() << " kind " << type;
        }
    }

    // These are the objects made in SetUp. A reload replaces the cached ones, so steps after a
    // reload must go through cached() to change what the manager reads.
    std::vector<std::shared_ptr<CorvexPersonObject>> persons;
    std::vector<std::shared_ptr<CorvexFileObject>> files;
    std::vector<std::shared_ptr<CorvexEventMasterObject>> masters;
    std::vector<std::shared_ptr<CorvexFaceObject>> faces;
    std::vector<std::shared_ptr<CorvexEventObject>> events;
};

} // namespace

TEST_F(RelationIndexFixture, ReadsAgreeWithThePlainFilterAfterEveryKindOfChange)
{
    // One entry of the sequence. The steps build on each other, so the expected lists describe the
    // state after all changes up to that point; inserting or moving a step changes the numbers of
    // those after it.
    struct Step {
        std::string name;
        std::function<void()> change;
        // Expected after the change: faces of person 1 and of file 1, events of master 1.
        std::vector<qint64> person1, file1, master1;
    };
    const std::vector<Step> steps = {
        {"as set up", [] {}, {1, 2, 3, 4, 5}, {1, 3, 5, 7, 9, 11}, {1, 2, 3}},
        {"connect", [&] { ASSERT_EQ(persons[0]->registerFaceObjects({faces[10]}), kCorvexUtilSuccess); },
         {1, 2, 3, 4, 5, 11}, {1, 3, 5, 7, 9, 11}, {1, 2, 3}},
        {"disconnect", [&] { ASSERT_EQ(persons[0]->unregisterFaceObjects({faces[0], faces[1]}), kCorvexUtilSuccess); },
         {3, 4, 5, 11}, {1, 3, 5, 7, 9, 11}, {1, 2, 3}},
        {"a face moved to another person", [&] { ASSERT_EQ(persons[1]->registerFaceObjects({faces[2]}), kCorvexUtilSuccess); },
         {4, 5, 11}, {1, 3, 5, 7, 9, 11}, {1, 2, 3}},
        {"a face moved to another file", [&] { ASSERT_EQ(files[1]->registerFaceObjects({faces[4]}), kCorvexUtilSuccess); },
         {4, 5, 11}, {1, 3, 7, 9, 11}, {1, 2, 3}},
        {"events moved between masters",
         [&] {
             // Master 1 starts with events 1, 2 and 3. Event 1 moves to master 2, event 2 is
             // disconnected and event 4 joins, which leaves 3 and 4.
             ASSERT_EQ(masters[1]->registerEventObjects({events[0]}), kCorvexUtilSuccess);
             ASSERT_EQ(masters[0]->unregisterEventObjects({events[1]}), kCorvexUtilSuccess);
             ASSERT_EQ(masters[0]->registerEventObjects({events[3]}), kCorvexUtilSuccess);
         },
         {4, 5, 11}, {1, 3, 7, 9, 11}, {3, 4}},
        {"a face removed", [&] { ASSERT_EQ(CorvexUtilManager::removeCorvexObjects({faces[3]}, kCorvexFaceObjectType), kCorvexUtilSuccess); },
         {5, 11}, {1, 3, 7, 9, 11}, {3, 4}},
        {"a face added already naming the person and the file",
         [&] {
             auto face = std::make_shared<CorvexFaceObject>();
             // The relation is written into the row before the face is stored, so no register call
             // announces it; the add alone has to make it show up under person 1 and file 1.
             face->dbEntity()->setValue(FaceTableEntity::kPersonId, persons[0]->personId());
             face->dbEntity()->setValue(FaceTableEntity::kFileId, files[0]->fileId());
             ASSERT_EQ(CorvexUtilManager::addCorvexObjects({face}, kCorvexFaceObjectType), kCorvexUtilSuccess);
             // Face 4 was removed in the step before, but 12 is still the largest key, so the new
             // face gets 13 and the gap is not filled.
             ASSERT_EQ(face->faceId().toLongLong(), 13);
         },
         {5, 11, 13}, {1, 3, 7, 9, 11, 13}, {3, 4}},
        {"a cached row written directly",
         [&] {
             // Writes into the rows directly, past the manager's own calls. The next read has to
             // notice it: face 7 joins person 1, and event 3 leaves master 1, so that only event 4
             // remains.
             faces[6]->dbEntity()->setValue(FaceTableEntity::kPersonId, persons[0]->personId());
             events[2]->dbEntity()->setValue(EventTableEntity::kEventMasterId, QVariant());
         },
         {5, 7, 11, 13}, {1, 3, 7, 9, 11, 13}, {4}},
        {"a cached row replaced",
         [&] {
             // The whole row object is exchanged, not a value within it. The copied values keep
             // key 9 and the file relation, and only the person differs, so face 9 moves to person
             // 1 and the list of file 1 stays as it was.
             auto row = std::make_shared<FaceTableEntity>();
             row->setValues(faces[8]->dbEntity()->values());
             row->setPersonId(persons[0]->personId());
             faces[8]->setDbEntity(row);
         },
         {5, 7, 9, 11, 13}, {1, 3, 7, 9, 11, 13}, {4}},
        {"a cached face losing its key", [&] { faces[10]->setPrimaryKey(QVariant()); },
         {5, 7, 9, 13}, {1, 3, 7, 9, 13}, {4}},
        {"a rolled-back transaction",
         [&] {
             // Gives face 11 its key back before the transaction starts, as the step before had
             // cleared it and registering works on keyed faces.
             faces[10]->setPrimaryKey(11);
             const int rc = CorvexUtilManager::runInOneTransaction([&] {
                 // Inside the transaction faces 5 and 11 move to person 3 and face 1 disappears.
                 // After the rollback 5 and 11 are back under person 1, face 1 is back under file
                 // 1, and event 3, cleared in memory only, is again under master 1.
                 EXPECT_EQ(persons[2]->registerFaceObjects({faces[4], faces[10]}), kCorvexUtilSuccess);
                 EXPECT_EQ(CorvexUtilManager::removeCorvexObjects({faces[0]}, kCorvexFaceObjectType), kCorvexUtilSuccess);
                 return kCorvexUtilFailure;
             });
             ASSERT_EQ(rc, kCorvexUtilFailure);
         },
         // The stored rows come back: faces 7 and 9 were written in memory only, face 11 was
         // stored under person 1, face 1 comes back as a new object.
         {5, 11, 13}, {1, 3, 7, 9, 11, 13}, {3, 4}},
        {"everything reloaded", [&] { ASSERT_EQ(CorvexUtilManager::loadAdvancedCorvexObjects(), kCorvexUtilSuccess); },
         {5, 11, 13}, {1, 3, 7, 9, 11, 13}, {3, 4}},
        {"closed and reopened", [&] { reopen(); }, {5, 11, 13}, {1, 3, 7, 9, 11, 13}, {3, 4}},
        {"cached rows of two tables written in one batch",
         [&] {
             // Their write counts move once, as the batch ends.
             corvex::WriteBatch batch;
             // Fetched from the cache, because the reopen made the objects held by the fixture
             // stale. Face 12 belongs to file 2 and has had no person so far, so only the list of
             // person 1 grows.
             const corvex::EntityPtr face = cached(kCorvexFaceObjectType, 12)->dbEntity();
             // A copy of the full row is changed in one column and then exchanged with the row's
             // values, so the other columns, key included, keep their contents.
             std::vector<QVariant> values = face->values();
             values[FaceTableEntity::kPersonId] = cached(kCorvexPersonObjectType, 1)->primaryKey();
             face->swapValues(values.data(), int(values.size()), &batch);
             // Joins the same batch as the face above although it belongs to another table. Both
             // relations must be seen as changed once the batch goes out of scope: person 1 gains
             // face 12 and master 1 keeps just event 3.
             cached(kCorvexEventObjectType, 4)->dbEntity()->setValue(EventTableEntity::kEventMasterId, QVariant(), &batch);
         },
         {5, 11, 12, 13}, {1, 3, 7, 9, 11, 13}, {3}},
    };
    for (const Step& step : steps) {
        expectAllAgree("before " + step.name);
        step.change();
        expectAllAgree("after " + step.name);
        // Agreement alone would also hold if both ways of reading were wrong alike, so the keys
        // are compared with fixed numbers too. The origins are looked up by key, as a reload may
        // have replaced them.
        EXPECT_EQ(sortedKeys(indexed(*cached(kCorvexPersonObjectType, 1), kCorvexFaceObjectType)), step.person1) << step.name;
        EXPECT_EQ(sortedKeys(indexed(*cached(kCorvexFileObjectType, 1), kCorvexFaceObjectType)), step.file1) << step.name;
        EXPECT_EQ(sortedKeys(indexed(*cached(kCorvexEventMasterObjectType, 1), kCorvexEventObjectType)), step.master1)
            << step.name;
    }
}

// Checks for an index that is built from old rows while a write is under way and then kept. The
// reads during the race are judged only by their result code; the contents are compared after the
// writer has finished.
TEST_F(RelationIndexFixture, ReadsOnOneThreadWhileAnotherMovesFacesEndInAgreement)
{
    // A writer moves faces between persons by writing their rows while this thread reads; once
    // it is done, no read may still answer from before its last write.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int round = 0; round < 2000; ++round) {
            // With 12 faces and 3 persons, face index i is written to person i % 3 in each pass,
            // since 12 is a multiple of 3. Round 0 and round 12 both pair face 1 with person 1, so
            // the final state is known however the threads interleave.
            const auto& face = faces[size_t(round) % faces.size()];
            face->dbEntity()->setValue(FaceTableEntity::kPersonId, persons[size_t(round) % 3]->personId());
        }
        done = true;
    });
    // Keeps asking for the faces of the three persons, so that the index is rebuilt again and
    // again between the writes.
    while (!done) {
        for (const auto& p : persons)
            indexed(*p, kCorvexFaceObjectType);
    }
    // The join has to come before the comparison, which reads the relations twice and would differ
    // if a write fell in between.
    writer.join();
    expectAllAgree("after the writer");
    size_t total = 0;
    for (const auto& p : persons)
        total += indexed(*p, kCorvexFaceObjectType).size();
    // SetUp connected just 9 of the 12 faces to a person. After the writer each has exactly one,
    // four per person, so the sum must be 12; a face counted twice or missed would change it.
    EXPECT_EQ(total, faces.size());
}

// Failures must keep their old form with the index in place: a failure code and no list, for a
// missing origin, a kind that is no target of a relation, and a closed manager.
TEST_F(RelationIndexFixture, FailuresAsBefore)
{
    // Starts with a list in place, so that the check shows the failing call removing it.
    OptionalCorvexObjectList out = CorvexObjectList{};
    EXPECT_EQ(CorvexUtilManager::getOneToManyRelationshipToCorvexObjects(&out, kCorvexFaceObjectType, nullptr),
              kCorvexUtilFailure);
    EXPECT_FALSE(out.has_value());
    EXPECT_EQ(CorvexUtilManager::getOneToManyRelationshipToCorvexObjects(&out, kCorvexFaceInfoObjectType, persons[0].get()),
              kCorvexUtilFailure);
    CorvexUtilManager::closeManager();
    // The person object is still held by the fixture after the close, so the pointer is valid and
    // the failure comes from the closed manager.
    EXPECT_EQ(CorvexUtilManager::getOneToManyRelationshipToCorvexObjects(&out, kCorvexFaceObjectType, persons[0].get()),
              kCorvexUtilFailure);
    EXPECT_FALSE(out.has_value());
}
