// The navigation tree built from the real entry bundles of the staged application folder and
// the shipped defaults: the computer with its volume, the add-ons' top nodes in the shipped
// order with their groups, child nodes, the saved order across a restart, category nodes that
// appear with their first project, and group nodes from an add-on's records.
#include "app/tests/TreeFixture.h"

#include "app/addon/AddOnManager.h"
#include "app/controller/DiraVudeController.h"
#include "app/tree/SystemVolumes.h"

#include "common/contract/IThumbnailGroup.h"
#include "common/util/ScanUtilityLocator.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

// Root of the staged application: the shipped defaults file lies directly in it and the add-on
// bundles in its AddOn folder. With the variable unset the result is empty, so SetUp would look
// for "/DiraVudeDefaultSettings.plist" and stop at its copy assertion when nothing is there.
QString appFolder()
{
    return qEnvironmentVariable("LUMENO_APP_DIR");
}

// Puts a real add-on manager behind the fixture's host, so the nodes come from the staged bundles
// while groups, projects and add-on replies still come from the lists and values a test sets on
// the host. SetUp builds no menu: each test calls createGlobalMenu itself, after preparing what
// the tree is to find.
class TreeConstructionTest : public TreeFixture {
protected:
    void SetUp() override
    {
        // The base goes first because path(), host and m_settings, all used below, belong to the
        // fixture.
        TreeFixture::SetUp();
        // No scanning application: the scan add-on withdraws, the same on every machine.
        ScanUtilityLocator::setSupportFoldersForTesting({ path("no-scan-utility") });
        m_controller.setDefaultSettingsFilePath(appFolder() + "/DiraVudeDefaultSettings.plist");
        m_controller.createAddOnManager(appFolder() + "/AddOn");
        // The tree reaches the add-ons through its host, so the manager has to be in place before
        // a test calls createGlobalMenu.
        host.manager = m_controller.addOnManager();
        // QFile::copy does not overwrite, so a defaults file already at that path would make the
        // copy below fail. The result of the removal is ignored since having no file there is
        // fine.
        QFile::remove(defaultsCopy());
        // The tests read a copy because one of them replaces the defaults with a list that lacks
        // the order records; the staged file must stay as shipped for the other tests.
        ASSERT_TRUE(QFile::copy(appFolder() + "/DiraVudeDefaultSettings.plist", defaultsCopy()));
    }
    void TearDown() override
    {
        TreeFixture::TearDown();
        // The folder list is set through a static call and so outlives this test object; it is
        // emptied here so that the next test does not inherit it.
        ScanUtilityLocator::setSupportFoldersForTesting({});
    }
    QString defaultsCopy() const { return m_settings->defaultsPath(); }
    // Node ids of the top level in the order the tree holds them, which makes one list comparison
    // check both presence and order.
    QStringList topIds() const
    {
        QStringList ids;
        for (const DirectoryInfoPtr& node : tree->contents())
            ids << node->nodeId();
        return ids;
    }
    // A group node as the tree itself would name it: the add-on id is Calendar, but the full name
    // starts with the id of the owning top node, as in "EventGroup/e1".
    static DirectoryInfoPtr newGroup(const QString& id)
    {
        auto node = projectNode("Calendar", id);
        node->setFullName("EventGroup/" + id);
        return node;
    }
    // Stands for quitting and starting again: the tree and the settings are made anew from the
    // files on disk, while the host and the add-on manager are kept. A main bundle loaded before
    // the restart therefore still counts as loaded after it.
    void restart()
    {
        // The tree goes before the settings it reaches through the host, and host.settings is
        // pointed at the new object before the new tree is made.
        tree.reset();
        // defaultsCopy() asks the old settings object for its path; that works because the new
        // object is complete before the assignment destroys the old one.
        m_settings = std::make_unique<DiraVudeSettings>(userSettingsPath(), defaultsCopy());
        host.settings = m_settings.get();
        tree = std::make_unique<TreeViewController>(&host, nullptr);
    }

    DiraVudeController m_controller;
};

} // namespace

TEST_F(TreeConstructionTest, TopNodesComeInTheShippedOrderWithTheirGroupsAndChildren)
{
    tree->createGlobalMenu();
    EXPECT_EQ(topIds(), (QStringList { "RootDirectory", "CalendarGroup", "EventGroup", "RegisteredPersonGroup",
                                       "UnregisteredPersonGroup", "IgnoredPersonGroup", "Workshop", "MovieCapture",
                                       "MaterialBrowser", "MaterialManager", "PhotoSharing" }));
    // The computer is expanded with its volume, which has a triangle for its folder.
    const QModelIndex computer = tree->topItemWithNodeId("RootDirectory");
    EXPECT_TRUE(outline()->isExpanded(computer));
    ASSERT_EQ(model()->rowCount(computer), 1);
    // An index path lists row numbers from the top level down, so { 0, 0 } is the first child of
    // the first top node.
    const DirectoryInfoPtr volume = tree->nodeAtIndexPath({ 0, 0 });
    // The local variable hides the fixture's method of the same name, hence the explicit this.
    EXPECT_EQ(volume->fullName(), this->volume());
    EXPECT_FALSE(volume->isLeaf());
    EXPECT_FALSE(tree->contents().first()->isSelect()) << "the computer itself is never selected";

    // The add-on nodes carry their declarations.
    const DirectoryInfoPtr calendar = tree->topNodeWithNodeId("CalendarGroup");
    // Node id and add-on id are different keys: one add-on can own several top nodes, as Calendar
    // owns both CalendarGroup and EventGroup.
    EXPECT_EQ(calendar->addOnId(), "Calendar");
    EXPECT_EQ(calendar->displayName(), "Calendar");
    EXPECT_EQ(calendar->groupId(), "Calendar");
    EXPECT_TRUE(calendar->isLeaf()) << "declared with CanExpand false";
    EXPECT_FALSE(calendar->icon().isNull());
    EXPECT_TRUE(calendar->actionControl());
    EXPECT_FALSE(tree->topNodeWithNodeId("EventGroup")->isLeaf());
    // Category nodes wait for their first project; none is shown yet.
    EXPECT_EQ(model()->rowCount(tree->topItemWithNodeId("Workshop")), 0);
    // The declared nodes include the categories even while the tree shows none of them. Counting
    // those whose parent is Workshop proves that they are known and only held back, not missing.
    int categories = 0;
    for (const DirectoryInfoPtr& node : tree->createNodesArray())
        categories += node->parentNodeId() == "Workshop" ? 1 : 0;
    EXPECT_EQ(categories, 8);
    // The default node is the calendar.
    EXPECT_EQ(tree->defaultNodeIndexPath(), (QList<int> { 1 }));
}

TEST_F(TreeConstructionTest, ASavedOrderComesBackAfterARestartUntilTheFormatChanges)
{
    tree->createGlobalMenu();
    // The projects node dragged to the top.
    QList<DirectoryInfoPtr> moved { tree->topNodeWithNodeId("Workshop") };
    // Workshop moves from row 6 to row 0 and the rows before it shift down by one, which gives the
    // first three ids expected after the restart.
    model()->moveTopNodes(moved, 0);
    ASSERT_TRUE(tree->saveGlobalMenuNodeOrder());
    // The settings save copies the shipped format version beside it.
    QVariantMap user = platform::PropertyList::readDictionaryFile(userSettingsPath()).value_or(QVariantMap());
    // The file is edited directly, between the save and the restart, so the new settings object
    // reads these values. Version 1.0 lets the saved order count; 0.9 further down makes it lapse.
    user.insert("FormatVersion", "1.0");
    // A key the tree knows nothing about. It has to survive the save after the restart, so saving
    // the order must not rewrite the file with the tree's own keys alone.
    user.insert("OtherWriter", "kept");
    ASSERT_TRUE(platform::PropertyList::writeFile(userSettingsPath(), user));

    restart();
    tree->createGlobalMenu();
    EXPECT_EQ(topIds().mid(0, 3), (QStringList { "Workshop", "RootDirectory", "CalendarGroup" }));
    ASSERT_TRUE(tree->saveGlobalMenuNodeOrder());
    EXPECT_EQ(platform::PropertyList::readDictionaryFile(userSettingsPath())->value("OtherWriter").toString(), "kept");

    user = platform::PropertyList::readDictionaryFile(userSettingsPath()).value_or(QVariantMap());
    // Only the version changes here. The order with Workshop first is still in the file, so the
    // shipped order that follows can only come from the version check.
    user.insert("FormatVersion", "0.9");
    ASSERT_TRUE(platform::PropertyList::writeFile(userSettingsPath(), user));
    restart();
    tree->createGlobalMenu();
    EXPECT_EQ(topIds().mid(0, 2), (QStringList { "RootDirectory", "CalendarGroup" })) << "another format: the shipped order";

    // Without the order records the tree stays empty and nothing is saved.
    ASSERT_TRUE(platform::PropertyList::writeFile(defaultsCopy(), QVariantMap { { "FormatVersion", "1.0" } }));
    // restart() takes the defaults path from the current settings, so the new objects read the
    // reduced file just written.
    restart();
    tree->createGlobalMenu();
    EXPECT_TRUE(topIds().isEmpty());
    EXPECT_FALSE(tree->saveGlobalMenuNodeOrder());
}

TEST_F(TreeConstructionTest, CategoryNodesAppearWithTheirFirstProjectInTheirShippedPlace)
{
    tree->createGlobalMenu();
    // Called after createGlobalMenu, as in the other tests that work with projects: the Workshop
    // node has to exist before projects are put under it.
    tree->createGlobalMenuPostRegisterDB();
    const QVariantMap project { { "identifier", "p1" }, { "name", "Summer" }, { "globalMenuIconNormal", icon(1) },
                                { "globalMenuIconMouseOver", icon(2) }, { "globalMenuIconButtonDown", icon(3) } };
    // The map is a value, so removing a key from the copy leaves the complete record intact for
    // the calls below.
    QVariantMap incomplete = project;
    incomplete.remove("globalMenuIconButtonDown");
    EXPECT_FALSE(tree->addWorkshopProjectNode(incomplete, "CardPrint", false)) << "a record lacking an icon is skipped";
    // CardPrint's first project, then PhotoLayoutPrint's, which the shipped order puts first.
    EXPECT_TRUE(tree->addWorkshopProjectNode(project, "CardPrint", false));
    QVariantMap second = project;
    second.insert("identifier", "p2");
    // The last argument asks for the new node to be selected. It is true only here, which is why
    // p2 and not p1 is the selected id checked at the end.
    EXPECT_TRUE(tree->addWorkshopProjectNode(second, "PhotoLayoutPrint", true));
    const QModelIndex workshop = tree->topItemWithNodeId("Workshop");
    // In this notation a node's children stand in parentheses after its id. CardPrint was added
    // first yet comes second, so the place follows the shipped order and not the order of arrival.
    EXPECT_EQ(shape(workshop), "PhotoLayoutPrint(p2) CardPrint(p1)");
    EXPECT_EQ(tree->treeNodeWithAddOnId("CardPrint", "p1").data().toString(), "Summer");
    const DirectoryInfoPtr created = tree->nodeAtIndexPath(GlobalMenuTreeModel::indexPathOf(tree->treeNodeWithAddOnId("PhotoLayoutPrint", "p2")));
    // The full name is the way down to the node: top node, category, then the project's
    // identifier.
    EXPECT_EQ(created->fullName(), "Workshop/PhotoLayoutPrint/p2");
    // This size belongs to the node record and does not set the row's font: the rows below report
    // 15 points once the application's font has that size.
    EXPECT_FLOAT_EQ(created->fontSize(), 16.0f);
    // The rows follow the application's font (the desktop's), a project's as every other's.
    const QFont shipped = QApplication::font();
    // Both fonts are read while the changed font is in force, and the shipped one is put back
    // before anything is checked, so a failed check cannot leave the change to later tests. The
    // family compared is the one asked for, whether or not it is installed.
    QApplication::setFont(QFont("DejaVu Serif", 15));
    const QFont projectFont = tree->treeNodeWithAddOnId("PhotoLayoutPrint", "p2").data(Qt::FontRole).value<QFont>();
    const QFont calendarFont = tree->topItemWithNodeId("CalendarGroup").data(Qt::FontRole).value<QFont>();
    QApplication::setFont(shipped);
    EXPECT_EQ(projectFont.family(), "DejaVu Serif");
    EXPECT_DOUBLE_EQ(projectFont.pointSizeF(), 15.0);
    EXPECT_EQ(calendarFont.family(), "DejaVu Serif");
    EXPECT_DOUBLE_EQ(calendarFont.pointSizeF(), 15.0);
    EXPECT_EQ(selectedId(), "p2") << "selected when asked";
    EXPECT_TRUE(host.calls.filter("launch").isEmpty()) << "without running its add-on: its editor is shown already";
    EXPECT_FALSE(tree->addWorkshopProjectNode(project, "Calendar", false)) << "the calendar has no category node";
}

TEST_F(TreeConstructionTest, GroupNodesComeFromTheRecordsOfTheirType)
{
    tree->createGlobalMenu();
    DirectoryInfoPtr events = tree->topNodeWithNodeId("EventGroup");
    const QVariantMap group { { "Type", "EventGroup" }, { "Name", "Trip" }, { "Identifier", "e1" },
                              { "Image", icon(4) }, { "ImageMouseOver", icon(5) }, { "ImageButtonDown", icon(6) } };
    // Differs from the good record in its type alone and shares its identifier, so a missing type
    // filter would show up as a second e1 in the shape below.
    QVariantMap otherType = group;
    otherType.insert("Type", "CalendarGroup");
    QVariantMap broken = group;
    broken.remove("Name");
    host.groups = { group, otherType, broken };
    // Only an object to pass as the add-on's group interface. Its enumThumbnailGroups reports
    // success without filling the list, so the nodes in this test can come only from host.groups.
    struct FakeGroups : platform::Object, IThumbnailGroup {
        StatusCode deleteThumbnailGroup(const QString&, const QString&) override { return 0; }
        StatusCode renameThumbnailGroup(const QString&, const QString&, const QString&, QString*) override { return 0; }
        StatusCode enumThumbnailGroups(QVariantList*) override { return 0; }
        StatusCode addThumbnails(const QString&, const QString&, const QVariantList&) override { return 0; }
        StatusCode moveThumbnails(const QString&, const QString&, const QString&, const QString&, const QVariantList&,
                                  bool) override
        {
            return 0;
        }
        StatusCode moveThumbnailGroup(const QString&, const QString&, const QString&, const QString&, bool) override
        {
            return 0;
        }
        bool canAssistRename(const QString&, const QString&) override { return true; }
        StatusCode createThumbnaimlGroup(const QString&, const QString&) override { return 0; }
        StatusCode copyThumbnails(const QString&, const QString&, const QString&, const QString&,
                                  const QVariantList&) override
        {
            return 0;
        }
    } groups;
    // Of the three records one becomes a node: the second has another type and the third has no
    // name.
    tree->createThumbnailGroupNode(events.get(), &groups);
    const QModelIndex item = tree->topItemWithNodeId("EventGroup");
    EXPECT_EQ(shape(item), "e1");
    EXPECT_EQ(tree->treeNodeWithAddOnId("Calendar", "e1").data().toString(), "Trip");
    // With the list empty, the second call has to remove e1 and add nothing: it replaces the
    // children and does not merge them.
    host.groups.clear();
    tree->createThumbnailGroupNode(events.get(), &groups);
    EXPECT_EQ(model()->rowCount(item), 0) << "the old group nodes always go";
    EXPECT_FALSE(events->isLeaf()) << "an add-on node keeps the expandability it was declared with";
}

TEST_F(TreeConstructionTest, GroupNodesComeFromTheirAddOnWhenTheirNodeOpensOrOneIsLookedFor)
{
    const QVariantMap trip { { "Type", "EventGroup" }, { "Name", "Trip" }, { "Identifier", "e1" },
                             { "Image", icon(4) }, { "ImageMouseOver", icon(5) }, { "ImageButtonDown", icon(6) } };
    QVariantMap anna = trip;
    anna.insert("Type", "RegisteredPersonGroup");
    anna.insert("Name", "Anna");
    anna.insert("Identifier", "p1");
    // Both records stand in one list whichever add-on is asked, so each top node has to pick out
    // its own by type.
    host.groups = { trip, anna };
    const auto calendar = host.manager->addOnDataWithAddOnId("Calendar");
    const auto person = host.manager->addOnDataWithAddOnId("Person");
    ASSERT_TRUE(calendar && person);

    tree->createGlobalMenu();
    // Everything the nodes show came from the entry plists: no main bundle was loaded.
    for (const auto& record : host.manager->addOnDataList())
        EXPECT_FALSE(record->addOnMainBasic()) << record->addOnID().toStdString();
    const QModelIndex events = tree->topItemWithNodeId("EventGroup");
    const QModelIndex people = tree->topItemWithNodeId("RegisteredPersonGroup");
    // The triangle cannot depend on rows, since the groups are only made when the node opens.
    // hasChildren therefore answers true ahead of them.
    EXPECT_TRUE(model()->hasChildren(events)) << "a closed group node still has its triangle";
    EXPECT_FALSE(outline()->isExpanded(events));

    // Opened as a click does: the calendar's main bundle makes its groups, the persons' waits.
    outline()->toggleItem(events);
    EXPECT_TRUE(outline()->isExpanded(events));
    EXPECT_TRUE(calendar->addOnMainBasic());
    // Loading is per add-on: opening the calendar's node must not pull in the bundle of Person,
    // whose groups nobody has asked for yet.
    EXPECT_FALSE(person->addOnMainBasic());
    EXPECT_EQ(shape(events), "e1");
    const DirectoryInfoPtr group = tree->nodeAtIndexPath(GlobalMenuTreeModel::indexPathOf(model()->index(0, 0, events)));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->displayName(), "Trip");
    EXPECT_EQ(group->fullName(), "EventGroup/e1");
    EXPECT_FALSE(group->icon().isNull());
    // The first toggle closes the node and the second opens it again, which is the moment a
    // careless refill would add a second e1.
    outline()->toggleItem(events);
    outline()->toggleItem(events);
    EXPECT_EQ(shape(events), "e1") << "opened again, the groups are not made twice";

    // A group looked for by the add-on or by a saved selection is there without opening its node.
    EXPECT_EQ(tree->treeNodeWithAddOnId("Person", "p1").data().toString(), "Anna");
    // The lookup itself loaded the bundle and made the groups; the node stays closed, so a search
    // does not change what the user sees.
    EXPECT_TRUE(person->addOnMainBasic());
    EXPECT_FALSE(outline()->isExpanded(people));
    // An identifier that the filled node does not hold gives an invalid index.
    EXPECT_FALSE(tree->treeNodeWithAddOnId("Person", "p2").isValid());
    restart();
    tree->createGlobalMenu();
    // EventGroup is the third top node, so the path becomes { 2, 0 }. Asking the new tree for it
    // has to fill the node first, since no group row exists after the restart.
    QList<int> path = tree->topIndexPathWithNodeId("EventGroup");
    path.append(0);
    const DirectoryInfoPtr saved = tree->nodeAtIndexPath(path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->nodeId(), "e1");
}

TEST_F(TreeConstructionTest, SavedWorksComeFromTheirAddOnsWhenTheirNodeOpensOrOneIsLookedFor)
{
    // The host gives this one record to whichever add-on asks for its projects, so p1 turns up
    // under each category once all of them are listed.
    host.projects = { QVariantMap { { "identifier", "p1" }, { "name", "Summer" }, { "globalMenuIconNormal", icon(1) },
                                    { "globalMenuIconMouseOver", icon(2) }, { "globalMenuIconButtonDown", icon(3) } } };
    tree->createGlobalMenu();
    tree->createGlobalMenuPostRegisterDB();
    for (const auto& record : host.manager->addOnDataList())
        EXPECT_FALSE(record->addOnMainBasic()) << record->addOnID().toStdString();
    const QModelIndex works = tree->topItemWithNodeId("Workshop");
    EXPECT_TRUE(model()->hasChildren(works));
    EXPECT_FALSE(outline()->isExpanded(works));

    // A work looked for by its add-on: only that add-on lists its works.
    const QModelIndex summer = tree->treeNodeWithAddOnId("CardPrint", "p1");
    ASSERT_TRUE(summer.isValid());
    EXPECT_EQ(summer.data().toString(), "Summer");
    EXPECT_EQ(model()->nodeAt(summer)->fullName(), "Workshop/CardPrint/p1");
    EXPECT_TRUE(host.manager->addOnDataWithAddOnId("CardPrint")->addOnMainBasic());
    EXPECT_FALSE(host.manager->addOnDataWithAddOnId("PhotoLayoutPrint")->addOnMainBasic());
    EXPECT_EQ(shape(works), "CardPrint(p1)");
    // The add-on saying so once more gives no second node.
    EXPECT_TRUE(tree->addWorkshopProjectNode(host.projects.first().toMap(), "CardPrint", false));
    EXPECT_EQ(shape(works), "CardPrint(p1)");

    // Opened as a click does: every category with its works, in the shipped order.
    outline()->toggleItem(works);
    EXPECT_TRUE(outline()->isExpanded(works));
    for (const char* id : { "PhotoLayoutPrint", "CardPrint", "CalendarPrint", "StickerPrint" })
        EXPECT_TRUE(host.manager->addOnDataWithAddOnId(id)->addOnMainBasic()) << id;
    // CardPrint was filled by the lookup above and still shows a single p1, now in its shipped
    // third place, because opening the node completes what is there without repeating it.
    EXPECT_EQ(shape(works), "PhotoLayoutPrint(p1) CollagePrint(p1) CardPrint(p1) CalendarPrint(p1) "
                            "StickerPrint(p1) DiscLabelPrint(p1) MovieLayoutPrint(p1) PaperCraftPrint(p1)");
    outline()->toggleItem(works);
    outline()->toggleItem(works);
    EXPECT_EQ(model()->rowCount(works), 8) << "opened again, the works are not listed twice";
}

TEST_F(TreeConstructionTest, TheFirstSelectionTakesTheSavedNodeThenPicturesThenDesktopThenTheDefault)
{
    // Only lib/A is made. lib/Gone is left out on purpose, as the saved folder that no longer
    // exists.
    ASSERT_TRUE(QDir().mkpath(path("lib/A")));
    const auto folder = [&](const QString& relative) {
        auto node = DirectoryInfo::blank();
        node->setTreeType("Finder");
        node->setNodeType("Directory");
        node->setFullName(path(relative));
        return node;
    };
    const auto function = [](const QString& addOnId, const QString& nodeId) {
        auto node = DirectoryInfo::blank();
        node->setTreeType("Function");
        node->setNodeType("AddOn");
        node->setAddOnId(addOnId);
        node->setNodeId(nodeId);
        return node;
    };
    // One launch: the node saved as selected, the one selected before it, whether Pictures can be
    // read, and where the selection has to land. A null pointer means that nothing was saved.
    struct Case {
        const char* what;
        DirectoryInfoPtr saved;
        DirectoryInfoPtr previous;
        bool picturesReadable;
        QString expectedPath; // a folder's path, or a node id
    };
    // The kind of the saved node decides the way back. A missing folder leads to Pictures and then
    // Desktop; a missing add-on node leads to the default node. MovieCapture exists but may not be
    // chosen at launch, so the previous node, lib/A, is tried before the default.
    const Case cases[] = {
        { "the saved folder", folder("lib/A"), nullptr, true, path("lib/A") },
        { "a saved folder that is gone: Pictures", folder("lib/Gone"), nullptr, true, path("Pictures") },
        { "and Pictures cannot be read: Desktop", folder("lib/Gone"), nullptr, false, path("Desktop") },
        { "the saved add-on node", function("Calendar", "EventGroup"), nullptr, true, "EventGroup" },
        { "a node that may not be chosen at launch: the one before it", function("MovieCapture", "MovieCapture"),
          folder("lib/A"), true, path("lib/A") },
        { "and none before it: the default node", function("MovieCapture", "MovieCapture"), nullptr, true,
          "CalendarGroup" },
        { "a saved node that no longer exists: the default node", function("Gone", "Gone"), nullptr, true,
          "CalendarGroup" },
        { "nothing saved: the default node", nullptr, nullptr, true, "CalendarGroup" },
    };
    for (const Case& c : cases) {
        restart();
        // Set after restart(), which replaces the settings object. Both nodes are written in each
        // case, null included, so nothing from the case before is left over.
        m_settings->setSelectionNode(c.saved);
        m_settings->setPrevSelectionNode(c.previous);
        const QString pictures = path("Pictures");
        host.access = [&](const QString& p, int) { return QFileInfo(p).isDir() && (c.picturesReadable || p != pictures); };
        // The host outlives the restart, so folders shown in an earlier case would otherwise still
        // be in the list compared below.
        host.shownFolders.clear();
        tree->createGlobalMenu();
        tree->selectNodeFirstExec();
        const DirectoryInfoPtr selected = tree->currentNode();
        ASSERT_TRUE(selected) << c.what;
        // Folders are told apart by their path and add-on nodes by their id, so the expected text
        // is read according to the kind of node.
        EXPECT_EQ(selected->isFinder() ? selected->fullName() : selected->nodeId(), c.expectedPath) << c.what;
        if (selected->isFinder()) {
            // The selection action showed the folder, and its way there is open.
            EXPECT_EQ(host.shownFolders, QStringList { c.expectedPath }) << c.what;
            EXPECT_TRUE(outline()->isExpanded(tree->currentItem().parent())) << c.what;
        }
        // The outcome is stored again, also when it was a fallback: after the lib/Gone case the
        // settings hold Pictures and no longer the missing folder.
        EXPECT_TRUE(selected == m_settings->selectionNode()) << c.what;
    }
}

TEST_F(TreeConstructionTest, ProjectAndGroupCommandsGoToTheirAddOnThroughTheHost)
{
    tree->createGlobalMenu();
    tree->createGlobalMenuPostRegisterDB();
    const QVariantMap project { { "identifier", "p1" }, { "name", "Summer" }, { "globalMenuIconNormal", icon(1) },
                                { "globalMenuIconMouseOver", icon(2) }, { "globalMenuIconButtonDown", icon(3) } };
    ASSERT_TRUE(tree->addWorkshopProjectNode(project, "PhotoLayoutPrint", false));
    // A persistent index keeps following its row while nodes are added and selected; a plain one
    // may go stale when the model changes.
    const QPersistentModelIndex projectItem(tree->treeNodeWithAddOnId("PhotoLayoutPrint", "p1"));
    tree->setContextMenuItem(projectItem);
    QStringList enabled;
    // Commands from across the menu are tried, and the string lists the enabled ones in this
    // order, so 100, 220 and 230 have to be refused for a project.
    for (int tag : { 100, 120, 130, 250, 220, 230 }) {
        if (tree->validateMenuItem(tree->menuItemWithTag(tag)))
            enabled << QString::number(tag);
    }
    EXPECT_EQ(enabled.join(' '), "120 130 250") << "rename, delete and duplicate of a project";
    EXPECT_TRUE(model()->flags(projectItem) & Qt::ItemIsEditable);

    // The add-on settles the name.
    host.operateCorrectName = "Summer 2024";
    // The typed text goes to the add-on with its spaces. The record therefore shows three spaces
    // after p1, one as separator and two as typed, while the node takes the name the add-on gave
    // back.
    tree->controlTextShouldEndEditing(projectItem, "  Summer 2024 ");
    EXPECT_EQ(host.calls.filter("project"), QStringList { "project 1 PhotoLayoutPrint p1   Summer 2024 " });
    EXPECT_EQ(model()->nodeAt(projectItem)->displayName(), "Summer 2024");
    // A refused rename keeps the name from when the edit began.
    host.operateStatus = kStatusFailure;
    // The edit has to be really open here, because the name restored after a refusal is the one
    // noted when editing began.
    outline()->editColumn(projectItem);
    tree->controlTextShouldEndEditing(projectItem, "Other");
    outline()->endEditing();
    EXPECT_EQ(model()->nodeAt(projectItem)->displayName(), "Summer 2024");

    // Delete and Duplicate: on the project's own view when it is the one shown (selected).
    host.operateStatus = kStatusOK;
    host.calls.clear();
    tree->menuDuplicate(tree->menuItemWithTag(250));
    // Selecting the project makes its view the one shown. That is why "onView" comes before the
    // delete and not before the duplicate, which ran while the project was not selected.
    tree->selectNodeAtIndexPath(GlobalMenuTreeModel::indexPathOf(projectItem), false);
    tree->menuDelete(nullptr);
    // Selecting a node adds other entries to the host's calls, so only operations and the view
    // mark are kept. The list is read afresh at each use, which lets the same helper serve after
    // the calls are cleared.
    const auto operations = [&] {
        QStringList list;
        for (const QString& call : host.calls) {
            if (call.startsWith("project") || call.startsWith("group") || call == "onView")
                list << call;
        }
        return list;
    };
    // For projects 2 is duplicate, 0 delete and 1 rename. The space at the end is the separator
    // before an empty name.
    EXPECT_EQ(operations(), (QStringList { "project 2 PhotoLayoutPrint p1 ", "onView", "project 0 PhotoLayoutPrint p1 " }));
    EXPECT_TRUE(host.messages.isEmpty()) << "the add-on asks about a delete, not the tree";

    // A group node: the group operations with the owner's node id as its type.
    auto events = tree->topNodeWithNodeId("EventGroup");
    const QList<int> eventsPath = GlobalMenuTreeModel::indexPathOf(tree->topItemWithNodeId("EventGroup"));
    auto group = newGroup("e1");
    ASSERT_TRUE(tree->addChildNode(group, eventsPath));
    const QModelIndex groupItem = tree->treeNodeWithAddOnId("Calendar", "e1");
    host.calls.clear();
    host.operateCorrectName = "Trip";
    tree->controlTextShouldEndEditing(groupItem, "Trip ");
    tree->setContextMenuItem(groupItem);
    tree->menuDelete(tree->menuItemWithTag(130));
    // Groups number their operations the other way round from projects: 0 is rename and 1 is
    // delete. The entry holds the operation, owner node id, group id, add-on id and the name as
    // typed, so "Trip " keeps its space.
    EXPECT_EQ(operations(), (QStringList { "group 0 EventGroup e1 Calendar Trip ", "group 1 EventGroup e1 Calendar " }));
    EXPECT_FALSE(tree->validateMenuItem(tree->menuItemWithTag(250))) << "groups are not duplicated";
}
