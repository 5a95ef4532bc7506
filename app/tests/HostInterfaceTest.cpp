// The host interface object: which services it hands out, and the services that the host
// carries out itself (preferences, the information panel, the print dialogs).
#include "app/tests/FakeAddOns.h"

#include "app/addon/DiraVudeInterface.h"
#include "app/controller/DiraVudeController.h"

#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/settings/GXFolderPath.h"
#include "common/settings/PreferenceSettings.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The names are compared with case, as the lower-case "idiravudeprint" below shows, so spelling
// here must match the interface names exactly.
const char* const kHostInterfaces[] = { "IDiraVudeInterface",     "IDiraVudePrint",         "IDiraVudePreferences",
                                        "IDiraVudeInfoView",      "IDiraVudeViewController", "IDiraVudeLiaisonAction",
                                        "IDiraVudeGlobalMenu",    "IDiraVudeAddOnController", "IDiraVudeNotifyAddOnView",
                                        "IDiraVudeMessage" };

// Every notification of one name, caught while it lives.
class Caught {
public:
    // The callback keeps a pointer to this object, so a Caught has to stay where it was built
    // until its destructor has run.
    explicit Caught(const QString& name)
    {
        m_observer = platform::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [this](const platform::Notification& n) { m_caught.append(n); });
    }
    // The destructor's body runs before the members go, so no notification can reach m_caught once
    // it is destroyed.
    ~Caught() { platform::NotificationCenter::defaultCenter().removeObserver(m_observer); }
    const QList<platform::Notification>& all() const { return m_caught; }

private:
    // The handle from addObserver, needed to take the observer off again.
    platform::ObserverId m_observer = 0;
    QList<platform::Notification> m_caught;
};

} // namespace

// A new interface name must be added to kHostInterfaces as well, or this test does not notice that
// it is served.
TEST(HostInterface, HandsOutItselfForTheTenHostInterfacesOnly)
{
    DiraVudeController host;
    DiraVudeInterface* object = host.diraVudeInterface();
    for (const char* name : kHostInterfaces)
        EXPECT_EQ(object->getInterface(QLatin1String(name)), object) << name;
    for (const char* name : { "IAddOnView", "IExecAddOn", "", "INoSuchInterface", "idiravudeprint" })
        EXPECT_EQ(object->getInterface(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(object->getInterface(QString()), nullptr);

    // From here the object is used through its base type, with the interface asked for by name.
    IDiraVudeInterface* asAddOnsSeeIt = object;
    IDiraVudePrint* print = asAddOnsSeeIt->queryInterface<IDiraVudePrint>("IDiraVudePrint");
    // The cast matters: the print base may sit at another address than the whole object, and the
    // pointer handed out must be the one of that base.
    EXPECT_EQ(print, static_cast<IDiraVudePrint*>(object));
    // The name decides the answer, not the template argument: the type asked for is one the host
    // has, yet the result is null.
    EXPECT_EQ(asAddOnsSeeIt->queryInterface<IDiraVudePrint>("IAddOnView"), nullptr);
}

TEST(HostInterface, PreferencesAreHandedOutAsIndependentCopies)
{
    DiraVudeController host;
    std::unique_ptr<PreferenceSettings> copy;
    // A controller starts without preferences, and the call reports that by its status.
    EXPECT_EQ(host.diraVudeInterface()->getPreferences(&copy), kStatusFailure) << "no preferences loaded yet";
    const auto settings = std::shared_ptr<PreferenceSettings>(PreferenceSettings::initWithDefaultParam(true));
    host.setPreferenceSettings(settings);
    // Preferences are set by now, so this failure comes from the null target alone.
    EXPECT_EQ(host.diraVudeInterface()->getPreferences(nullptr), kStatusFailure);

    // Two copies are taken so that a change to one can be checked against both the other copy and
    // the host's own object.
    std::unique_ptr<PreferenceSettings> first;
    std::unique_ptr<PreferenceSettings> second;
    // ASSERT rather than EXPECT, as both pointers are dereferenced further down.
    ASSERT_EQ(host.diraVudeInterface()->getPreferences(&first), kStatusOK);
    ASSERT_EQ(host.diraVudeInterface()->getPreferences(&second), kStatusOK);
    ASSERT_NE(first.get(), second.get());
    // The present value is read and flipped, so the check holds whichever way the default is set.
    const bool shown = settings->generalSettings()->fileNameDisplay();
    first->generalSettings()->setFileNameDisplay(!shown);
    EXPECT_EQ(second->generalSettings()->fileNameDisplay(), shown);
    EXPECT_EQ(settings->generalSettings()->fileNameDisplay(), shown) << "a copy's change does not reach the host";
}

TEST(HostInterface, InformationRowsArePostedForThePanel)
{
    DiraVudeController host;
    // Has to exist before displayInfoView is called, since it catches only what is posted during
    // its life.
    Caught posted(QLatin1String(DiraVudeController::kInfoViewNotification));
    const QVariantList rows { QVariantMap { { "Title", "Name" }, { "Type", 0 }, { "Value", "a.jpg" } } };
    host.diraVudeInterface()->displayInfoView(rows);
    // No event loop runs between the call and this check, so the notification must be delivered
    // before displayInfoView returns. The size is asserted because first() needs a non-empty list.
    ASSERT_EQ(posted.all().size(), 1);
    // The sender is the controller, not the interface object that the add-on called.
    EXPECT_EQ(posted.all().first().sender, &host);
    EXPECT_EQ(posted.all().first().userInfo.value(DiraVudeController::kInfoViewRowsKey).toList(), rows);
}

TEST(HostInterface, ServicesOfPartsNotBuiltYetSayTheyAreNotAvailable)
{
    DiraVudeController host;
    DiraVudeInterface& object = *host.diraVudeInterface();
    DiraVudeGlobalMenuNodeInfo node;
    QVariantList list;
    // Liaisons come later; the tree's operations need the tree, which this host has none of.
    const StatusCode answers[] = {
        object.requestLiaison("Mendra", "Liaison", nullptr, {}, nullptr, nullptr),
        object.notifyLiaisonEnd(nullptr, {}, nullptr),
        object.enumLiaisonAction(&list),
        object.createNode(&node, nullptr),
        object.deleteNode(&node),
        object.updateNode(&node),
        object.updateGroupNode(&node),
        object.selectNode(&node),
        object.selectExecuteNode(&node),
        object.selectFolderNode("/"),
    };
    // The same status is expected for calls with real arguments and for calls with null ones, so
    // it speaks of the service and not of the arguments.
    for (StatusCode status : answers)
        EXPECT_EQ(status, kStatusNotImplemented);
}

TEST(HostInterface, PrintDialogsComeFromThePrintPlugInWithTheUsersSettingsFolder)
{
    // Declared first, so the temporary home is in place when the settings path is worked out and
    // goes away only after the host.
    testsupport::TempHome home;
    DiraVudeController host;
    const QString settingsFolder = GXFolderPath::usersCommonFolderPath() + "/PrintSettings";

    // A folder that is never created, so there is no print plug-in to load.
    host.setBuiltInPlugInsFolder(home.file("no-plug-ins"));
    EXPECT_FALSE(host.diraVudeInterface()->filePrintDialog({ "/photos/a.jpg" }, 0));
    EXPECT_FALSE(QFileInfo::exists(settingsFolder)) << "nothing is made for a dialog that cannot open";

    // The plug-in in the fixtures folder posts this notification when its dialog is asked for; its
    // userInfo shows which arguments arrived.
    Caught printed(QStringLiteral("lumeno.test.print"));
    host.setBuiltInPlugInsFolder(fake::fixtures() + "/PlugIns");
    EXPECT_TRUE(host.diraVudeInterface()->filePrintDialog({ "/photos/a.jpg", "/photos/b.jpg" }, 1));
    ASSERT_EQ(printed.all().size(), 1);
    // The host works out the settings folder itself; the caller passes only paths and an index.
    EXPECT_EQ(printed.all().first().userInfo.value("directory").toString(), settingsFolder);
    EXPECT_EQ(printed.all().first().userInfo.value("paths").toStringList(), (QStringList { "/photos/a.jpg", "/photos/b.jpg" }));
    EXPECT_EQ(printed.all().first().userInfo.value("focusIndex").toUInt(), 1u);
    // The counterpart of the earlier check: the folder is made once a plug-in is there to use it.
    EXPECT_TRUE(QFileInfo(settingsFolder).isDir());
    EXPECT_FALSE(host.diraVudeInterface()->workshopPrintDialog(nullptr)) << "what the plug-in answers";
}
