// The edit data model over a real project folder: record changes with their undo and redo,
// the settings file and its previous version, and the limits of a page.
#include "editor/model/EditDataConverterBetweenDifferentVersions.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/IEditPageManager.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/tests/EditorFixtures.h"
#include "editor/tests/EditorScreen.h"
#include "editor/view/EditViewBase.h"

#include "platform/core/PropertyList.h"
#include "platform/undo/UndoManager.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace editkeys;
using edittest::AddOnFixture;
using edittest::AlertAnswerer;

// The screen as the data model sees it; each call is noted with what the records held then.
class RecordingController : public edittest::QuietScreen {
public:
    // Puts the page number into the noted call, so a call for page 0 with the object turned by 10
    // is kept as "show 0:10". A call for the wrong page therefore fails the comparison as surely
    // as a wrong angle.
    void showPreview(quint32 page) override { note(QStringLiteral("show %1").arg(page)); }
    void redrawPageView(quint32 page) override { note(QStringLiteral("redraw %1").arg(page)); }

    // Reads the angle of "obj" on "page1" at the moment of the call and appends it after a colon.
    // A call that arrives before the records are swapped would show the old angle, which is how
    // the tests check the order of the two. With no such record the nested lookups give defaults
    // and the text ends at the colon, as in "show 0:". The data pointer must be set before the
    // first call.
    void note(const QString& call)
    {
        const QVariantMap objects = data->editableObjectsInfo().value("page1").toMap().value(kEditObjects).toMap();
        calls << call + QLatin1Char(':') + objects.value("obj").toMap().value(kObjectRotate).toString();
    }

    QStringList calls;
};

// A page that claims to be on screen: number 0, id "page1". Handing it to the data model with
// setCurrentPageManager makes a change go to refleshObjects, which collects the ids, instead of to
// showPreview on the screen. The other calls are answered with fixed values or ignored.
class ShownPage : public IEditPageManager {
public:
    quint32 pageNumber() const override { return 0; }
    QString pageID() const override { return QStringLiteral("page1"); }
    QStringList pageList() const override { return { pageID() }; }
    void deselectAllObjects() override { }
    void refleshObjects(const QStringList& ids) override { rebuilt << ids; }
    void setDataManager(EditDataManagerBase*) override { }
    QStringList rebuilt;
};

// Builds the record form of one page: the objects by their id, and the ids in the order given as
// the stacking order. The ids have to differ, because a repeated id would leave one record in the
// map but two entries in the order.
QVariantMap objectSet(const QList<QVariantMap>& objects)
{
    QVariantMap byId;
    QVariantList order;
    for (const QVariantMap& object : objects) {
        byId.insert(object.value(kObjectID).toString(), object);
        order.append(object.value(kObjectID));
    }
    return { { kEditObjects, byId }, { kZOrder, order } };
}

// The least a record needs in these tests. The type goes in as text, as the records hold it, and
// the page is fixed to "page1", which matches the key the tests store the set under.
QVariantMap object(const QString& id, int type, const QString& rotate = QStringLiteral("0"))
{
    return { { kObjectID, id }, { kObjectPageID, "page1" }, { kObjectType, QString::number(type) }, { kObjectRotate, rotate } };
}

// Holds a data model over a freshly created project, without a real screen. The model is given a
// plain pointer to the controller, so the model has to go before the controller does; TearDown
// sees to that, since the members alone would be destroyed in the opposite order.
class DataModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion inside the helper returns from the helper alone; the wrapper makes
        // SetUp stop as well, before the model is asked for from a view without a project.
        ASSERT_NO_FATAL_FAILURE(edittest::createProject(view, addOn.main));
        data = view.createDataManager();
        ASSERT_TRUE(data);
        controller.view = &view;
        controller.data = data.get();
        data->setEditViewBaseController(&controller);
        data->createUndoManager();
        // With grouping by event off, the explicit begin and end in rotate decide what one undo
        // step is. The tests make several changes in a row and count on each being a step of its
        // own.
        data->undoManager()->setGroupsByEvent(false);
    }
    void TearDown() override
    {
        // The model is released first, while both the view that created it and the controller it
        // points to are still there.
        data.reset();
        view.unInitialize();
    }
    // One record change as the page objects hand it in: one undo group.
    void rotate(const QString& angle, quint32 showPage)
    {
        platform::UndoManager* undo = data->undoManager();
        // The calls before and after the change lie inside the same group as the change itself, so
        // one executeUndo takes back the records together with the redraw that belongs to them.
        // The set handed over holds just "obj", so it is the whole content of "page1" afterwards.
        undo->beginUndoGrouping();
        data->preprocessTheReflesh({ "obj" }, { "page1" }, showPage, false);
        data->refleshEditableData(QVariantMap { { "page1", objectSet({ object("obj", kTypeTextBox, angle) }) } });
        data->postprocessTheReflesh({ "obj" }, { "page1" }, showPage, false);
        undo->endUndoGrouping();
    }
    ProjectFileManager& files() { return *view.projectFileManager(); }

    AddOnFixture addOn;
    EditViewBase view;
    std::unique_ptr<EditDataManagerBase> data;
    RecordingController controller;
};

TEST_F(DataModel, UndoAndRedoSwapTheRecordsBeforeTheyRedraw)
{
    rotate(QStringLiteral("10"), 0);
    // No page shown: the page to show is built afresh, from the new records.
    EXPECT_EQ(controller.calls, (QStringList { "show 0:10" }));
    rotate(QStringLiteral("20"), 0);
    // Forgets the calls made by the two changes, so that the lists below hold what undo and redo
    // caused.
    controller.calls.clear();

    data->executeUndo();
    EXPECT_EQ(controller.calls, (QStringList { "show 0:10" }));
    data->executeUndo();
    data->executeRedo();
    // The second undo goes back to before the first change, when "obj" did not exist, so nothing
    // follows the colon in the middle entry. The redo then brings back the angle 10.
    EXPECT_EQ(controller.calls, (QStringList { "show 0:10", "show 0:", "show 0:10" }));
    // Two steps were undone and one redone, so the change to 20 is still waiting.
    EXPECT_TRUE(data->undoManager()->canRedo());
    data->executeRedo();
    EXPECT_EQ(data->editableObjectsInfo().value("page1").toMap().value(kEditObjects).toMap().value("obj").toMap().value(kObjectRotate),
              QVariant(QStringLiteral("20")));
    EXPECT_FALSE(data->undoManager()->canRedo());

    // With the page on screen only the changed objects are rebuilt.
    auto page = std::make_shared<ShownPage>();
    // The page is set after the redo, so the undo from 20 to 10 is the one step that finds a page
    // on screen. It must reach the page as the id "obj".
    data->setCurrentPageManager(page);
    data->executeUndo();
    EXPECT_EQ(page->rebuilt, (QStringList { "obj" }));
    // The page is local to this test while the model lives until TearDown, so it is taken off
    // again here.
    data->setCurrentPageManager(nullptr);
}

TEST_F(DataModel, SixStepsCanBeUndone)
{
    // Two changes more than the undo list holds, so that the oldest ones have to fall out.
    for (int i = 1; i <= 8; ++i)
        rotate(QString::number(i), 0);
    int undone = 0;
    // Undoes until nothing is left rather than a fixed number of times, so the count shows what
    // the list really kept: from 8 back through 7, 6, 5, 4 and 3 to 2 makes six steps.
    while (data->undoManager()->canUndo()) {
        data->executeUndo();
        ++undone;
    }
    EXPECT_EQ(undone, EditDataManagerBase::kUndoLevels);
    // The oldest step kept is the third change: its undo gives the second.
    EXPECT_EQ(data->editableObjectsInfo().value("page1").toMap().value(kEditObjects).toMap().value("obj").toMap().value(kObjectRotate),
              QVariant(QStringLiteral("2")));
}

TEST_F(DataModel, SettingsFileStoresFileNamesAndReadsFullPaths)
{
    const QString images = files().pathAddOnXPrintWorkXPrintLmqWorkSrcimage();
    // Two of the three images named below are real files in the project's image folder;
    // missing.jpg is deliberately not written.
    ASSERT_TRUE(testsupport::writeFile(images + QStringLiteral("/a.jpg"), "jpeg"));
    ASSERT_TRUE(testsupport::writeFile(images + QStringLiteral("/bg.png"), "png"));
    QVariantMap slot = object("slot", kTypeImageSlot);
    slot.insert(kSlotImagePath, images + QStringLiteral("/a.jpg"));
    QVariantMap gone = object("gone", kTypeImageSlot);
    gone.insert(kSlotImagePath, images + QStringLiteral("/missing.jpg"));
    // The background record uses the page's own id as its object id, and goes in through the
    // background list instead of the page's object set.
    QVariantMap background = object("page1", kTypeUserImage);
    background.insert(kSlotImagePath, images + QStringLiteral("/bg.png"));
    data->refleshEditableData(QVariantMap { { "page1", objectSet({ slot, gone }) } });
    data->refleshBackgroundData(QVariantList { background });
    ASSERT_TRUE(data->saveProjectData(false));

    const QString path = files().pathAddOnXPrintWorkXPrintLmqWorkProjectSetting();
    auto file = platform::PropertyList::readDictionaryFile(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->value(kSettingsVersion), QVariant(QStringLiteral("3.0")));
    const QVariantMap stored = file->value(kSettingsEditableObjects).toMap().value("page1").toMap().value(kEditObjects).toMap();
    // In memory the record holds the full path; in the file it is the bare name, so a project
    // folder can be moved without its references breaking.
    EXPECT_EQ(stored.value("slot").toMap().value(kSlotImagePath), QVariant(QStringLiteral("a.jpg")));
    EXPECT_EQ(file->value(kSettingsBackgroundObjects).toList().value(0).toMap().value(kSlotImagePath),
              QVariant(QStringLiteral("bg.png")));
    // The previous version's keys are written beside the current ones.
    EXPECT_TRUE(file->contains(kSettingsBackgroundData));

    // References that name more than a file are reduced to their last component.
    QVariantMap edited = *file;
    // Values taken out of a QVariantMap are copies. Each level that is changed has to be put back
    // into the one above it, from the object to the object map, then the page set, then the whole
    // file; a missed level would leave the file as it was.
    QVariantMap set = edited.value(kSettingsEditableObjects).toMap().value("page1").toMap();
    QVariantMap objects = set.value(kEditObjects).toMap();
    QVariantMap outside = objects.value("slot").toMap();
    // The folder named here is not the project's. Its last component, a.jpg, does exist among the
    // project's images, so the reader is expected to come back with that file.
    outside.insert(kSlotImagePath, QStringLiteral("/elsewhere/deep/a.jpg"));
    objects.insert("slot", outside);
    QVariantMap climbing = objects.value("gone").toMap();
    climbing.insert(kSlotImagePath, QStringLiteral("../../.."));
    objects.insert("gone", climbing);
    set.insert(kEditObjects, objects);
    edited.insert(kSettingsEditableObjects, QVariantMap { { "page1", set } });
    // The first entry is reduced to a.jpg, the second has no file name to reduce to and is
    // dropped, and the third stays, so three entries are read as two.
    edited.insert(kSettingsMaterialOrder, QVariantList { "x/../a.jpg", "..", "bg.png" });
    ASSERT_TRUE(platform::PropertyList::writeFile(path, edited));

    // A second model reads the file. The first still holds the full paths in memory, so asking it
    // would prove nothing about loading.
    auto reader = view.createDataManager();
    reader->setEditViewBaseController(&controller);
    reader->loadProjectData();
    const QVariantMap loaded = reader->editableObjectsInfo().value("page1").toMap().value(kEditObjects).toMap();
    EXPECT_EQ(loaded.value("slot").toMap().value(kSlotImagePath), QVariant(images + QStringLiteral("/a.jpg")));
    EXPECT_EQ(loaded.value("gone").toMap().value(kSlotImagePath), QVariant(QString("")));
    EXPECT_EQ(reader->backgroundDataList().value(0).toMap().value(kSlotImagePath), QVariant(images + QStringLiteral("/bg.png")));
    EXPECT_EQ(reader->materialItemList(), (QStringList { "a.jpg", "bg.png" }));
    EXPECT_EQ(reader->majorVersion(), 3u);
    EXPECT_EQ(reader->minorVersion(), 0u);
}

TEST_F(DataModel, VersionRuleAndThePreviousVersionsBackgrounds)
{
    const QString path = files().pathAddOnXPrintWorkXPrintLmqWorkProjectSetting();
    struct Case {
        QVariant version;
        quint32 major, minor;
    };
    // The version is text split at the dot: "2.5" gives 2 and 5, and "10" without a dot gives 10
    // and 0. A missing version and the number 3, which is not text, both give 0 and 0. The cases
    // share one model, so the missing version after "10" also shows that a load clears what the
    // load before it had set.
    for (const Case& c : { Case { "2.5", 2, 5 }, Case { "10", 10, 0 }, Case { QVariant(), 0, 0 }, Case { 3, 0, 0 } }) {
        QVariantMap file { { kSettingsPageNumber, 2 } };
        if (c.version.isValid())
            file.insert(kSettingsVersion, c.version);
        ASSERT_TRUE(platform::PropertyList::writeFile(path, file));
        // The load returns the page number stored in the file, which is 2 in each case.
        EXPECT_EQ(data->loadProjectData(), 2u);
        EXPECT_EQ(data->majorVersion(), c.major) << c.version.toString().toStdString();
        EXPECT_EQ(data->minorVersion(), c.minor) << c.version.toString().toStdString();
    }

    // A 2.x file: its background records become current records with their data kept.
    const QString images = files().pathAddOnXPrintWorkXPrintLmqWorkSrcimage();
    ASSERT_TRUE(testsupport::writeFile(images + QStringLiteral("/bg.jpg"), "jpeg"));
    QVariantMap old;
    old.insert(kSettingsVersion, QStringLiteral("2.0"));
    QVariantMap background = object("page1", kTypeUserImage);
    background.insert(kSlotImagePath, QStringLiteral("bg.jpg"));
    background.insert(kSlotZoomValue, QStringLiteral("1.5"));
    // The old record is made by the converter's own downgrade of a current record, so the path,
    // the zoom and the type checked at the end have gone through both directions of the
    // conversion.
    const QVariantMap downgraded =
        EditDataConverterBetweenDifferentVersions::downgradeSlotDataFromV300ToV200(background);
    old.insert(kSettingsBackgroundData, QVariantList { downgraded });
    ASSERT_TRUE(platform::PropertyList::writeFile(path, old));
    data->loadProjectData();
    // Loading alone leaves the version at 2; the upgrade is the separate call that follows and
    // relies on the version read here.
    ASSERT_EQ(data->majorVersion(), 2u);
    data->checkSettingsPlistCompatibility();
    ASSERT_EQ(data->backgroundDataList().size(), 1);
    const QVariantMap upgraded = data->backgroundDataList().front().toMap();
    // The upgraded record names the image by its full path, although the file held the bare name.
    EXPECT_EQ(upgraded.value(kSlotImagePath), QVariant(images + QStringLiteral("/bg.jpg")));
    EXPECT_EQ(upgraded.value(kSlotZoomValue), QVariant(QStringLiteral("1.5")));
    EXPECT_EQ(upgraded.value(kObjectType).toInt(), kTypeUserImage);
}

TEST_F(DataModel, ObjectsOfAPageAreLimited)
{
    auto page = std::make_shared<ShownPage>();
    data->setCurrentPageManager(page);
    QList<QVariantMap> objects;
    // Puts 99 slots and 99 text boxes on the page, one below the limit of 100 for each kind, so a
    // single addition is still allowed and a second one is not.
    for (int i = 0; i < 99; ++i)
        objects << object(QStringLiteral("s%1").arg(i), kTypeImageSlot) << object(QStringLiteral("t%1").arg(i), kTypeTextBox);
    data->refleshEditableData(QVariantMap { { "page1", objectSet(objects) } });

    AlertAnswerer alerts;
    const QVariantMap pastedSlot = object("ps", kTypeImageSlot);
    const QVariantMap pastedText = object("pt", kTypeTextBox);
    // The kind is the object about to be added: 1 for an image slot, 2 for a text box, 0 for none.
    // The pasted objects count on top of it.
    struct Case {
        int kind;
        QList<QVariantMap> pasted;
        bool allowed;
        const char* message;
    };
    // In the refused rows the sums are 99 + 1 + 1 = 101 slots, then 99 + 2 = 101 text boxes, then
    // both at once, which has a message of its own.
    const Case cases[] = {
        { 1, {}, true, "" },                                  // the hundredth slot
        { 2, {}, true, "" },                                  // the hundredth text box
        { 1, { pastedSlot }, false, "image frames can" },     // 101 slots
        { 0, { pastedText, pastedText }, false, "more text boxes" },
        { 1, { pastedSlot, pastedText, pastedText }, false, "image frames or text boxes" },
        { 0, {}, true, "" },
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the first text below belongs to this case and an allowed one
        // can be checked for silence.
        alerts.texts.clear();
        EXPECT_EQ(data->checkNumberOfPageObject(c.kind, c.pasted), c.allowed) << c.kind << " " << c.pasted.size();
        if (c.allowed)
            EXPECT_TRUE(alerts.texts.isEmpty());
        else
            EXPECT_TRUE(alerts.texts.value(0).contains(QLatin1String(c.message))) << alerts.texts.value(0).toStdString();
    }
    data->setCurrentPageManager(nullptr);
}

} // namespace
