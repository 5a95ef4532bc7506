// The launch: how a launch-option string classifies and what a request does to the running
// process in each boot mode, the pause of registration while menus are open, and the removal
// of temporary folders at quit on a real folder tree.
#include "app/tests/FakeAddOns.h"

#include "app/addon/AddOnManager.h"
#include "app/addon/DiraVudeInterface.h"
#include "app/addon/ExecAddOnHost.h"
#include "app/controller/DiraVudeController.h"
#include "app/launch/AppTemporaryFolder.h"
#include "app/launch/LaunchRequestRouter.h"
#include "app/launch/LaunchRequestSteps.h"
#include "app/launch/MenuTrackingPause.h"
#include "app/launch/ReopenRequest.h"

#include "common/launch/AnalyzeOption.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/testsupport/PrivateCupsd.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Carries out nothing; writes down each step, in order.
class RecordingSteps : public LaunchRequestSteps {
public:
    // The plain fields up to navigationFlag are what a case sets or the router changes, and calls
    // is what comes out. Mode 1 is the user interface, modes 2 and 3 are the two background modes.
    int mode = 1;
    QString options;
    // These two feed startBackGroundProcess and are set apart on purpose. A false return with a
    // live job means the same job is already running, while a false return with no live job means
    // that nothing could be started. The router has to tell the two apart.
    bool startsJob = false;
    bool jobAlive = false;
    int optionMode = 0;
    bool navigationFlag = false;
    QStringList calls;

    int bootingMode() const override { return mode; }
    // A change of mode is not written into calls. It shows in the final value of mode and, for its
    // timing, in the text that showSplashWindow records.
    void setBootingMode(int m) override { mode = m; }
    QString execParamStrings() const override { return options; }
    void setExecParamStrings(const QString& o) override { options = o; }
    void surveyStartLMQFromLauncher() override {}
    bool startBackGroundProcess(bool* alive) override
    {
        // The attempt is recorded before its outcome is known, so "job" also stands in the list
        // when the start is refused.
        calls << QStringLiteral("job");
        *alive = jobAlive;
        return startsJob;
    }
    // The splash window turns the event loop: a background boot mode then still standing would
    // let a queued quit check end the process.
    void showSplashWindow() override { calls << (mode == 1 ? QStringLiteral("splash") : QStringLiteral("splash-in-mode-%1").arg(mode)); }
    void hideSplashWindow() override { calls << QStringLiteral("hideSplash"); }
    void initializeDiraVudeUIContents() override { calls << QStringLiteral("ui"); }
    int analyzeOptions() override
    {
        calls << QStringLiteral("analyse");
        // The value returned here should come back as the argument of showDiraVudeUI: with
        // optionMode 2 the list has "analyse" first and "showUI2" later. A case that skips the
        // analysis expects "showUI0".
        return optionMode;
    }
    void showMainWindow() override { calls << QStringLiteral("window"); }
    void showDiraVudeUI(int m) override { calls << QStringLiteral("showUI%1").arg(m); }
    unsigned reLaunchOption() override
    {
        calls << QStringLiteral("relaunch");
        return 0;
    }
    bool isShowaNavigationWindow() const override { return navigationFlag; }
    void setShowaNavigationWindow(bool show) override { navigationFlag = show; }
    void setAppDidFinishLaunching(bool) override {}
    void showNavigationWindow() override { calls << QStringLiteral("navigation"); }
};

// Joins the expected names with blanks, the same way the test joins the recorded calls, so one
// string comparison checks the steps, their number and their order.
QString steps(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QLatin1String(name);
    return list.join(QLatin1Char(' '));
}

void makeFolder(const QString& path)
{
    // A failed ASSERT leaves this helper and not the test that called it, so the test goes on and
    // its later checks report too. mkpath also makes the missing parents and accepts a folder that
    // already exists.
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

void makeFile(const QString& path)
{
    ASSERT_TRUE(testsupport::writeFile(path, "x")) << path.toStdString();
}

} // namespace

// Mode 1 is the answer for anything that names no background job, including an empty string and a
// bare path. The rows also fix that case does not matter ("zul_ocr:page" gives 2), that text may
// follow the keyword, and that arrangement wins when both job names appear, which gives 3.
TEST(LaunchOptions, ClassifyIntoBootModes)
{
    const struct {
        const char* options;
        int mode;
    } cases[] = {
        { "", 1 },
        { "-f=\"ZUL_FolderView\" -d=\"/tmp/list.txt\"", 1 },
        { "/home/user/Pictures", 1 },
        { "-f=\"QDK_CreateListBG\"", 2 },
        { "-f=\"zul_ocr:page\"", 2 },
        { "-f=\"ZUL_OCRSuffix\"", 2 },
        { "-f=\"QDK_ArrangeListBG\"", 3 },
        { "-f=\"QDK_CreateListBG_QDK_ArrangeListBG\"", 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnalyzeOption::bootMode(QString::fromUtf8(c.options)), c.mode) << c.options;
}

// Each row sets the state of the process, hands one option string to the router and compares the
// mode, the steps and the stored options afterwards. A start of the user interface from a
// background mode expects plain "splash". If the mode were still 3 at that moment, the fake would
// record "splash-in-mode-3" and the row would fail.
TEST(LaunchRequests, EachBootModeActsOnHoldsOrSwitches)
{
    const QString arrange = QStringLiteral("-f=\"QDK_ArrangeListBG\"");
    const QString create = QStringLiteral("-f=\"QDK_CreateListBG\"");
    const QString folder = QStringLiteral("-f=\"APP_TREE_PHOTOPRINT\" -d=\"/tmp\"");
    const struct {
        const char* what;
        int mode;
        QString received;
        bool startsJob, jobAlive;
        int optionMode;
        int newMode;
        QString calls;
        QString optionsAfter;
    } cases[] = {
        { "job request while a job runs: it starts beside", 3, create, true, false, 0, 2, steps({ "job" }), create },
        { "arrangement during a proposal job", 2, arrange, true, false, 0, 3, steps({ "job" }), arrange },
        { "the same job again while it runs: nothing new", 3, arrange, false, true, 0, 3, steps({ "job" }), arrange },
        { "a job that cannot start and none alive: the user interface, options dropped", 3, arrange, false, false, 0, 1,
          steps({ "job", "splash", "ui", "window", "showUI0", "hideSplash", "navigation" }), QString() },
        { "job request beside the user interface: the window stays", 1, create, false, false, 0, 1, steps({ "job" }),
          create },
        { "user-interface request to a background process: options analysed", 2, folder, false, false, 2, 1,
          steps({ "splash", "ui", "analyse", "window", "showUI2", "hideSplash", "navigation" }), folder },
        { "empty request to a background process", 3, QString(""), false, false, 0, 1,
          steps({ "splash", "ui", "window", "showUI0", "hideSplash", "navigation" }), QString("") },
        { "request while the user interface runs", 1, folder, false, false, 0, 1, steps({ "relaunch" }), folder },
        { "empty request while the user interface runs: nothing", 1, QString(""), false, false, 0, 1, QString(), QString("") },
    };
    for (const auto& c : cases) {
        // A new fake for each row keeps calls and the navigation flag from carrying over. Its
        // options start as a null string, so a non-null value after the request was stored by the
        // router.
        RecordingSteps fake;
        fake.mode = c.mode;
        fake.startsJob = c.startsJob;
        fake.jobAlive = c.jobAlive;
        fake.optionMode = c.optionMode;
        LaunchRequestRouter::dataWritten(fake, c.received);
        EXPECT_EQ(fake.mode, c.newMode) << c.what;
        EXPECT_EQ(fake.calls.join(QLatin1Char(' ')), c.calls) << c.what;
        EXPECT_EQ(fake.options, c.optionsAfter) << c.what;
        // QString() and QString("") compare equal, so the check above cannot tell dropped options
        // from an empty request that was stored. Comparing isNull separates them: the job that
        // cannot start must leave null, the empty request must leave an empty string.
        EXPECT_EQ(fake.options.isNull(), c.optionsAfter.isNull()) << c.what;
    }
}

// The counter stands for the nested pauses of registration: one callback adds one, the other takes
// one away. The invariant is that the object never lifts more than it took itself, whatever else
// holds a pause at the same time.
TEST(MenuTracking, EachOpeningLiftsOnlyThePauseItTook)
{
    bool lockFree = true;
    int pauses = 0;
    // The first callback answers whether a pause may be taken now, the second takes it and the
    // third lifts it. The variables are captured by reference and declared earlier, so they are
    // still there when the destructor of pause lifts what it holds.
    MenuTrackingPause pause([&] { return lockFree; }, [&] { ++pauses; }, [&] { --pauses; });

    // A menu and its sub-menu, each paused once.
    pause.menuDidBeginTracking();
    pause.menuDidBeginTracking();
    EXPECT_EQ(pauses, 2);
    pause.menuWillDidEndTracking();
    pause.menuWillDidEndTracking();
    EXPECT_EQ(pauses, 0);

    // Opened while a catalog event holds the view manager: no pause, and its closing must
    // not lift the pause a dialog holds.
    const int dialogPause = 1;
    // Starting from 1 makes a wrong lift visible: if the closing below resumed without having
    // paused, the count would fall to 0 and the dialog's pause would be lost.
    pauses = dialogPause;
    lockFree = false;
    pause.menuDidBeginTracking();
    pause.menuWillDidEndTracking();
    EXPECT_EQ(pauses, dialogPause);
    // An end without a beginning changes nothing either.
    pause.menuWillDidEndTracking();
    EXPECT_EQ(pauses, dialogPause);
    // The refused opening and the surplus end must leave the held count at 0 and not at -1, or the
    // next real opening and closing would no longer balance.
    EXPECT_EQ(pause.heldPauses(), 0);

    // Pauses still held when the holder goes are lifted.
    lockFree = true;
    pauses = 0;
    {
        // The inner block ends this holder's life while its menu is still open. No end of tracking
        // is sent, so the count can return to 0 only through the destructor.
        MenuTrackingPause open([] { return true; }, [&] { ++pauses; }, [&] { --pauses; });
        open.menuDidBeginTracking();
        EXPECT_EQ(pauses, 1);
    }
    EXPECT_EQ(pauses, 0);
}

// Real menus drive the pause here in place of direct calls. popup returns at once, unlike exec, so
// the counters can be read while the menu is still showing.
TEST(MenuTracking, MenusOfTheMainMenuBarPauseWhileShownAndCommitEditingFirst)
{
    int pauses = 0;
    int commits = 0;
    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Open"));
    QMenu other;
    other.addAction(QStringLiteral("Elsewhere"));
    // Without a first callback there is no lock to ask, and the pause is taken straight away, as
    // the count of 1 after the popup shows.
    MenuTrackingPause pause(nullptr, [&] { ++pauses; }, [&] { --pauses; });
    pause.watch(&bar, [&] { ++commits; });

    file->popup(QPoint(0, 0));
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(commits, 1);
    file->hide();
    EXPECT_EQ(pauses, 0);
    // A menu that is not the main menu's (a context menu) leaves registration alone.
    other.popup(QPoint(0, 0));
    EXPECT_EQ(pauses, 0);
    other.hide();
}

// Builds one entry for each reason to keep or remove something, then runs the clean-up once and
// looks at what is left. An entry goes only if its name fits, it is a real folder, it belongs to
// this user and nobody holds it.
TEST(TemporaryFolders, QuitRemovesOnlyRealFoldersOfThisUserThatNoInstanceHolds)
{
    QTemporaryDir root;
    // This folder does not exist yet, so createUnique has to cope with a missing parent. The
    // temporary root removes the whole tree when the test ends.
    const QString parent = root.filePath(QStringLiteral("Temp"));
    const QString outside = root.filePath(QStringLiteral("outside"));
    makeFolder(outside);
    makeFile(outside + "/keep.jpg");

    // This run's folder, with contents and a link that points out of it.
    const QString mine = AppTemporaryFolder::createUnique(parent);
    ASSERT_EQ(mine, parent + "/LMQ.tmp0");
    QFileInfo made(mine);
    // The mask picks the three permissions that must be off: reading by the group, and reading or
    // writing by others. An empty result means that none of them is set.
    EXPECT_EQ(made.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    makeFolder(mine + "/Common/deep");
    makeFile(mine + "/Common/deep/cache.bin");
    // The link lies inside a folder that will be removed. A recursive removal that followed it
    // would delete keep.jpg outside, so the link itself must go and its target must stay.
    // encodeName turns the path into the bytes the system call expects.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(mine + "/Common/link").constData()), 0);
    // Another instance's folder: taken next, and held.
    const QString held = AppTemporaryFolder::createUnique(parent);
    ASSERT_EQ(held, parent + "/LMQ.tmp1");
    // Left by an earlier run; a link, a file and a folder of other names.
    makeFolder(parent + "/LMQ.tmp7/AddOn");
    makeFile(parent + "/LMQ.tmp7/AddOn/left.tmp");
    // The name begins like the folders to be removed and the link leads to a real folder, so a
    // test that looked through the link would take it for one of them.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(parent + "/LMQ.tmpLink").constData()), 0);
    makeFile(parent + "/LMQ.tmpFile");
    makeFolder(parent + "/Other");
    // A folder of another user (only root can make one).
    const bool root_ = ::geteuid() == 0;
    if (root_) {
        makeFolder(parent + "/LMQ.tmpForeign");
        ASSERT_EQ(::chown(QFile::encodeName(parent + "/LMQ.tmpForeign").constData(), 65534, 65534), 0);
    }

    AppTemporaryFolder::release(mine);
    // The two are LMQ.tmp0, just released, and LMQ.tmp7, which nobody holds. LMQ.tmp1 is still
    // held, and the link, the file, the other name and the foreign folder are not counted.
    EXPECT_EQ(AppTemporaryFolder::removeLeftFolders(parent), 2);

    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_FALSE(QFileInfo::exists(parent + "/LMQ.tmp7"));
    EXPECT_TRUE(QFileInfo(held).isDir()) << "another instance's folder stays";
    EXPECT_TRUE(QFileInfo(parent + "/LMQ.tmpLink").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.jpg")) << "nothing is removed through a link";
    EXPECT_TRUE(QFileInfo(parent + "/LMQ.tmpFile").isFile());
    EXPECT_TRUE(QFileInfo(parent + "/Other").isDir());
    if (root_) {
        EXPECT_TRUE(QFileInfo(parent + "/LMQ.tmpForeign").isDir());
    }

    // Once it is let go, the next quit takes it; a new run takes the smallest free number.
    AppTemporaryFolder::release(held);
    // LMQ.tmp0 was removed above and LMQ.tmp1 still stands, released but not yet cleaned up, so
    // number 0 is the smallest free one. The second clean-up then finds both folders unheld and
    // again returns 2.
    EXPECT_EQ(AppTemporaryFolder::createUnique(parent), parent + "/LMQ.tmp0");
    AppTemporaryFolder::release(parent + "/LMQ.tmp0");
    EXPECT_EQ(AppTemporaryFolder::removeLeftFolders(parent), 2);
}

// The shipped file says 3.1 and the user's file 1.0, so the saved version shows which one was
// used. The key A is put there by the test and not by the controller, so finding it afterwards
// proves that saving merges into the file and does not replace it.
TEST(Quit, TheSavedFormatVersionIsTheShippedOneAndEachWriterKeepsTheOthersKeys)
{
    testsupport::TempHome home;
    const QString defaults = home.file("DiraVudeDefaultSettings.plist");
    const QString user = home.file("user.plist");
    ASSERT_TRUE(platform::PropertyList::writeFile(defaults, QVariantMap { { "FormatVersion", "3.1" } }));
    ASSERT_TRUE(platform::PropertyList::writeFile(user, QVariantMap { { "FormatVersion", "1.0" },
                                                                      { "DefaultSettings", QVariantMap { { "A", 1 } } } }));
    DiraVudeController controller;
    controller.setDefaultSettingsFilePath(defaults);
    controller.setUserSettingsPath(user);
    controller.saveUserSettings();
    // A file that cannot be read gives an empty map, so the checks below fail with a plain message
    // and do not read a missing value.
    const QVariantMap saved = platform::PropertyList::readDictionaryFile(user).value_or(QVariantMap());
    EXPECT_EQ(saved.value("FormatVersion").toString(), QStringLiteral("3.1"));
    EXPECT_EQ(saved.value("DefaultSettings").toMap().value("A").toInt(), 1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(user).constData(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. What remains must be reading
    // and writing for the owner and nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // An unreadable file is replaced by what the writers write, and kept beside it as it was.
    ASSERT_TRUE(testsupport::writeFile(user, "not a property list"));
    controller.saveUserSettings();
    EXPECT_EQ(platform::PropertyList::readDictionaryFile(user).value_or(QVariantMap()).value("FormatVersion").toString(),
              QStringLiteral("3.1"));
    EXPECT_EQ(testsupport::readFile(user + QStringLiteral(".damaged")), QByteArray("not a property list"));
}

// Runs the background start on a real controller with a fake add-on. The last row is the telling
// one: its option still classifies as mode 2, because the job's name is contained in it, but the
// start compares more strictly and finds no job.
TEST(BackgroundJobs, AProposalJobRunsWithoutAWindowAndItsEndQuitsTheProcess)
{
    // Builds the description of an add-on with two objects: its main object and, under IExecAddOn,
    // the class the row names. Naming FakeNothing there gives an entry that promises a job which
    // the object cannot do.
    const auto withJob = [](const char* jobClass) {
        return fake::entryData("Presentation",
                               { { "AddOnMain",
                                   QVariantMap { { "AddOnMainName", "kslmqfakemain.plugin" },
                                                 { "AddOnMainIFList",
                                                   fake::items("AddOnMainIF", { { { "Class", "FakeMain" }, { "IF", "IAddOnMainBasic" } },
                                                                                { { "Class", jobClass }, { "IF", "IExecAddOn" } } }) } } } });
    };
    const struct {
        const char* what;
        const char* jobClass;
        QString options;
        bool started;
    } cases[] = {
        { "the proposal job", "FakeAsyncJob", QStringLiteral("-f=\"QDK_CreateListBG\""), true },
        { "an object that is no job", "FakeNothing", QStringLiteral("-f=\"QDK_CreateListBG\""), false },
        { "a keyword that only contains a job's", "FakeAsyncJob", QStringLiteral("-f=\"QDK_CreateListBGX\""), false },
    };
    for (const auto& c : cases) {
        fake::AddOnFolder folder;
        folder.add("Alpha", withJob(c.jobClass));
        DiraVudeController host;
        host.createAddOnManager(folder.path());
        // The shared pointer takes over the object that initWithDefaultParam returns, and the
        // controller is then given that same pointer.
        auto settings = std::shared_ptr<PreferenceSettings>(PreferenceSettings::initWithDefaultParam(true));
        settings->viewSettings()->setRegisterAnalysisInformationToDB(false);
        host.setPreferenceSettings(settings);
        int quits = 0;
        // Counting replaces the real quit, so the test can see that the process would have ended
        // and still go on.
        host.setQuitHandler([&quits] { ++quits; });
        host.setExecParamStrings(c.options);
        host.setBootMode(AnalyzeOption::bootMode(c.options));
        ASSERT_EQ(host.bootMode(), 2) << c.what;

        // Starts as true so that a refused start has to write false itself. With false as the
        // start value, a call that left the argument alone would pass unnoticed.
        bool alive = true;
        EXPECT_EQ(host.startBackGroundProcess(&alive), c.started) << c.what;
        EXPECT_EQ(alive, c.started) << c.what;
        EXPECT_EQ(host.mainWindow(), nullptr) << c.what;
        const auto record = host.addOnManager()->addOnDataWithAddOnId("Presentation");
        platform::Object* job = host.execAddOnHost().backgroundInstance(ExecAddOnHost::kPresentationJob);
        EXPECT_EQ(job != nullptr, c.started) << c.what;
        // The list holds the job while it lives. A refused start must leave it empty, so an object
        // that turned out to be no job may not stay behind in it.
        EXPECT_EQ(record->createdIFArray().size(), c.started ? 1 : 0) << c.what;
        if (!c.started)
            continue;
        // The same request again while the job runs starts nothing new.
        EXPECT_FALSE(host.startBackGroundProcess(&alive)) << c.what;
        EXPECT_TRUE(alive) << c.what;
        EXPECT_EQ(quits, 0);
        // The job's end: released, and the process has nothing left to do.
        EXPECT_EQ(host.diraVudeInterface()->requestDestroy(job), kStatusOK);
        EXPECT_TRUE(record->createdIFArray().isEmpty());
        EXPECT_EQ(quits, 1) << c.what;
    }
}

// Uses a private print scheduler, so the result does not depend on the printers of the machine.
// The default printer is not read back: the observer writes down the name that is announced, and
// an empty list means that nothing was changed.
TEST(LaunchOptions, ThePrinterQueueOfTheOptionBecomesTheDefaultOnlyWhenTheSchedulerKnowsIt)
{
    if (!testsupport::PrivateCupsd::isAvailable())
        GTEST_SKIP() << "cupsd is not installed";
    testsupport::TempHome home;
    testsupport::PrivateCupsd cupsd;
    QString error;
    ASSERT_TRUE(cupsd.start({ { QStringLiteral("Office_Laser"), QStringLiteral("ipp://localhost:1/ipp/print"),
                                QStringLiteral("Office"), false } },
                            &error))
        << error.toStdString();
    testsupport::ScopedEnv env;
    // The CUPS client library takes its server from this variable, so the host's queries go to the
    // private scheduler. It has to be set before the first query.
    env.set("CUPS_SERVER", cupsd.server());

    QStringList told;
    // The lambda holds told by reference, so the observer is removed at the end of the test,
    // before the list goes out of scope.
    const platform::ObserverId observer = platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("lumeno.test.defaultPrinter"), nullptr,
        [&told](const platform::Notification& n) { told.append(n.userInfo.value("name").toString()); });
    DiraVudeController host;
    host.setBuiltInPlugInsFolder(fake::fixtures() + "/PlugIns");
    const struct {
        const char* options;
        QStringList told;
    } cases[] = {
        { "-f=\"APP_TREE_PHOTOPRINT\" -d=\"/tmp\" -p=\"Office_Laser\"", { "Office_Laser" } },
        { "-p=\"Office_Laser\" -s=\"Scanner 1\"", { "Office_Laser" } },
        { "-f=\"QDK\" -p=\"No_Such_Queue\"", {} },
        { "-f=\"QDK\" -s=\"Scanner 1\"", {} },
        { "-f=\"QDK\"", {} },
    };
    for (const auto& c : cases) {
        told.clear();
        host.setExecParamStrings(QString::fromUtf8(c.options));
        // Works on the option string stored by the line above, while analyzeDeviceOptions further
        // down is handed its string directly. In both, a name is announced only if it came with -p
        // and the scheduler has that queue.
        host.analyzeOptions();
        EXPECT_EQ(told, c.told) << c.options;
    }

    // A scheduler that takes the connection and says nothing holds the launch a few seconds,
    // and the default printer stays.
    cupsd.pause();
    told.clear();
    QElapsedTimer took;
    took.start();
    host.analyzeDeviceOptions(QStringLiteral("-p=\"Office_Laser\""));
    // The bound is generous on purpose: it catches a launch that hangs on the silent scheduler
    // without measuring the exact waiting time.
    EXPECT_LT(took.elapsed(), 15000);
    EXPECT_TRUE(told.isEmpty());
    cupsd.resume();

    // Without the print plug-in the name goes nowhere.
    told.clear();
    // The scheduler answers again and still knows the queue, so the missing plug-in is the one
    // thing left that can keep the name from being announced.
    host.setBuiltInPlugInsFolder(home.file("no-plug-ins"));
    host.analyzeDeviceOptions(QStringLiteral("-p=\"Office_Laser\""));
    EXPECT_TRUE(told.isEmpty());
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
}

// A window comes back only when it is minimised and the option names no background job. A request
// for such a job must not disturb the user, so the window stays as it is.
TEST(LaunchRequests, AReopenRestoresAMinimisedWindowUnlessItAsksForABackgroundJob)
{
    const struct {
        const char* options;
        bool minimised;
        bool restored;
    } cases[] = {
        { "", true, true },
        { "-f=\"QDK\"", true, true },
        { "-f=\"APP_TREE_PHOTOPRINT\" -d=\"/tmp\"", true, true },
        { "-f=\"QDK_CreateListBG\"", true, false },
        { "-f=\"QDK_ArrangeListBG\"", true, false },
        { "-f=\"ZUL_OCR\"", true, false },
        { "", false, false },
    };
    for (const auto& c : cases) {
        QWidget window;
        window.resize(200, 100);
        if (c.minimised)
            window.showMinimized();
        else
            window.show();
        EXPECT_EQ(ReopenRequest::restoreWindow(&window, QString::fromUtf8(c.options)), c.restored) << c.options;
        // Still minimised is right in one case: it was minimised and the request did not restore
        // it. The row with "-f=\"ZUL_OCR\"" gives true && !false, so it expects a minimised
        // window.
        EXPECT_EQ(window.isMinimized(), c.minimised && !c.restored) << c.options;
        // Qt counts a minimised window as visible, so this holds for all rows and shows that the
        // request did not hide the window.
        EXPECT_TRUE(window.isVisible()) << c.options;
    }
    EXPECT_FALSE(ReopenRequest::restoreWindow(nullptr, QString()));
}
