// Jobs without a view (the exec step, the end report, the release) and interface objects
// lent between add-ons, on the fake add-on Alpha.
#include "app/tests/FakeAddOns.h"

#include "app/addon/AddOnManager.h"
#include "app/addon/DiraVudeInterface.h"
#include "app/addon/ExecAddOnHost.h"
#include "app/addon/ExecType.h"
#include "app/controller/DiraVudeController.h"
#include "app/viewstack/RightPaneViewStack.h"

#include "common/contract/ActionControl.h"
#include "common/contract/AddOnMainBasic.h"
#include "common/contract/IAddOnView.h"
#include "common/contract/IExecAddOnSrc.h"
#include "common/settings/PreferenceSettings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// A requester that wants to hear of a job's end.
class Requester : public platform::Object, public IExecAddOnSrc {
public:
    // The tests never wait for this call. The IExecAddOnSrc base is what sets this class apart
    // from Bystander, and a report is recognised by its sender being the requester.
    StatusCode requestExecAddOnResult(const QVariant&) override { return kStatusOK; }
};

// Works on its own copy, so the caller's entry data stays as it was. The flag is the text "false",
// not a bool.
QVariantMap unavailable(QVariantMap data)
{
    data.insert("Available", "false");
    return data;
}

// One that does not.
class Bystander : public platform::Object {
};

// The end reports that reach the requesters.
class EndReports {
public:
    // No sender is given, so reports for different requesters reach the same list, and the sender
    // is stored for the test to compare. The callback holds this, so the object must stay where it
    // was built until the destructor removes the observer.
    EndReports()
    {
        m_observer = platform::NotificationCenter::defaultCenter().addObserver(
            QLatin1String(ExecAddOnHost::kResultNotification), nullptr,
            [this](const platform::Notification& n) { m_reports.append({ n.sender, n.userInfo }); });
    }
    ~EndReports() { platform::NotificationCenter::defaultCenter().removeObserver(m_observer); }
    QList<QPair<const void*, QVariantMap>> take()
    {
        // Pending events run first, so a report still waiting in the event loop is in the list
        // before it is read.
        QCoreApplication::processEvents();
        // The exchange leaves an empty list behind, so a second take() returns just what arrived
        // since the first.
        return std::exchange(m_reports, {});
    }

private:
    platform::ObserverId m_observer = 0;
    QList<QPair<const void*, QVariantMap>> m_reports;
};

class ExecAddOn : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may use m_alpha and its
    // loaded main object unchecked. The log is cleared last, so that calls made while loading do
    // not count in a test.
    void SetUp() override
    {
        m_folder.add("Alpha", fake::entryData("org.alpha"));
        m_host.createAddOnManager(m_folder.path());
        m_alpha = m_host.addOnManager()->addOnDataWithAddOnId("org.alpha");
        ASSERT_NE(m_alpha, nullptr);
        ASSERT_TRUE(m_alpha->loadAddOnMain());
        m_log.clear();
    }
    // The tests hold a plain pointer and never delete it. The object goes back through the exec
    // step, requestDestroy, requestReleaseInterface or Alpha's own releaseInterface.
    platform::Object* make(const char* className) { return m_alpha->addOnMainCreateInterface(QLatin1String(className)); }
    AddOnMainBasic& main() { return *m_alpha->addOnMainBasic(); }

    // Members are destroyed in reverse order: Alpha's data pointer and the host go first, while
    // the log and the folder still exist.
    fake::AddOnFolder m_folder;
    fake::CallLog m_log;
    DiraVudeController m_host;
    std::shared_ptr<AddOnData> m_alpha;
};

} // namespace

TEST_F(ExecAddOn, ASynchronousJobGetsItsInputRunsAndIsHandedBackBeforeTheStepReturns)
{
    // Files and parameters are both set for all the cases. A job that gets no setDataSource or
    // setExecParameters is therefore left out because of its exec type, not because there was
    // nothing to hand over.
    m_host.setSelectedFileList({ "/photos/a.jpg" });
    m_host.setExecParamStrings("-f=\"FAKE_Run\"");
    // An action gets the selected files, a launch option gets the parameters, and project and
    // liaison jobs run without either.
    const struct {
        int execType;
        QStringList calls;
    } cases[] = {
        { kExecTypeAction, { "initialize", "setDataSource", "execAddOn", "unInitialize", "destroyed" } },
        { kExecTypeLaunchOption, { "initialize", "setExecParameters", "execAddOn", "unInitialize", "destroyed" } },
        { kExecTypeProject, { "initialize", "execAddOn", "unInitialize", "destroyed" } },
        { kExecTypeLiaison, { "initialize", "execAddOn", "unInitialize", "destroyed" } },
    };
    for (const auto& c : cases) {
        m_log.clear();
        platform::Object* job = make("FakeSyncJob");
        ASSERT_NE(job, nullptr);
        // A null requester is accepted. When this returns, the job has already been destroyed, so
        // the checks below read the log and the host's state and never touch the pointer.
        EXPECT_EQ(m_host.execExecAddOn(job, *m_alpha, c.execType, nullptr), kStatusOK);
        QStringList expected;
        for (const QString& call : c.calls)
            expected.append("FakeSyncJob." + call);
        EXPECT_EQ(m_log.calls(), expected) << "exec type " << c.execType;
        EXPECT_TRUE(m_alpha->createdIFArray().isEmpty());
        // A job that finishes within the step must not stay behind as the running one.
        EXPECT_EQ(m_host.execAddOnHost().execAddonInstanceCache(), nullptr);
    }
}

TEST_F(ExecAddOn, AFailingStepHandsTheObjectBackAndAnswersItsStatus)
{
    // No files were selected in this test, yet setDataSource is still called. Its refusal becomes
    // the status of the whole step, and unInitialize still follows because initialize had already
    // run.
    platform::Object* refusing = make("FakeRefusingJob");
    EXPECT_EQ(m_host.execExecAddOn(refusing, *m_alpha, kExecTypeAction, nullptr), kStatusInvalidArgument);
    EXPECT_EQ(m_log.calls(), (QStringList { "FakeRefusingJob.initialize", "FakeRefusingJob.setDataSource",
                                            "FakeRefusingJob.unInitialize", "FakeRefusingJob.destroyed" }))
        << "refused input: the job does not run";

    // A class the entry data offers as a job that is none is handed back unused.
    m_log.clear();
    // With no job interface there is nothing to initialize or uninitialize, so destruction is the
    // single call logged and the answer is the general kStatusFailure.
    platform::Object* nothing = make("FakeNothing");
    EXPECT_EQ(m_host.execExecAddOn(nothing, *m_alpha, kExecTypeAction, nullptr), kStatusFailure);
    EXPECT_EQ(m_log.calls(), QStringList { "FakeNothing.destroyed" });
    EXPECT_TRUE(m_alpha->createdIFArray().isEmpty());
}

TEST_F(ExecAddOn, AnAsynchronousJobReportsItsEndToARequesterThatListensAndIsReleasedWhenItAsks)
{
    EndReports reports;
    Requester requester;
    platform::Object* job = make("FakeAsyncJob");
    ASSERT_EQ(m_host.execExecAddOn(job, *m_alpha, kExecTypeAction, &requester), kStatusOK);
    // Neither unInitialize nor destroyed follows: the object has to outlive the step, and the host
    // keeps it as the running job until it asks for its release.
    EXPECT_EQ(m_log.calls().last(), QStringLiteral("FakeAsyncJob.execAddOn"));
    EXPECT_EQ(m_host.execAddOnHost().execAddonInstanceCache(), job);
    ASSERT_EQ(m_alpha->createdIFArray().size(), 1);
    // The record carries the name of the interface the object was made for, not its class name
    // FakeAsyncJob.
    EXPECT_EQ(m_alpha->createdIFArray().first()->ifClassName, QStringLiteral("IExecAddOn"));
    const auto control = std::make_shared<ActionControl>();
    // The control is set on the host after the job has started, not passed to the job. The host
    // adds it to the report by itself, and releasing the job clears it again.
    m_host.execAddOnHost().setExecAdOnActionControl(control);

    // The job passes just itself and its result; the host finds the requester it was started with
    // and names that one as the sender.
    EXPECT_EQ(m_host.diraVudeInterface()->notifyAddOnEnd(job, QStringList { "/photos/a-corrected.jpg" }), kStatusOK);
    const auto delivered = reports.take();
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(delivered.first().first, &requester);
    EXPECT_EQ(delivered.first().second.value(ExecAddOnHost::kResultParamKey).toStringList(),
              QStringList { "/photos/a-corrected.jpg" });
    EXPECT_EQ(delivered.first().second.value(ExecAddOnHost::kActionControlKey).value<std::shared_ptr<ActionControl>>(),
              control);
    // Two reports are two results, not one merged away.
    m_host.diraVudeInterface()->notifyAddOnEnd(job, QVariant());
    m_host.diraVudeInterface()->notifyAddOnEnd(job, QVariant());
    const auto empty = reports.take();
    ASSERT_EQ(empty.size(), 2);
    // An empty QVariant leaves out the action control as well as the result, so a receiver must
    // not count on either key being there.
    EXPECT_TRUE(empty.first().second.isEmpty()) << "no result: nothing in the user info";

    m_log.clear();
    // The job's own request does what the step does for a synchronous job: unInitialize,
    // destruction, removal from Alpha's list. It also empties the running slot and drops the
    // action control.
    EXPECT_EQ(m_host.diraVudeInterface()->requestDestroy(job), kStatusOK);
    EXPECT_EQ(m_log.calls(), (QStringList { "FakeAsyncJob.unInitialize", "FakeAsyncJob.destroyed" }));
    EXPECT_TRUE(m_alpha->createdIFArray().isEmpty());
    EXPECT_EQ(m_host.execAddOnHost().execAddonInstanceCache(), nullptr);
    EXPECT_EQ(m_host.execAddOnHost().execAdOnActionControl(), nullptr);

    // A requester that does not listen hears nothing.
    Bystander bystander;
    platform::Object* quiet = make("FakeAsyncJob");
    ASSERT_EQ(m_host.execExecAddOn(quiet, *m_alpha, kExecTypeAction, &bystander), kStatusOK);
    // A real value is passed, so the silence comes from the requester's type and not from an empty
    // result.
    m_host.diraVudeInterface()->notifyAddOnEnd(quiet, QVariant(1));
    EXPECT_TRUE(reports.take().isEmpty());
    m_host.diraVudeInterface()->requestDestroy(quiet);
}

// The host remembers one running job with its requester. Starting a second one replaces both but
// does not end the first, which stays alive until it is released.
TEST_F(ExecAddOn, ALaterAsynchronousJobTakesTheRunningSlot)
{
    EndReports reports;
    Requester first;
    Requester second;
    platform::Object* older = make("FakeAsyncJob");
    platform::Object* newer = make("FakeAsyncJob");
    ASSERT_EQ(m_host.execExecAddOn(older, *m_alpha, kExecTypeAction, &first), kStatusOK);
    ASSERT_EQ(m_host.execExecAddOn(newer, *m_alpha, kExecTypeAction, &second), kStatusOK);

    // The older job no longer matches the running slot, so "old" reaches nobody: neither its own
    // requester nor the newer one. The single report delivered comes from the second call.
    m_host.diraVudeInterface()->notifyAddOnEnd(older, QVariant("old"));
    m_host.diraVudeInterface()->notifyAddOnEnd(newer, QVariant("new"));
    const auto delivered = reports.take();
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(delivered.first().first, &second);

    m_log.clear();
    // Release does not depend on the slot. The older job is found through the add-on that holds
    // it, and the slot is emptied just when it names the released object.
    EXPECT_EQ(m_host.diraVudeInterface()->requestDestroy(older), kStatusOK);
    EXPECT_EQ(m_host.execAddOnHost().execAddonInstanceCache(), newer) << "releasing the older one leaves the running one";
    EXPECT_EQ(m_host.diraVudeInterface()->requestDestroy(newer), kStatusOK);
    EXPECT_EQ(m_log.count("FakeAsyncJob.destroyed"), 2);
    EXPECT_TRUE(m_alpha->createdIFArray().isEmpty());
    // An object no add-on holds only clears the host's fields.
    Bystander stranger;
    // The stranger lives on the stack, so the host must not delete an object that no add-on holds,
    // even though it answers kStatusOK.
    EXPECT_EQ(m_host.diraVudeInterface()->requestDestroy(&stranger), kStatusOK);
}

TEST(ExecAddOnIds, AddOnsOfferingProjectDataComeInTheShippedCategoryOrder)
{
    fake::AddOnFolder folder;
    // toMap() and toList() return copies, so the longer list has to be put back into main, and
    // main into data. Without both inserts the added interface would be lost.
    auto offering = [](const char* id) {
        QVariantMap data = fake::entryData(QLatin1String(id));
        QVariantMap main = data.value("AddOnMain").toMap();
        QVariantList list = main.value("AddOnMainIFList").toList();
        list += fake::items("AddOnMainIF", { { { "Class", "FakeView" }, { "IF", "IProjectData" } } });
        main.insert("AddOnMainIFList", list);
        data.insert("AddOnMain", main);
        return data;
    };
    // Folder order gives B, X, A, C; X is not offered, but still found.
    folder.add("Alpha", offering("B"));
    folder.add("Beta", unavailable(offering("X")));
    folder.add("Delta", offering("A"));
    folder.add("Gamma", offering("C"));
    QTemporaryDir defaults;
    // The list order C, A, Nobody, B differs from the priorities 3, 1, 0, 2 on purpose, so that a
    // result in list order would fail the test.
    const QVariantList categories { QVariantMap { { "AddOnId", "C" }, { "NodeId", "C" }, { "Priority", 3 } },
                                    QVariantMap { { "AddOnId", "A" }, { "NodeId", "A" }, { "Priority", 1 } },
                                    QVariantMap { { "AddOnId", "Nobody" }, { "NodeId", "Nobody" }, { "Priority", 0 } },
                                    QVariantMap { { "AddOnId", "B" }, { "NodeId", "B" }, { "Priority", 2 } } };
    ASSERT_TRUE(testsupport::writeFile(defaults.filePath("DiraVudeDefaultSettings.plist"),
                                       *platform::PropertyList::toData(QVariantMap {
                                           { "DefaultSettings", QVariantMap { { "GlobalMenuCategoryNodeInfo", categories } } } })));
    DiraVudeController host;
    host.setDefaultSettingsFilePath(defaults.filePath("DiraVudeDefaultSettings.plist"));
    host.createAddOnManager(folder.path());

    QStringList ids;
    ASSERT_EQ(host.diraVudeInterface()->getAddOnIdWithInterface(&ids, "IProjectData"), kStatusOK);
    // Sorted by priority the categories read Nobody, A, B, C. Nobody has no add-on and drops out,
    // and X has no category and follows at the end, which gives A, B, C, X.
    EXPECT_EQ(ids, (QStringList { "A", "B", "C", "X" }));
    ASSERT_EQ(host.diraVudeInterface()->getAddOnIdWithInterface(&ids, "IExecAddOn"), kStatusOK);
    EXPECT_EQ(ids, (QStringList { "B", "X", "A", "C" })) << "other interfaces keep the registry's order";
    // No match is still kStatusOK. The list held four ids from the call before, so the empty
    // result also shows that old contents are replaced, not added to.
    ASSERT_EQ(host.diraVudeInterface()->getAddOnIdWithInterface(&ids, "iexecaddon"), kStatusOK);
    EXPECT_TRUE(ids.isEmpty()) << "interface names compare with case";
    EXPECT_EQ(host.diraVudeInterface()->getAddOnIdWithInterface(nullptr, "IExecAddOn"), kStatusInvalidArgument);
    EXPECT_EQ(host.diraVudeInterface()->getAddOnIdWithInterface(&ids, QString()), kStatusInvalidArgument);
}

TEST_F(ExecAddOn, ALentInterfaceAnswersWhatWasAskedForAndLivesUntilItIsGivenBack)
{
    IDiraVudeAddOnController& controller = *m_host.diraVudeInterface();
    // Alpha shows its view in the right pane.
    platform::Object* view = make("FakeView");
    auto entry = std::make_shared<ViewStackEntry>();
    entry->viewType = ViewStackEntry::kAddOnView;
    entry->addOnData = m_alpha;
    entry->addOnIFInfo = std::make_shared<CreatedInterfaceRecord>();
    entry->addOnIFInfo->ifClassName = "IAddOnView";
    entry->addOnIFInfo->instance = view;
    // An entry the test fills with nothing stands first, so the search has to pass over it to
    // reach Alpha's view.
    m_host.viewStack().stackRightViewInfoArray() = { std::make_shared<ViewStackEntry>(), entry };

    platform::Object* lent = nullptr;
    ASSERT_EQ(controller.requestCreateInterface(&lent, "org.alpha", "IAddOnView"), kStatusOK);
    EXPECT_EQ(lent, view) << "the view on screen is lent";
    // The view is no job: asked for one, the borrower gets a new object of the job class.
    platform::Object* job = nullptr;
    ASSERT_EQ(controller.requestCreateInterface(&job, "org.alpha", "IExecAddOn"), kStatusOK);
    EXPECT_NE(job, view);
    EXPECT_EQ(job->className(), QStringLiteral("FakeSyncJob"));
    // A class offered for an interface it does not answer is not lent at all.
    platform::Object* group = nullptr;
    // The object is created, found not to answer the interface and destroyed again, and the
    // caller's pointer stays null. An unknown add-on id fails with the same status, while a null
    // pointer or an empty id is an invalid argument.
    EXPECT_EQ(controller.requestCreateInterface(&group, "org.alpha", "IThumbnailGroup"), kStatusFailure);
    EXPECT_EQ(group, nullptr);
    EXPECT_EQ(m_log.count("FakeNothing.destroyed"), 1);
    EXPECT_EQ(controller.requestCreateInterface(&group, "org.nobody", "IExecAddOn"), kStatusFailure);
    EXPECT_EQ(controller.requestCreateInterface(nullptr, "org.alpha", "IAddOnView"), kStatusInvalidArgument);
    EXPECT_EQ(controller.requestCreateInterface(&group, QString(), "IAddOnView"), kStatusInvalidArgument);
    // The view and the job are out on loan; the failed requests above leave no entry in the count.
    EXPECT_EQ(m_host.execAddOnHost().lentInterfaceCount(), 2);

    // Alpha closes its view while it is lent: the borrower's object stays valid.
    ASSERT_EQ(main().releaseInterface(view), kStatusOK);
    m_host.viewStack().stackRightViewInfoArray().clear();
    // Alpha has let go of the view and the stack is empty, so the loan alone keeps the object
    // alive.
    EXPECT_EQ(m_log.count("FakeView.destroyed"), 0);
    // Calling through the lent pointer shows that the object still works, not just that no
    // destruction was logged.
    EXPECT_TRUE(dynamic_cast<IAddOnView*>(lent)->canAcceptLaunchRequest());
    EXPECT_EQ(controller.requestReleaseInterface(lent), kStatusOK);
    EXPECT_EQ(m_log.count("FakeView.destroyed"), 1);
    // The pointer is stale by now. It may be compared with the open loans but not dereferenced,
    // and finding no loan for it gives the invalid argument.
    EXPECT_EQ(controller.requestReleaseInterface(lent), kStatusInvalidArgument) << "given back once only";

    EXPECT_EQ(controller.requestReleaseInterface(job), kStatusOK);
    // Adding the two counts accepts either class name in the log but still demands exactly one
    // destruction.
    EXPECT_EQ(m_log.count("FakeJob.destroyed") + m_log.count("FakeSyncJob.destroyed"), 1);
    EXPECT_FALSE(main().isContainsInstance(job));
    EXPECT_EQ(controller.requestReleaseInterface(nullptr), kStatusInvalidArgument);
    EXPECT_EQ(m_host.execAddOnHost().lentInterfaceCount(), 0);
}

TEST_F(ExecAddOn, TheLastBackgroundJobQuitsUnlessFacesAreStillSensedForTheProposals)
{
    // Rows three and four differ only in sensingDone, which decides between waiting and quitting.
    // Row one shows that a proposal job alone does not hold the program when analysis is off.
    const struct {
        const char* what;
        int bootMode;
        bool analysis;
        bool proposalRan;
        bool sensingDone;
        bool otherJobLeft;
        bool quits;
    } cases[] = {
        { "background job done", 2, false, true, false, false, true },
        { "clean-up job done", 3, true, false, false, false, true },
        { "faces still sensed for the proposals", 2, true, true, false, false, false },
        { "sensing already complete", 2, true, true, true, false, true },
        { "another background job still runs", 2, false, false, false, true, false },
        { "with a window", 1, false, false, false, false, false },
    };
    for (const auto& c : cases) {
        // Each case gets a new host, so boot mode, flags and background jobs from one row cannot
        // affect the next.
        DiraVudeController host;
        host.createAddOnManager(m_folder.path());
        auto settings = std::shared_ptr<PreferenceSettings>(PreferenceSettings::initWithDefaultParam(true));
        settings->viewSettings()->setRegisterAnalysisInformationToDB(c.analysis);
        host.setPreferenceSettings(settings);
        host.setBootMode(c.bootMode);
        host.setProposalJobHasRun(c.proposalRan);
        host.setSensingCompleted(c.sensingDone);
        int quits = 0;
        // The handler counts the request where a real quit would end the test program, which also
        // lets the test tell one quit from two.
        host.setQuitHandler([&quits] { ++quits; });
        const auto alpha = host.addOnManager()->addOnDataWithAddOnId("org.alpha");
        ASSERT_TRUE(alpha->loadAddOnMain());
        platform::Object* job = alpha->addOnMainCreateInterface("FakeAsyncJob");
        ASSERT_EQ(host.execExecAddOn(job, *alpha, kExecTypeLaunchOption, nullptr), kStatusOK);
        // Running the job does not make it a background job here; the test enters it in a slot
        // itself, and its release then empties that slot.
        host.execAddOnHost().setBackgroundInstance(ExecAddOnHost::kPresentationJob, job);
        // Declared outside the if, because the host keeps the pointer and looks at the remaining
        // jobs when the first one is released.
        Bystander other;
        if (c.otherJobLeft)
            host.execAddOnHost().setBackgroundInstance(ExecAddOnHost::kOcrOptionJob, &other);

        EXPECT_EQ(host.diraVudeInterface()->requestDestroy(job), kStatusOK);
        EXPECT_EQ(host.execAddOnHost().backgroundInstance(ExecAddOnHost::kPresentationJob), nullptr);
        EXPECT_EQ(quits, c.quits ? 1 : 0) << c.what;
        // A quit held back by sensing is put off, not dropped. Only row three expects true: it
        // does not quit, its boot mode is 2 and no other job is left. Row five fails on the other
        // job and row six on boot mode 1.
        EXPECT_EQ(host.execAddOnHost().quitsWhenSensingCompletes(), !c.quits && c.bootMode != 1 && !c.otherJobLeft)
            << c.what;
    }
}
