// The object manager on a real catalog file: keys, caches, loads, updates and the codes.
#include "ManagerFixture.h"

#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexUtilFactory.h"

#include <QFileInfo>

#include <atomic>
#include <set>
#include <thread>

using namespace corvexobjtest;

// Keys are handed out in list order starting from 1, and written into the objects that were passed
// in.
TEST_F(ManagerFixture, NewObjectsGetTheNextKeysInListOrder)
{
    auto persons = makeMany<CorvexPersonObject>(3);
    for (std::size_t i = 0; i < persons.size(); ++i)
        persons[i]->setPersonName(QStringLiteral("p%1").arg(i));
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects(listOf(persons), 2), kCorvexUtilSuccess);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(persons[std::size_t(i)]->personId().toInt(), i + 1);
        // Compared as pointers: the cache holds the object that was added, not a copy of it.
        EXPECT_EQ(cached(2, i + 1), persons[std::size_t(i)]);
    }

    // A keyed object is skipped (and not written again); the new one gets the next key.
    persons[0]->setPersonName(QStringLiteral("changed, not saved"));
    auto fresh = std::make_shared<CorvexPersonObject>();
    // The skipped code does not mean that nothing happened. The object with a key is passed over,
    // and the other one is stored with key 4, one above the largest.
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({persons[0], fresh}, 2), kCorvexUtilSkipped);
    EXPECT_EQ(fresh->personId().toInt(), 4);
    // The name was changed in memory only, and the row still says "p0". An add does not save
    // changes to an object that has a key already; that takes an update.
    EXPECT_EQ(stored(2, 1)->dbEntity()->value(corvex::PersonTableEntity::kPersonName).toString(), QStringLiteral("p0"));

    // An empty list counts as success, while a list in which nothing was left to add answers
    // skipped.
    EXPECT_EQ(CorvexUtilManager::addCorvexObjects({}, 2), kCorvexUtilSuccess);
    EXPECT_EQ(CorvexUtilManager::addCorvexObjects({persons[0]}, 2), kCorvexUtilSkipped);
}

// The next key is one above the largest in use. With 1, 2 and 3 stored, removing 3 leaves 2 as the
// largest, so the next file gets 3 again. A key held on to after a removal may therefore come to
// mean another object.
TEST_F(ManagerFixture, TheFreedLargestKeyIsGivenAgain)
{
    auto files = std::vector{newFile(QStringLiteral("a.jpg")), newFile(QStringLiteral("b.jpg")), newFile(QStringLiteral("c.jpg"))};
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects(listOf(files), 1), kCorvexUtilSuccess);
    ASSERT_EQ(CorvexUtilManager::removeCorvexObjects({files[2]}, 1), kCorvexUtilSuccess);
    EXPECT_TRUE(files[2]->isValid()); // a removed object keeps its key
    EXPECT_EQ(cached(1, 3), nullptr);
    auto next = newFile(QStringLiteral("d.jpg"));
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({next}, 1), kCorvexUtilSuccess);
    EXPECT_EQ(next->fileId().toInt(), 3);
    // The row is read from the engine to show that key 3 now stands for the new file and not for
    // the removed one.
    EXPECT_EQ(stored(1, 3)->dbEntity()->value(corvex::CommonBaseTableEntity::kFileName).toString(), QStringLiteral("d.jpg"));
}

// Because a freed key is given out again, a detail row left behind would attach itself to a
// stranger. The test builds that case: information is stored under key 1, its file is removed
// alone, and a new file takes key 1.
TEST_F(ManagerFixture, AReusedKeyDoesNotInheritTheRemovedObjectsDetailRows)
{
    auto file = newFile(QStringLiteral("old.jpg"));
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({file}, 1), kCorvexUtilSuccess);
    auto info = file->createFileObjectInfo();
    info->setComment(QStringLiteral("the old file's comment"));
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({info}, 6), kCorvexUtilSuccess);
    // Removed without its detail rows, as a plain removal does.
    ASSERT_EQ(CorvexUtilManager::removeCorvexObjects({file}, 1), kCorvexUtilSuccess);

    auto next = newFile(QStringLiteral("new.jpg"));
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({next}, 1), kCorvexUtilSuccess);
    // The removed object keeps its key, which makes this comparison possible. It is an ASSERT
    // because the test shows nothing unless the key really was reused.
    ASSERT_EQ(next->fileId(), file->fileId());
    ASSERT_EQ(CorvexUtilManager::loadDetailInfoOnAdvancedCorvexObjects({next}, 1), kCorvexUtilSuccess);
    // The load finds no row for the new file, so the old comment does not show up under the new
    // name.
    EXPECT_EQ(next->fileObjectInfo(), nullptr);
}

// Walks through the result codes in one sequence: wrong kinds, a wrong object, cancelled calls,
// and a closed manager. The order matters, since later parts use the file stored earlier and the
// last part needs the manager closed.
TEST_F(ManagerFixture, CodesForTypesStatesAndCancelledCalls)
{
    // A second open is refused even for the same path, and it leaves the open catalog as it was,
    // which the query below confirms.
    EXPECT_EQ(CorvexUtilManager::openManagerWithPath(m_path), kCorvexUtilFailure); // open already
    OptionalCorvexObjectList out;
    EXPECT_EQ(CorvexUtilManager::getAdvancedCorvexObjects(&out, 1), kCorvexUtilSuccess); // still open

    // Kinds outside the known range are refused, here 0 and 100, and so is 11, even though detail
    // kinds exist on both sides of it.
    EXPECT_EQ(CorvexUtilManager::removeCorvexObjects({newFile(QStringLiteral("x"))}, 0), kCorvexUtilFailure);
    EXPECT_EQ(CorvexUtilManager::addCorvexObjects({newFile(QStringLiteral("x"))}, 100), kCorvexUtilFailure);
    EXPECT_EQ(CorvexUtilManager::updateCorvexObjects({newFile(QStringLiteral("x"))}, 11), kCorvexUtilFailure);
    // A detail kind is a valid question for the cache query, but the answer is an empty list. That
    // differs from a failure, which leaves no list at all.
    EXPECT_EQ(CorvexUtilManager::getAdvancedCorvexObjects(&out, 7), kCorvexUtilSuccess);
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(out->empty());

    // A person given as a file: the engine refuses the row, nothing is cached.
    auto person = std::make_shared<CorvexPersonObject>();
    EXPECT_EQ(CorvexUtilManager::addCorvexObjects({person}, 1), kCorvexUtilFailure);
    // The refusal comes from the engine, so its message is filled in; the code alone says no more
    // than that the call failed.
    EXPECT_FALSE(CorvexUtilManager::lastEngineError().message.isEmpty());
    CorvexUtilManager::getAdvancedCorvexObjects(&out, 1);
    EXPECT_TRUE(out->empty());

    auto file = newFile(QStringLiteral("a.jpg"));
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({file}, 1), kCorvexUtilSuccess);
    std::shared_ptr<ICorvexCancel> cancel = CorvexUtilManager::createICorvexCancel();
    cancel->cancel();
    // Changed in memory before the cancelled update, so that the stored row can show whether
    // anything was written.
    file->setRating(5);
    EXPECT_EQ(CorvexUtilManager::updateCorvexObjects({file}, 1, cancel.get()), kCorvexUtilCancelled);
    // The rating was not set when the file was added, so the stored value is still invalid. A 5
    // here would mean that the cancelled update had reached the engine.
    EXPECT_FALSE(stored(1, 1)->dbEntity()->value(corvex::CommonBaseTableEntity::kRating).isValid());
    EXPECT_EQ(CorvexUtilManager::addCorvexObjects({newFile(QStringLiteral("b"))}, 1, cancel.get()), kCorvexUtilCancelled);
    // The cancel object can be used again after a reset: the same update with the same object now
    // goes through.
    cancel->reset();
    EXPECT_EQ(CorvexUtilManager::updateCorvexObjects({file}, 1, cancel.get()), kCorvexUtilSuccess);
    EXPECT_EQ(stored(1, 1)->dbEntity()->value(corvex::CommonBaseTableEntity::kRating).toInt(), 5);
    // The caller's own pointer is cleared by the call, so it cannot be used afterwards without
    // making a new cancel object.
    CorvexUtilManager::releaseICorvexCancel(cancel);
    EXPECT_EQ(cancel, nullptr);

    CorvexUtilManager::closeManager();
    // Filled with an empty list first, so the check below shows that a failed query removes the
    // list instead of leaving the old one.
    out = CorvexObjectList{};
    EXPECT_EQ(CorvexUtilManager::getAdvancedCorvexObjects(&out, 1), kCorvexUtilFailure);
    EXPECT_FALSE(out.has_value());
    // With the manager closed, adding, loading and compacting each answer with the plain failure
    // code.
    EXPECT_EQ(CorvexUtilManager::addCorvexObjects({newFile(QStringLiteral("c"))}, 1), kCorvexUtilFailure);
    EXPECT_EQ(CorvexUtilManager::loadAdvancedCorvexObjects(), kCorvexUtilFailure);
    EXPECT_EQ(CorvexUtilManager::executeVacuumWithPath(m_path), kCorvexUtilFailure);
    // Objects still held stay usable as plain objects.
    EXPECT_EQ(file->fileName().toString(), QStringLiteral("a.jpg"));
    CorvexUtilManager::closeManager(); // closing twice is harmless
}

// A load swaps in a complete new set of objects or, when cancelled, changes nothing. One object of
// each main kind is stored so that the reload can be checked for all five.
TEST_F(ManagerFixture, LoadFillsTheCachesOrLeavesThemWhole)
{
    auto file = newFile(QStringLiteral("a.jpg"));
    auto person = std::make_shared<CorvexPersonObject>();
    auto master = std::make_shared<CorvexEventMasterObject>();
    auto event = std::make_shared<CorvexEventObject>();
    auto face = std::make_shared<CorvexFaceObject>();
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({file}, 1), kCorvexUtilSuccess);
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({person}, 2), kCorvexUtilSuccess);
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({face}, 3), kCorvexUtilSuccess);
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({master}, 4), kCorvexUtilSuccess);
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({event}, 5), kCorvexUtilSuccess);

    // A cancelled load answers -20002 and leaves the caches as they were.
    auto cancel = CorvexUtilManager::createICorvexCancel();
    cancel->cancel();
    EXPECT_EQ(CorvexUtilManager::loadAdvancedCorvexObjects(cancel.get()), kCorvexUtilCancelled);
    // Pointer equality shows that the cached object is still the one added above, not an equal one
    // read again.
    EXPECT_EQ(cached(1, 1), file);

    reopen();
    // Keys are counted per kind, so the single object of each of the five kinds has key 1. The
    // type that the object itself reports must match the kind it was asked under.
    for (int type = 1; type <= 5; ++type) {
        OptionalCorvexObjectList all;
        ASSERT_EQ(CorvexUtilManager::getAdvancedCorvexObjects(&all, type), kCorvexUtilSuccess);
        ASSERT_EQ(all->size(), 1u) << type;
        EXPECT_EQ(std::dynamic_pointer_cast<AdvancedCorvexObject>(all->front())->advancedCorvexObjectType(), type);
        EXPECT_EQ(all->front()->primaryKey().toInt(), 1);
    }
    auto reloaded = std::dynamic_pointer_cast<CorvexFileObject>(cached(1, 1));
    ASSERT_NE(reloaded, nullptr);
    // Both objects stand for row 1, but they are no longer connected; changes made through the old
    // pointer do not show in the cached object.
    EXPECT_NE(reloaded, file); // new objects; the old ones are stale copies
    EXPECT_EQ(reloaded->fileName().toString(), QStringLiteral("a.jpg"));
    EXPECT_EQ(reloaded->fileState().toInt(), 10);
}

// The first half asks which of the given objects have a stored row, and the second works on single
// rows with the key chosen by the caller.
TEST_F(ManagerFixture, ExistenceTestAndSingleRowOperations)
{
    auto files = std::vector{newFile(QStringLiteral("a")), newFile(QStringLiteral("b"))};
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects(listOf(files), 1), kCorvexUtilSuccess);
    auto absent = newFile(QStringLiteral("z"));
    // Key 99 is set by hand and nothing is stored under it yet, so this object plays the missing
    // one.
    absent->setPrimaryKey(99);

    OptionalCorvexObjectList out;
    // With the flag set to true the answer holds the given objects that are stored, and with false
    // those that are not: from {99, 2, 1} the first call yields 1 and 2, and from {99, 2} the
    // second yields 99. keysOf sorts, so the order of the answer is not tested.
    ASSERT_EQ(CorvexUtilManager::getCorvexObjectsWithEntityType(&out, 1, {absent, files[1], files[0]}, true, nullptr),
              kCorvexUtilSuccess);
    EXPECT_EQ(keysOf(out), (std::vector<qint64>{1, 2}));
    ASSERT_EQ(CorvexUtilManager::getCorvexObjectsWithEntityType(&out, 1, {absent, files[1]}, false, nullptr),
              kCorvexUtilSuccess);
    EXPECT_EQ(keysOf(out), (std::vector<qint64>{99}));
    EXPECT_EQ(CorvexUtilManager::getCorvexObjectsWithEntityType(&out, 11, {absent}, false, nullptr), kCorvexUtilFailure);
    // The list from the call before is gone: a refused kind clears the output as well as answering
    // failure.
    EXPECT_FALSE(out.has_value());

    // Single rows bypass keys and caches.
    ASSERT_EQ(CorvexUtilManager::addCorvexObject(absent, 1), kCorvexUtilSuccess);
    // The row exists in the engine, but the cache does not know it until the next load. Code that
    // reads through the caches will miss rows written this way.
    EXPECT_EQ(cached(1, 99), nullptr);
    CorvexObjectPtr got;
    ASSERT_EQ(CorvexUtilManager::getCorvexObject(&got, 1, 99), kCorvexUtilSuccess);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<CorvexFileObject>(got)->fileName().toString(), QStringLiteral("z"));
    absent->setFileName(QStringLiteral("zz"));
    ASSERT_EQ(CorvexUtilManager::updateCorvexObject(absent, 1), kCorvexUtilSuccess);
    EXPECT_EQ(stored(1, 99)->dbEntity()->value(corvex::CommonBaseTableEntity::kFileName).toString(), QStringLiteral("zz"));
    // The single add does not skip a taken key as the list version does; the engine refuses the
    // insert and the call fails.
    EXPECT_EQ(CorvexUtilManager::addCorvexObject(absent, 1), kCorvexUtilFailure); // the key is taken
    ASSERT_EQ(CorvexUtilManager::removeCorvexObject(absent, 1), kCorvexUtilSuccess);
    ASSERT_EQ(CorvexUtilManager::getCorvexObject(&got, 1, 99), kCorvexUtilSuccess);
    // After the removal the query still succeeds, and it resets the pointer that held the earlier
    // result to null.
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(CorvexUtilManager::addCorvexObject(nullptr, 1), kCorvexUtilFailure);
}

// Stores 5000 files with names of 200 characters, about a million characters in total, and removes
// them again, so the catalog file holds a large amount of unused space.
TEST_F(ManagerFixture, VacuumThroughTheManager)
{
    std::vector<std::shared_ptr<CorvexFileObject>> files;
    for (int i = 0; i < 5000; ++i)
        files.push_back(newFile(QString(200, QLatin1Char('n'))));
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects(listOf(files), 1), kCorvexUtilSuccess);
    ASSERT_EQ(CorvexUtilManager::removeCorvexObjects(listOf(files), 1), kCorvexUtilSuccess);
    reopen();
    // Measured after the removal, so the drop checked below is the work of the vacuum and not of
    // the deletion.
    const qint64 before = QFileInfo(m_path).size();
    EXPECT_EQ(CorvexUtilManager::executeVacuumWithPath(m_path), 0);
    EXPECT_LT(QFileInfo(m_path).size(), before);
    // A path with no file behind it gives a failure instead of a newly made catalog.
    EXPECT_EQ(CorvexUtilManager::executeVacuumWithPath(m_dir.filePath(QStringLiteral("missing"))), kCorvexUtilFailure);
}

// Runs two writers on different kinds and a reader at once, then reloads to see that no row was
// lost. Each writer adds 60 batches of 10, so 600 files and 600 faces are expected besides the
// first file.
TEST_F(ManagerFixture, TwoThreadsAddWhileAThirdReads)
{
    constexpr int kBatches = 60;
    constexpr int kBatch = 10;
    // Counts failed calls from the three threads, and is checked once they have ended. It is
    // atomic because they may increment it at the same time.
    std::atomic<int> failures{0};
    std::atomic<bool> writing{true};
    auto file0 = newFile(QStringLiteral("with faces"));
    // Stored before the threads start, so it is certain to have key 1, and the face writer has a
    // stored file to register with.
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({file0}, 1), kCorvexUtilSuccess);
    // The argument serves both as the choice of object to create and as the kind passed to the
    // manager: 1 for files, 3 for faces. The locals are captured by reference, which holds because
    // the threads are joined before the test ends.
    auto writer = [&](int kind) {
        for (int b = 0; b < kBatches; ++b) {
            CorvexObjectList batch;
            for (int i = 0; i < kBatch; ++i)
                batch.push_back(kind == 1 ? CorvexObjectPtr(newFile(QStringLiteral("f"))) : std::make_shared<CorvexFaceObject>());
            if (CorvexUtilManager::addCorvexObjects(batch, kind) != kCorvexUtilSuccess)
                ++failures;
            // Faces are registered after they have been added, when they carry the keys that the
            // relation is stored with.
            if (kind == 3 && file0->registerFaceObjects(batch) != kCorvexUtilSuccess)
                ++failures;
        }
    };
    // Reads the file cache and the faces of the first file for as long as the writers run, so that
    // reads meet both kinds of change.
    std::thread reader([&] {
        while (writing) {
            OptionalCorvexObjectList files, faces;
            if (CorvexUtilManager::getAdvancedCorvexObjects(&files, 1) != kCorvexUtilSuccess ||
                file0->getFaceObjects(&faces) != kCorvexUtilSuccess)
                ++failures;
        }
    });
    std::thread files(writer, 1);
    std::thread faces(writer, 3);
    // Both writers are joined before the flag is cleared, so the reader covers their whole run.
    // Joining the reader before clearing the flag would wait forever.
    files.join();
    faces.join();
    writing = false;
    reader.join();
    EXPECT_EQ(failures, 0);

    reopen();
    OptionalCorvexObjectList all;
    ASSERT_EQ(CorvexUtilManager::getAdvancedCorvexObjects(&all, 1), kCorvexUtilSuccess);
    const std::vector<qint64> fileKeys = keysOf(all);
    // 60 times 10 plus the first file makes 601. It is an ASSERT because the next check takes the
    // last element, which needs a vector that is not empty.
    ASSERT_EQ(fileKeys.size(), std::size_t(kBatches * kBatch + 1));
    EXPECT_EQ(fileKeys.back(), qint64(kBatches * kBatch + 1)); // 1..n, none given twice
    // The file object used by the threads is out of date after the reopen, so the one now cached
    // under key 1 is asked. Its 600 faces must come from the stored relations.
    auto reloaded = std::dynamic_pointer_cast<CorvexFileObject>(cached(1, 1));
    OptionalCorvexObjectList faceList;
    ASSERT_EQ(reloaded->getFaceObjects(&faceList), kCorvexUtilSuccess);
    EXPECT_EQ(faceList->size(), std::size_t(kBatches * kBatch));
}

// Writes grouped into one transaction: stored together, or taken back together with the
// caches brought back to what the engine holds.
TEST_F(ManagerFixture, GroupedWritesAreStoredOrTakenBackWithTheCaches)
{
    auto kept = newFile(QStringLiteral("kept.jpg"));
    auto gone = newFile(QStringLiteral("gone.jpg"));
    ASSERT_EQ(CorvexUtilManager::addCorvexObjects({kept, gone}, kCorvexFileObjectType), kCorvexUtilSuccess);
    const qint64 keptKey = kept->primaryKey().toLongLong(), goneKey = gone->primaryKey().toLongLong();

    // All of it.
    auto added = newFile(QStringLiteral("added.jpg"));
    // The body's return code decides: success keeps the writes, and the same code becomes the
    // result of the whole call.
    ASSERT_EQ(CorvexUtilManager::runInOneTransaction([&] {
        kept->setFileState(20);
        int rc = CorvexUtilManager::updateCorvexObjects({kept}, kCorvexFileObjectType);
        // The second write runs only if the first succeeded, so the first failure is the code that
        // leaves the body and causes the rollback.
        if (rc == kCorvexUtilSuccess)
            rc = CorvexUtilManager::addCorvexObjects({added}, kCorvexFileObjectType);
        return rc;
    }), kCorvexUtilSuccess);
    EXPECT_EQ(stored(kCorvexFileObjectType, keptKey)->dbEntity()->value(corvex::CommonBaseTableEntity::kFileState), 20);
    ASSERT_TRUE(cached(kCorvexFileObjectType, added->primaryKey().toLongLong()));

    // A change, an addition and a removal, then a write the engine refuses (a key that is
    // taken): none of them stays, in the file or in the caches.
    auto later = newFile(QStringLiteral("later.jpg"));
    auto clash = newFile(QStringLiteral("clash.jpg"));
    // Takes the key of the stored file on purpose. The single add used below keeps a preset key,
    // so the engine has to reject the row.
    clash->setPrimaryKey(QVariant(qlonglong(keptKey)));
    // The codes of the three list calls are ignored here; only the refused insert is returned, and
    // it alone turns the earlier, successful writes back.
    const int rc = CorvexUtilManager::runInOneTransaction([&] {
        kept->setFileState(40);
        kept->setFileName(QStringLiteral("renamed.jpg"));
        CorvexUtilManager::updateCorvexObjects({kept}, kCorvexFileObjectType);
        CorvexUtilManager::addCorvexObjects({later}, kCorvexFileObjectType);
        CorvexUtilManager::removeCorvexObjects({gone}, kCorvexFileObjectType);
        return CorvexUtilManager::addCorvexObject(clash, kCorvexFileObjectType);
    });
    EXPECT_NE(rc, kCorvexUtilSuccess);
    EXPECT_FALSE(CorvexUtilManager::lastEngineError().message.isEmpty());
    EXPECT_EQ(kept->fileState(), 20); // the same object, with its stored values again
    EXPECT_EQ(kept->fileName(), QStringLiteral("kept.jpg"));
    // The cache keeps the same object for a changed row and puts the old values back into it, so
    // pointers held by callers stay current after a rollback.
    EXPECT_EQ(cached(kCorvexFileObjectType, keptKey), kept);
    EXPECT_FALSE(cached(kCorvexFileObjectType, later->primaryKey().toLongLong()));
    // The removed file is compared by its name and not by its pointer, as its return to the cache
    // may be a new object. The ASSERT guards the dereference that follows.
    const CorvexObjectPtr back = cached(kCorvexFileObjectType, goneKey);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::static_pointer_cast<CorvexFileObject>(back)->fileName(), QStringLiteral("gone.jpg"));
    reopen();
    OptionalCorvexObjectList all;
    CorvexUtilManager::getAdvancedCorvexObjects(&all, kCorvexFileObjectType);
    // The expected keys must be written in rising order, because keysOf sorts its result: 1 for
    // the kept file, 2 for the restored one and 3 for the one added in the first transaction.
    EXPECT_EQ(keysOf(all), (std::vector<qint64>{keptKey, goneKey, added->primaryKey().toLongLong()}));
    EXPECT_EQ(stored(kCorvexFileObjectType, keptKey)->dbEntity()->value(corvex::CommonBaseTableEntity::kFileState), 20);

    // A body that gives up is taken back in the same way.
    auto third = newFile(QStringLiteral("third.jpg"));
    // No write fails here. Returning a failure code is enough to undo an addition that had
    // succeeded, so a body can abandon its work without an engine error.
    EXPECT_EQ(CorvexUtilManager::runInOneTransaction([&] {
        CorvexUtilManager::addCorvexObjects({third}, kCorvexFileObjectType);
        return int(kCorvexUtilFailure);
    }), kCorvexUtilFailure);
    EXPECT_FALSE(cached(kCorvexFileObjectType, third->primaryKey().toLongLong()));
}
