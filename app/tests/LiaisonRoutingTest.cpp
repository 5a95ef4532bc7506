// Liaison routing between fake add-ons: which add-on a request reaches, what each flow type
// answers, the mode it leaves, the supported-liaison list, and results that all reach their
// requester.
#include "app/tests/FakeAddOns.h"

#include "app/addon/AddOnData.h"
#include "app/addon/AddOnManager.h"
#include "app/controller/DiraVudeController.h"

#include "common/contract/AddOnMainBasic.h"
#include "common/contract/IAddOnLiaisonSrc.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QVariantMap liaison(const char* type, const char* flow, const char* interfaceName, const char* className)
{
    return { { "ActionType", type }, { "FlowType", flow }, { "ActionInterface", interfaceName }, { "ActionClass", className } };
}

// The Available key is written only for an add-on that is switched off, and as the text "false".
// The others leave it out, so they also test that a missing key means available.
QVariantMap declaring(const QString& id, const QList<QVariantMap>& actions, bool available = true)
{
    QVariantMap data = fake::entryData(id, { { "UnitAssociation", QVariantMap { { "LiaisonActionList", fake::items("LiaisonAction", actions) } } } });
    if (!available)
        data.insert("Available", "false");
    return data;
}

// Stands for the add-on that asked. The flag given at construction decides how an answer arrives:
// by a direct call, which fills results, or by a notification, in which case results must stay
// empty.
class Requester : public platform::Object, public IAddOnLiaisonSrc {
public:
    explicit Requester(bool notification)
        : m_notification(notification)
    {
    }
    StatusCode responseLiaisonResult(const QVariant& result) override
    {
        results.append(result);
        return kStatusOK;
    }
    bool useNotification() override { return m_notification; }
    QVariantList results;

private:
    bool m_notification;
};

// Three add-ons share one host. Alpha and Beta both declare "Fix" with different flows, which
// makes the order of declarations matter, and Gamma is switched off. Members are destroyed in
// reverse order, so the host goes first while the log and the folder still exist.
class LiaisonRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.add("Alpha", declaring("org.alpha", { liaison("Fix", "Move", "IAddOnView", "FakeView"),
                                                       liaison("Run", "Modal", "IExecAddOn", "FakeSyncJob"),
                                                       liaison("Show", "Liaison", "IAddOnView", "FakeView"),
                                                       liaison("ShowModal", "Modal", "IAddOnView", "FakeView"),
                                                       liaison("Wrong", "Modal", "IThumbnailGroup", "FakeSyncJob") }));
        m_folder.add("Beta", declaring("org.beta", { liaison("Fix", "Liaison", "IExecAddOn", "FakeSyncJob") }));
        m_folder.add("Gamma", declaring("org.gamma", { liaison("Hidden", "Modal", "IExecAddOn", "FakeSyncJob") }, false));
        m_host.createAddOnManager(m_folder.path());
        // Has to follow createAddOnManager, which brings in the add-ons from the folder filled
        // above. Without this step the host would have no actions to route.
        m_host.collectActionControl();
    }

    fake::AddOnFolder m_folder;
    fake::CallLog m_log;
    DiraVudeController m_host;
};

} // namespace

// Each row is one request with the status it must return. The successful one stands last because
// the log is read after the loop and its final entry must come from that request.
TEST_F(LiaisonRouting, TheFirstDeclarationDecidesAndEachFlowAnswersAsItMust)
{
    QWidget sender;
    const struct {
        const char* action;
        const char* flow;
        bool withSender;
        StatusCode status;
    } cases[] = {
        { "Fix", "Liaison", true, kStatusFailure },          // Alpha declares it as "Move"; Beta is not tried
        { "Nobody", "Liaison", true, kStatusFailure },
        { "Run", "Other", true, kStatusFailure },
        { "Show", "Liaison", false, kStatusFailure },        // a view beside the requester needs a sender
        { "ShowModal", "Modal", true, kStatusLiaisonFailure }, // a modal liaison runs functions only
        { "Wrong", "Modal", true, kStatusLiaisonFailure },    // the object is not what the action declares
        { "Hidden", "Modal", true, kStatusFailure },          // its add-on is not available
        { "Run", "Modal", true, kStatusOK },
    };
    for (const auto& c : cases) {
        Requester requester(false);
        EXPECT_EQ(m_host.requestLiaison(c.action, c.flow, &requester, {}, nullptr, c.withSender ? &sender : nullptr), c.status)
            << c.action << " " << c.flow;
        // The mode must be back at 0 after success and after each kind of failure. A value left
        // standing would make the host look as if a liaison were still going on.
        EXPECT_EQ(m_host.addOnLiaisonMode(), 0) << c.action << " " << c.flow;
    }
    // The modal job ran within the request and was handed back.
    EXPECT_TRUE(m_log.calls().contains("FakeSyncJob.execAddOn"));
    EXPECT_EQ(m_log.calls().last(), "FakeSyncJob.destroyed");
}

TEST_F(LiaisonRouting, TheSupportedListHoldsEveryDeclarationAlsoOfUnavailableAddOns)
{
    QVariantList list;
    ASSERT_EQ(m_host.enumLiaisonAction(&list), kStatusOK);
    QStringList described;
    for (const QVariant& item : list)
        described.append(item.toMap().value("ActionID").toString() + "/" + item.toMap().value("FlowType").toString());
    // The order is that of the add-ons and, within one, of its declarations: five from Alpha, one
    // from Beta, one from Gamma. "Fix" appears twice, so the list does not merge equal names,
    // although a request is decided by the first.
    EXPECT_EQ(described, (QStringList { "Fix/Move", "Run/Modal", "Show/Liaison", "ShowModal/Modal", "Wrong/Modal", "Fix/Liaison",
                                        "Hidden/Modal" }));
    EXPECT_EQ(DiraVudeController::liaisonModeFromString("Liaison"), 1);
    EXPECT_EQ(DiraVudeController::liaisonModeFromString("Move"), 2);
    EXPECT_EQ(DiraVudeController::liaisonModeFromString("Modal"), 3);
    // The names are compared with their case, so "modal" is an unknown flow and gives 0, the same
    // value as no liaison.
    EXPECT_EQ(DiraVudeController::liaisonModeFromString("modal"), 0);
}

// Sends two results before the event loop runs, once for each way of answering. If the second
// replaced the first while it waited, one value would be missing, and the comparison of whole
// lists also fixes their order.
TEST_F(LiaisonRouting, TwoResultsBeforeTheLoopTurnsBothReachTheRequester)
{
    const auto alpha = m_host.addOnManager()->addOnDataWithAddOnId("org.alpha");
    // The add-on's main object has to be loaded first, since the job below is created through it.
    ASSERT_TRUE(alpha->loadAddOnMain());
    // A function target: its end swaps no views.
    platform::Object* job = alpha->addOnMainCreateInterface("FakeSyncJob");
    ASSERT_NE(job, nullptr);
    Requester direct(false);
    m_host.notifyLiaisonEnd(&direct, QStringList { "/a.jpg" }, job);
    m_host.notifyLiaisonEnd(&direct, QStringList { "/b.jpg" }, job);
    EXPECT_TRUE(direct.results.isEmpty()) << "delivered on the main thread's next turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(direct.results, (QVariantList { QStringList { "/a.jpg" }, QStringList { "/b.jpg" } }));

    Requester listening(true);
    QVariantList posted;
    // The observer is tied to this one requester, so the results sent to the direct one cannot
    // reach it. It is removed before posted goes out of scope.
    const auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        "responseLiaisonResultNotification", &listening,
        [&posted](const platform::Notification& n) { posted.append(n.userInfo.value("resultParam")); });
    m_host.notifyLiaisonEnd(&listening, 1, job);
    m_host.notifyLiaisonEnd(&listening, 2, job);
    QCoreApplication::processEvents();
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
    EXPECT_EQ(posted, (QVariantList { 1, 2 }));
    EXPECT_TRUE(listening.results.isEmpty());
    // The test created the job itself, outside any request, so it also has to hand it back to the
    // add-on.
    alpha->addOnMainBasic()->releaseInterface(job);
}
