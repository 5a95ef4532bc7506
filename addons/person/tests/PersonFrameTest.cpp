// The frame the host drives: the view's node checks, the tree's rename and delete against a
// catalog of sensed faces, the registered persons as tree nodes, the unregistered node's
// animation and the tree updates of catalog changes, and the control bar's zoom steps.
#include "addons/person/data/PersonRecords.h"
#include "addons/person/data/PersonViewDataManager.h"
#include "addons/person/frame/PersonMain.h"
#include "addons/person/frame/PersonNotifyEvent.h"
#include "addons/person/frame/PersonTimer.h"
#include "addons/person/frame/PersonView.h"
#include "addons/person/hub/PersonControlViewController.h"
#include "addons/person/hub/PersonViewController.h"
#include "addons/person/support/PersonBundle.h"
#include "addons/person/support/PersonViewAlert.h"
#include "addons/person/support/PersonViewResource.h"

#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "catalog/db/tests/CatalogFixtures.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeInterface.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDSlider.h"

#include "platform/core/Bundle.h"

#include <QApplication>
#include <QElapsedTimer>

#include <thread>

using namespace fixtures;

namespace {

// A host whose navigation tree records what it is sent and answers as told.
class FakeTree : public platform::Object, public IDiraVudeInterface, public IDiraVudeGlobalMenu {
public:
    // One object plays both the host and its tree. It answers to the global menu's name only, and
    // other names get a null pointer.
    platform::Object* getInterface(const QString& name) override
    {
        return name == QLatin1String("IDiraVudeGlobalMenu") ? this : nullptr;
    }
    // Creating and selecting nodes succeeds without a trace, so calls holds only the delete,
    // update and group calls.
    StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo*, const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo* node) override { return record("delete", node); }
    StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo* node) override { return record("update", node); }
    StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* node) override { return record("group", node); }
    StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode selectFolderNode(const QString&) override { return 0; }

    // Writes a call down as "call key name", for example "update UnregisteredPersonGroup ..." with
    // the node's text at the end. A node without a name leaves a trailing space, which trimmed
    // removes, so a deletion reads "delete 12". The three texts go into a single arg call, so a
    // percent sign in a name is not taken for a placeholder.
    StatusCode record(const char* call, const IDiraVudeGlobalMenuNodeInfo* node)
    {
        QVariantMap attributes;
        node->getAttribute(&attributes);
        calls.append(QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(call), attributes.value(QStringLiteral("Uniquekey")).toString(),
                              attributes.value(QStringLiteral("Name")).toString())
                         .trimmed());
        return answer;
    }

    QStringList calls;
    // The status that the recorded calls return. A test sets it to an error to play a tree that
    // refuses.
    StatusCode answer = 0;
};

class WithBundle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // LUMENO_APP_DIR has to name the directory that holds AddOn. Without the plugin there,
        // open yields nothing and the assertion stops the test before its body runs.
        m_bundle = platform::Bundle::open(qEnvironmentVariable("LUMENO_APP_DIR")
                                          + QStringLiteral("/AddOn/Person/kslmqpersonmain.plugin"));
        ASSERT_TRUE(m_bundle);
        PersonBundle::setBundleForTesting(m_bundle);
    }
    // The test bundle is set for PersonBundle as a whole and not for one test object, so it is
    // taken back after each test.
    void TearDown() override { PersonBundle::setBundleForTesting(nullptr); }

    std::shared_ptr<platform::Bundle> m_bundle;
};

using PersonFrame = WithBundle;

TEST_F(PersonFrame, TheViewTakesOnlyItsOwnNodes)
{
    PersonView view;
    EXPECT_EQ(view.setThumbnailGroupType(QStringLiteral("Person")), 0x80090002u);
    EXPECT_EQ(view.setThumbnailGroupType(QString()), 0x80000001u);
    EXPECT_EQ(view.setThumbnailGroupType(QStringLiteral("IgnoredPersonGroup")), 0u);
    EXPECT_EQ(view.getThumbnailGroupType(), QStringLiteral("IgnoredPersonGroup"));
    EXPECT_EQ(view.setThumbnailGroupId(QStringLiteral("12")), 0u);
    // A null QString and an empty one differ here: null clears the id and succeeds, while "" is
    // refused with 0x80000001. Code that passes ids on must not turn one into the other.
    EXPECT_EQ(view.setThumbnailGroupId(QString()), 0u);
    EXPECT_TRUE(view.getThumbnailGroupId().isNull());
    EXPECT_EQ(view.setThumbnailGroupId(QStringLiteral("")), 0x80000001u);
    EXPECT_EQ(view.setExecParameters(QStringLiteral("x")), 0x80000002u);
    EXPECT_EQ(view.addThumbnails(QString(), QString(), {}), 0x8000ffffu);
    EXPECT_EQ(view.enumThumbnailGroups(nullptr), 0x80000001u);
    EXPECT_FALSE(view.canAssistRename(QString(), QString()));
    QWidget* out = nullptr;
    QMenu* menu = nullptr;
    // With null arguments createView fails before it makes a controller, so personViewController
    // stays empty.
    EXPECT_EQ(view.createView(nullptr, &out, nullptr, &menu), 0x80000001u);
    EXPECT_FALSE(view.personViewController());
    // The longest name allowed. The rename test further down relies on it when it tries 65
    // characters.
    EXPECT_EQ(view.resources()->personNameMaxLength(), 64);
}

TEST_F(PersonFrame, TheUnregisteredNodeAnimatesWhileTheTreeTakesIt)
{
    FakeTree host;
    // The test calls updateNode itself instead of waiting for ticks, so the sequence of texts does
    // not depend on time or an event loop.
    PersonTimer timer(&host);
    const QString t = PersonBundle::localizedString("Person_00091");
    // Makes sure the bundle really supplies a text. If the key came back instead, the comparisons
    // below would only compare the key with itself.
    ASSERT_NE(t, QStringLiteral("Person_00091"));
    for (int i = 0; i < 5; ++i)
        timer.updateNode();
    // The texts go round in a cycle of four, with no dot, one, two and three dots, so the fifth
    // call shows the plain text again.
    EXPECT_EQ(host.calls,
              (QStringList {QStringLiteral("update UnregisteredPersonGroup ") + t,
                            QStringLiteral("update UnregisteredPersonGroup ") + t + QStringLiteral("."),
                            QStringLiteral("update UnregisteredPersonGroup ") + t + QStringLiteral(".."),
                            QStringLiteral("update UnregisteredPersonGroup ") + t + QStringLiteral("..."),
                            QStringLiteral("update UnregisteredPersonGroup ") + t}));
    // A tree that refuses keeps the text where it is.
    host.answer = 0x8000ffff;
    timer.updateNode();
    timer.updateNode();
    // Five accepted calls have brought the index to 1, from 0 through 1, 2, 3 and 0. The two
    // refused calls leave it there, so no step of the animation is lost.
    EXPECT_EQ(timer.nextIndex(), 1);
    // Starting twice and stopping twice must be harmless: a single stop is enough to end it, and a
    // second one changes nothing. Stopping also takes the index from 1 back to 0, so the next run
    // begins with the plain text.
    timer.startTimer();
    timer.startTimer();
    EXPECT_TRUE(timer.isRunning());
    timer.stopTimer();
    timer.stopTimer();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.nextIndex(), 0);
}

TEST_F(PersonFrame, TheNodeAnimatesThoughTheAddOnWasSetUpOnAWorker)
{
    // The host loads the add-on's main bundle, and sets it up, on a worker thread.
    FakeTree host;
    // The host is declared before this object and so outlives it, which matters because initialize
    // is given a pointer to the host.
    PersonMain main;
    // The worker has ended once join returns, so nothing tied to its event loop could fire any
    // more. The ticks have to arrive on the test's own thread, the one that processEvents serves
    // below.
    std::thread([&] { main.initialize(&host); }).join();
    ASSERT_TRUE(main.personTimer());
    PersonNotifyEvent receiver;
    receiver.setDiraVudeIF(&host);
    // The receiver gets the timer that the add-on made on the worker, so the start event below
    // sets that very timer going.
    receiver.setPersonTimer(main.personTimer());
    receiver.notifyDataBaseEvent(QLatin1String(UpdateCorvexObjects::kDetailInfoUpdateStart), nullptr, {});
    const QString looking = QStringLiteral("update UnregisteredPersonGroup ") + PersonBundle::localizedString("Person_00091");
    QElapsedTimer waited;
    waited.start();
    // Ticks are delivered only while events are processed, so the loop keeps doing that until the
    // plain text appears. The 50 limits the milliseconds spent in one pass, and ten timer
    // intervals limit the whole wait, so a silent timer fails the test instead of hanging it.
    while (!host.calls.contains(looking) && waited.elapsed() < 10 * PersonTimer::kIntervalMs)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(host.calls.contains(looking)) << host.calls.join(QLatin1Char('|')).toStdString();
    // The completion event has to stop the timer, so that it is at rest before unInitialize.
    receiver.notifyDataBaseEvent(QLatin1String(UpdateCorvexObjects::kSensingInfoUpdateComplete), nullptr, {});
    EXPECT_FALSE(main.personTimer()->isRunning());
    main.unInitialize();
}

TEST_F(PersonFrame, CatalogChangesReachTheTree)
{
    FakeTree host;
    PersonNotifyEvent receiver;
    // Only the host is set and no timer is given, and the event still has to succeed and update
    // the node once.
    receiver.setDiraVudeIF(&host);
    // Sensing done without a running timer: the node's resting text.
    EXPECT_EQ(receiver.notifyDataBaseEvent(QLatin1String(UpdateCorvexObjects::kSensingInfoUpdateComplete), nullptr, {}), 0u);
    EXPECT_EQ(host.calls, QStringList {QStringLiteral("update UnregisteredPersonGroup ")
                                       + PersonBundle::localizedString("Person_00037")});
}

TEST_F(PersonFrame, ZoomStepsStayOnTheSlidersRange)
{
    PersonViewController hub(nullptr);
    hub.setResources(std::make_shared<PersonViewResource>());
    PersonControlViewController* bar = hub.controlViewController();
    GXHUDSlider* slider = bar->oSlider();
    slider->setRange(0, 100);
    // 37 lies between two steps on purpose. Zooming goes to the neighbouring multiple of ten, 30
    // or 40, and not ten away to 27 or 47.
    slider->setValue(37);
    bar->sliderZoomOutAction();
    EXPECT_EQ(slider->value(), 30);
    slider->setValue(37);
    bar->sliderZoomInAction();
    EXPECT_EQ(slider->value(), 40);
    // At the upper end a further step leaves the value at 100 and the button for zooming in is
    // disabled, while the one for zooming out stays usable.
    slider->setValue(100);
    bar->sliderZoomInAction();
    EXPECT_EQ(slider->value(), 100);
    EXPECT_FALSE(bar->oZoomInButton()->isEnabled());
    EXPECT_TRUE(bar->oZoomOutButton()->isEnabled());
    // The list has no display buttons.
    bar->updateDisplayMode(PersonViewController::kModePersonList);
    // The bar is never shown here, so isVisible would be false for its buttons in any mode.
    // isHidden tells whether a button was hidden explicitly.
    EXPECT_TRUE(bar->oThumbnailDisplayButton()->isHidden());
    EXPECT_TRUE(bar->oDetailDisplayButton()->isHidden());
}

// Brings together the sensed catalog, the add-on's bundle and scripted answers to alerts. The
// bundle is opened here again because the base class is the catalog fixture and not WithBundle.
class TreeOperations : public FaceCatalogTest {
protected:
    void SetUp() override
    {
        FaceCatalogTest::SetUp();
        if (IsSkipped())
            return;
        m_bundle = platform::Bundle::open(qEnvironmentVariable("LUMENO_APP_DIR")
                                          + QStringLiteral("/AddOn/Person/kslmqpersonmain.plugin"));
        PersonBundle::setBundleForTesting(m_bundle);
        // Notes the id of each alert and returns m_answer as it stands at that moment, so a test
        // can change its answer between two calls.
        PersonViewAlert::setResponderForTesting([this](int id, const QString&) {
            m_asked.append(id);
            return m_answer;
        });
        for (const char* name : {"m1.jpg", "m2.jpg"})
            ASSERT_TRUE(writeFacePhoto(libraryFile(QString::fromLatin1(name)), QStringLiteral("messi")));
        registerAndSense();
        PersonViewDataManager manager;
        ASSERT_EQ(manager.personObjects(), 0u);
        ASSERT_EQ(manager.personDataList().size(), 1);
        m_id = manager.personDataList().first()->personId();
        ASSERT_TRUE(manager.setPersonName(m_id, QStringLiteral("Lionel")));
    }
    // GoogleTest runs this after a skipped SetUp too, and clearing with a null pointer works then
    // as well. The responder captured this fixture, so it must not stay installed once the fixture
    // is gone.
    void TearDown() override
    {
        PersonViewAlert::setResponderForTesting(nullptr);
        PersonBundle::setBundleForTesting(nullptr);
        FaceCatalogTest::TearDown();
    }

    // Uses a new manager for each call, so the name comes from the catalog and not from a list
    // loaded before the change.
    QString nameNow() { return PersonRecords::personNameOf(PersonViewDataManager().getPersonObjectById(m_id)); }

    std::shared_ptr<platform::Bundle> m_bundle;
    qint64 m_id = -1;
    // In the tests below 1 confirms a question and 0 cancels it.
    int m_answer = 1;
    QList<int> m_asked;
};

TEST_F(TreeOperations, RenameAndDeleteReportTheCatalogsAnswer)
{
    PersonView view;
    const QString id = QString::number(m_id);
    const QString type = QStringLiteral("RegisteredPersonGroup");
    // Filled beforehand, so the null check after the refused rename shows that the call itself
    // clears the result.
    QString result = QStringLiteral("x");
    // The name is trimmed before it is checked, so three spaces count as empty.
    EXPECT_EQ(view.renameThumbnailGroup(type, id, QStringLiteral("   "), &result), 0x80000001u);
    EXPECT_TRUE(result.isNull());
    EXPECT_EQ(view.renameThumbnailGroup(QStringLiteral("UnregisteredPersonGroup"), id, QStringLiteral("Leo"), &result),
              0x80090001u);
    EXPECT_EQ(view.renameThumbnailGroup(type, QString(), QStringLiteral("Leo"), &result), 0x80090002u);
    // One character over the limit of 64, refused with the same status as a blank name.
    EXPECT_EQ(view.renameThumbnailGroup(type, id, QString(65, QLatin1Char('x')), &result), 0x80000001u);
    // Trimmed, this is the name the person already has. It succeeds, and the person's own name
    // does not count as another person's: m_asked is still empty further down.
    EXPECT_EQ(view.renameThumbnailGroup(type, id, QStringLiteral(" Lionel "), &result), 0u);
    EXPECT_EQ(result, QStringLiteral("Lionel"));
    EXPECT_EQ(view.renameThumbnailGroup(type, id, QStringLiteral(" Leo "), &result), 0u);
    EXPECT_EQ(result, QStringLiteral("Leo"));
    EXPECT_EQ(nameNow(), QStringLiteral("Leo"));
    // A person the catalog does not have is not reported as renamed.
    EXPECT_EQ(view.renameThumbnailGroup(type, QStringLiteral("999999"), QStringLiteral("Ghost"), &result), 0x8000ffffu);

    // The registered persons as nodes, with their 16-pixel icons.
    QVariantList groups;
    ASSERT_EQ(view.enumThumbnailGroups(&groups), 0u);
    ASSERT_EQ(groups.size(), 1);
    const QVariantMap group = groups.first().toMap();
    EXPECT_EQ(group.value(QStringLiteral("Identifier")).toString(), id);
    EXPECT_EQ(group.value(QStringLiteral("Name")).toString(), QStringLiteral("Leo"));
    // A missing key would give a null QImage of size 0 by 0, so comparing sizes also catches an
    // icon that is absent.
    for (const char* key : {"Image", "ImageButtonDown", "ImageMouseOver", "ImageHold"})
        EXPECT_EQ(group.value(QLatin1String(key)).value<QImage>().size(), QSize(16, 16)) << key;

    EXPECT_EQ(view.deleteThumbnailGroup(QStringLiteral("UnregisteredPersonGroup"), id), 0x80090001u);
    EXPECT_EQ(view.deleteThumbnailGroup(type, QString()), 0x80090002u);
    // Neither the renames nor the two refused deletions have asked anything, so type and id are
    // checked before the user is bothered.
    EXPECT_TRUE(m_asked.isEmpty());
    m_answer = 0;
    // A cancelled deletion has a status of its own, 0x80090006, and the person keeps its name.
    EXPECT_EQ(view.deleteThumbnailGroup(type, id), 0x80090006u);
    EXPECT_EQ(nameNow(), QStringLiteral("Leo"));
    m_answer = 1;
    EXPECT_EQ(view.deleteThumbnailGroup(type, id), 0u);
    EXPECT_EQ(m_asked, (QList<int> {9, 9}));
    // Deleting a registered person does not remove it from the catalog. It can still be found by
    // its id, and its state is now unregistered.
    EXPECT_EQ(PersonRecords::personStateOf(PersonViewDataManager().getPersonObjectById(m_id)),
              PersonRecords::kStateUnregistered);

    // A change that only removes persons deletes their nodes and lists nothing again.
    FakeTree host;
    PersonNotifyEvent receiver;
    receiver.setDiraVudeIF(&host);
    auto updates = std::make_shared<UpdateCorvexObjects>();
    // The update lists removed persons only. The object can be fetched for it because the person
    // still exists after the deletion above.
    updates->setRemovePersons(CorvexObjectList {PersonViewDataManager().getPersonObjectById(m_id)});
    EXPECT_EQ(receiver.notifyDataBaseEvent(QLatin1String(UpdateCorvexObjects::kUpdatePersonObjects), updates, {}), 0u);
    // The list holds this one call, so no update or group call went along with it. The deleted
    // node carries no name, which is why the entry ends with the id.
    EXPECT_EQ(host.calls, QStringList {QStringLiteral("delete ") + id});
}

// The registered persons' names and numbers of faces, as the catalog holds them, by name.
QStringList registeredPersons()
{
    PersonViewDataManager manager;
    QStringList out;
    // If the catalog cannot be read the list is empty, which fails the comparisons in the test
    // below, since they expect at least one person.
    if (manager.personObjects() != 0)
        return out;
    for (const PersonViewDataItemPtr& item : manager.personDataWithPersonState(PersonRecords::kStateRegistered))
        out << PersonRecords::personNameOf(item->personObject()) + QStringLiteral(" ") + QString::number(item->faceList().size());
    // Sorted so that the comparisons do not depend on the order in which the manager lists the
    // persons.
    out.sort();
    return out;
}

// A person renamed in the tree to another person's name (letter case aside) is asked about:
// Cancel, Return's answer, keeps the old name; Merge puts the person's faces into the other.
TEST_F(TreeOperations, ARenameToAnotherPersonsNameAsksFirst)
{
    // Jen is made directly and not from a photo, so she starts with no faces and appears as "Jen
    // 0". She is added to the catalog before she is named.
    CorvexObjectPtr jen = m_helper->createPersonObject(nullptr);
    ASSERT_EQ(CorvexUtilWrapper::addObjects({jen}, kCorvexPersonObjectType, nullptr), 0u);
    ASSERT_EQ(m_helper->setPersonName(jen, QStringLiteral("Jen")), 0u);
    PersonView view;
    const QString type = QStringLiteral("RegisteredPersonGroup");
    const QString id = QString::number(m_id);
    QString result;
    m_answer = 0;
    // Cancelling the merge still returns 0, unlike cancelling a deletion. The caller has to read
    // the result, which holds the name that is in force, here "Lionel". The typed " jen " matches
    // Jen only after trimming and without regard to case.
    EXPECT_EQ(view.renameThumbnailGroup(type, id, QStringLiteral(" jen "), &result), 0u);
    EXPECT_EQ(m_asked, QList<int> {PersonViewAlert::kMergeQuestion});
    EXPECT_EQ(result, QStringLiteral("Lionel"));
    EXPECT_EQ(registeredPersons(), (QStringList {QStringLiteral("Jen 0"), QStringLiteral("Lionel 2")}));

    m_answer = 1;
    EXPECT_EQ(view.renameThumbnailGroup(type, id, QStringLiteral("Jen"), &result), 0u);
    EXPECT_EQ(result, QStringLiteral("Jen"));
    // Lionel's two faces join Jen's none, which gives "Jen 2", and Lionel is no longer among the
    // registered persons.
    EXPECT_EQ(registeredPersons(), QStringList {QStringLiteral("Jen 2")});
}

} // namespace
