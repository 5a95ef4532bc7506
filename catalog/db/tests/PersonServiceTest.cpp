// The person service on a catalog context alone, the other domains stood in for: moving
// faces hands the primary face on and hides the person it empties; a move that needs the
// face dictionary fails without one and changes nothing; removing faces takes their
// thumbnails and a person left without faces, and hands the primary face on; the sensing
// batch's new persons stay out of the queries; profile edits pass the write gate; a
// hand-drawn face becomes a named person's primary face, and a picture that cannot be opened
// makes none.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFaceObjectInfoExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FaceInfo.h"
#include "catalog/db/PersonService.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "common/image/FacePosition.h"

#include <QFile>
#include <QImage>

using namespace fixtures;

namespace {

// Drives a PersonService built on the test catalog's context, with its outside calls replaced by
// lambdas that record what they are handed. The helpers store persons and faces through
// CorvexUtilWrapper, link them through the service and read them back through its queries, so that
// a test can compare plain ids. The counters m_stops and m_starts tell whether a call closed the
// write gate and opened it again, and NotificationLog tells what was announced. Tests that check
// the counters set them to zero once their records exist, because set-up uses the same service.
class PersonServiceTest : public ContextTest {
protected:
    // The base fixture goes first: the service is built on m_context, and the isCatalogOpen lambda
    // asks the same context.
    void SetUp() override
    {
        ContextTest::SetUp();
        PersonService::Domains d;
        // Notes the path and then really deletes the file, so a test can check both which
        // thumbnails were asked for and that they are gone from the disk.
        d.deleteFaceThumbnailFile = [this](const QString& path) {
            m_deletedThumbnails.append(path);
            return QFile::remove(path);
        };
        // A null helper stands for a catalog without a face dictionary. Moves of faces without a
        // feature succeed all the same; a move of a face with one ends in
        // kCatalogFaceDictionaryError.
        d.mnlHelper = [] { return std::shared_ptr<MNLHelper>(); };
        // Takes the place of the storing of a face's details. It keeps the arguments for the test,
        // puts the face on updateFaces and reports 0 for success, but writes no thumbnail and
        // computes no feature.
        d.storeFaceDetailInfo = [this](const QImage* image, int, const CorvexObjectPtr& face, const FacePosition*,
                                       const QByteArray& feature, bool isManual, bool fresh,
                                       CorvexObjectList* updateFaces, CorvexObjectList*, UpdateCorvexObjects*) {
            m_stored.push_back({face, image && !image->isNull(), feature.isEmpty(), isManual, fresh});
            updateFaces->push_back(face);
            return 0u;
        };
        d.markUnreadableFiles = [](const CorvexObjectList&) {};
        d.isCatalogOpen = [this] { return m_context->isOpen(); };
        m_service = std::make_unique<PersonService>(*m_context, std::move(d));
    }
    // The service goes before the base fixture is torn down, since it was built on the context by
    // reference and its lambdas capture this fixture.
    void TearDown() override
    {
        m_service.reset();
        ContextTest::TearDown();
    }

    // Stores one object directly, without the service. The check is an EXPECT because googletest
    // allows ASSERT in functions returning void only, and this one returns the object for use in
    // an expression.
    CorvexObjectPtr add(const CorvexObjectPtr& object, int type)
    {
        EXPECT_EQ(CorvexUtilWrapper::addObjects({object}, type, nullptr), 0u);
        return object;
    }
    CorvexObjectPtr person(const QString& name = QString())
    {
        // Without a name the person stays an unnamed record. A name is set through the service,
        // which also changes the person's state, rather than written into the record here.
        const CorvexObjectPtr p = add(CatalogContext::createPersonObject(nullptr), kCorvexPersonObjectType);
        if (!name.isEmpty()) {
            EXPECT_EQ(m_service->setPersonName(p, name, nullptr), 0u);
        }
        return p;
    }
    // A face of `file` and `owner`, the owner's primary face when it is the first.
    CorvexObjectPtr face(const CorvexObjectPtr& file, const CorvexObjectPtr& owner)
    {
        const CorvexObjectPtr f = add(CatalogContext::createFaceObject(nullptr), kCorvexFaceObjectType);
        // A face hangs on two things, its file and its person. Both relations are collected first
        // and registered in one call.
        FileFaceRelationDictionary files;
        PersonFaceRelationDictionary persons;
        FileFaceRelation::addFace(&files, file, f);
        PersonFaceRelation::addFace(&persons, owner, f);
        EXPECT_EQ(m_service->registFaceRelation(&files, &persons, nullptr), 0u);
        // Asked after the relation is stored. A second face finds the primary face already set and
        // leaves it: with f1 and then f2 given to Anna, f1 stays her primary face.
        if (!m_service->getPrimaryFaceObject(owner)) {
            EXPECT_EQ(CorvexPersonObjectExtension::registerPrimaryFaceObjectEx(*as<CorvexPersonObject>(owner), f,
                                                                                nullptr),
                      0u);
            // Registering the primary face changes the person object; this call writes the changed
            // person to the catalog.
            EXPECT_EQ(CorvexUtilWrapper::updateObjects({owner}, kCorvexPersonObjectType, nullptr), 0u);
        }
        return f;
    }
    // Stores the face's information: a feature (so a move needs the dictionary) and a
    // thumbnail file of its own.
    QString giveInformation(const CorvexObjectPtr& f, const QByteArray& feature)
    {
        const auto info = as<CorvexFaceObjectInfo>(CatalogContext::createFaceObjectInfo(as<CorvexFaceObject>(f).get(),
                                                                                         nullptr));
        // The information holds no landmark points, just the feature. An empty feature gives a
        // face that has a thumbnail and no need of the dictionary, which the removal test relies
        // on.
        const FaceInfo stored(false, FaceInfo::Points{}, feature);
        CorvexFaceObjectInfoExtension::setFaceSensingDataEx(*info, FaceInfo::encodeFaceInfo(&stored), nullptr);
        // The face's id in the name keeps the files of different faces apart. The file stays
        // empty, as the tests look at its existence and not at a picture.
        const QString thumbnail = m_dir.filePath(QStringLiteral("%1.jpcache").arg(idOf(f)));
        QFile file(thumbnail);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        CorvexFaceObjectInfoExtension::setFaceThumbnailFilePathEx(*info, thumbnail, nullptr);
        EXPECT_EQ(CorvexUtilWrapper::addObjects({info}, kCorvexFaceInfoObjectType, nullptr), 0u);
        EXPECT_EQ(CorvexUtilWrapper::updateObjects({info}, kCorvexFaceInfoObjectType, nullptr), 0u);
        return thumbnail;
    }
    QSet<qint64> faceIdsOf(const CorvexObjectPtr& p)
    {
        // A query without a result list counts as no faces. Ids go into a set because the order of
        // the faces is of no interest to the callers.
        OptionalCorvexObjectList faces;
        EXPECT_EQ(m_service->getFaceObjectsWithPerson(p, &faces), 0u);
        QSet<qint64> found;
        for (const CorvexObjectPtr& f : faces.value_or(CorvexObjectList{}))
            found.insert(idOf(f));
        return found;
    }
    // Keeps the order and any repeats of the query's answer, so comparing with a one-element list
    // also proves that nobody else was listed.
    QList<qint64> personIds()
    {
        OptionalCorvexObjectList persons;
        EXPECT_EQ(m_service->getPersonObjects(&persons), 0u);
        QList<qint64> found;
        for (const CorvexObjectPtr& p : persons.value_or(CorvexObjectList{}))
            found.append(idOf(p));
        return found;
    }
    qint64 primaryOf(const CorvexObjectPtr& p) { return idOf(m_service->getPrimaryFaceObject(p)); }

    struct Stored {
        CorvexObjectPtr face;
        bool withImage;
        bool withoutFeature;
        bool manual;
        bool fresh;
    };
    std::unique_ptr<PersonService> m_service;
    QStringList m_deletedThumbnails;
    std::vector<Stored> m_stored;
};

// The faces carry no information and so no feature, which lets the moves succeed without a
// dictionary. Anna starts with f1 and f2 and Ben with f3; the first move leaves Anna f2, the
// second leaves her nothing and Ben all three.
TEST_F(PersonServiceTest, MovingFacesHandsOnThePrimaryFaceAndHidesThePersonItEmpties)
{
    const CorvexObjectPtr file = addFileRecord(m_dir.path(), QStringLiteral("a.jpg"));
    const CorvexObjectPtr anna = person(QStringLiteral("Anna")), ben = person(QStringLiteral("Ben"));
    const CorvexObjectPtr f1 = face(file, anna), f2 = face(file, anna), f3 = face(file, ben);
    ASSERT_EQ(primaryOf(anna), idOf(f1));
    m_stops = m_starts = 0;

    NotificationLog log;
    OptionalIdList emptied;
    // f1 is Anna's primary face, so the move must pick another for her. Ben already has f3 as his
    // and keeps it although he gains a face.
    ASSERT_EQ(m_service->registerFaceObjects(ben, {f1}, &emptied), 0u);
    EXPECT_EQ(faceIdsOf(anna), QSet<qint64>{idOf(f2)});
    EXPECT_EQ(faceIdsOf(ben), (QSet<qint64>{idOf(f1), idOf(f3)}));
    EXPECT_EQ(primaryOf(anna), idOf(f2));
    EXPECT_EQ(primaryOf(ben), idOf(f3));
    // The list of emptied persons has no value at all, rather than being empty, while the person
    // who gave the face still has one.
    EXPECT_FALSE(emptied.has_value());

    // f2 is Anna's last face, so this time her id comes back and she drops out of the person
    // query.
    ASSERT_EQ(m_service->registerFaceObjects(ben, {f2}, &emptied), 0u);
    ASSERT_TRUE(emptied.has_value());
    EXPECT_EQ(*emptied, QVariantList{as<CorvexPersonObject>(anna)->personId()});
    EXPECT_EQ(personIds(), QList<qint64>{idOf(ben)});
    EXPECT_EQ(faceIdsOf(ben).size(), 3);
    // One announcement for each of the two moves, however many persons a move touches.
    EXPECT_EQ(log.states("update"), (QStringList{QStringLiteral("update person objects"),
                                                 QStringLiteral("update person objects")}));
    // Each move closes the gate once and opens it once; unequal counts would mean a gate left shut
    // or opened twice.
    EXPECT_EQ(m_stops, 2);
    EXPECT_EQ(m_starts, 2);
}

TEST_F(PersonServiceTest, AMoveThatNeedsTheFaceDictionaryFailsWithoutOneAndChangesNothing)
{
    const CorvexObjectPtr file = addFileRecord(m_dir.path(), QStringLiteral("a.jpg"));
    const CorvexObjectPtr anna = person(QStringLiteral("Anna")), ben = person(QStringLiteral("Ben"));
    const CorvexObjectPtr f1 = face(file, anna), f2 = face(file, anna);
    // Ben gets a face of his own, so the count of 1 checked below shows that f1 was not added to
    // him.
    face(file, ben);
    // The stored feature is what makes this move need the dictionary; without it the same call
    // would succeed, as in the test above.
    giveInformation(f1, QByteArray("feature"));
    m_stops = m_starts = 0;

    NotificationLog log;
    OptionalIdList emptied;
    EXPECT_EQ(m_service->registerFaceObjects(ben, {f1}, &emptied), kCatalogFaceDictionaryError);
    EXPECT_EQ(faceIdsOf(anna), (QSet<qint64>{idOf(f1), idOf(f2)}));
    EXPECT_EQ(faceIdsOf(ben).size(), 1);
    // A failed move is not announced, so no view reloads persons that did not change.
    EXPECT_TRUE(log.states("update").isEmpty());
    // The gate opens again after the failure.
    EXPECT_EQ(m_stops, 1);
    EXPECT_EQ(m_starts, 1);
}

TEST_F(PersonServiceTest, RemovingAFaceTakesItsThumbnailAndAPersonLeftWithoutFaces)
{
    const CorvexObjectPtr file = addFileRecord(m_dir.path(), QStringLiteral("a.jpg"));
    const CorvexObjectPtr anna = person(QStringLiteral("Anna")), ben = person(QStringLiteral("Ben"));
    // The call below meets both cases at once: lone is Anna's single face, while first is Ben's
    // primary face and leaves second behind to take over.
    const CorvexObjectPtr lone = face(file, anna);
    const CorvexObjectPtr first = face(file, ben), second = face(file, ben);
    const QString thumbnail = giveInformation(lone, QByteArray());

    ASSERT_EQ(m_service->removeFaces({lone, first}, nullptr), 0u);
    EXPECT_EQ(personIds(), QList<qint64>{idOf(ben)});
    EXPECT_EQ(faceIdsOf(ben), QSet<qint64>{idOf(second)});
    EXPECT_EQ(primaryOf(ben), idOf(second));
    OptionalCorvexObjectList left;
    ASSERT_EQ(m_service->getFaceObjectsWithFile(file, &left), 0u);
    ASSERT_TRUE(left.has_value());
    ASSERT_EQ(left->size(), 1u);
    EXPECT_EQ(idOf(left->front()), idOf(second));
    // Just lone was given a thumbnail, so its path is the single one handed to the deletion; first
    // had no information and adds nothing to the list.
    EXPECT_EQ(m_deletedThumbnails, QStringList{thumbnail});
    EXPECT_FALSE(QFile::exists(thumbnail));
}

TEST_F(PersonServiceTest, TheSensingBatchsNewPersonsStayOutOfTheQueriesUntilItEnds)
{
    const CorvexObjectPtr file = addFileRecord(m_dir.path(), QStringLiteral("a.jpg"));
    // The known person has no face and the fresh one has, so it is the list given to
    // setNoFacePersons that hides a person here and not a lack of faces.
    const CorvexObjectPtr known = person(QStringLiteral("Anna")), fresh = person();
    face(file, fresh);

    m_service->setNoFacePersons({fresh});
    EXPECT_EQ(personIds(), QList<qint64>{idOf(known)});
    // The primary face is held back too, although face() registered one for this person.
    EXPECT_EQ(m_service->getPrimaryFaceObject(fresh), nullptr);
    // Each call replaces the former list, so an empty one brings the person and the primary face
    // back without any change to the records.
    m_service->setNoFacePersons({});
    // Held in a variable because begin() and end() must belong to the same list; two calls of
    // personIds() would return two different ones.
    const QList<qint64> all = personIds();
    EXPECT_EQ(QSet<qint64>(all.begin(), all.end()), (QSet<qint64>{idOf(known), idOf(fresh)}));
    EXPECT_NE(m_service->getPrimaryFaceObject(fresh), nullptr);
}

TEST_F(PersonServiceTest, ProfileEditsPassTheGateAndAreAnnouncedAndRefuseWhatIsNoPerson)
{
    const CorvexObjectPtr p = person();
    const CorvexObjectPtr file = addFileRecord(m_dir.path(), QStringLiteral("a.jpg"));
    m_stops = m_starts = 0;
    NotificationLog log;

    ASSERT_EQ(m_service->setPersonName(p, QStringLiteral("Anna")), 0u);
    // The record is the very object passed to the service, so the edits show in it without a new
    // query. Its state goes from 1, unnamed, to 2 with the name, and back to 1 when the person is
    // unregistered.
    const auto record = as<CorvexPersonObject>(p);
    EXPECT_EQ(record->personName().toString(), QStringLiteral("Anna"));
    EXPECT_EQ(intOf(record->personState()), 2);
    OptionalCorvexObjectList named;
    ASSERT_EQ(m_service->getPersonObjectsWithName(QStringLiteral("Anna"), &named), 0u);
    ASSERT_TRUE(named.has_value());
    EXPECT_EQ(idOf(named->front()), idOf(p));

    ASSERT_EQ(m_service->unregisterPersons({p}), 0u);
    EXPECT_EQ(record->personName().toString(), QString());
    EXPECT_EQ(intOf(record->personState()), 1);
    EXPECT_EQ(log.states("update").size(), 2);
    EXPECT_EQ(m_stops, 2);
    EXPECT_EQ(m_starts, 2);

    // A file is no person: refused before the gate, nothing announced.
    EXPECT_EQ(m_service->setPersonName(file, QStringLiteral("Ben")), kCatalogFailure);
    EXPECT_EQ(m_service->setPersonNameAndProperties(file, QStringLiteral("Ben"), 1, QDateTime()), kCatalogFailure);
    // Both counts are still those of the two successful edits above, so the refused calls neither
    // closed the gate nor announced anything.
    EXPECT_EQ(m_stops, 2);
    EXPECT_EQ(log.states("update").size(), 2);
}

TEST_F(PersonServiceTest, AHandDrawnFaceBecomesTheNamedPersonsPrimaryFaceAndAnUnreadablePictureMakesNone)
{
    QImage picture(80, 80, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(m_dir.filePath(QStringLiteral("a.png"))));
    const CorvexObjectPtr file = addFileRecord(m_dir.path(), QStringLiteral("a.png"));
    FacePosition position;
    position.setLeftTop({10, 10});
    position.setRightBottom({40, 40});

    CorvexObjectPtr made, drawn;
    // The call makes two records, handing back the person in made and the face in drawn.
    ASSERT_EQ(m_service->registerManualFaceObjectWithName(QStringLiteral("Cleo"), file, &position, &made, &drawn), 0u);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(m_stored.size(), 1u);
    // The face handed to the storing step is the same object that the caller gets back, not a
    // second one for the same box.
    EXPECT_EQ(m_stored[0].face, drawn);
    EXPECT_TRUE(m_stored[0].withImage);
    EXPECT_TRUE(m_stored[0].withoutFeature);
    EXPECT_TRUE(m_stored[0].manual);
    EXPECT_TRUE(m_stored[0].fresh);
    EXPECT_EQ(as<CorvexPersonObject>(made)->personName().toString(), QStringLiteral("Cleo"));
    EXPECT_EQ(primaryOf(made), idOf(drawn));
    EXPECT_EQ(faceIdsOf(made), QSet<qint64>{idOf(drawn)});
    OptionalCorvexObjectList ofFile;
    ASSERT_EQ(m_service->getFaceObjectsWithFile(file, &ofFile), 0u);
    ASSERT_TRUE(ofFile.has_value());
    EXPECT_EQ(idOf(ofFile->front()), idOf(drawn));

    // The picture is gone: no face, no person.
    ASSERT_TRUE(QFile::remove(m_dir.filePath(QStringLiteral("a.png"))));
    CorvexObjectPtr none, noFace;
    // The file's record is still in the catalog and just the picture is missing from the disk. The
    // result is 4 and both output pointers stay null.
    EXPECT_EQ(m_service->registerManualFaceObjectWithName(QStringLiteral("Dan"), file, &position, &none, &noFace), 4u);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(noFace, nullptr);
    // The count is still 1, so the service gave up before the storing step, and the person list
    // below holds no Dan left over from the attempt.
    EXPECT_EQ(m_stored.size(), 1u);
    EXPECT_EQ(personIds(), QList<qint64>{idOf(made)});
}

} // namespace
