// The add-on registry over fake add-ons in a folder of the test's own: the scan, the
// availability rule, the lookups, candidates that must be skipped, and the main bundle
// loaded once.
#include "app/tests/FakeAddOns.h"

#include "app/addon/AddOnData.h"
#include "app/addon/AddOnManager.h"
#include "app/addon/DiraVudeInterface.h"
#include "app/controller/DiraVudeController.h"

#include "common/contract/ActionControl.h"
#include "common/contract/AddOnEntry.h"
#include "common/contract/AddOnEntryData.h"
#include "common/contract/AddOnMainBasic.h"
#include "common/contract/ExecOptions.h"
#include "common/contract/IAddOnView.h"
#include "common/contract/ProjectAction.h"

#include "platform/graphics/SharedOpenGLContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

namespace {

// Takes the map by value, so the caller's map stays as it was and calls can be nested to set
// several keys. A key that is already there is replaced: with(noInterface, "IF", "IExecAddOn")
// gives a complete option while noInterface still has no "IF".
QVariantMap with(QVariantMap data, const char* key, const QVariant& value)
{
    data.insert(QLatin1String(key), value);
    return data;
}

// Items {key: value} for each value.
QVariantList names(const char* key, const QStringList& values)
{
    QVariantList list;
    for (const QString& value : values)
        list.append(QVariantMap { { QLatin1String(key), value } });
    return list;
}

// The value for an add-on's "UnitAssociation" key: the ids it displaces, each in a map of its own,
// so { "org.beta" } becomes { BattingUnit: [ { Name: "org.beta" } ] }.
QVariantMap battingUnit(const QStringList& ids)
{
    return { { "BattingUnit", names("Name", ids) } };
}

// Wraps each map in a QVariant and keeps the order, which matters because the lookups take the
// first option that fits.
QVariantList execOptions(const QList<QVariantMap>& options)
{
    QVariantList list;
    for (const QVariantMap& option : options)
        list.append(option);
    return list;
}

// Controls made here differ in "ClassName" alone, so a test can tell by that value which add-on a
// collected control came from.
QVariantMap control(const QString& className)
{
    return { { "ActionControl", QVariantMap { { "ControlType", "Button" }, { "ClassName", className } } } };
}

// The ids come in the registry's own order, so comparing the result with a list checks the order
// of the scan as well as what it found.
QStringList recordIds(const AddOnManager& registry)
{
    QStringList ids;
    for (const auto& record : registry.addOnDataList())
        ids.append(record->addOnID());
    return ids;
}

} // namespace

TEST(AddOnRegistry, ScansTheFoldersInNameOrderAndSkipsWhatIsNoAddOnSilently)
{
    fake::AddOnFolder folder;
    // Beta is added before Alpha so that the expected order cannot simply be the order in which
    // the folders were made.
    folder.add("Beta", fake::entryData("org.beta"));
    folder.add("Alpha", fake::entryData("org.alpha"));
    // Neither a plain file nor an empty folder is a candidate: they must give no record and,
    // unlike a broken bundle, no entry in problems() either.
    ASSERT_TRUE(testsupport::writeFile(folder.path() + "/README", "a plain file"));
    ASSERT_TRUE(QDir().mkpath(folder.path() + "/Empty"));

    DiraVudeController host;
    host.createAddOnManager(folder.path());
    const AddOnManager& registry = *host.addOnManager();
    EXPECT_EQ(recordIds(registry), (QStringList { "org.alpha", "org.beta" }));
    EXPECT_TRUE(registry.problems().isEmpty()) << registry.problems().join("\n").toStdString();

    const auto alpha = registry.addOnDataList().first();
    EXPECT_EQ(alpha->addOnEntryPath(), folder.path() + "/Alpha/kslmqalpha.plugin");
    EXPECT_EQ(alpha->addOnMainPath(), folder.path() + "/Alpha/kslmqfakemain.plugin");
    ASSERT_NE(alpha->addOnEntry(), nullptr);
    EXPECT_EQ(alpha->addOnEntry()->addOnName(), QStringLiteral("Alpha"));
    // The loader returns the whole property list of the entry bundle, so the id sits one level
    // down, under "AddOnEntryData". A path with no bundle behind it gives an empty optional, as
    // the next check shows.
    EXPECT_EQ(registry.loadAddOnEntryData(alpha->addOnEntryPath())->value("AddOnEntryData").toMap().value("ID"),
              QVariant("org.alpha"));
    EXPECT_FALSE(registry.loadAddOnEntryData(folder.path() + "/Empty/kslmqempty.plugin").has_value());
}

TEST(AddOnRegistry, AvailableIsTrueWithoutRegardToCaseOrWhenMissing)
{
    // Only the word "true", in whatever case, or a missing key makes an add-on available. Other
    // values that might read as consent, such as "yes" and "1", do not.
    const struct {
        const char* value; // null: no "Available" key
        bool available;
    } cases[] = { { "true", true }, { "TRUE", true }, { "tRuE", true }, { nullptr, true },
                  { "false", false }, { "yes", false }, { "1", false }, { "", false } };
    for (const auto& c : cases) {
        // Each case gets a folder and a host of its own, so no record from the case before can
        // answer for this one.
        fake::AddOnFolder folder;
        QVariantMap data = fake::entryData("org.alpha");
        if (c.value)
            data.insert("Available", QString::fromLatin1(c.value));
        folder.add("Alpha", data);
        DiraVudeController host;
        host.createAddOnManager(folder.path());
        // An add-on that is not available is still scanned and listed; availability is a property
        // of its record. The size is asserted first because first() must not be called on an empty
        // list.
        ASSERT_EQ(host.addOnManager()->addOnDataList().size(), 1);
        EXPECT_EQ(host.addOnManager()->addOnDataList().first()->availableUnit(), c.available)
            << "Available " << (c.value ? c.value : "(missing)");
    }
}

TEST(AddOnRegistry, AnAddOnIsDisplacedByAnotherAndNeedsEveryHostInterfaceItNames)
{
    // The ten names a host answers for. Requiring all of them, one of them or none leaves an
    // add-on available, while a single name outside the list is enough to refuse it, as in {
    // "IDiraVudePrint", "INoSuchProtocol" }. "IAddOnView" is refused too: it is an interface
    // add-ons implement, not one the host offers.
    const QStringList allTen { "IDiraVudeInterface",    "IDiraVudePrint",         "IDiraVudePreferences",
                               "IDiraVudeInfoView",     "IDiraVudeViewController", "IDiraVudeLiaisonAction",
                               "IDiraVudeGlobalMenu",   "IDiraVudeAddOnController", "IDiraVudeNotifyAddOnView",
                               "IDiraVudeMessage" };
    const struct {
        QStringList required;
        bool available;
    } cases[] = { { allTen, true },
                  { { "IDiraVudePrint" }, true },
                  { {}, true },
                  { { "IAddOnView" }, false },
                  { { "IDiraVudePrint", "INoSuchProtocol" }, false } };
    for (const auto& c : cases) {
        fake::AddOnFolder folder;
        // Alpha, itself not offered, displaces Beta; Gamma naming itself changes nothing.
        folder.add("Alpha", with(with(fake::entryData("org.alpha"), "Available", "false"), "UnitAssociation",
                                 battingUnit({ "org.beta" })));
        folder.add("Beta", fake::entryData("org.beta"));
        folder.add("Gamma", with(fake::entryData("org.gamma"), "UnitAssociation", battingUnit({ "org.gamma" })));
        // Delta is the only add-on that changes from case to case. The others are set up again
        // each time, so the displacement checks below must hold whatever Delta requires.
        folder.add("Delta", with(fake::entryData("org.delta"), "RequiredBaseIF", names("IF", c.required)));
        DiraVudeController host;
        host.createAddOnManager(folder.path());
        const AddOnManager& registry = *host.addOnManager();
        // Displacement does not ask whether the displacing add-on is itself available: Alpha is
        // switched off by its own data and Beta is still refused.
        EXPECT_FALSE(registry.addOnDataWithAddOnId("org.beta")->availableUnit());
        EXPECT_TRUE(registry.addOnDataWithAddOnId("org.gamma")->availableUnit());
        EXPECT_EQ(registry.addOnDataWithAddOnId("org.delta")->availableUnit(), c.available)
            << c.required.join(",").toStdString();
    }
}

TEST(AddOnRegistry, LookupsTakeTheFirstMatchInFolderOrder)
{
    fake::AddOnFolder folder;
    // Three launch options: FAKE_Run is complete, FAKE_Half lacks the "IF" key, and FAKE_Only is
    // complete but is placed in Alpha, which is not available.
    const QVariantMap run { { "ExecOption", "FAKE_Run" }, { "Class", "FakeSyncJob" }, { "IF", "IExecAddOn" } };
    const QVariantMap noInterface { { "ExecOption", "FAKE_Half" }, { "Class", "FakeSyncJob" } };
    const QVariantMap only { { "ExecOption", "FAKE_Only" }, { "Class", "FakeSyncJob" }, { "IF", "IExecAddOn" } };
    folder.add("Alpha", with(with(fake::entryData("org.alpha"), "Available", "false"), "AppAssociation",
                             QVariantMap { { "ExecOptions", execOptions({ only }) } }));
    // Delta and Gamma share the id "twin" so that the lookups have to choose between them. Delta
    // lists the incomplete option before the complete one; Gamma has both in complete form.
    folder.add("Delta", with(with(fake::entryData("twin"), "AppAssociation",
                                  QVariantMap { { "ExecOptions", execOptions({ noInterface, run }) } }),
                             "UnitAssociation",
                             QVariantMap { { "ProjectActionList",
                                             fake::items("ProjectAction", { { { "ActionType", "Display" },
                                                                              { "ActionInterface", "IAddOnView" },
                                                                              { "ActionClass", "FakeView" } } }) } }));
    folder.add("Gamma", with(fake::entryData("twin"), "AppAssociation",
                             QVariantMap { { "ExecOptions", execOptions({ run, with(noInterface, "IF", "IExecAddOn") }) } }));
    DiraVudeController host;
    host.createAddOnManager(folder.path());
    const AddOnManager& registry = *host.addOnManager();

    // In folder order Alpha is 0, Delta 1 and Gamma 2, so the first "twin" is Delta. Alpha keeps
    // its index although it is not available.
    EXPECT_EQ(registry.addOnDataListIndexWithAddOnID("twin"), 1);
    EXPECT_EQ(registry.addOnDataWithAddOnId("twin")->addOnEntryPath(), folder.path() + "/Delta/kslmqdelta.plugin");
    EXPECT_EQ(registry.addOnDataListIndexWithAddOnID("TWIN"), -1) << "ids compare with case";
    // A null id matches no record: the index lookup answers -1 and the record lookup a null
    // pointer.
    EXPECT_EQ(registry.addOnDataListIndexWithAddOnID(QString()), -1);
    EXPECT_EQ(registry.addOnDataWithAddOnId(QString()), nullptr);

    const auto twin = registry.addOnDataWithAddOnId("twin");
    // Unlike ids, interface names are compared without regard to case, and so are action types
    // below. The first option in Delta has no "IF", so the class name comes from the second. An
    // unknown interface gives an empty string, an unknown action type a null pointer.
    EXPECT_EQ(twin->classIfNameForIF("iexecaddon"), QStringLiteral("FakeSyncJob"));
    EXPECT_TRUE(twin->classIfNameForIF("INoSuch").isEmpty());
    ASSERT_NE(twin->projectActionForActionType("display"), nullptr);
    EXPECT_EQ(twin->projectActionForActionType("display")->actionClass(), QStringLiteral("FakeView"));
    EXPECT_EQ(twin->projectActionForActionType("Operate"), nullptr);

    // A launch function: the first available add-on with a complete option serves it.
    const ExecOptionsMatch match = registry.getLiaisonAddOnDataExecOptions("-f=\"FAKE_Run:p1\" -d=\"/x\"");
    // Alpha offers nothing under this name, and Delta's second option fits, so the index is 1. The
    // part after the colon in "FAKE_Run:p1" is a parameter and takes no part in the match.
    EXPECT_EQ(match.index, 1);
    ASSERT_NE(match.execOptions, nullptr);
    EXPECT_EQ(match.execOptions->classIfName(), QStringLiteral("FakeSyncJob"));
    // Delta at index 1 is passed over because its FAKE_Half has no "IF"; Gamma at index 2 has the
    // same option with "IF" added.
    EXPECT_EQ(registry.getLiaisonAddOnDataExecOptions("-f=\"FAKE_Half\"").index, 2)
        << "an option without \"IF\" never matches; the next add-on's complete one does";
    EXPECT_FALSE(registry.isAddOnSupportedOptions("-f=\"FAKE_Only\"")) << "offered only by an add-on that is not offered";
    // Option names, like ids, are compared with case.
    EXPECT_FALSE(registry.isAddOnSupportedOptions("-f=\"fake_run\""));
    EXPECT_EQ(registry.getLiaisonAddOnDataExecOptions(QString()).index, -1);
    // The same pointer comes back for a call without parameter or data path, so the registry hands
    // out its own option object and does not build one for each call.
    EXPECT_EQ(registry.getLiaisonAddOnDataExecOptions("-f=\"FAKE_Run\"").execOptions, match.execOptions);
}

TEST(AddOnRegistry, BrokenCandidatesAreSkippedWithAReasonWhileTheOthersLoad)
{
    fake::AddOnFolder folder;
    folder.link("Alpha");
    // The closing plist tag is left out, so the file cannot be parsed and the folder is reported
    // as broken rather than as lacking entry data.
    folder.writePlist("Alpha", "<plist><dict><key>AddOnEntryData</key></dict>");
    folder.add("Beta", fake::entryData("org.beta"));
    folder.link("Gamma"); // actions, but no entry data
    folder.writePlist("Gamma", *platform::PropertyList::toData(QVariantMap { { "ActionControls", QVariantList { control("X") } } }));
    folder.link("NoEntry");
    // The entry data here is complete, so the reason expected below concerns the code alone: a
    // property list is not enough without the bundle's register function.
    folder.writePlist("NoEntry", *platform::PropertyList::toData(QVariantMap { { "AddOnEntryData", fake::entryData("org.noentry") } }));
    // A bundle whose shared object is gone, and one in a folder its group may write.
    const QByteArray info = *platform::PropertyList::toData(
        QVariantMap { { "CFBundleExecutable", "kslmqmissing.so" }, { "NSPrincipalClass", "Whatever" } });
    ASSERT_TRUE(testsupport::writeFile(folder.path() + "/Missing/kslmqmissing.plugin/Info.plist", info));
    const QByteArray sharedInfo = *platform::PropertyList::toData(
        QVariantMap { { "CFBundleExecutable", "kslmqshared.so" }, { "NSPrincipalClass", "Whatever" } });
    ASSERT_TRUE(testsupport::writeFile(folder.path() + "/Shared/kslmqshared.plugin/Info.plist", sharedInfo));
    // A real shared object is copied in, so the bundle is not skipped for missing code and the
    // folder's permissions are left as the reason.
    ASSERT_TRUE(QFile::copy(fake::fixtures() + "/Beta/kslmqbeta.plugin/kslmqbeta.so",
                            folder.path() + "/Shared/kslmqshared.plugin/kslmqshared.so"));
    // The mode is set with chmod because the mode of a newly made folder is cut down by the umask,
    // which usually removes the group's write bit. In 0775 the middle 7 is what lets the group
    // write.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path() + "/Shared").constData(), 0775), 0);

    DiraVudeController host;
    host.createAddOnManager(folder.path());
    const AddOnManager& registry = *host.addOnManager();
    EXPECT_EQ(recordIds(registry), QStringList { "org.beta" });

    const QStringList problems = registry.problems();
    const struct {
        const char* folder;
        const char* reason;
    } expected[] = { { "Alpha", "is broken" },
                     { "Gamma", "has no AddOnEntryData" },
                     { "Missing", "kslmqmissing.so is missing" },
                     { "NoEntry", "has no lumeno_bundle_register function" },
                     { "Shared", "Shared can be written by its group" } };
    // The sizes must agree before the loop, which uses one index for both lists. Problems are
    // reported in folder name order, so the table has to be kept in that order too.
    ASSERT_EQ(problems.size(), int(std::size(expected))) << problems.join("\n").toStdString();
    for (int i = 0; i < problems.size(); ++i) {
        EXPECT_TRUE(problems.at(i).startsWith(QStringLiteral("add-on folder %1 is skipped: ").arg(expected[i].folder)))
            << problems.at(i).toStdString();
        // Only a fragment of the reason is searched for, so the rest of the message, such as a
        // path, may differ between machines.
        EXPECT_NE(problems.at(i).indexOf(QLatin1String(expected[i].reason)), -1) << problems.at(i).toStdString();
    }
}

TEST(AddOnRegistry, AMainBundleAskedForByTwoThreadsAtOnceMakesOneMainObject)
{
    fake::CallLog log;
    fake::AddOnFolder folder;
    folder.add("Alpha", fake::entryData("org.alpha"));
    DiraVudeController host;
    host.createAddOnManager(folder.path());
    AddOnManager& registry = *host.addOnManager();
    const auto alpha = registry.addOnDataList().first();
    EXPECT_EQ(alpha->addOnMainBasic(), nullptr) << "nothing is loaded before it is used";

    bool first = false;
    bool second = false;
    // Both threads ask for the same index. Each writes a bool of its own, and these are read only
    // after the joins, so the test adds no data race to the one it provokes.
    std::thread a([&] { first = registry.loadAddOnMain(0); });
    std::thread b([&] { second = registry.loadAddOnMain(0); });
    a.join();
    b.join();
    // Both calls must report success, also the one that finds the main object already made or
    // being made by the other thread. The count in the log shows that only one was created.
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(log.count("FakeMain.created"), 1);
    ASSERT_NE(alpha->addOnMainBasic(), nullptr);
    // The main object is given this host's own interface, not another instance. The cast brings
    // both sides to the same pointer type for the comparison.
    EXPECT_EQ(alpha->addOnMainBasic()->diraVudeInterface(), static_cast<IDiraVudeInterface*>(host.diraVudeInterface()));
    // A later call finds the bundle loaded and succeeds without creating anything, so the count
    // stays at 1.
    EXPECT_TRUE(registry.loadAddOnMain(0));
    EXPECT_EQ(log.count("FakeMain.created"), 1);
    // The registry holds one record, so index 5 is out of range; that is answered with false.
    EXPECT_FALSE(registry.loadAddOnMain(5));
}

// The OpenGL context web views share is not made at start: a main bundle that says its web
// views need it gets it before its code loads, and no other does.
TEST(AddOnRegistry, OnlyAMainBundleWithWebViewsGetsTheSharedOpenGLContextBeforeItLoads)
{
    fake::AddOnFolder folder;
    folder.add("Alpha", fake::entryData("org.alpha"));
    // Beta's main bundle has no code: its load fails, after the context was made for it.
    QVariantMap beta = fake::entryData("org.beta");
    // value() returns a copy of the nested map, so the changed copy has to be put back under
    // "AddOnMain" to take effect.
    QVariantMap main = beta.value("AddOnMain").toMap();
    main.insert("AddOnMainName", "kslmqwebmain.plugin");
    beta.insert("AddOnMain", main);
    folder.add("Beta", beta);
    const QByteArray info = *platform::PropertyList::toData(QVariantMap {
        { "CFBundleExecutable", "kslmqwebmain.so" },
        { QLatin1String(AddOnData::kSharesOpenGLContextsKey), "true" } });
    ASSERT_TRUE(testsupport::writeFile(fake::fixtures() + "/Beta/kslmqwebmain.plugin/Info.plist", info));

    DiraVudeController host;
    host.createAddOnManager(folder.path());
    AddOnManager& registry = *host.addOnManager();
    // The context belongs to the process, not to a host. If an earlier step had already made one,
    // the checks below would prove nothing, so the test stops here in that case.
    ASSERT_FALSE(platform::SharedOpenGLContext::exists());
    // Alpha has to be loaded before Beta: once Beta has made the context, exists() stays true and
    // could no longer show that Alpha makes none.
    EXPECT_TRUE(registry.loadAddOnMain(registry.addOnDataListIndexWithAddOnID("org.alpha")));
    EXPECT_FALSE(platform::SharedOpenGLContext::exists()) << "an add-on without web views makes no context";
    EXPECT_FALSE(registry.loadAddOnMain(registry.addOnDataListIndexWithAddOnID("org.beta")));
    EXPECT_TRUE(platform::SharedOpenGLContext::exists());
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
}

TEST(AddOnRegistry, InterfacesComeOnlyFromOfferedAddOnsAndAreHandedBackAtUnload)
{
    fake::CallLog log;
    fake::AddOnFolder folder;
    folder.add("Alpha", with(fake::entryData("org.alpha"), "Available", "false"));
    {
        DiraVudeController host;
        host.createAddOnManager(folder.path());
        const auto alpha = host.addOnManager()->addOnDataList().first();
        // Loading and offering are separate: the main bundle of an add-on that is not available
        // loads, and only the creation of interfaces is refused. The inner block ends this host
        // before Alpha is written again.
        ASSERT_TRUE(alpha->loadAddOnMain());
        EXPECT_EQ(alpha->addOnMainCreateInterface("FakeSyncJob"), nullptr) << "its main is loaded, but it is not offered";
    }

    // Writes Alpha again without "Available", which makes it available. A host reads the data when
    // it scans, so a new one is needed to see the change.
    folder.add("Alpha", fake::entryData("org.alpha"));
    DiraVudeController host;
    host.createAddOnManager(folder.path());
    const auto alpha = host.addOnManager()->addOnDataList().first();
    ASSERT_TRUE(alpha->loadAddOnMain());
    EXPECT_EQ(alpha->addOnMainCreateInterface("NoSuchClass"), nullptr);
    // The class name is looked up from the interface name in the add-on's data, the job's class is
    // named directly; both ways end in the same creation call. A class the main object does not
    // know gives null.
    platform::Object* view = alpha->addOnMainCreateInterface(alpha->classIfNameForIF("IAddOnView"));
    platform::Object* job = alpha->addOnMainCreateInterface("FakeSyncJob");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(job, nullptr);
    dynamic_cast<IAddOnView*>(view)->initialize();
    // Creating an object does not register it: the test adds a record for each one, and unloading
    // works from these records. The record carries the interface name, not the class name.
    for (platform::Object* object : { view, job }) {
        auto record = std::make_shared<CreatedInterfaceRecord>();
        record->ifClassName = object == view ? "IAddOnView" : "IExecAddOn";
        record->instance = object;
        alpha->addOnMainAddCreatedIFArray(record);
    }

    // Drops the calls made while creating and initializing, so the log compared below holds only
    // what unloading does.
    log.clear();
    host.addOnManager()->addOnMainUnload();
    EXPECT_TRUE(alpha->createdIFArray().isEmpty());
    // The order is part of the rule: what the main object created is released before the main
    // object itself is uninitialized.
    EXPECT_EQ(log.calls(), (QStringList { "FakeView.destroyView", "FakeView.destroyed", "FakeJob.destroyed",
                                          "FakeMain.unInitialize" }))
        << "a view that agrees is torn down, a job is only handed back";
    EXPECT_NE(alpha->addOnMainBasic(), nullptr) << "main objects stay until the registry goes";
}

TEST(AddOnRegistry, ActionControlsComeFromOfferedAddOnsInOrder)
{
    fake::AddOnFolder folder;
    // The expected order is by folder and then by position within the add-on. Beta lies between
    // the two others and says "no", so leaving out B1 must not disturb A1, A2 and G1.
    folder.add("Alpha", fake::entryData("org.alpha"), { control("A1"), control("A2") });
    folder.add("Beta", with(fake::entryData("org.beta"), "Available", "no"), { control("B1") });
    folder.add("Gamma", fake::entryData("org.gamma"), { control("G1") });
    DiraVudeController host;
    host.createAddOnManager(folder.path());
    // The controls come from the scanned records, so this call has to follow createAddOnManager().
    host.collectActionControl();

    QStringList classes;
    for (const auto& action : host.actionControlList())
        classes.append(action->attributesDictionary().value("ClassName").toString());
    EXPECT_EQ(classes, (QStringList { "A1", "A2", "G1" }));

    QList<std::shared_ptr<ActionControl>> handedOut;
    // The list is filled through the pointer and the outcome returned as a status, so a null
    // pointer can be refused with kStatusInvalidArgument.
    ASSERT_EQ(host.diraVudeInterface()->enumActionControl(&handedOut), kStatusOK);
    ASSERT_EQ(handedOut.size(), 3);
    EXPECT_EQ(handedOut.first(), host.actionControlList().first()) << "the host's own controls, not copies";
    EXPECT_EQ(host.diraVudeInterface()->enumActionControl(nullptr), kStatusInvalidArgument);
}

TEST(AddOnRegistry, TheApplicationsAddOnFolderIsFoundFromTheProgramsRealFileOnly)
{
    testsupport::ScopedEnv env;
    // The environment variable and the current directory both point away from the program; the
    // folder found must follow neither of them.
    env.set("LUMENO_APP_DIR", "/elsewhere");
    const QString before = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    // On Linux this link leads to the running executable, and the canonical path resolves it to
    // the real file. The add-on folder is expected right beside that file.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    EXPECT_EQ(AddOnManager::trustedAddOnFolder(), QFileInfo(program).absolutePath() + "/AddOn");
    // The current directory is shared by the whole process, so it is put back for the tests that
    // follow. The check above is an EXPECT, which does not return on failure, so this line is
    // reached either way.
    QDir::setCurrent(before);
}
