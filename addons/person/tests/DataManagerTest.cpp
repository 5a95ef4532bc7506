// The data manager's writes on a catalog whose faces were sensed from real photos: three
// copies of one face form one cluster, a movie frame gives two more persons.
#include "addons/person/data/PersonRecords.h"
#include "addons/person/data/PersonViewDataManager.h"

#include "catalog/db/tests/CatalogFixtures.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "common/counters/SurveyItemList.h"
#include "common/counters/SurveyWrapper.h"

#include <QRegularExpression>

using namespace fixtures;

namespace {

// Gives each test a sensed catalog of four photos and a manager whose model has been read from it.
// The helpers come in pairs, one reading the model and one the catalog, so that a test can check
// that a write reached both.
class DataManager : public FaceCatalogTest {
protected:
    void SetUp() override
    {
        FaceCatalogTest::SetUp();
        // A skip in the base class only returns from its own SetUp, so it has to be asked for
        // here; otherwise the photos would be written without a prepared catalog.
        if (IsSkipped())
            return;
        // The same picture under three names, so that the faces are alike enough to form one
        // cluster.
        for (const char* name : {"m1.jpg", "m2.jpg", "m3.jpg"})
            ASSERT_TRUE(writeFacePhoto(libraryFile(QString::fromLatin1(name)), QStringLiteral("messi")));
        ASSERT_TRUE(writeFacePhoto(libraryFile(QStringLiteral("mm.jpg")), QStringLiteral("megamind10")));
        registerAndSense();
        // Reads the persons into the model; 0 is success. It must come after the sensing, which
        // creates the persons.
        ASSERT_EQ(m_manager.personObjects(), 0u);
    }

    // The model's item holding the face of the photo.
    PersonViewDataItemPtr itemOfPhoto(const char* name)
    {
        // Searches the model as it stands now, so the answer changes when the face moves to
        // another person. A face without file data is passed over, and null means that no person
        // holds a face of that photo.
        for (const PersonViewDataItemPtr& item : m_manager.personDataList()) {
            for (const PersonViewFaceDataPtr& face : item->faceList()) {
                if (face->personViewFileData()
                    && PersonRecords::fileNameOf(face->personViewFileData()->fileObject()) == QLatin1String(name))
                    return item;
            }
        }
        return nullptr;
    }

    PersonViewDataItemPtr cluster() { return itemOfPhoto("m1.jpg"); }

    // The tests take null as proof that the person is gone from the catalog.
    CorvexObjectPtr catalogPerson(qint64 id) { return m_manager.getPersonObjectById(id); }

    // A failed read counts as no faces. The ids are sorted so that two lists can be compared with
    // == whatever order the faces came in.
    QList<qint64> catalogFaceIds(qint64 personId)
    {
        QList<qint64> ids;
        for (const CorvexObjectPtr& face : PersonViewDataManager::getFaceObjectsByPersonId(personId).value_or(
                 CorvexObjectList()))
            ids.append(PersonRecords::faceIdOf(face));
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The model's side of the comparison, sorted the same way as the catalog's ids.
    static QList<qint64> faceIdsOf(const QList<PersonViewFaceDataPtr>& faces)
    {
        QList<qint64> ids;
        for (const PersonViewFaceDataPtr& face : faces)
            ids.append(PersonRecords::faceIdOf(face->faceObject()));
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Registration is idle again: every pause was lifted.
    bool registrationFree() { return !m_helper->stopBackgroundRegisteringInfinity(); }

    // GoogleTest builds a new fixture for each test, so no model state passes from one test to the
    // next.
    PersonViewDataManager m_manager;
};

// Checks the freshly read model: its size, the links between person, face and file, and the
// removal of single items.
TEST_F(DataManager, ModelHoldsEveryPersonWithFacesFilesAndPrimaryFace)
{
    // One person for the three copies and two for the movie frame.
    ASSERT_EQ(m_manager.personDataList().size(), 3);
    const PersonViewDataItemPtr item = cluster();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->faceList().size(), 3);
    ASSERT_TRUE(item->primaryFaceData());
    EXPECT_FALSE(item->primaryFaceData()->thumbnailFilePath().isEmpty());
    for (const PersonViewFaceDataPtr& face : item->faceList()) {
        // The links back are raw pointers and must lead to the very objects the list holds, not to
        // equal copies.
        EXPECT_EQ(face->personViewDataItem(), item.get());
        ASSERT_TRUE(face->personViewFileData());
        EXPECT_EQ(face->personViewFileData()->personViewFaceData(), face.get());
    }
    EXPECT_EQ(m_manager.personDataWithPersonState(PersonRecords::kStateUnregistered).size(), 3);
    // None of the three persons is registered at this point, as the count above shows.
    EXPECT_FALSE(m_manager.enumPersonObjects());
    EXPECT_EQ(m_manager.getFaceDataByPersonId(item->personId())->size(), 3);
    EXPECT_FALSE(m_manager.getFaceDataByPersonId(999999));

    // Removing an unknown id changes nothing; a known one removes exactly that item.
    m_manager.removePersonViewDataItemById(999999);
    EXPECT_EQ(m_manager.personDataList().size(), 3);
    // The id is taken before the removal, since the position in the list means nothing afterwards.
    const qint64 third = m_manager.personDataList().at(2)->personId();
    m_manager.removePersonViewDataItemById(third);
    ASSERT_EQ(m_manager.personDataList().size(), 2);
    EXPECT_FALSE(m_manager.personById(third));
}

// Names the three faces of one cluster one at a time and checks after the steps that model and
// catalog agree. The persons in the model go from 3 to 4, then 5, and the last step takes the
// emptied cluster away.
TEST_F(DataManager, NamingFacesCreatesOrExtendsAPersonAndKeepsTheModelInStep)
{
    const PersonViewDataItemPtr item = cluster();
    ASSERT_TRUE(item);
    // A copy of the list: the item's own list shrinks with every face named, while faces[1] and
    // faces[2] must stay reachable.
    const QList<PersonViewFaceDataPtr> faces = item->faceList();

    // Nothing happens for an empty name, and registration is not left paused.
    EXPECT_FALSE(m_manager.registPerson(QString(), {faces[0]}, 0, false));
    EXPECT_FALSE(m_manager.setPersonName(item->personId(), QString()));
    EXPECT_FALSE(m_manager.registNewPerson(QString(), {PersonRecords::faceIdOf(faces[0]->faceObject())}, 0));
    EXPECT_TRUE(registrationFree());

    ASSERT_TRUE(m_manager.registPerson(QStringLiteral("Lionel"), {faces[0]}, 0, false));
    ASSERT_EQ(m_manager.personDataList().size(), 4);
    // A new person is appended, so it is the last item. The shared pointer is kept to show later
    // that this same object gains a face.
    const PersonViewDataItemPtr lionel = m_manager.personDataList().last();
    EXPECT_EQ(lionel->name(), QStringLiteral("Lionel"));
    EXPECT_EQ(PersonRecords::personStateOf(lionel->personObject()), PersonRecords::kStateRegistered);
    EXPECT_EQ(faceIdsOf(lionel->faceList()), catalogFaceIds(lionel->personId()));
    // The named face has left the cluster, which keeps the other two in the model and in the
    // catalog.
    EXPECT_EQ(item->faceList().size(), 2);
    EXPECT_EQ(faceIdsOf(item->faceList()), catalogFaceIds(item->personId()));

    // The same name without permission: a second person of that name.
    ASSERT_TRUE(m_manager.registPerson(QStringLiteral("Lionel"), {faces[1]}, 0, false));
    EXPECT_EQ(m_manager.personDataList().size(), 5);
    const qint64 second = m_manager.personDataList().last()->personId();
    EXPECT_NE(second, lionel->personId());

    // With permission the last face joins the first Lionel; the emptied cluster disappears
    // from the catalog and from the model.
    ASSERT_TRUE(m_manager.registPerson(QStringLiteral("Lionel"), {faces[2]}, 0, true));
    // The first Lionel now holds faces[0] and faces[2]; faces[1] stays with the second person of
    // that name.
    EXPECT_EQ(lionel->faceList().size(), 2);
    EXPECT_EQ(faceIdsOf(lionel->faceList()), catalogFaceIds(lionel->personId()));
    EXPECT_FALSE(m_manager.personById(item->personId()));
    EXPECT_FALSE(catalogPerson(item->personId()));
    EXPECT_TRUE(registrationFree());
}

// Covers registering by face id, renaming a whole cluster, and the records made from the
// registered persons.
TEST_F(DataManager, NewPersonFromFaceIdsRenameAndTheRegisteredRecords)
{
    const PersonViewDataItemPtr movie = itemOfPhoto("mm.jpg");
    ASSERT_TRUE(movie);
    const qint64 movieFace = PersonRecords::faceIdOf(movie->faceList().first()->faceObject());
    const std::optional<qint64> id = m_manager.registNewPerson(QStringLiteral("Hero"), {movieFace}, 0);
    ASSERT_TRUE(id);
    EXPECT_EQ(catalogFaceIds(*id), QList<qint64>{movieFace});
    // A face id that isn't in the catalog refuses the registration and gives no person id.
    EXPECT_FALSE(m_manager.registNewPerson(QStringLiteral("Nobody"), {999999}, 0));

    const qint64 clusterId = cluster()->personId();
    ASSERT_TRUE(m_manager.setPersonName(clusterId, QStringLiteral("Lionel")));
    // Naming a cluster keeps its id: the same person takes the name and becomes registered.
    EXPECT_EQ(PersonRecords::personNameOf(catalogPerson(clusterId)), QStringLiteral("Lionel"));
    EXPECT_EQ(PersonRecords::personStateOf(catalogPerson(clusterId)), PersonRecords::kStateRegistered);
    EXPECT_FALSE(m_manager.setPersonName(999999, QStringLiteral("Ghost")));
    // The static call answers with a code where the method above answers false: 5 for a person
    // that doesn't exist, 0 for success.
    EXPECT_EQ(PersonViewDataManager::namePersonGroup(999999, QStringLiteral("Ghost")), 5u);

    // The records: registered persons only, in numeric id order, with their primary faces.
    const QVariantList records = PersonViewDataManager::makeEnumDictionaryArrayWithSort(true);
    // Hero and Lionel; the movie frame's other person is still unregistered and must not appear.
    ASSERT_EQ(records.size(), 2);
    QList<qint64> ids;
    for (const QVariant& record : records) {
        const QVariantMap map = record.toMap();
        EXPECT_EQ(map.value(QStringLiteral("Type")).toString(), QStringLiteral("RegisteredPersonGroup"));
        EXPECT_TRUE(QFileInfo::exists(map.value(QStringLiteral("Image")).toString()));
        ids.append(map.value(QStringLiteral("Identifier")).toString().toLongLong());
    }
    // Which of the two ids is smaller isn't fixed, so the expected order is computed.
    EXPECT_EQ(ids, (QList<qint64>{std::min(*id, clusterId), std::max(*id, clusterId)}));
    EXPECT_TRUE(PersonViewDataManager::personIdExists(QString::number(clusterId)));
    // The name of the unregistered group is accepted as an id too, although it is no number.
    EXPECT_TRUE(PersonViewDataManager::personIdExists(QStringLiteral("UnregisteredPersonGroup")));
    EXPECT_FALSE(PersonViewDataManager::personIdExists(QStringLiteral("999999")));

    // Ids compare as numbers, not as text.
    const auto rec = [](const char* id) { return QVariantMap {{QStringLiteral("Identifier"), QString::fromLatin1(id)}}; };
    // As text "10" would come before "3"; as numbers 3 comes first, so the result is negative.
    EXPECT_LT(PersonViewDataManager::personIdCompareFunc(rec("3"), rec("10")), 0);
    EXPECT_GT(PersonViewDataManager::personIdCompareFunc(rec("25"), rec("10")), 0);
}

// Follows the movie person's faces through a move, a split, a merge and a change of owner. With n
// such faces, A holds 3 + n after the move, 3 after the split and 3 + n again after the merge.
TEST_F(DataManager, MovingMergingUnnamingAndDeleting)
{
    const PersonViewDataItemPtr a = cluster();
    const PersonViewDataItemPtr b = itemOfPhoto("mm.jpg");
    ASSERT_TRUE(a && b && a != b);
    // Ids and face ids are noted first, because B disappears in the next step and the later checks
    // still need them.
    const qint64 aId = a->personId(), bId = b->personId();
    const QList<qint64> bFaces = faceIdsOf(b->faceList());

    // Every face of B moves to A: B goes from catalog and model.
    ASSERT_TRUE(m_manager.addFace(b->faceList(), a.get()));
    EXPECT_EQ(a->faceList().size(), 3 + bFaces.size());
    EXPECT_EQ(faceIdsOf(a->faceList()), catalogFaceIds(aId));
    EXPECT_FALSE(m_manager.personById(bId));
    EXPECT_FALSE(catalogPerson(bId));
    // An empty list of faces and a null target are both refused.
    EXPECT_FALSE(m_manager.addFace({}, a.get()));
    EXPECT_FALSE(m_manager.addFace(a->faceList(), nullptr));
    EXPECT_TRUE(registrationFree());

    // Faces back out of A into one new unnamed person.
    ASSERT_EQ(PersonViewDataManager::deleteRegisteredFace(bFaces), 0u);
    EXPECT_EQ(PersonViewDataManager::deleteRegisteredFace({999999}), 5u);
    CorvexObjectList faces;
    ASSERT_EQ(PersonViewDataManager::getFaceObjectsFromIds({bFaces.first()}, &faces), 0u);
    ASSERT_EQ(faces.size(), 1u);
    CorvexObjectPtr cPerson;
    ASSERT_EQ(PersonViewDataManager::getPersonObject(faces.front(), &cPerson), 0u);
    const qint64 cId = PersonRecords::personIdOf(cPerson);
    // All the faces taken out together share one new person; they don't get one each.
    EXPECT_EQ(catalogFaceIds(cId), bFaces);
    EXPECT_EQ(PersonRecords::personStateOf(cPerson), PersonRecords::kStateUnregistered);

    // Merging refuses the target among its sources and an unknown target, then merges.
    EXPECT_EQ(PersonViewDataManager::integratePersonsByIdFromArray({aId, cId}, aId), 5u);
    EXPECT_EQ(PersonViewDataManager::integratePersonsByIdFrom(cId, 999999), 5u);
    EXPECT_EQ(catalogFaceIds(cId), bFaces);
    ASSERT_EQ(PersonViewDataManager::integratePersonsByIdFrom(cId, aId), 0u);
    EXPECT_FALSE(catalogPerson(cId));
    EXPECT_EQ(catalogFaceIds(aId).size(), 3 + bFaces.size());

    // Faces by id to a person, then unnaming: the person stays, a cluster again.
    ASSERT_TRUE(m_manager.setPersonName(aId, QStringLiteral("Lionel")));
    // Takes one face away from A for Hero; the next step brings it back, which is why the final
    // count is 3 + n again.
    const std::optional<qint64> hero = m_manager.registNewPerson(QStringLiteral("Hero"), {bFaces.first()}, 0);
    ASSERT_TRUE(hero);
    ASSERT_TRUE(m_manager.addFaceById({bFaces.first()}, aId));
    EXPECT_TRUE(catalogFaceIds(aId).contains(bFaces.first()));
    EXPECT_FALSE(m_manager.addFaceById({999999}, aId));
    EXPECT_FALSE(m_manager.addFaceById({bFaces.first()}, 999999));
    // Unnaming changes the person's state and keeps its id and faces, unlike a merge, which
    // removes the source person.
    EXPECT_TRUE(PersonViewDataManager::deleteRegisteredPersonGroup({aId}));
    ASSERT_TRUE(catalogPerson(aId));
    EXPECT_EQ(PersonRecords::personStateOf(catalogPerson(aId)), PersonRecords::kStateUnregistered);
    EXPECT_EQ(catalogFaceIds(aId).size(), 3 + bFaces.size());
    // An unknown id isn't counted as a failure here, unlike in the moves and merges above.
    EXPECT_TRUE(PersonViewDataManager::deleteRegisteredPersonGroup({999999}));
    EXPECT_TRUE(registrationFree());
}

// Owns a survey table for the length of a test and reads single counts out of its XML. The
// destructor ends the table, so this also happens when a failed ASSERT leaves the test early.
class Counters {
public:
    Counters()
    {
        m_survey = std::make_shared<SurveyWrapper>();
        m_survey->initialize();
        m_survey->initializeCounterInfo("persontest.srv", nullptr, 0);
    }
    ~Counters() { m_survey->terminate(); }
    std::shared_ptr<SurveyWrapper> survey() const { return m_survey; }
    // The count of the counter in the table's XML; 0 when it is not there.
    int value(const char* name) const
    {
        // The text belongs to the caller: it is copied into a QString and then released with the
        // survey library's own function, before any return below.
        char* xml = nullptr;
        if (!m_survey->createXML(&xml) || !xml)
            return 0;
        const QString text = QString::fromUtf8(xml);
        SurveyItemList_DeleteXml(xml);
        // The letter checks on both sides keep RegisterPF from matching inside RegisterPFDT. After
        // the name, up to 40 characters that aren't digits may follow before the number: in a text
        // such as RegisterPF="2" the capture is 2.
        const QRegularExpression pattern(QStringLiteral("(?<![A-Za-z])%1(?![A-Za-z])\\D{0,40}?(\\d+)").arg(QLatin1String(name)));
        const QRegularExpressionMatch match = pattern.match(text);
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

private:
    std::shared_ptr<SurveyWrapper> m_survey;
};

// Runs three profile updates on one person and follows the counters. RegisterPF goes 1, 2, 2: it
// rises with the two updates that change something and stays when the same values come again.
TEST_F(DataManager, ProfileUpdatesWriteEveryFieldAndCountWhatChanged)
{
    Counters counters;
    // Set before the first write, so that naming the person is already counted.
    m_manager.setSurvey(counters.survey());
    const PersonViewDataItemPtr item = cluster();
    ASSERT_TRUE(item);
    const qint64 id = item->personId();
    ASSERT_TRUE(m_manager.setPersonName(id, QStringLiteral("Lionel")));
    EXPECT_EQ(counters.value("RegisterPS"), 1);

    // The cluster's second face becomes the new primary face, which the catalog is asked for after
    // the update.
    const qint64 second = PersonRecords::faceIdOf(item->faceList().at(1)->faceObject());
    const QDateTime birthday(QDate(1987, 6, 24), QTime(23, 59, 59));
    ASSERT_TRUE(m_manager.updateProfile(id, 3, QStringLiteral("Leo"), birthday, second));
    // Read again from the catalog, so the checks see what was stored and not the values in the
    // model.
    const auto person = std::dynamic_pointer_cast<CorvexPersonObject>(catalogPerson(id));
    ASSERT_TRUE(person);
    EXPECT_EQ(person->personName().toString(), QStringLiteral("Leo"));
    EXPECT_EQ(PersonRecords::intOf(person->relationshipType()), 3);
    EXPECT_EQ(PersonRecords::faceIdOf(m_helper->getPrimaryFaceObject(person)), second);
    EXPECT_EQ(counters.value("RegisterPFDT"), 1);
    EXPECT_EQ(counters.value("RegisterPF"), 1);

    // Only the relationship, from 3 to 2.
    ASSERT_TRUE(m_manager.updateProfile(id, 2, QStringLiteral("Leo"), birthday, second));
    // This counter belongs to the change of relationship from 3 to 2; the repeated update below
    // must leave it at 1.
    EXPECT_EQ(counters.value("RegisterPFSN"), 1);
    EXPECT_EQ(counters.value("RegisterPF"), 2);
    // The same values again count nothing.
    ASSERT_TRUE(m_manager.updateProfile(id, 2, QStringLiteral("Leo"), birthday, second));
    EXPECT_EQ(counters.value("RegisterPF"), 2);
    EXPECT_EQ(counters.value("RegisterPFSN"), 1);
    // An unknown person is refused.
    EXPECT_FALSE(m_manager.updateProfile(999999, 2, QStringLiteral("Leo"), birthday, second));
    EXPECT_TRUE(registrationFree());
}

// Rates photos by path and reads one value back for a group of them.
TEST_F(DataManager, RatingsOfThePhotosOfPersons)
{
    const QStringList paths {libraryFile(QStringLiteral("m1.jpg")), libraryFile(QStringLiteral("m2.jpg")),
                             libraryFile(QStringLiteral("m3.jpg"))};
    // An empty list gives -1, which differs from the 0 that a path unknown to the catalog gives
    // below.
    EXPECT_EQ(PersonViewDataManager::favoriteValueOfPathArray({}), -1);
    ASSERT_EQ(PersonViewDataManager::setFavoriteValue(4, paths), 0u);
    // Raises only the first photo, so the group now holds 5, 4 and 4. The group is expected to
    // read as 4, and the first photo alone as 5.
    ASSERT_EQ(PersonViewDataManager::setFavoriteValue(5, {paths[0]}), 0u);
    EXPECT_EQ(PersonViewDataManager::favoriteValueOfPathArray(paths), 4);
    EXPECT_EQ(PersonViewDataManager::favoriteValueOfPathArray({paths[0]}), 5);
    EXPECT_EQ(PersonViewDataManager::favoriteValueOfPathArray({QStringLiteral("/nowhere/x.jpg")}), 0);

    std::shared_ptr<FileInformation> info;
    EXPECT_EQ(PersonViewDataManager::getFileInformationAtPath(paths[0], &info), 0u);
    EXPECT_TRUE(info);
    // Only the code is checked for the unknown path, because `info` still has the result of the
    // successful call before it.
    EXPECT_NE(PersonViewDataManager::getFileInformationAtPath(QStringLiteral("/nowhere/x.jpg"), &info), 0u);
}

} // namespace
