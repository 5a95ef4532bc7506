// The add-on's drag payload and the drop decisions of its tree nodes, and the drops carried
// out on a catalog of sensed faces.
#include "addons/person/data/PersonRecords.h"
#include "addons/person/data/PersonViewDataManager.h"
#include "addons/person/dragdrop/PersonDragPayload.h"
#include "addons/person/dragdrop/PersonViewDragAndDropController.h"
#include "addons/person/support/PersonViewAlert.h"

#include "catalog/db/tests/CatalogFixtures.h"

#include "platform/core/PropertyList.h"

#include <QMimeData>

using namespace fixtures;

namespace {

using Payload = PersonDragPayload;
using Drop = PersonViewDragAndDropController;

// Builds a tree node as the property map that decide, perform, canExecuteDrop and executeDrop take
// in these tests. Both values are texts, even when the node stands for a numeric person id.
QVariantMap node(const QString& nodeId, const QString& fullPath)
{
    return {{QStringLiteral("NodeId"), nodeId}, {QStringLiteral("FullPath"), fullPath}};
}

// The id goes in twice: personNode(7) has NodeId "7" and FullPath "RegisteredPersonGroup/7", which
// places it below kListNode's path.
QVariantMap personNode(qint64 id)
{
    return node(QString::number(id), QStringLiteral("RegisteredPersonGroup/%1").arg(id));
}

// For the three group nodes NodeId and FullPath hold the same text, so their NodeId is a name and
// not a number, unlike that of a person node.
const QVariantMap kListNode = node(QStringLiteral("RegisteredPersonGroup"), QStringLiteral("RegisteredPersonGroup"));
const QVariantMap kUnregisteredNode
    = node(QStringLiteral("UnregisteredPersonGroup"), QStringLiteral("UnregisteredPersonGroup"));
const QVariantMap kIgnoredNode = node(QStringLiteral("IgnoredPersonGroup"), QStringLiteral("IgnoredPersonGroup"));

// Puts a root straight into the mime data as an XML property list, without going through
// Payload::make or Payload::write, so that read can be handed roots of the wrong shape. If the
// root cannot be serialized, the data under the payload type is an empty byte array.
std::unique_ptr<QMimeData> mimeOf(const QVariant& root)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(Payload::kMimeType,
                  platform::PropertyList::toData(root, platform::PropertyList::Format::Xml).value_or(QByteArray()));
    return data;
}

TEST(PersonDragPayload, RoundTripAndEveryFieldTypeChecked)
{
    // Giving both ids and a path makes two entries in TypeInfoList, the ids at index 0 and the
    // paths at index 1. The check on list[1] below depends on that order.
    const QVariantMap made = Payload::make(Payload::kSourceRegisteredPersonGroup, Payload::kTypePersonIds, {7, 8},
                                           {QStringLiteral("/p/a.jpg")});
    QMimeData data;
    Payload::write(&data, made);
    const std::optional<QVariantMap> back = Payload::read(&data);
    ASSERT_TRUE(back);
    // The expected texts are written out instead of taken from the Payload constants, so a changed
    // constant fails here. The spelling belongs to the payload and has to match letter for letter.
    EXPECT_EQ(Payload::sourceOf(*back), QStringLiteral("REGISTERDPERSON_GROUP"));
    const std::optional<Payload::Entry> entry = Payload::firstIdEntry(*back);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, QStringLiteral("PersonIDList"));
    EXPECT_EQ(entry->ids, (QList<qint64>{7, 8}));
    EXPECT_EQ(entry->operation, QStringLiteral("Move"));
    const QVariantList list = back->value(QStringLiteral("TypeInfoList")).toList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(Payload::entryOf(list[1])->paths, QStringList {QStringLiteral("/p/a.jpg")});

    // Content is always given and Operation defaults to "Move", so a call can spoil one of them
    // while the rest of the entry stays well formed.
    const auto entryMap = [](const QVariant& content, const QVariant& operation = QStringLiteral("Move")) {
        return QVariantMap {{QStringLiteral("Type"), QStringLiteral("MienList")}, {QStringLiteral("Content"), content},
                            {QStringLiteral("Operation"), operation}};
    };
    struct Case {
        const char* what;
        QVariant root;
    };
    // read has to turn down each of these roots as a whole and return no map. The last one carries
    // a text where an id number belongs, so such a text never gets through as an id.
    const Case refused[] = {
        {"not a dictionary", QVariantList {1, 2}},
        {"source not a text", QVariantMap {{QStringLiteral("Source"), 5}}},
        {"list not a list", QVariantMap {{QStringLiteral("Source"), QStringLiteral("UNREGISTERDPERSON")},
                                         {QStringLiteral("TypeInfoList"), QStringLiteral("x")}}},
        {"accepted entry with a text id",
         QVariantMap {{QStringLiteral("Source"), QStringLiteral("UNREGISTERDPERSON")},
                      {QStringLiteral("AcceptTypeInfo"), entryMap(QVariantList {QStringLiteral("1 OR 1=1")})}}},
    };
    // The temporary from mimeOf lives until the end of the full expression, so the pointer from
    // get() stays valid while read uses it.
    for (const Case& c : refused)
        EXPECT_FALSE(Payload::read(mimeOf(c.root).get())) << c.what;
    // One wrong element refuses the whole entry: {1, "2"} gives nothing rather than {1}. In the
    // same way 1.5 is not rounded, the number 3 is not taken as an operation, and the text "1" is
    // not taken as a list.
    EXPECT_FALSE(Payload::entryOf(entryMap(QVariantList {1, QStringLiteral("2")})));
    EXPECT_FALSE(Payload::entryOf(entryMap(QVariantList {1.5})));
    EXPECT_FALSE(Payload::entryOf(entryMap(QVariantList {1}, 3)));
    EXPECT_FALSE(Payload::entryOf(entryMap(QStringLiteral("1"))));
    // The counterpart to the refusals: with two whole numbers the same helper gives an entry that
    // is accepted, so the refusals come from the values and not from the helper's map.
    EXPECT_TRUE(Payload::entryOf(entryMap(QVariantList {1, 2})));
    EXPECT_FALSE(Payload::read(nullptr));
}

TEST(PersonDrop, DecisionsForPersonDrags)
{
    const auto persons = [](const char* source, QList<qint64> ids) {
        return Payload::make(source, Payload::kTypePersonIds, ids, {});
    };
    struct Case {
        const char* what;
        QVariantMap payload;
        QVariantMap node;
        bool accepted;
    };
    // A person may not be dropped onto itself, and one match is enough to refuse the drag: 7 and 8
    // onto 8 is turned down as a whole, not reduced to 7. A group's own node refuses its persons
    // too, as the list node and the unregistered node show.
    const Case cases[] = {
        {"person 7 onto itself", persons(Payload::kSourceRegisteredPersonGroup, {7}), personNode(7), false},
        {"person 7 onto person 8", persons(Payload::kSourceRegisteredPersonGroup, {7}), personNode(8), true},
        {"7 and 8 onto 8", persons(Payload::kSourceRegisteredPersonGroup, {7, 8}), personNode(8), false},
        {"onto the list node", persons(Payload::kSourceRegisteredPersonGroup, {7}), kListNode, false},
        {"persons onto the unregistered node", persons(Payload::kSourceRegisteredPersonGroup, {7}), kUnregisteredNode,
         true},
        {"unregistered onto its own node", persons(Payload::kSourceUnregisteredPerson, {7}), kUnregisteredNode, false},
        {"persons onto the ignored node", persons(Payload::kSourceRegisteredPersonGroup, {7}), kIgnoredNode, true},
    };
    for (const Case& c : cases) {
        QMimeData data;
        Payload::write(&data, c.payload);
        quint32 operation = 99;
        // The modifier keys change nothing.
        for (quint32 modifiers : {0u, 0x100000u}) {
            // A refused drop is no error. The call returns 0 in both cases, and the answer is in
            // the operation, Move or None.
            EXPECT_EQ(Drop().canExecuteDrop(&data, modifiers, c.node, &operation), 0u) << c.what;
            EXPECT_EQ(operation, c.accepted ? Drop::kDragOperationMove : Drop::kDragOperationNone) << c.what;
        }
        // canExecuteDrop writes its decision back into the mime data: after an accepted drop the
        // payload read from it has an accepted entry, after a refused one it has none. The
        // controller is a new temporary in each call, so the data is what carries the decision on.
        const std::optional<QVariantMap> written = Payload::read(&data);
        ASSERT_TRUE(written);
        EXPECT_EQ(Payload::acceptedEntry(*written).has_value(), c.accepted) << c.what;
    }

    // Another source's path list, a payload of nothing, an entry without a move.
    QMimeData paths;
    // This payload can be read but comes from another source, and its entry has neither ids nor an
    // operation. It counts as an ordinary refusal with status 0, as does the mime data without any
    // payload further down.
    Payload::write(&paths, QVariantMap {{QStringLiteral("Source"), QStringLiteral("GLOBALMENU")},
                                        {QStringLiteral("TypeInfoList"),
                                         QVariantList {QVariantMap {{QStringLiteral("Type"), QStringLiteral("PathList")},
                                                                    {QStringLiteral("Content"), QVariantList {}}}}}});
    quint32 operation = 99;
    EXPECT_EQ(Drop().canExecuteDrop(&paths, 0, personNode(8), &operation), 0u);
    EXPECT_EQ(operation, Drop::kDragOperationNone);
    QMimeData empty;
    EXPECT_EQ(Drop().canExecuteDrop(&empty, 0, personNode(8), &operation), 0u);
    EXPECT_EQ(operation, Drop::kDragOperationNone);
    // QVariantMap and QVariantList are values, so toList and toMap return copies. The changed
    // entry therefore has to be put back level by level, first into the list and then the list
    // into the payload.
    QVariantMap copy = persons(Payload::kSourceRegisteredPersonGroup, {7});
    QVariantList list = copy.value(QStringLiteral("TypeInfoList")).toList();
    QVariantMap first = list[0].toMap();
    first.insert(QStringLiteral("Operation"), QStringLiteral("Copy"));
    list[0] = first;
    copy.insert(QStringLiteral("TypeInfoList"), list);
    QMimeData copyData;
    Payload::write(&copyData, copy);
    // An id entry whose operation is not "Move" is an error and not a plain refusal, yet the
    // operation is still set to None.
    EXPECT_EQ(Drop().canExecuteDrop(&copyData, 0, personNode(8), &operation), 0x8000ffffu);
    EXPECT_EQ(operation, Drop::kDragOperationNone);
    EXPECT_EQ(Drop().canExecuteDrop(nullptr, 0, personNode(8), &operation), 0x80000001u);
    // With a valid operation pointer copyData gives 0x8000ffff, as checked above. Getting
    // 0x80000001 here shows that the missing pointer is reported ahead of the payload's own error.
    EXPECT_EQ(Drop().canExecuteDrop(&copyData, 0, personNode(8), nullptr), 0x80000001u);
    // A drop that no node accepted does nothing.
    EXPECT_EQ(Drop().executeDrop(&empty, personNode(8), nullptr), 0x8000ffffu);
}

// Starts each test with one person, named Lionel, who owns the faces sensed in two photos. Tests
// keep ids rather than objects and look the objects up again after a change.
class FaceDrops : public FaceCatalogTest {
protected:
    void SetUp() override
    {
        FaceCatalogTest::SetUp();
        // A skip in the base class only ends the base's SetUp, so this one has to check for it and
        // return before it touches the catalog.
        if (IsSkipped())
            return;
        for (const char* name : {"m1.jpg", "m2.jpg"})
            ASSERT_TRUE(writeFacePhoto(libraryFile(QString::fromLatin1(name)), QStringLiteral("messi")));
        registerAndSense();
        PersonViewDataManager manager;
        // personObjects loads the list that personDataList then returns, so it has to succeed
        // first. A size of 1 means that the faces of both photos were put together as one person.
        ASSERT_EQ(manager.personObjects(), 0u);
        ASSERT_EQ(manager.personDataList().size(), 1);
        m_person = manager.personDataList().first()->personId();
        for (const PersonViewFaceDataPtr& face : manager.personDataList().first()->faceList())
            m_faces.append(PersonRecords::faceIdOf(face->faceObject()));
        ASSERT_TRUE(manager.setPersonName(m_person, QStringLiteral("Lionel")));
    }

    // Asks the catalog anew on each call, so the result shows what a drop has stored. It is -1
    // when the face is not found or its person cannot be fetched.
    qint64 personOfFace(qint64 faceId)
    {
        CorvexObjectList faces;
        PersonViewDataManager::getFaceObjectsFromIds({faceId}, &faces);
        CorvexObjectPtr person;
        if (faces.empty() || PersonViewDataManager::getPersonObject(faces.front(), &person) != 0)
            return -1;
        return PersonRecords::personIdOf(person);
    }

    qint64 m_person = -1;
    QList<qint64> m_faces;
};

TEST_F(FaceDrops, FacesOfAPersonAreRefusedOnItAndLeaveItOnTheUnregisteredNode)
{
    // The payload names the faces but not their person, so refusing m_person's own node depends on
    // finding out whose faces they are.
    const QVariantMap faces = Payload::make(Payload::kSourceRegisteredPerson, Payload::kTypeFaceIds, m_faces, {});
    EXPECT_FALSE(Drop::decide(faces, personNode(m_person)));
    EXPECT_TRUE(Drop::decide(faces, personNode(m_person + 100)));
    // An assertion and not an expectation, because the next statement dereferences the optional
    // that decide returns, which is undefined when it is empty.
    ASSERT_TRUE(Drop::decide(faces, kUnregisteredNode));

    ASSERT_TRUE(Drop::perform(*Drop::decide(faces, kUnregisteredNode), kUnregisteredNode));
    // The dropped faces leave Lionel but stay together: the first and the last end up with the
    // same other person, whose state is unregistered.
    const qint64 cluster = personOfFace(m_faces.first());
    EXPECT_NE(cluster, m_person);
    EXPECT_EQ(personOfFace(m_faces.last()), cluster);
    EXPECT_EQ(PersonRecords::personStateOf(PersonViewDataManager().getPersonObjectById(cluster)),
              PersonRecords::kStateUnregistered);

    // Back onto a named person by its node, then ignored, then ignored again.
    PersonViewDataManager manager;
    // Only the first face goes to Leo. The last one stays in the unregistered cluster, so the next
    // drop has a face to bring over from there.
    const std::optional<qint64> leo = manager.registNewPerson(QStringLiteral("Leo"), {m_faces.first()}, 0);
    ASSERT_TRUE(leo);
    const QVariantMap one = Payload::make(Payload::kSourceUnregisteredPerson, Payload::kTypeFaceIds, {m_faces.last()}, {});
    ASSERT_TRUE(Drop::perform(*Drop::decide(one, personNode(*leo)), personNode(*leo)));
    EXPECT_EQ(personOfFace(m_faces.last()), *leo);
    // The payload still names the unregistered source although the face is Leo's by now, and the
    // ignored node takes it all the same.
    ASSERT_TRUE(Drop::perform(*Drop::decide(one, kIgnoredNode), kIgnoredNode));
    EXPECT_TRUE(CORVEXHelper::isIgnorePerson(PersonViewDataManager().getPersonObjectById(personOfFace(m_faces.last()))));
    // Faces from the ignored source are accepted on the ignored node, whereas the unregistered
    // node refuses unregistered persons. This step only decides and carries nothing out.
    const QVariantMap ignored = Payload::make(Payload::kSourceIgnoredPerson, Payload::kTypeFaceIds, {m_faces.last()}, {});
    EXPECT_TRUE(Drop::decide(ignored, kIgnoredNode));
}

TEST_F(FaceDrops, ADropTheCatalogRefusesIsSaidAndIsNoSuccess)
{
    QList<int> alerts;
    // The responder holds a reference to the local list alerts, so it has to be taken out again
    // before the test ends. It records the id of the alert and answers 1.
    PersonViewAlert::setResponderForTesting([&alerts](int id, const QString&) {
        alerts.append(id);
        return 1;
    });
    Drop target;
    const std::unique_ptr<QMimeData> data
        = mimeOf(Payload::make(Payload::kSourceRegisteredPerson, Payload::kTypeFaceIds, m_faces, {}));
    quint32 operation = 0;
    // This call has to come before executeDrop on the same data, since it leaves the accepted
    // entry there that executeDrop needs.
    ASSERT_EQ(target.canExecuteDrop(data.get(), 0, kIgnoredNode, &operation), 0u);
    ASSERT_EQ(operation, Drop::kDragOperationMove);
    // Declared outside the block so that the status outlives the cap. The cap ends with the block,
    // before the checks that follow.
    StatusCode dropped = 0;
    {
        // As on a full disk: the catalog reads, but no write gets through.
        FileSizeCap cap(1);
        dropped = target.executeDrop(data.get(), kIgnoredNode, nullptr);
    }
    PersonViewAlert::setResponderForTesting(nullptr);
    EXPECT_NE(dropped, 0u);
    // The failed drop raises exactly one alert, with id 6, and also returns a status other than 0,
    // so both the user and the caller learn of it.
    EXPECT_EQ(alerts, QList<int> {6});
    // The faces stay with their person.
    for (qint64 face : m_faces)
        EXPECT_EQ(personOfFace(face), m_person);

    // The same drop that the catalog takes says nothing and succeeds.
    alerts.clear();
    PersonViewAlert::setResponderForTesting([&alerts](int id, const QString&) {
        alerts.append(id);
        return 1;
    });
    // The same target and mime data are used again after the failure, which shows that a failed
    // drop does not spoil them for another try.
    ASSERT_EQ(target.canExecuteDrop(data.get(), 0, kIgnoredNode, &operation), 0u);
    EXPECT_EQ(target.executeDrop(data.get(), kIgnoredNode, nullptr), 0u);
    PersonViewAlert::setResponderForTesting(nullptr);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(CORVEXHelper::isIgnorePerson(PersonViewDataManager().getPersonObjectById(personOfFace(m_faces.first()))));
}

} // namespace
