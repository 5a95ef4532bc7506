// Launching add-ons by exec type on the fake add-ons: what each kind of view is handed for
// an action, a project node, a launch option and a liaison; launches that cannot run say so;
// a launch option for the view on screen re-targets it.
#include "app/tests/FakeAddOns.h"
#include "app/tests/FakeTree.h"
#include "app/tests/FrameFixture.h"

#include "app/addon/AddOnData.h"
#include "app/addon/ExecType.h"
#include "app/launch/AddOnLauncher.h"
#include "app/settings/DiraVudeSettings.h"
#include "app/viewstack/RightPaneViewStack.h"

#include "common/contract/AddOnEntryData.h"
#include "common/contract/AppAssociation.h"
#include "common/contract/ExecOptions.h"

namespace {

QVariantMap withEntries(QVariantMap data, const QString& key, const QVariant& value)
{
    data.insert(key, value);
    return data;
}

class AddOnLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QVariantMap run { { "ExecOption", "FAKE_Show" }, { "Class", "FakeParameterView" }, { "IF", "IAddOnView" },
                                { "UseViewIfExists", "TRUE" } };
        QVariantMap alpha = withEntries(fake::entryData("org.alpha"), "AppAssociation",
                                        QVariantMap { { "ExecOptions", QVariantList { run } } });
        alpha = withEntries(alpha, "UnitAssociation",
                            QVariantMap { { "ProjectActionList",
                                            fake::items("ProjectAction", { { { "ActionType", "display" },
                                                                             { "ActionInterface", "IEditView" },
                                                                             { "ActionClass", "FakeEditView" } } }) } });
        m_folder.add("Alpha", alpha);
        // An add-on whose main bundle is not there.
        m_folder.add("Beta", withEntries(fake::entryData("org.beta"), "AddOnMain",
                                         QVariantMap { { "AddOnMainName", "kslmqmissing.plugin" } }));
        m_host = std::make_unique<frame::Host>(m_folder.path());
        controller().setGlobalMenuTreeFactory([this](IGlobalMenuTreeHost&) {
            auto tree = std::make_unique<fake::Tree>();
            m_tree = tree.get();
            return tree;
        });
        m_host->show();
        m_alpha = controller().addOnManager()->addOnDataWithAddOnId("org.alpha");
        ASSERT_TRUE(m_alpha && m_alpha->loadAddOnMain());
        controller().viewStack().showFolderView();
        m_log.clear();
        m_tree->calls.clear();
    }
    DiraVudeController& controller() { return m_host->controller; }
    StatusCode run(const char* className, int execType, const char* interfaceName = "IAddOnView")
    {
        return controller().loadAndExecAddOn(QString(), frame::action("org.alpha", QLatin1String(className), QLatin1String(interfaceName)),
                                             execType, nullptr);
    }
    // Makes the tree's current node one of the add-on's nodes.
    void selectNode(const QString& nodeType, const QString& nodeId, const QString& fullName)
    {
        auto node = DirectoryInfo::create();
        node->setNodeType(nodeType);
        node->setNodeId(nodeId);
        node->setFullName(fullName);
        node->setAddOnId("org.alpha");
        controller().diraVudeSettings()->setSelectionNode(node);
    }
    // The calls after the view's initialise, without the ones every view gets.
    QStringList handedOver(const char* className)
    {
        QStringList calls;
        for (const QString& call : m_log.calls()) {
            if (call.startsWith(QLatin1String(className) + ".") && !call.endsWith(".initialize") && !call.endsWith(".createView")
                && !call.endsWith(".notifyViewAdded"))
                calls.append(call.mid(int(qstrlen(className)) + 1));
        }
        return calls;
    }

    fake::AddOnFolder m_folder;
    fake::CallLog m_log;
    std::unique_ptr<frame::Host> m_host;
    fake::Tree* m_tree = nullptr;
    std::shared_ptr<AddOnData> m_alpha;
};

TEST_F(AddOnLaunch, EachKindOfViewIsHandedWhatItsExecTypeCarries)
{
    controller().setSelectedFileList({ "/photos/a.jpg", "/photos/b.jpg" }, 1);
    controller().setExecParamStrings("-f=\"FAKE_Show\"");
    selectNode(DirectoryInfo::kNodeTypeAddOn, "CalendarGroup", "Alpha/CalendarGroup");
    struct Case {
        const char* view;
        int execType;
        QStringList calls;
    };
    const Case cases[] = {
        { "FakeEditView", kExecTypeAction, { "createProject", "addImages" } },
        { "FakeEditView", kExecTypeProject, { "setProject" } },
        { "FakeEditView", kExecTypeLaunchOption, { "setExecParameters", "createProject" } },
        { "FakeEditView", kExecTypeLiaison, { "createProject" } },
        { "FakeGroupView", kExecTypeAction, { "setThumbnailGroupType", "setThumbnailGroupId" } },
        { "FakeGroupView", kExecTypeLaunchOption, { "setExecParameters" } },
        { "FakeInputView", kExecTypeAction, { "setDataSource" } },
        { "FakeInputView", kExecTypeProject, {} },
        { "FakeInputView", kExecTypeLaunchOption, { "setExecParameters" } },
        { "FakeParameterView", kExecTypeLaunchOption, { "setExecParameters" } },
        { "FakeParameterView", kExecTypeAction, {} },
    };
    for (const Case& c : cases) {
        m_log.clear();
        platform::Object* object = m_alpha->addOnMainCreateInterface(QLatin1String(c.view));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(controller().launcher().execAddOnView(object, m_alpha, c.execType, "IAddOnView"), kStatusOK)
            << c.view << " " << c.execType;
        EXPECT_EQ(handedOver(c.view).filter(QRegularExpression("^(?!canDestroy|destroy|unInit)")), c.calls)
            << c.view << " " << c.execType;
        EXPECT_EQ(controller().displayingAddOnView(), object) << c.view;
    }
    // The group view was given the node's group type and id.
    EXPECT_EQ(controller().currentNodeGroupType(), QStringLiteral("CalendarGroup"));
    // A new project gets its node in the tree.
    EXPECT_TRUE(m_tree->calls.contains("addWorkshopProjectNode org.alpha project-1"));
}

TEST_F(AddOnLaunch, AGroupViewAskedByALiaisonIsRefusedAndTheViewOnScreenStays)
{
    ASSERT_EQ(run("FakeViewA", kExecTypeAction), kStatusOK);
    platform::Object* group = m_alpha->addOnMainCreateInterface("FakeGroupView");
    EXPECT_EQ(controller().launcher().execAddOnView(group, m_alpha, kExecTypeLiaison, "IThumbnailGroupView"), kStatusFailure);
    EXPECT_EQ(controller().displayingAddOnView()->className(), QStringLiteral("FakeViewA"));
    EXPECT_FALSE(controller().viewManager().isLocked());
    EXPECT_EQ(controller().displayingRightViewInfo()->isDestroying, std::optional<bool>(false));
}

TEST_F(AddOnLaunch, AGroupNodeGivesItsOwnersNodeIdAsTheGroupType)
{
    selectNode(DirectoryInfo::kNodeTypeProject, "00000012", "Alpha/EventGroup/00000012");
    EXPECT_EQ(controller().currentNodeGroupType(), QStringLiteral("EventGroup"));
    EXPECT_EQ(controller().currentNodeGroupID(), QStringLiteral("00000012"));
    EXPECT_EQ(controller().currentNodeProjectId(), QStringLiteral("00000012"));
}

TEST_F(AddOnLaunch, TheTreesSelectedRowGivesTheGroupWhileTheSettingsStillHoldThePreviousNode)
{
    // During a selection action the settings hold the node selected before the new one.
    selectNode(DirectoryInfo::kNodeTypeProject, "00000012", "Alpha/EventGroup/00000012");
    m_tree->groupType = QStringLiteral("CalendarGroup");
    m_tree->groupId = QStringLiteral("CalendarGroup");
    EXPECT_EQ(controller().currentNodeGroupType(), QStringLiteral("CalendarGroup"));
    EXPECT_EQ(controller().currentNodeGroupID(), QStringLiteral("CalendarGroup"));
    // A folder row selected: the project stays the one the settings hold.
    m_tree->selected = DirectoryInfo::create();
    m_tree->selected->setNodeType(DirectoryInfo::kNodeTypeDirectory);
    EXPECT_EQ(controller().currentNodeProjectId(), QStringLiteral("00000012"));
    // A project row selected: its project is the one to open.
    m_tree->selected->setNodeType(DirectoryInfo::kNodeTypeProject);
    m_tree->selected->setNodeId(QStringLiteral("00000034"));
    EXPECT_EQ(controller().currentNodeProjectId(), QStringLiteral("00000034"));
}

TEST_F(AddOnLaunch, ALaunchThatCannotRunSaysSoAndHandsItsObjectBack)
{
    struct Case {
        const char* what;
        std::shared_ptr<ActionControl> control;
        QString addOnId;
        int execType;
        StatusCode status;
    };
    const Case cases[] = {
        { "a control of no add-on", frame::action("org.nobody", "FakeViewA"), {}, kExecTypeAction, kStatusInvalidArgument },
        { "an add-on without its main bundle", frame::action("org.beta", "FakeViewA"), {}, kExecTypeAction, kStatusNotInitialized },
        { "a class the main bundle lacks", frame::action("org.alpha", "NoSuchView"), {}, kExecTypeAction, kStatusFailure },
        { "neither a view nor a job", frame::action("org.alpha", "FakeNothing", "IThumbnailGroup"), {}, kExecTypeAction,
          kStatusFailure },
        { "a project node of an add-on without a Display action", nullptr, "org.beta", kExecTypeProject, kStatusNotInitialized },
    };
    m_log.clear();
    for (const Case& c : cases) {
        EXPECT_EQ(controller().loadAndExecAddOn(c.addOnId, c.control, c.execType, nullptr), c.status) << c.what;
        EXPECT_EQ(controller().stackRightViewInfoArray().size(), 1) << c.what << ": the folder view stays";
    }
    EXPECT_EQ(m_log.count("FakeNothing.destroyed"), 1) << "handed back to its main object";
    EXPECT_TRUE(m_alpha->createdIFArray().isEmpty());
}

TEST_F(AddOnLaunch, AProjectNodeOpensTheProjectOfTheCurrentNode)
{
    selectNode(DirectoryInfo::kNodeTypeProject, "project-7", "Alpha/project-7");
    ASSERT_EQ(controller().loadAndExecAddOn("org.alpha", nullptr, kExecTypeProject, nullptr), kStatusOK);
    EXPECT_EQ(handedOver("FakeEditView"), QStringList { "setProject" });
    EXPECT_EQ(controller().displayingAddOnView()->className(), QStringLiteral("FakeEditView"));
}

TEST_F(AddOnLaunch, ALaunchOptionForTheViewOnScreenReTargetsItUnlessItNamesAnotherNode)
{
    const auto options = m_alpha->addOnEntryData()->appAssociation()->execOptions().first();
    controller().setExecParamStrings("-f=\"FAKE_Show\"");
    ASSERT_EQ(controller().launchAddOn(options, m_alpha, kExecTypeLaunchOption), kStatusOK);
    platform::Object* shown = controller().displayingAddOnView();
    ASSERT_NE(shown, nullptr);

    m_log.clear();
    EXPECT_EQ(controller().launchAddOn(options, m_alpha, kExecTypeLaunchOption), kStatusOK);
    EXPECT_EQ(m_log.calls(), (QStringList { "FakeParameterView.setExecParameters", "FakeParameterView.updateView" }));
    EXPECT_EQ(controller().displayingAddOnView(), shown);

    selectNode(DirectoryInfo::kNodeTypeProject, "project-7", "Alpha/project-7");
    controller().setExecParamStrings("-f=\"FAKE_Show:project-8\"");
    m_log.clear();
    EXPECT_EQ(controller().launchAddOn(options, m_alpha, kExecTypeLaunchOption), kStatusOK);
    EXPECT_TRUE(m_log.calls().contains("FakeParameterView.initialize")) << "a new view";
    EXPECT_TRUE(m_log.calls().contains("FakeParameterView.destroyView")) << "the old one goes";
    EXPECT_NE(controller().displayingAddOnView(), nullptr);
    EXPECT_EQ(controller().stackRightViewInfoArray().size(), 1);
    EXPECT_EQ(controller().launchAddOn(nullptr, m_alpha, kExecTypeLaunchOption), kStatusInvalidArgument);
}

} // namespace
