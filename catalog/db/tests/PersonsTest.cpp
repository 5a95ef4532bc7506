// Persons and faces as the person views change them: moving faces between clusters, naming
// a cluster, ignoring faces, merging persons and drawing faces by hand, on faces sensed in
// real photos; every change must survive a restart. Also the profile edits, the queries, the
// feature steps and the removal of faces.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FaceInfo.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "common/image/FacePosition.h"
#include "wrappers/mnl/MNLHelper.h"

#include <QFileInfo>

using namespace fixtures;

namespace {

// Senses face photos in a real library and drives the person and face calls of m_helper on what
// was found, checking the records, the face dictionary behind MNLHelper and the thumbnail files.
// Tests that need sensed faces begin with senseLibrary(), and the small query helpers turn results
// into ids or single objects. Objects held by a test are expected to show each change at once;
// after reopen() they serve for their ids alone and the records are fetched again. Person states
// read here are 1 for unnamed, 2 for named and -2 for hidden.
class Persons : public FaceCatalogTest {
protected:
    // Sensed photos: three copies of one face (one person) and a movie frame of two faces.
    void senseLibrary()
    {
        // The same face goes into three files so that sensing groups them as one person with three
        // faces, the cluster the tests take apart.
        for (const char* name : {"m1.jpg", "m2.jpg", "m3.jpg"})
            ASSERT_TRUE(writeFacePhoto(libraryFile(QString::fromLatin1(name)), QStringLiteral("messi")));
        ASSERT_TRUE(writeFacePhoto(libraryFile(QStringLiteral("mm.jpg")), QStringLiteral("megamind10")));
        // The photos have to lie in the library before this call, as it registers the files and
        // senses them in one go.
        registerAndSense();
    }

    CorvexObjectList facesIn(const char* name)
    {
        OptionalCorvexObjectList faces;
        m_helper->getFaceObjectsWithFile(fileAt(libraryFile(QString::fromLatin1(name))), &faces);
        // A file without faces gives an empty list here, whether or not the query returned a list.
        return faces ? *faces : CorvexObjectList();
    }

    // Needs a file with at least one face, since front() of an empty list is undefined. For a file
    // whose faces may be gone, use facesIn().
    CorvexObjectPtr face(const char* name) { return facesIn(name).front(); }

    CorvexObjectPtr personOf(const CorvexObjectPtr& f)
    {
        // Stays null when the query finds no person for the face.
        CorvexObjectPtr person;
        m_helper->getPersonObject(f, &person);
        return person;
    }

    QSet<qint64> faceIdsOf(const CorvexObjectPtr& person)
    {
        OptionalCorvexObjectList faces;
        m_helper->getFaceObjectsWithPerson(person, &faces);
        QSet<qint64> ids;
        if (faces) {
            for (const CorvexObjectPtr& f : *faces)
                ids.insert(idOf(f));
        }
        return ids;
    }

    CorvexObjectPtr personWithId(qint64 id)
    {
        OptionalCorvexObjectList found;
        m_helper->getPersonObjectsFromIds({QVariant::fromValue(id)}, &found);
        // An id that matches nobody gives a list without entries, so both a missing and an empty
        // list have to end as null.
        return found && !found->empty() ? found->front() : nullptr;
    }

    CorvexObjectPtr faceWithId(qint64 id)
    {
        OptionalCorvexObjectList found;
        m_helper->getFaceObjectsFromIds({QVariant::fromValue(id)}, &found);
        // Unlike the query for persons, this one leaves the list unset when no id matches; testing
        // both cases keeps the two helpers alike.
        return found && !found->empty() ? found->front() : nullptr;
    }

    QList<qint64> visiblePersonIds()
    {
        OptionalCorvexObjectList all;
        m_helper->getPersonObjects(&all);
        QList<qint64> ids;
        if (all) {
            for (const CorvexObjectPtr& p : *all)
                ids.append(idOf(p));
        }
        // Sorted so that the lists taken before and after a restart can be compared whatever order
        // the query returns.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Looks the feature up under the dictionary person the face names at this moment. After a move
    // this proves that face record and dictionary agree on the new place. A feature id of -1 means
    // no feature and gives false.
    bool featureInDictionary(const CorvexObjectPtr& f)
    {
        const auto face = as<CorvexFaceObject>(f);
        const auto list = MNLHelper::getFeatureIdList(CorvexFaceObjectExtension::externalPersonIdOf(*face));
        return CorvexFaceObjectExtension::featureIdOf(*face) >= 0 && list
            && list->contains(CorvexFaceObjectExtension::featureIdOf(*face));
    }

    // createPersonObject() alone makes an object that is not stored yet; adding it makes it
    // visible to queries. The person has neither name nor faces.
    CorvexObjectPtr newPerson()
    {
        CorvexObjectPtr p = m_helper->createPersonObject(nullptr);
        EXPECT_EQ(CorvexUtilWrapper::addObjects({p}, kCorvexPersonObjectType, nullptr), 0u);
        return p;
    }
};

TEST_F(Persons, MovingNamingIgnoringAndMergingPersistAcrossARestart)
{
    senseLibrary();
    const CorvexObjectPtr f1 = face("m1.jpg"), f2 = face("m2.jpg"), f3 = face("m3.jpg");
    const CorvexObjectList movie = facesIn("mm.jpg");
    ASSERT_EQ(movie.size(), 2u);
    const CorvexObjectPtr cluster = personOf(f1);
    // The later steps count on this start: all three copies in one cluster, and the movie's faces
    // belonging to somebody else.
    ASSERT_EQ(faceIdsOf(cluster), (QSet<qint64>{idOf(f1), idOf(f2), idOf(f3)}));
    const CorvexObjectPtr g = movie[0], h = movie[1];
    const CorvexObjectPtr other = personOf(g);
    ASSERT_NE(other, cluster);

    // One face of the cluster goes to the movie's person: the cluster keeps two faces and a
    // primary face among them; the face's feature follows it into the target's dictionary.
    ASSERT_EQ(m_helper->registerPrimaryFaceObject(cluster, f3), 0u);
    OptionalIdList hidden;
    NotificationLog log;
    // f3 was made the primary face just before, so moving it away forces the cluster to choose a
    // new one.
    ASSERT_EQ(m_helper->registerFaceObjects(other, {f3}, &hidden), 0u);
    EXPECT_FALSE(hidden); // nobody was emptied
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("update person objects")});
    EXPECT_EQ(personOf(f3), other);
    EXPECT_EQ(faceIdsOf(cluster), (QSet<qint64>{idOf(f1), idOf(f2)}));
    // Sensing may number f1 and f2 in either order, so the expected face is worked out from the
    // ids instead of being fixed.
    EXPECT_EQ(m_helper->getPrimaryFaceObject(cluster), idOf(f1) < idOf(f2) ? f1 : f2); // the smallest id
    EXPECT_TRUE(featureInDictionary(f3));
    // The target person must also list the dictionary person that now holds the feature, or later
    // faces matched to it would not lead to him.
    EXPECT_TRUE(as<CorvexPersonObject>(other)->libraryIds().toList().contains(
        QVariant::fromValue(CorvexFaceObjectExtension::externalPersonIdOf(*as<CorvexFaceObject>(f3)))));

    // Naming the two left: a new named person whose primary face is the chosen one; the
    // emptied cluster is hidden and its id handed back.
    CorvexObjectPtr lionel;
    // The 1 is an index into the faces given, counted from zero: of {f1, f2} it picks f2 as the
    // primary face.
    ASSERT_EQ(m_helper->registerFaceObjectsWithName(QStringLiteral("Lionel"), {f1, f2}, 1, &lionel, &hidden), 0u);
    ASSERT_TRUE(lionel);
    // With f3 moved earlier and f1 and f2 moved now, the cluster has no face left, so its id is
    // the one returned.
    EXPECT_EQ(*hidden, QVariantList{QVariant::fromValue(idOf(cluster))});
    EXPECT_EQ(intOf(as<CorvexPersonObject>(lionel)->personState()), 2);
    EXPECT_EQ(m_helper->getPrimaryFaceObject(lionel), f2);
    // The record is hidden and not destroyed: the object can still be read, with state -2, but the
    // person query leaves it out.
    EXPECT_EQ(intOf(as<CorvexPersonObject>(cluster)->personState()), -2);
    EXPECT_FALSE(visiblePersonIds().contains(idOf(cluster)));
    EXPECT_TRUE(featureInDictionary(f1) && featureInDictionary(f2));

    // Ignoring a face: it goes to the ignore person and its feature leaves the dictionary.
    ASSERT_EQ(m_helper->registerIgnoreFaces({h}, &hidden), 0u);
    // The ignore person is reached through the face, as the call does not hand it back.
    const CorvexObjectPtr ignore = personOf(h);
    ASSERT_TRUE(CORVEXHelper::isIgnorePerson(ignore));
    // The face keeps its record and its person but gives up its feature, so ignored faces do not
    // take part in matching.
    EXPECT_EQ(CorvexFaceObjectExtension::featureIdOf(*as<CorvexFaceObject>(h)), -1);
    EXPECT_EQ(m_helper->getPrimaryFaceObject(ignore), h);
    OptionalCorvexObjectList ignored;
    ASSERT_EQ(m_helper->getIgnoreFaces(&ignored), 0u);
    EXPECT_EQ(*ignored, CorvexObjectList{h});

    // Merging the movie's person into Lionel: Lionel takes its faces and dictionary persons.
    const QVariantList ids = as<CorvexPersonObject>(lionel)->libraryIds().toList()
        + as<CorvexPersonObject>(other)->libraryIds().toList();
    // The expected ids were joined before the merge, because the merge itself changes Lionel's
    // list. His own ids come first and the other person's follow in their order.
    ASSERT_EQ(m_helper->integratePersons(lionel, {other}), 0u);
    EXPECT_EQ(as<CorvexPersonObject>(lionel)->libraryIds().toList(), ids);
    // Four faces: f1 and f2 from the naming, and g with f3, which had been moved to the movie's
    // person earlier. h is not among them, as it went to the ignore person.
    EXPECT_EQ(faceIdsOf(lionel), (QSet<qint64>{idOf(f1), idOf(f2), idOf(f3), idOf(g)}));
    EXPECT_EQ(intOf(as<CorvexPersonObject>(other)->personState()), -2);
    // The person merged into keeps his primary face, even though faces join him.
    EXPECT_EQ(m_helper->getPrimaryFaceObject(lionel), f2);
    // Merging a person into himself is refused with 5, before anything could hide the person who
    // is to stay.
    EXPECT_EQ(m_helper->integratePersons(lionel, {lionel}), 5u);

    // All of it after a restart.
    const qint64 lionelId = idOf(lionel), ignoreId = idOf(ignore);
    // Taken before the restart, as the answer to compare with must come from the running catalog
    // and not from the reloaded one.
    const QList<qint64> visible = visiblePersonIds();
    reopen();
    EXPECT_EQ(visiblePersonIds(), visible);
    // Fetched by id, because the checks must read what was loaded from storage and not the objects
    // still held from before.
    const CorvexObjectPtr named = personWithId(lionelId);
    ASSERT_TRUE(named);
    EXPECT_EQ(as<CorvexPersonObject>(named)->personName().toString(), QStringLiteral("Lionel"));
    EXPECT_EQ(faceIdsOf(named), (QSet<qint64>{idOf(f1), idOf(f2), idOf(f3), idOf(g)}));
    EXPECT_EQ(idOf(m_helper->getPrimaryFaceObject(named)), idOf(f2));
    EXPECT_EQ(as<CorvexPersonObject>(named)->libraryIds().toList(), ids);
    const CorvexObjectPtr ignoreAgain = personWithId(ignoreId);
    ASSERT_TRUE(CORVEXHelper::isIgnorePerson(ignoreAgain));
    EXPECT_EQ(faceIdsOf(ignoreAgain), QSet<qint64>{idOf(h)});
    // A new picture of Lionel still finds him through the dictionary.
    ASSERT_TRUE(writeFacePhoto(libraryFile(QStringLiteral("m4.jpg")), QStringLiteral("messi")));
    // The face preferences are set again after the reopening, before the new photo is sensed.
    setFacePreferences();
    registerAndSense();
    EXPECT_EQ(idOf(personOf(face("m4.jpg"))), lionelId);
}

TEST_F(Persons, IgnoringAPersonMovesAllItsFacesAndTheIgnorePersonIsReused)
{
    senseLibrary();
    const CorvexObjectPtr cluster = personOf(face("m1.jpg"));
    const CorvexObjectList movie = facesIn("mm.jpg");
    // Passing nullptr is fine where the ids of emptied persons are not wanted. This first call
    // also brings the ignore person into being.
    ASSERT_EQ(m_helper->registerIgnoreFaces({movie[0]}, nullptr), 0u);
    const CorvexObjectPtr ignore = personOf(movie[0]);
    ASSERT_EQ(m_helper->registerIgnorePersons({cluster}), 0u);
    EXPECT_EQ(personOf(face("m2.jpg")), ignore);
    // One face from the movie and three from the cluster make four, all with the same ignore
    // person.
    EXPECT_EQ(faceIdsOf(ignore).size(), 4);
    EXPECT_EQ(intOf(as<CorvexPersonObject>(cluster)->personState()), -2);
    OptionalCorvexObjectList ignorePersons;
    ASSERT_EQ(m_helper->getIgnorePersons(&ignorePersons), 0u);
    // Ignoring a second time found the existing ignore person; a new one for each call would give
    // 2 here.
    EXPECT_EQ(ignorePersons->size(), 1u);
    // The ignore person itself is left alone.
    EXPECT_EQ(m_helper->registerIgnorePersons({ignore}), 0u);
    // Ignoring a whole person strips the feature from each of his faces, just as ignoring a single
    // face does.
    for (const CorvexObjectPtr& f : {face("m1.jpg"), face("m2.jpg"), face("m3.jpg")})
        EXPECT_EQ(CorvexFaceObjectExtension::featureIdOf(*as<CorvexFaceObject>(f)), -1);
}

TEST_F(Persons, RemovingFacesHandsThePrimaryFaceOnAndHidesAPersonLeftWithout)
{
    senseLibrary();
    const CorvexObjectPtr f1 = face("m1.jpg"), f2 = face("m2.jpg"), f3 = face("m3.jpg");
    const CorvexObjectPtr person = personOf(f1);
    // f2 is made the primary face so that its removal has to hand the role on; otherwise the test
    // might pass without that step.
    ASSERT_EQ(m_helper->registerPrimaryFaceObject(person, f2), 0u);
    CorvexObjectList sorted{f1, f3};
    std::sort(sorted.begin(), sorted.end(),
              [](const CorvexObjectPtr& a, const CorvexObjectPtr& b) { return CORVEXHelper::sortFaceIdFunction(a, b) < 0; });
    // Asked before the removal, since the face can no longer be looked up afterwards.
    const QString thumbnail = m_helper->getFaceThumbnailFilePath(f2);
    ASSERT_TRUE(QFileInfo::exists(thumbnail));
    ASSERT_EQ(m_helper->removeFaces({f2}, nullptr), 0u);
    EXPECT_FALSE(QFileInfo::exists(thumbnail));
    // The face's record is gone from the queries, not merely cut off from its person.
    EXPECT_FALSE(faceWithId(idOf(f2)));
    EXPECT_EQ(faceIdsOf(person), (QSet<qint64>{idOf(f1), idOf(f3)}));
    const CorvexObjectPtr primary = m_helper->getPrimaryFaceObject(person);
    OptionalCorvexObjectList own;
    m_helper->getFaceObjectsWithPerson(person, &own);
    // The expected face is taken from the service's own list, so the test ties the new primary
    // face to that order and not to a fixed file.
    EXPECT_EQ(primary, own->front()); // the first of the person's faces in its order
    // The other two: the person goes, with its dictionary persons.
    const qint64 external = CorvexFaceObjectExtension::externalPersonIdOf(*as<CorvexFaceObject>(f1));
    // Both remaining faces go in one call, which leaves the person with none. The dictionary
    // person's id was read from f1 beforehand, while the face still carried it.
    ASSERT_EQ(m_helper->removeFaces({f1, f3}, nullptr), 0u);
    EXPECT_EQ(intOf(as<CorvexPersonObject>(person)->personState()), -2);
    const auto left = MNLHelper::getFeatureIdList(external);
    // A dictionary person that is gone may answer with no list and one without features with an
    // empty list; either shows that no feature stayed behind.
    EXPECT_TRUE(!left || left->isEmpty());
    EXPECT_TRUE(facesIn("m1.jpg").empty());
}

TEST_F(Persons, HandDrawnFacesBecomePrimaryFacesAndNeverGetAFeature)
{
    senseLibrary();
    const CorvexObjectPtr person = personOf(face("m1.jpg"));
    // A complete position with corners, eyes and mouth: the box runs from (10, 10) to (90, 110),
    // so it is 80 wide and 100 high, with the landmarks inside.
    FacePosition box;
    box.setLeftTop({10, 10});
    box.setRightTop({90, 10});
    box.setLeftBottom({10, 110});
    box.setRightBottom({90, 110});
    box.setLeftEye({30, 45});
    box.setRightEye({70, 45});
    box.setMouth({50, 85});
    CorvexObjectPtr drawn;
    ASSERT_EQ(m_helper->registerManualFaceObject(person, fileAt(libraryFile(QStringLiteral("m1.jpg"))), &box, &drawn), 0u);
    ASSERT_TRUE(drawn);
    // The person already had a primary face from sensing, and the drawn one replaces it.
    EXPECT_EQ(m_helper->getPrimaryFaceObject(person), drawn);
    EXPECT_EQ(personOf(drawn), person);
    // The sensed face stays beside the drawn one, so the file now has two and face("m1.jpg") would
    // no longer be sure to name a particular one.
    EXPECT_EQ(facesIn("m1.jpg").size(), 2u);
    // Even on a real photo with the dictionary at hand, a drawn face gets no feature; the
    // thumbnail checked next is made all the same.
    EXPECT_EQ(CorvexFaceObjectExtension::featureIdOf(*as<CorvexFaceObject>(drawn)), -1);
    EXPECT_TRUE(QFileInfo::exists(m_helper->getFaceThumbnailFilePath(drawn)));
    // Moved to another person it stays without a feature.
    const CorvexObjectPtr other = personOf(facesIn("mm.jpg").front());
    OptionalIdList hidden;
    ASSERT_EQ(m_helper->registerFaceObjects(other, {drawn}, &hidden), 0u);
    EXPECT_EQ(CorvexFaceObjectExtension::featureIdOf(*as<CorvexFaceObject>(drawn)), -1);
    // A picture that cannot be opened gives 4 and makes nothing.
    CorvexObjectPtr none;
    // Cutting the file to 0 bytes leaves it in place and in the catalog but without a picture to
    // open.
    ASSERT_TRUE(QFile::resize(libraryFile(QStringLiteral("m2.jpg")), 0));
    EXPECT_EQ(m_helper->registerManualFaceObject(person, fileAt(libraryFile(QStringLiteral("m2.jpg"))), &box, &none), 4u);
    EXPECT_FALSE(none);
}

TEST_F(Persons, FeaturesGoToTheFirstDictionaryPersonWithRoom)
{
    senseLibrary();
    QByteArray feature;
    {
        const CorvexObjectList one{face("m1.jpg")};
        // The face information must be loaded before faceObjectInfo() is read, and the same list
        // is released when done. The feature is kept in its own QByteArray, which stays valid
        // after the release.
        m_helper->loadDetailInfoObjects(&one, kCorvexFaceObjectType);
        feature = FaceInfo::decodeFaceInfo(as<CorvexFaceObject>(one.front())->faceObjectInfo()->faceSensingData().toByteArray())
                      ->feature();
        m_helper->releaseDetailInfoObjects(&one, kCorvexFaceObjectType);
    }
    ASSERT_FALSE(feature.isEmpty());
    // Makes a new dictionary person and registers the same feature under it the given number of
    // times, returning the person's id.
    auto fill = [&](int count) {
        const int64_t id = MNLHelper::getNewPersonId();
        for (int i = 0; i < count; ++i) {
            int32_t fid = 0;
            bool isNew = false;
            EXPECT_EQ(MNLHelper::registerFeature(feature, id, &fid, &isNew), 0u);
        }
        return qint64(id);
    };
    // Five features fill a dictionary person, as the checks below show, while two leave room for
    // more.
    const qint64 full = fill(5), room = fill(2);
    const CorvexObjectPtr person = m_helper->createPersonObject(nullptr);
    // The full one is listed first on purpose: the feature can reach the second just by passing
    // over the first.
    CorvexPersonObjectExtension::setLibraryIdsEx(*as<CorvexPersonObject>(person),
                                                 QVariantList{QVariant::fromValue(full), QVariant::fromValue(room)}, nullptr);
    const CorvexObjectPtr f = m_helper->createFaceObject(nullptr);
    ASSERT_EQ(m_helper->registerFeatureToAnyPersonId(person, f, feature, nullptr), 0u);
    // The face records the dictionary person that really took the feature, not the first in the
    // person's list.
    EXPECT_EQ(CorvexFaceObjectExtension::externalPersonIdOf(*as<CorvexFaceObject>(f)), room);
    EXPECT_GE(CorvexFaceObjectExtension::featureIdOf(*as<CorvexFaceObject>(f)), 0);
    // A face with a feature is refused; a person whose dictionary persons are all full
    // registers nothing and the face stays without a feature.
    EXPECT_EQ(m_helper->registerFeature(person, f, feature, nullptr), 5u);
    CorvexPersonObjectExtension::setLibraryIdsEx(*as<CorvexPersonObject>(person), QVariantList{QVariant::fromValue(full)},
                                                 nullptr);
    // A new face is needed here, since f already has a feature and would be refused for that
    // reason.
    const CorvexObjectPtr g = m_helper->createFaceObject(nullptr);
    // Finding no room is no error: the result is 0 as for a success, so a caller has to look at
    // the feature id, which stays -1.
    EXPECT_EQ(m_helper->registerFeatureToAnyPersonId(person, g, feature, nullptr), 0u);
    EXPECT_EQ(CorvexFaceObjectExtension::featureIdOf(*as<CorvexFaceObject>(g)), -1);
    // The dictionary is far from full: there is room without evicting anyone.
    bool roomLeft = false;
    CorvexObjectList evicted, evictedFaces;
    // With room left the call reports so and picks nobody to evict, leaving the list of evicted
    // persons empty.
    ASSERT_EQ(m_helper->deleteNoNamedPersonId(&roomLeft, &evicted, &evictedFaces, nullptr), 0u);
    EXPECT_TRUE(roomLeft);
    EXPECT_TRUE(evicted.empty());
}

TEST_F(Persons, ProfileEditsWriteAndRecordExactlyWhatChanged)
{
    const CorvexObjectPtr p = newPerson();
    // Collects which properties an edit changed. Each edit to be checked gets a new object, so
    // that changes recorded earlier do not show up in its list.
    auto updates = std::make_shared<UpdateCorvexObjects>();
    ASSERT_EQ(m_helper->setPersonName(p, QStringLiteral("Ann"), updates.get()), 0u);
    QStringList props;
    updates->queryChangePropertiesWithPerson(p.get(), &props);
    // Setting a name also moves the state from unnamed to named, so both properties are recorded,
    // the name first.
    EXPECT_EQ(props, (QStringList{QStringLiteral("personName"), QStringLiteral("personState")}));
    EXPECT_EQ(intOf(as<CorvexPersonObject>(p)->personState()), 2);

    const QDateTime birthday(QDate(1990, 5, 6), QTime(0, 0));
    // Fills in a relationship and a birthday so that the clearing below has something to reset.
    ASSERT_EQ(m_helper->setPersonProperties(p, 3, birthday), 0u);
    EXPECT_EQ(CorvexPersonObjectExtension::birthdayEx(*as<CorvexPersonObject>(p)), birthday);
    // Clearing the name makes an unnamed cluster again and resets the profile.
    updates = std::make_shared<UpdateCorvexObjects>();
    ASSERT_EQ(m_helper->setPersonName(p, QString(), updates.get()), 0u);
    props.clear();
    updates->queryChangePropertiesWithPerson(p.get(), &props);
    // Compared as sets, since it matters which four properties were recorded and not in what
    // order.
    EXPECT_EQ(QSet<QString>(props.begin(), props.end()),
              (QSet<QString>{QStringLiteral("personName"), QStringLiteral("personState"), QStringLiteral("birthday"),
                             QStringLiteral("relationshipType")}));
    EXPECT_EQ(intOf(as<CorvexPersonObject>(p)->personState()), 1);
    // The relationship goes back to 0 and the birthday to DBHelperUtility::initDate(), the value
    // that stands for no date, rather than to an invalid QDateTime.
    EXPECT_EQ(intOf(as<CorvexPersonObject>(p)->relationshipType()), 0);
    EXPECT_EQ(CorvexPersonObjectExtension::birthdayEx(*as<CorvexPersonObject>(p)), DBHelperUtility::initDate());
    // A name given with the profile leaves the state alone.
    ASSERT_EQ(m_helper->setPersonNameAndProperties(p, QStringLiteral("Bo"), 0, QDateTime()), 0u);
    EXPECT_EQ(as<CorvexPersonObject>(p)->personName().toString(), QStringLiteral("Bo"));
    // Compare setPersonName() above, which raised the state to 2 for a name. Here the person has a
    // name and is still in state 1.
    EXPECT_EQ(intOf(as<CorvexPersonObject>(p)->personState()), 1);
    reopen();
    const CorvexObjectPtr again = personWithId(idOf(p));
    ASSERT_TRUE(again);
    EXPECT_EQ(as<CorvexPersonObject>(again)->personName().toString(), QStringLiteral("Bo"));

    // The ignore person is exactly an unnamed person called "Unregistered".
    const struct {
        const char* name;
        qint64 state;
        bool ignore;
    } cases[] = {{"Unregistered", 1, true}, {"Unregistered", 2, false}, {"Ann", 1, false}, {"unregistered", 1, false}};
    // Both the name and the state count: "Unregistered" in state 2 is a person somebody named so,
    // and "unregistered" fails because the comparison heeds upper and lower case. The persons are
    // not stored, as the check reads the object alone.
    for (const auto& c : cases) {
        const CorvexObjectPtr q = m_helper->createPersonObject(nullptr);
        CorvexPersonObjectExtension::setPersonNameEx(*as<CorvexPersonObject>(q), QString::fromLatin1(c.name), nullptr);
        CorvexPersonObjectExtension::setPersonStateEx(*as<CorvexPersonObject>(q), QVariant::fromValue(c.state), nullptr);
        EXPECT_EQ(CORVEXHelper::isIgnorePerson(q), c.ignore) << c.name << " " << c.state;
    }
}

TEST_F(Persons, QueriesLeaveHiddenRecordsOutAndAnswerEmptyAsTheyShould)
{
    OptionalCorvexObjectList out;
    EXPECT_EQ(m_helper->getPersonObjects(&out), 0u);
    // In a catalog without persons the list is left unset, so callers have to test it before
    // reading it.
    EXPECT_FALSE(out);
    const CorvexObjectPtr p = newPerson();
    // Removing a person hides the record, and the query must then answer just as it did for a
    // catalog with no persons.
    ASSERT_EQ(CorvexUtilWrapper::removeObjects({p}, kCorvexPersonObjectType, nullptr), 0u);
    EXPECT_EQ(m_helper->getPersonObjects(&out), 0u);
    EXPECT_FALSE(out) << "a hidden person was listed";
    // Ids that match nobody: persons give an empty list, faces none.
    EXPECT_EQ(m_helper->getPersonObjectsFromIds({QVariant::fromValue(9999)}, &out), 0u);
    ASSERT_TRUE(out);
    // For unknown person ids the list is present and empty, while the face query below resets the
    // same variable to no list. Callers have to handle both forms.
    EXPECT_TRUE(out->empty());
    EXPECT_EQ(m_helper->getFaceObjectsFromIds({QVariant::fromValue(9999)}, &out), 0u);
    EXPECT_FALSE(out);
    // A missing face is refused with 5 and not taken for a face without a person.
    EXPECT_EQ(m_helper->getPersonObject(nullptr, nullptr), 5u);
    // A person without a primary face is written but gets none.
    const CorvexObjectPtr q = newPerson();
    NotificationLog log;
    // The face was created but not stored or linked to the person. The call still returns 0 and
    // announces the person, yet no primary face can be found afterwards.
    EXPECT_EQ(m_helper->registerPrimaryFaceObject(q, m_helper->createFaceObject(nullptr)), 0u);
    EXPECT_FALSE(m_helper->getPrimaryFaceObject(q));
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("update person objects")});
    log.clear();
    // The log was cleared first so that the announcement above does not count here. An empty list
    // of persons is a success that announces nothing.
    EXPECT_EQ(m_helper->unregisterPersons({}), 0u);
    EXPECT_TRUE(log.entries().isEmpty());
}

} // namespace
