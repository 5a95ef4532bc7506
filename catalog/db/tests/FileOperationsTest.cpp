// The catalog kept in step with what happened to files on disk (rename, move, copy, delete of
// files and folders), what a deletion takes along (faces, thumbnails, features, persons,
// primary faces and files), ratings, counts and properties, and the file summaries.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFaceObjectInfoExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/EventInfo.h"
#include "catalog/db/FileInformation.h"
#include "catalog/db/FileOperationInfo.h"
#include "catalog/db/FilePersonInfo.h"
#include "catalog/db/PrintOperationInfo.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "platform/testsupport/TestSupport.h"
#include "wrappers/mnl/MNLHelper.h"

#include <QFileInfo>

using namespace fixtures;

namespace {

// Drives the catalog through m_helper against JPEG files written into the library folder and
// checks that records, faces, events and counters follow what happens to those files. A typical
// step changes the disk first, then reports the change to m_helper, then looks the record up by
// path. Ids taken beforehand show whether a record was kept or replaced. Reopening the catalog
// separates what was stored from what lived only in memory, so records are looked up again after
// it and compared by id instead of by pointer.
class FileOperations : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        setPreferences(true);
    }

    QString lib(const QString& relative) const { return libraryFile(relative); }

    // Creates the parent folders first, so a nested path such as A/B/C/two.jpg can be given
    // directly. The fixed capture time is what the summary test reads back as 4 March 2012,
    // 05:06:07. A failing ASSERT_TRUE in here leaves only this helper; the calling test records
    // the failure and runs on.
    void jpeg(const QString& relative)
    {
        QDir().mkpath(QFileInfo(lib(relative)).absolutePath());
        ExifFields f;
        f.dateTimeOriginal = QStringLiteral("2012:03:04 05:06:07");
        ASSERT_TRUE(writeJpeg(lib(relative), 40, 30, f)) << relative.toStdString();
    }

    // The return code is dropped on purpose of brevity: a path without a record leaves the pointer
    // null, and the tests check that. Comparing the result with an earlier pointer asks for the
    // very same object, which is stricter than comparing ids.
    CorvexObjectPtr byPath(const QString& path)
    {
        CorvexObjectPtr f;
        m_helper->getFileObjectFromPath(path, &f);
        return f;
    }

    // An absent list becomes an empty one, so callers can ask for size() or empty() without
    // testing the optional first.
    CorvexObjectList facesIn(const CorvexObjectPtr& file)
    {
        OptionalCorvexObjectList faces;
        m_helper->getFaceObjectsWithFile(file, &faces);
        return faces ? *faces : CorvexObjectList();
    }

    static std::shared_ptr<FileOperationInfo> pair(const QString& from, const QString& to)
    {
        auto p = std::make_shared<FileOperationInfo>();
        p->setSourcePath(from);
        p->setDestinationPath(to);
        return p;
    }

    // QFile::rename creates no folders, so the destination folder is made beforehand. It also
    // refuses to overwrite, so the result is false when a file already stands at the destination;
    // callers assert on it before telling the catalog anything.
    bool moveOnDisk(const QString& from, const QString& to)
    {
        QDir().mkpath(QFileInfo(to).absolutePath());
        return QFile::rename(from, to);
    }
};

// Follows one record from A/photo.jpg to D/photo.jpg to D/lionel.jpg, together with its id, its
// rating of 4 and its single face, while a folder rename, a copy, moves across the library's edge
// and deletions happen around it. The steps build on each other, so a new one has to fit the files
// left by those before it.
TEST_F(FileOperations, MovesRenamesCopiesAndDeletionsKeepTheCatalogInStep)
{
    if (!faceSamplesInstalled())
        GTEST_SKIP() << "opencv-doc's samples are not installed";
    QDir().mkpath(lib(QStringLiteral("A")));
    ASSERT_TRUE(writeFacePhoto(lib(QStringLiteral("A/photo.jpg")), QStringLiteral("messi")));
    jpeg(QStringLiteral("A/B/one.jpg"));
    jpeg(QStringLiteral("A/B/C/two.jpg"));
    // BC begins with the same letters as B but is not below it. A folder operation that compared
    // paths as plain text, without the separator, would catch this file too when A/B is renamed;
    // the lookup near the end shows it stayed where it was.
    jpeg(QStringLiteral("A/BC/three.jpg"));
    const QString outside = m_dir.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    setFacePreferences();
    registerAndSense();
    const CorvexObjectPtr photo = byPath(lib(QStringLiteral("A/photo.jpg")));
    ASSERT_TRUE(photo);
    ASSERT_EQ(facesIn(photo).size(), 1u);
    // A value other than 0 is needed here: later a kept record must still show 4, while the copy
    // must show 0.
    ASSERT_EQ(m_helper->setRating({photo}, 4), 0u);
    const qint64 id = idOf(photo);

    // Moved within the library: the same record, found under the new path only.
    ASSERT_TRUE(moveOnDisk(lib(QStringLiteral("A/photo.jpg")), lib(QStringLiteral("D/photo.jpg"))));
    // By now the file already stands at its new place on disk; the call only brings the catalog
    // after it.
    ASSERT_EQ(m_helper->moveFile(lib(QStringLiteral("A/photo.jpg")), lib(QStringLiteral("D/photo.jpg"))), 0u);
    EXPECT_FALSE(byPath(lib(QStringLiteral("A/photo.jpg"))));
    EXPECT_EQ(byPath(lib(QStringLiteral("D/photo.jpg"))), photo);
    // Renamed: the same record again.
    ASSERT_TRUE(moveOnDisk(lib(QStringLiteral("D/photo.jpg")), lib(QStringLiteral("D/lionel.jpg"))));
    ASSERT_EQ(m_helper->renameFile(lib(QStringLiteral("D")), QStringLiteral("photo.jpg"), QStringLiteral("lionel.jpg")), 0u);
    EXPECT_EQ(byPath(lib(QStringLiteral("D/lionel.jpg"))), photo);
    // The name holds a separator and would lead out of folder D, so it is refused with 5. The
    // record stays at D/lionel.jpg, as the lookup after the restart confirms.
    EXPECT_EQ(m_helper->renameFile(lib(QStringLiteral("D")), QStringLiteral("lionel.jpg"), QStringLiteral("../x.jpg")), 5u);
    // A folder renamed: the files below keep their records.
    const qint64 one = idOf(byPath(lib(QStringLiteral("A/B/one.jpg"))));
    const qint64 two = idOf(byPath(lib(QStringLiteral("A/B/C/two.jpg"))));
    ASSERT_TRUE(QDir().rename(lib(QStringLiteral("A/B")), lib(QStringLiteral("A/E"))));
    // Takes the parent folder, the old name and the new name, like renameFile. The file two.jpg
    // lies one level further down, so it shows that deeper folders are rewritten as well: A/B/C
    // becomes A/E/C.
    ASSERT_EQ(m_helper->renameDirectory(lib(QStringLiteral("A")), QStringLiteral("B"), QStringLiteral("E")), 0u);
    EXPECT_EQ(idOf(byPath(lib(QStringLiteral("A/E/one.jpg")))), one);
    EXPECT_EQ(idOf(byPath(lib(QStringLiteral("A/E/C/two.jpg")))), two);
    EXPECT_FALSE(byPath(lib(QStringLiteral("A/B/one.jpg"))));

    // After a restart everything is where the operations put it.
    reopen();
    setFacePreferences();
    // After each reopen in these tests this call comes before the first lookup by path.
    m_helper->baseInfoRegister();
    const CorvexObjectPtr moved = byPath(lib(QStringLiteral("D/lionel.jpg")));
    ASSERT_TRUE(moved);
    // The id is compared, not the pointer, because photo was handed out before the catalog was
    // closed.
    EXPECT_EQ(idOf(moved), id);
    EXPECT_EQ(intOf(as<CorvexFileObject>(moved)->rating()), 4);
    EXPECT_EQ(facesIn(moved).size(), 1u);
    EXPECT_EQ(idOf(byPath(lib(QStringLiteral("A/E/one.jpg")))), one);

    // A copy is a new record without the source's rating and faces (sensing finds them later).
    ASSERT_TRUE(QFile::copy(lib(QStringLiteral("D/lionel.jpg")), lib(QStringLiteral("copy.jpg"))));
    ASSERT_EQ(m_helper->copyFile(lib(QStringLiteral("D/lionel.jpg")), lib(QStringLiteral("copy.jpg"))), 0u);
    const CorvexObjectPtr copy = byPath(lib(QStringLiteral("copy.jpg")));
    ASSERT_TRUE(copy);
    EXPECT_NE(idOf(copy), id);
    EXPECT_EQ(intOf(as<CorvexFileObject>(copy)->rating()), 0);
    EXPECT_TRUE(facesIn(copy).empty());
    // The ratings test sees the same value on a file once its detail information exists, where
    // that file began with 0. The copy therefore has its details already, although it has no faces
    // yet.
    EXPECT_EQ(intOf(as<CorvexFileObject>(copy)->fileState()), 20);

    // Leaving the library removes the record; arriving registers one.
    ASSERT_TRUE(moveOnDisk(lib(QStringLiteral("copy.jpg")), outside + QStringLiteral("/copy.jpg")));
    // A destination outside the library turns the move into a removal. The opposite call below has
    // a source without a record, so there the move amounts to a registration of the destination.
    ASSERT_EQ(m_helper->moveFile(lib(QStringLiteral("copy.jpg")), outside + QStringLiteral("/copy.jpg")), 0u);
    EXPECT_FALSE(byPath(lib(QStringLiteral("copy.jpg"))));
    ASSERT_TRUE(moveOnDisk(outside + QStringLiteral("/copy.jpg"), lib(QStringLiteral("back.jpg"))));
    ASSERT_EQ(m_helper->moveFile(outside + QStringLiteral("/copy.jpg"), lib(QStringLiteral("back.jpg"))), 0u);
    EXPECT_TRUE(byPath(lib(QStringLiteral("back.jpg"))));

    // Deleting folder A/E takes A/E and A/E/C, not A/BC; deleting outside changes nothing.
    const std::size_t before = files().size();
    EXPECT_EQ(m_helper->deleteFiles({outside + QStringLiteral("/nothing.jpg")}), 0u);
    EXPECT_EQ(files().size(), before);
    ASSERT_TRUE(QDir(lib(QStringLiteral("A/E"))).removeRecursively());
    ASSERT_EQ(m_helper->deleteDirectories({lib(QStringLiteral("A/E"))}), 0u);
    EXPECT_FALSE(byPath(lib(QStringLiteral("A/E/one.jpg"))));
    EXPECT_FALSE(byPath(lib(QStringLiteral("A/E/C/two.jpg"))));
    EXPECT_TRUE(byPath(lib(QStringLiteral("A/BC/three.jpg"))));
    EXPECT_EQ(files().size(), before - 2);

    // A file that is not catalogued: nothing to rename, yet announced.
    NotificationLog log;
    EXPECT_EQ(m_helper->renameFile(lib(QStringLiteral("A")), QStringLiteral("none.jpg"), QStringLiteral("x.jpg"), nullptr),
              0u);
    // Comparing with a one-element list also proves that the announcement is made once.
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("update any objects")});
}

// Takes away three files in turn, each carrying something others depend on: a.jpg holds the
// person's primary face, b.jpg then holds its last face, and cover.jpg is the event's primary
// file. Each step starts from the state the one before left, so their order matters.
TEST_F(FileOperations, UnregisteringFilesHandsPrimaryFacesOverHidesEmptiedPersonsAndCleansUp)
{
    if (!faceSamplesInstalled())
        GTEST_SKIP() << "opencv-doc's samples are not installed";
    // Both files show the same picture, so that sensing gives both faces to one person. The
    // handover of the primary face from fa to fb relies on that.
    for (const char* name : {"a.jpg", "b.jpg"})
        ASSERT_TRUE(writeFacePhoto(lib(QString::fromLatin1(name)), QStringLiteral("messi")));
    jpeg(QStringLiteral("cover.jpg"));
    setFacePreferences();
    registerAndSense();
    const CorvexObjectPtr a = byPath(lib(QStringLiteral("a.jpg"))), b = byPath(lib(QStringLiteral("b.jpg")));
    const CorvexObjectPtr fa = facesIn(a).front(), fb = facesIn(b).front();
    CorvexObjectPtr person;
    m_helper->getPersonObject(fa, &person);
    // Setting fa explicitly keeps the test independent of which face sensing made the primary one.
    ASSERT_EQ(m_helper->registerPrimaryFaceObject(person, fa), 0u);
    // The thumbnail path and both ids are read while the face is still catalogued; they are needed
    // below to check what the deletion cleaned up.
    const QString thumbA = m_helper->getFaceThumbnailFilePath(fa);
    const qint64 external = CorvexFaceObjectExtension::externalPersonIdOf(*as<CorvexFaceObject>(fa));
    const qint32 featureA = CorvexFaceObjectExtension::featureIdOf(*as<CorvexFaceObject>(fa));
    // The cover file is the primary file of an event it belongs to.
    const EventInfo info(Qt::red, QString());
    CorvexObjectPtr master;
    ASSERT_EQ(m_helper->registerEventMasterObject(1, 0, QStringLiteral("Trip"), &info, &master), 0u);
    const CorvexObjectPtr cover = byPath(lib(QStringLiteral("cover.jpg")));
    // With b as a second member, the event must shrink to the cover alone when b is unregistered,
    // and must keep its primary file while doing so.
    ASSERT_EQ(m_helper->registerEventFileObjects(master, {cover, b}), 0u);
    ASSERT_EQ(m_helper->registerPrimaryFileObject(master, cover), 0u);

    // The file with the primary face goes: the person keeps its other face as primary face,
    // the face's thumbnail and feature go.
    ASSERT_TRUE(QFile::remove(lib(QStringLiteral("a.jpg"))));
    NotificationLog log;
    ASSERT_EQ(m_helper->deleteFiles({lib(QStringLiteral("a.jpg"))}), 0u);
    EXPECT_FALSE(byPath(lib(QStringLiteral("a.jpg"))));
    // The person object is the one fetched before the deletion, so the handover must be visible
    // through it without a reload.
    EXPECT_EQ(m_helper->getPrimaryFaceObject(person), fb);
    EXPECT_FALSE(QFileInfo::exists(thumbA));
    const auto left = MNLHelper::getFeatureIdList(external);
    ASSERT_TRUE(left);
    // Just the feature of the deleted face has to go. The person still has fb, so the list itself
    // must still exist at this point.
    EXPECT_FALSE(left->contains(featureA));
    ASSERT_EQ(log.changeSets().size(), 1u);
    const CorvexObjectList updated = log.changeSets().front()->updatePersons();
    // The person is affected twice, by losing a face and by getting a new primary face, yet it may
    // be listed just once in the single change set.
    EXPECT_EQ(std::count(updated.begin(), updated.end(), person), 1);

    // A thumbnail path that points outside our folder is never followed.
    const QString victim = m_dir.filePath(QStringLiteral("victim.jpcache"));
    ASSERT_TRUE(testsupport::writeFile(victim, "keep me"));
    {
        // The detail record must be loaded before faceObjectInfo() is used and is released again
        // at the end of the block. The foreign path is written through to the database in between,
        // so the removal below meets it as stored data and not merely as a value in memory.
        const CorvexObjectList one{fb};
        m_helper->loadDetailInfoObjects(&one, kCorvexFaceObjectType);
        auto record = as<CorvexFaceObject>(fb)->faceObjectInfo();
        CorvexFaceObjectInfoExtension::setFaceThumbnailFilePathEx(*record, victim, nullptr);
        ASSERT_EQ(CorvexUtilWrapper::updateObjects({record}, kCorvexFaceInfoObjectType, nullptr), 0u);
        m_helper->releaseDetailInfoObjects(&one, kCorvexFaceObjectType);
    }
    // The last face of the person goes: the person is hidden, its dictionary person dropped.
    ASSERT_EQ(m_helper->unregisterFileObjects({b}, nullptr), 0u);
    EXPECT_TRUE(QFileInfo::exists(victim));
    EXPECT_EQ(intOf(as<CorvexPersonObject>(person)->personState()), -2);
    const auto gone = MNLHelper::getFeatureIdList(external);
    // No list and an empty list both mean that the dictionary holds no feature for this person, so
    // either is accepted.
    EXPECT_TRUE(!gone || gone->isEmpty());
    OptionalCorvexObjectList members;
    m_helper->getEventFileObjects(master, &members);
    EXPECT_EQ(*members, CorvexObjectList{cover});

    // The event's primary file goes: the master keeps no primary file and no member.
    ASSERT_EQ(m_helper->unregisterFileObjects({cover}, nullptr), 0u);
    CorvexObjectPtr primary;
    // Having no primary file is a normal answer: the call returns 0 and leaves the pointer null.
    EXPECT_EQ(m_helper->getPrimaryFileObject(master, &primary), 0u);
    EXPECT_FALSE(primary);
    m_helper->getEventFileObjects(master, &members);
    // The variable still held the cover from the query above, so this also shows that the query
    // resets its result, and that an event without members gives no list instead of an empty one.
    EXPECT_FALSE(members);
    // An empty list is no error; there is simply nothing to do.
    EXPECT_EQ(m_helper->unregisterFileObjects({}, nullptr), 0u);
}

// Prepares r.jpg with detail information and leaves fresh.jpg without, writes ratings, counts and
// properties, and reads the counts and properties back only after a reopen, so that they must have
// come from the database.
TEST_F(FileOperations, RatingsCountsAndPropertiesAreWrittenAsAsked)
{
    jpeg(QStringLiteral("r.jpg"));
    jpeg(QStringLiteral("fresh.jpg"));
    m_helper->baseInfoRegister();
    const CorvexObjectPtr r = byPath(lib(QStringLiteral("r.jpg")));
    ASSERT_EQ(m_helper->registerDetailInfos({r}), 0u);
    // The rows run in order on one file, so a refused value shows the rating of the row before it:
    // 3 is stored, then 6 and -2 both leave 3 in place. Such values still return 0; the missing
    // announcement is what gives them away. The lowest value accepted here is -1.
    const struct {
        int rating;
        int stored;
        bool announced;
    } ratings[] = {{3, 3, true}, {6, 3, false}, {-2, 3, false}, {-1, -1, true}, {0, 0, true}};
    for (const auto& c : ratings) {
        // A new log for each row keeps the announcement of one rating from counting for the next.
        NotificationLog log;
        EXPECT_EQ(m_helper->setRating({r}, c.rating), 0u);
        EXPECT_EQ(intOf(as<CorvexFileObject>(r)->rating()), c.stored) << c.rating;
        EXPECT_EQ(!log.entries().isEmpty(), c.announced) << c.rating;
    }
    // An invalid variant is an error, unlike a number out of range, which is ignored with 0.
    EXPECT_EQ(m_helper->setRating({r}, QVariant()), 5u);

    PrintOperationInfoList prints;
    // The negative amount is skipped, not subtracted: 2 and 3 give the 5 expected after the
    // reopen, where counting -1 as well would give 4.
    for (int add : {2, -1, 3}) {
        auto p = std::make_shared<PrintOperationInfo>();
        p->setFile(r);
        p->setAddValue(add);
        prints.push_back(p);
    }
    ASSERT_EQ(m_helper->addPrintCountWithInfo(prints), 0u);
    // A file never registered gets its detail information before its first view is counted.
    const CorvexObjectPtr fresh = byPath(lib(QStringLiteral("fresh.jpg")));
    // Makes sure the file really starts without registration; otherwise the next call would not
    // exercise the path that creates the details first.
    ASSERT_EQ(intOf(as<CorvexFileObject>(fresh)->fileState()), 0);
    ASSERT_EQ(m_helper->incrementBrowseCount({fresh}), 0u);
    ASSERT_EQ(m_helper->setFileProperties(lib(QStringLiteral("r.jpg")), QString(), QString(), QStringLiteral("Ann"),
                                          QString(), 7, QVariant()),
              0u);
    reopen();
    m_helper->baseInfoRegister();
    const CorvexObjectList both{byPath(lib(QStringLiteral("r.jpg"))), byPath(lib(QStringLiteral("fresh.jpg")))};
    // Detail information has to be loaded before fileObjectInfo() is read below, and the release
    // further down pairs with this call for the same list and type.
    m_helper->loadDetailInfoObjects(&both, kCorvexFileObjectType);
    const auto info = as<CorvexFileObject>(both[0])->fileObjectInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(intOf(info->printCount()), 5);
    EXPECT_EQ(info->author().toString(), QStringLiteral("Ann"));
    EXPECT_EQ(intOf(info->copyrightType()), 7);
    EXPECT_EQ(info->workName().toString(), QString());
    const auto freshInfo = as<CorvexFileObject>(both[1])->fileObjectInfo();
    ASSERT_TRUE(freshInfo);
    EXPECT_EQ(intOf(freshInfo->browseCount()), 1);
    EXPECT_EQ(intOf(as<CorvexFileObject>(both[1])->fileState()), 20);
    m_helper->releaseDetailInfoObjects(&both, kCorvexFileObjectType);
    // A rename in the catalog: found under the new path, not the old one; bad names refused.
    ASSERT_EQ(m_helper->setFileName(both[0], QStringLiteral("renamed.jpg")), 0u);
    EXPECT_EQ(byPath(lib(QStringLiteral("renamed.jpg"))), both[0]);
    EXPECT_FALSE(byPath(lib(QStringLiteral("r.jpg"))));
    // A separator or a parent reference would change the folder, not the name. Both are refused
    // with 5, and the record must stay findable as renamed.jpg.
    EXPECT_EQ(m_helper->setFileName(both[0], QStringLiteral("a/b")), 5u);
    EXPECT_EQ(m_helper->setFileName(both[0], QStringLiteral("..")), 5u);
    EXPECT_EQ(byPath(lib(QStringLiteral("renamed.jpg"))), both[0]);
}

// Gives s.jpg three events and three faces of different persons, and t.jpg no event and one face
// without a person, then compares the summaries with the per-file and per-person lists, which
// count more than the summaries show.
TEST_F(FileOperations, TheSummaryNamesEventsAndPersonsInIdOrder)
{
    jpeg(QStringLiteral("s.jpg"));
    jpeg(QStringLiteral("t.jpg"));
    m_helper->baseInfoRegister();
    const CorvexObjectPtr s = byPath(lib(QStringLiteral("s.jpg"))), t = byPath(lib(QStringLiteral("t.jpg")));
    ASSERT_EQ(m_helper->registerDetailInfos({s, t}), 0u);
    const EventInfo info(Qt::green, QString());
    CorvexObjectPtr birthday, empty, trip;
    ASSERT_EQ(m_helper->registerEventMasterObject(1, 0, QStringLiteral("Birthday"), &info, &birthday), 0u);
    ASSERT_EQ(m_helper->registerEventMasterObject(1, 0, QString(QStringLiteral("")), &info, &empty), 0u);
    ASSERT_EQ(m_helper->registerEventMasterObject(1, 0, QStringLiteral("Trip"), &info, &trip), 0u);
    // The events are attached in the reverse of the order they were created in. The expected text
    // Birthday,Trip can therefore only follow the ids, not the order of joining.
    for (const CorvexObjectPtr& m : {trip, empty, birthday})
        ASSERT_EQ(m_helper->registerEventFileObjects(m, {s}), 0u);

    // Faces of Ann, of the ignore person, of an unnamed person, and one of nobody.
    auto person = [&](const char* name, qint64 state) {
        CorvexObjectPtr p = m_helper->createPersonObject(nullptr);
        CorvexPersonObjectExtension::setPersonNameEx(*as<CorvexPersonObject>(p), QString::fromLatin1(name), nullptr);
        CorvexPersonObjectExtension::setPersonStateEx(*as<CorvexPersonObject>(p), QVariant::fromValue(state), nullptr);
        EXPECT_EQ(CorvexUtilWrapper::addObjects({p}, kCorvexPersonObjectType, nullptr), 0u);
        return p;
    };
    const CorvexObjectPtr unnamed = person("", 1), ann = person("Ann", 2), ignore = person("Unregistered", 1);
    // The two dictionaries describe the same faces from two sides: which file shows them and whom
    // they belong to. The last face is entered only under t, which makes it a face of nobody, and
    // both sides are registered in one call.
    FileFaceRelationDictionary byFile;
    PersonFaceRelationDictionary byPerson;
    CorvexObjectList faces;
    for (int i = 0; i < 4; ++i) {
        faces.push_back(m_helper->createFaceObject(nullptr));
        ASSERT_EQ(CorvexUtilWrapper::addObjects({faces.back()}, kCorvexFaceObjectType, nullptr), 0u);
    }
    FileFaceRelation::addFaces(&byFile, s, {faces[0], faces[1], faces[2]});
    FileFaceRelation::addFace(&byFile, t, faces[3]);
    PersonFaceRelation::addFace(&byPerson, ann, faces[0]);
    PersonFaceRelation::addFace(&byPerson, ignore, faces[1]);
    PersonFaceRelation::addFace(&byPerson, unnamed, faces[2]);
    ASSERT_EQ(m_helper->registFaceRelation(&byFile, &byPerson, nullptr), 0u);

    std::shared_ptr<FileInformation> summary;
    ASSERT_EQ(m_helper->getFileInformation(s, &summary), 0u);
    EXPECT_EQ(summary->fileName(), QStringLiteral("s.jpg"));
    EXPECT_EQ(summary->eventName(), QStringLiteral("Birthday,Trip"));
    EXPECT_EQ(summary->personName(), QStringLiteral("Ann"));
    EXPECT_EQ(summary->takenDateTime(), QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7)));
    // The size is given in units of 1024 bytes, rounded up: 1500 bytes give (1500 + 1023) / 1024 =
    // 2, and exactly 1024 bytes give 1.
    EXPECT_EQ(intOf(summary->fileSize()), (QFileInfo(lib(QStringLiteral("s.jpg"))).size() + 1023) / 1024);
    EXPECT_EQ(intOf(summary->isSecurityPdf()), 0);
    ASSERT_EQ(m_helper->getFileInformation(t, &summary), 0u);
    EXPECT_TRUE(summary->personName().isNull()); // its face belongs to nobody
    EXPECT_TRUE(summary->eventName().isNull());
    // Asked through a face, the summary names the person of that face only. The same file asked
    // directly gave Ann.
    ASSERT_EQ(m_helper->getFileInformationFromFace(faces[2], &summary), 0u);
    EXPECT_EQ(summary->personName(), QStringLiteral("")); // an unnamed person only

    std::optional<FilePersonInfoList> persons;
    ASSERT_EQ(m_helper->getFilePersons({s, t}, &persons), 0u);
    // Two files are asked for but one entry comes back, as the only face on t has no person. The
    // entry for s lists all three persons, including the two the summary leaves out.
    ASSERT_EQ(persons->size(), 1u);
    EXPECT_EQ(persons->front()->persons()->size(), 3u);
    qint64 count = 0;
    std::optional<PersonFacesInfoList> grouped;
    ASSERT_EQ(m_helper->getPersonFacesInfo({s, t}, &count, &grouped), 0u);
    // The count matches the four faces on both files, including the one without a person, while
    // the groups cover just the three persons.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(grouped->size(), 3u);
}

// Writes the database refuses (a trigger stands in for a full disk or a damaged file) are
// reported, and what could not be removed is still found by its path.
TEST_F(FileOperations, RefusedWritesAreReportedAndLoseNothing)
{
    // Two files let each way of removal have its own: kept.jpg is unregistered as an object,
    // other.jpg is deleted by path.
    jpeg(QStringLiteral("kept.jpg"));
    jpeg(QStringLiteral("other.jpg"));
    m_helper->baseInfoRegister();
    ASSERT_EQ(m_helper->registerDetailInfos({byPath(lib(QStringLiteral("kept.jpg"))),
                                             byPath(lib(QStringLiteral("other.jpg")))}),
              0u);
    const qint64 kept = idOf(byPath(lib(QStringLiteral("kept.jpg"))));
    // RAISE(ABORT) undoes the statement that fired the trigger and hands an error to the writer,
    // while reading goes on as usual. Only deletions from files and insertions into event_masters
    // are hit, so registration still works after the reopen.
    reopen("CREATE TRIGGER refuse_file_removal BEFORE DELETE ON files BEGIN SELECT RAISE(ABORT, 'refused'); END;"
           "CREATE TRIGGER refuse_new_master BEFORE INSERT ON event_masters BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    m_helper->baseInfoRegister();
    ASSERT_TRUE(byPath(lib(QStringLiteral("kept.jpg"))));

    NotificationLog log;
    EXPECT_NE(m_helper->unregisterFileObjects({byPath(lib(QStringLiteral("kept.jpg")))}, nullptr), 0u);
    // The lookup by path must not run ahead of the database: as the row is still there, the record
    // has to be found with its old id.
    EXPECT_EQ(idOf(byPath(lib(QStringLiteral("kept.jpg")))), kept);
    EXPECT_NE(m_helper->deleteFiles({lib(QStringLiteral("other.jpg"))}), 0u);
    EXPECT_TRUE(byPath(lib(QStringLiteral("other.jpg"))));
    // The log has been open since before both attempts, so neither may have announced anything.
    EXPECT_TRUE(log.changeSets().empty()) << "a failed removal was announced";

    const EventInfo info(Qt::blue, QString());
    CorvexObjectPtr master;
    EXPECT_NE(m_helper->registerEventMasterObject(1, 0, QStringLiteral("Trip"), &info, &master), 0u);
    EXPECT_FALSE(master) << "an unsaved master was handed out";

    // Once the database takes writes again, nothing was lost on the way.
    reopen("DROP TRIGGER refuse_file_removal; DROP TRIGGER refuse_new_master;");
    m_helper->baseInfoRegister();
    // This id was read before the first reopen, so the record has survived both refused removals
    // and two restarts unchanged.
    EXPECT_EQ(idOf(byPath(lib(QStringLiteral("kept.jpg")))), kept);
    EXPECT_TRUE(byPath(lib(QStringLiteral("other.jpg"))));
    OptionalCorvexObjectList masters;
    m_helper->getEventMasterObjects(&masters);
    EXPECT_FALSE(masters && !masters->empty());
    // The removal that was refused before now succeeds on the same record, which shows that only
    // the trigger had stood in its way.
    ASSERT_EQ(m_helper->unregisterFileObjects({byPath(lib(QStringLiteral("kept.jpg")))}, nullptr), 0u);
    EXPECT_FALSE(byPath(lib(QStringLiteral("kept.jpg"))));
}

} // namespace
