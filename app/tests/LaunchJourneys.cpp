// Journeys of starting the program: from a terminal, with launch options, a second time.
#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

using journey::Item;
using journey::isDrawn;

namespace {

const QString kGrid = QStringLiteral("Thumbnails");

// Every photo of the folder is listed in the grid.
void waitForFolderShown(journey::Session& app, const QString& folder)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    app.waitUntil(QStringLiteral("the folder view shows %1").arg(folder), [&] {
        QStringList shown;
        for (const Item& item : app.items(kGrid))
            shown.append(item.name);
        shown.sort();
        return shown == files;
    });
}

} // namespace

LUMENO_JOURNEY(launch, HelpAndVersion)
{
    const journey::RunResult help = app.runLumeno({QStringLiteral("--help")});
    EXPECT_FALSE(help.crashed);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.standardOutput.startsWith("usage: Lumeno ")) << help.standardOutput.constData();
    EXPECT_TRUE(help.standardOutput.contains("-f=FUNCTION")) << help.standardOutput.constData();
    EXPECT_TRUE(help.standardError.isEmpty()) << help.standardError.constData();
    const journey::RunResult version = app.runLumeno({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.standardOutput.startsWith("Lumeno (Lumeno) 0.")) << version.standardOutput.constData();
    // A bad option still says what is wrong, on the error output, with a failing status.
    const journey::RunResult bad = app.runLumeno({QStringLiteral("--frobnicate")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.standardOutput.isEmpty());
    EXPECT_TRUE(bad.standardError.contains("--frobnicate")) << bad.standardError.constData();
}

LUMENO_JOURNEY(launch, TextRecognitionWithoutListOpensTheWindow)
{
    app.useSampleLibrary();
    // No list of files for the job: the user interface comes up instead, and stays.
    app.openMainWindow({QStringLiteral("-f=ZUL_OCR")});
    // It serves what comes next: a folder asked for from the desktop.
    const QString folder = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    EXPECT_EQ(app.runLumeno({folder}).exitCode, 0);
    waitForFolderShown(app, folder);
    EXPECT_TRUE(app.isRunning());
}

LUMENO_JOURNEY(launch, SecondLaunchOpensTheFirstPath)
{
    app.useSampleLibrary();
    const QString first = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    app.openMainWindow({first});
    waitForFolderShown(app, first);
    const QString wanted = app.sampleFolder(QStringLiteral("2023-07 Summer holiday"));
    const QString other = app.sampleFolder(QStringLiteral("2023-10 Autumn colours"));
    const journey::RunResult second = app.runLumeno({wanted, other});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.standardError.contains("handed to the running instance")) << second.standardError.constData();
    waitForFolderShown(app, wanted);
    // Some work in the folder shown, and it is still the one asked for first.
    app.clickItem(kGrid, QStringLiteral("IMG_0005.jpg"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0005.jpg"), [](const Item& i) { return i.selected; });
    waitForFolderShown(app, wanted);
    app.screenshot(QStringLiteral("second-launch"));
}

LUMENO_JOURNEY(launch, FolderUnderTmpIsShownWhenAskedFor)
{
    // A library in the shared, world-writable and sticky /tmp, which the library keeps out of.
    QTemporaryDir shared(QStringLiteral("/tmp/lumeno-journey-XXXXXX"));
    ASSERT_TRUE(shared.isValid());
    const QString photos = shared.filePath(QStringLiteral("Photos"));
    ASSERT_TRUE(QDir().mkpath(photos));
    app.useSampleLibrary(false);
    const QString source = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    for (const QString& name : {QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0002.jpg")})
        ASSERT_TRUE(QFile::copy(source + QLatin1Char('/') + name, photos + QLatin1Char('/') + name));
    app.openMainWindow({photos});
    waitForFolderShown(app, photos);
    const Item node = app.waitForItem(QStringLiteral("Navigation"), QStringLiteral("Photos"), [](const Item& i) { return i.selected; },
                                      QStringLiteral("the asked-for folder is selected in the tree"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), isDrawn);
    app.screenshot(QStringLiteral("under-tmp"));
    EXPECT_GT(node.depth, 0);
    // Of the rest of /tmp, nothing shows: only the way to the folder.
    const QList<Item> rows = app.items(QStringLiteral("Navigation"));
    QStringList inTmp;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].name != QLatin1String("tmp"))
            continue;
        for (qsizetype k = i + 1; k < rows.size() && rows[k].depth > rows[i].depth; ++k) {
            if (rows[k].depth == rows[i].depth + 1)
                inTmp.append(rows[k].name);
        }
    }
    EXPECT_EQ(inTmp, QStringList {QDir(shared.path()).dirName()});
}

LUMENO_JOURNEY(launch, EscapeOnTheTaskWindowKeepsTheStartFolder)
{
    // A new user's first start on a folder of photos of their own.
    const QString photos = app.picturesFolder() + QStringLiteral("/Party");
    ASSERT_TRUE(QDir().mkpath(photos));
    for (int n = 1; n <= 8; ++n) {
        QImage photo(640, 480, QImage::Format_RGB32);
        photo.fill(QColor::fromHsv(n * 40, 160, 200));
        ASSERT_TRUE(photo.save(QStringLiteral("%1/DSC_%2.jpg").arg(photos).arg(n, 4, 10, QLatin1Char('0')), "JPEG"));
    }
    app.start({photos});
    app.waitForActiveWindow(QStringLiteral("Welcome to Lumeno"));
    app.clickWidget(QStringLiteral("okButton"));
    app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
    app.key(QStringLiteral("Escape"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    waitForFolderShown(app, photos);
    app.waitForItem(kGrid, QStringLiteral("DSC_0001.jpg"), isDrawn);
    app.screenshot(QStringLiteral("after-escape"));
}

LUMENO_JOURNEY(launch, TaskWindowAskedForByTheMenuEntryCloses)
{
    // The menu entry's "Choose a Task" while the program runs: its task window, and Close goes
    // back to the main window, the program still running.
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    const journey::RunResult handed = app.runLumeno({QStringLiteral("-f=QDK")});
    EXPECT_EQ(handed.exitCode, 0) << handed.standardError.constData();
    app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
    app.screenshot(QStringLiteral("task-window"));
    app.clickWidget(QStringLiteral("oCloseButton"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"));
    EXPECT_TRUE(app.isRunning());
}

LUMENO_JOURNEY(launch, AStartDuringAQuitWaitsForItWithoutAnAlarm)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    // A user who has been here before: no first-run windows.
    const QString settings = app.home() + QStringLiteral("/.config/Lumeno/org.lumeno.Lumeno.plist");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>DiraVudeSettings</key>"
               "<dict><key>showAtStarted</key><false/></dict></dict></plist>\n");
    file.close();
    app.setProgramEnvironment(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lumeno.launch.info=true"));

    // The first instance, up with its catalog scanned.
    const std::unique_ptr<QProcess> first = app.startAnother({ folder });
    const QString log = app.folder() + QStringLiteral("/another.log");
    app.waitUntil(QStringLiteral("the first instance has scanned its library"), [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("library scanned");
    });
    QString socket;
    for (const QString& lock : QDir(app.runtimeFolder()).entryList({ QStringLiteral("*.lock") }, QDir::Files | QDir::System)) {
        const QString path = app.runtimeFolder() + QLatin1Char('/') + lock.chopped(5);
        if (QFileInfo::exists(path))
            socket = path;
    }
    ASSERT_FALSE(socket.isEmpty()) << "the first instance's connection";

    // Its quit, held where it has given the connection up and still holds the catalog, as a
    // slow disk or a long registration step holds it: longer than the catalog waits for a lock.
    const pid_t pid = pid_t(first->processId());
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    for (int i = 0; i < 300000 && QFileInfo::exists(socket); ++i)
        QThread::usleep(100);
    ASSERT_FALSE(QFileInfo::exists(socket)) << "the quit gives the connection up";
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    std::thread resume([pid] {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        ::kill(pid, SIGCONT);
    });

    // A start meanwhile waits for that end, then comes up with the catalog: no alert.
    app.start({ folder });
    resume.join();
    // (The session's waits have served its end already, or it comes now.)
    ASSERT_TRUE(first->state() == QProcess::NotRunning || first->waitForFinished(journey::Session::scaled(30000)));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    waitForFolderShown(app, folder);
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), isDrawn);
    EXPECT_FALSE(app.alert());
    // It opened the catalog rather than finding it held by the quitting one.
    EXPECT_FALSE(app.programOutput().contains("in use by another program")) << app.programOutput().constData();
    app.screenshot(QStringLiteral("after-the-quit"));
}

LUMENO_JOURNEY(launch, ACutSettingsFileIsKeptAsideAndTheStartIsANewUsers)
{
    // A user's real settings file, written by a quit, then cut short as a full disk or a crash
    // leaves it.
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    app.stop();
    const QString settings = app.home() + QStringLiteral("/.config/Lumeno/org.lumeno.Lumeno.plist");
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << settings.toStdString();
    const QByteArray whole = file.readAll();
    file.close();
    ASSERT_GT(whole.size(), 6000) << "the saved settings are too small to cut";
    const QByteArray cut = whole.left(6000);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(cut), cut.size());
    file.close();

    // The user is told first, in words of theirs, where the old file went; then the start is a
    // new user's.
    app.start();
    const QString aside = settings + QStringLiteral(".damaged");
    const journey::Alert told = app.waitForAlert(aside);
    EXPECT_TRUE(told.text.contains(QStringLiteral("“%1”").arg(settings))) << told.text.toStdString();
    EXPECT_FALSE(told.text.contains(QStringLiteral("Premature"))) << told.text.toStdString();
    EXPECT_FALSE(app.window(QStringLiteral("Welcome to Lumeno"))) << "the welcome came before the word why";
    app.screenshot(QStringLiteral("settings-kept-aside"));
    app.key(QStringLiteral("Return"));
    app.waitForActiveWindow(QStringLiteral("Welcome to Lumeno"));
    app.screenshot(QStringLiteral("welcome-after-cut-settings"));
    app.clickWidget(QStringLiteral("okButton"));
    app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
    app.key(QStringLiteral("Escape"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_FALSE(app.alert()) << "said once";
    app.stop();

    // The cut file is kept as it was; the quit wrote a whole new one in its place, which the
    // next start reads: no welcome, no word, nothing more set aside.
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), cut);
    app.start();
    app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
    EXPECT_FALSE(app.window(QStringLiteral("Welcome to Lumeno")));
    EXPECT_FALSE(app.alert());
    EXPECT_FALSE(QFileInfo::exists(settings + QStringLiteral(".damaged-2")));
}

// Asked to end (SIGTERM, as a session's logout does) while the welcome window of a first start
// waits for its answer, or while the folder chooser it opened does, the program ends at once, in
// order; and as the welcome was never answered, the next start shows it again.
LUMENO_JOURNEY(launch, EndsOnSigtermAtTheWelcomeWindow)
{
    app.useSampleLibrary();
    int ended = 0;
    for (const bool chooser : {false, true}) {
        SCOPED_TRACE(chooser ? "with the folder chooser open" : "the welcome window alone");
        app.start({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
        app.waitForActiveWindow(QStringLiteral("Welcome to Lumeno"));
        if (chooser) {
            app.clickWidget(QStringLiteral("addButton"));
            app.waitUntil(QStringLiteral("the folder chooser is open"), [&] {
                for (const journey::Window& w : app.windows())
                    if (w.active && w.objectName == QLatin1String("browseFolderPanel"))
                        return true;
                return false;
            });
        }
        const qint64 pid = app.programPid();
        ASSERT_GT(pid, 0);
        QElapsedTimer waited;
        waited.start();
        ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
        app.waitForExit(20000);
        EXPECT_TRUE(app.exitedNormally()) << app.exitDescription().toStdString();
        std::printf("ended %lld ms after SIGTERM\n", static_cast<long long>(waited.elapsed()));
        // An end with no window's word is said in the log.
        EXPECT_EQ(app.programOutput().count("asked to end by SIGTERM; quitting"), ++ended);
    }
}

// Ended by SIGTERM, as a logout ends it, the program keeps what a quit keeps: a new user who
// answered the welcome and asked not to see the task window again meets neither at the next
// start. Also when the display has gone before the program comes to its quit, as it goes at a
// logout, with the program's SIGTERM waiting or not yet sent.
LUMENO_JOURNEY(launch, SigtermSavesTheSettingsAsAQuitDoes)
{
    using End = journey::Session::SessionEnd;
    const QString settings = app.home() + QStringLiteral("/.config/Lumeno/org.lumeno.Lumeno.plist");
    struct Case {
        const char* name;
        std::optional<End> session;
    };
    for (const Case& c : {Case {"SIGTERM alone", std::nullopt}, Case {"SIGTERM as the display goes", End::kSignalAndDisplay},
                          Case {"the display goes first", End::kDisplayFirst}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(settings);
        app.start();
        app.waitForActiveWindow(QStringLiteral("Welcome to Lumeno"));
        app.clickWidget(QStringLiteral("okButton"));
        app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
        const QString showAtStart = QStringLiteral("Show this window when Lumeno starts");
        app.waitForWidget(showAtStart, [](const journey::Widget& w) { return w.checked == true; });
        app.clickWidget(showAtStart);
        app.waitForWidget(showAtStart, [](const journey::Widget& w) { return w.checked == false; },
                          QStringLiteral("the box is unticked"));
        app.clickWidget(QStringLiteral("oCloseButton"));
        app.waitForActiveWindow(QStringLiteral("Lumeno"));

        if (c.session) {
            app.endSession(*c.session);
            EXPECT_FALSE(app.crashed()) << app.exitDescription().toStdString();
        } else {
            const qint64 pid = app.programPid();
            ASSERT_GT(pid, 0);
            ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
            app.waitForExit(30000);
            EXPECT_TRUE(app.exitedNormally()) << app.exitDescription().toStdString();
        }
        ASSERT_TRUE(QFileInfo::exists(settings)) << "the end wrote no settings";

        app.start();
        app.waitForActiveWindow(QStringLiteral("Lumeno"));
        EXPECT_FALSE(app.window(QStringLiteral("Welcome to Lumeno")));
        EXPECT_FALSE(app.window(QStringLiteral("What would you like to do?")));
        app.stop();
    }
}

// A desktop session that names no session bus (DBUS_SESSION_BUS_ADDRESS unset, no bus in the
// runtime folder): the first window must not wait for a bus to be started for the program
// through dbus-launch, which here never answers, as one stuck on a loaded machine does not.
LUMENO_JOURNEY(launch, ComesUpWhenStartingASessionBusWouldNeverEnd)
{
    const QString bin = app.folder() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    QFile launcher(bin + QStringLiteral("/dbus-launch"));
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    launcher.write("#!/bin/sh\ntouch \"$0.ran\"\nexec sleep 600\n");
    launcher.close();
    ASSERT_TRUE(launcher.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    app.setProgramEnvironment(QStringLiteral("PATH"), bin + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    QElapsedTimer clock;
    clock.start();
    app.start();
    app.waitForActiveWindow(QStringLiteral("Welcome to Lumeno"));
    std::printf("the welcome window came after %lld ms\n", static_cast<long long>(clock.elapsed()));
    EXPECT_FALSE(QFileInfo::exists(launcher.fileName() + QStringLiteral(".ran"))) << "a session bus was started for it";
}

// A request handed over that brings up a message (the list of a scan names a picture too large
// to be worked on): the start that handed it over quits at once, and so does a later start
// while the message is on screen; each request reaches the running program once, and the
// scanned folder is shown once the message is answered.
LUMENO_JOURNEY(launch, AStartWhileAHandedOverRequestShowsAMessageIsTakenAtOnce)
{
    app.useSampleLibrary(false);
    const QString settings = app.home() + QStringLiteral("/.config/Lumeno/org.lumeno.Lumeno.plist");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>DiraVudeSettings</key>"
               "<dict><key>showAtStarted</key><false/></dict></dict></plist>\n");
    file.close();
    // A scan of two pictures, one of them 10001 pixels a side (one bit a pixel: a small file).
    const QString scan = app.picturesFolder() + QStringLiteral("/Scan 1");
    ASSERT_TRUE(QDir().mkpath(scan));
    QImage large(10001, 10001, QImage::Format_Mono);
    ASSERT_FALSE(large.isNull());
    large.fill(1);
    ASSERT_TRUE(large.save(scan + QStringLiteral("/large.png"), "PNG"));
    large = QImage();
    QImage small(640, 480, QImage::Format_RGB32);
    small.fill(QColor(90, 140, 200));
    ASSERT_TRUE(small.save(scan + QStringLiteral("/scan.jpg"), "JPEG"));
    const QString list = scan + QStringLiteral("/list.txt");
    QFile listFile(list);
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly));
    listFile.write(QFile::encodeName(scan + QStringLiteral("/scan.jpg\n") + scan + QStringLiteral("/large.png\n")));
    listFile.close();

    app.setProgramEnvironment(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lumeno.launch.info=true"));
    app.start();
    app.waitForActiveWindow(QStringLiteral("Lumeno"));

    // A start that is not answered within 2 s shows that Lumeno does not answer and waits
    // for the user: each start below would then not end.
    const auto handOver = [&](const QStringList& arguments) {
        QElapsedTimer clock;
        clock.start();
        const journey::RunResult run = app.runLumeno(arguments, 20000);
        std::printf("lumeno %s ended after %lld ms\n", qPrintable(arguments.join(u' ')),
                    static_cast<long long>(clock.elapsed()));
        EXPECT_EQ(run.exitCode, 0) << run.standardError.constData();
        EXPECT_TRUE(run.standardError.contains("handed to the running instance")) << run.standardError.constData();
    };
    handOver({QStringLiteral("-f=ZUL_FolderView"), QStringLiteral("-d=") + list});
    const journey::Alert told = app.waitForAlert(QStringLiteral("larger than"));
    EXPECT_TRUE(told.text.contains(QStringLiteral("10000 × 10000"))) << told.text.toStdString();
    app.screenshot(QStringLiteral("message-of-the-request"));
    handOver({});
    EXPECT_TRUE(app.alert()) << "the message stays until it is answered";
    app.answerAlertByKey(QStringLiteral("Return"));
    app.waitForItem(kGrid, QStringLiteral("scan.jpg"), isDrawn);
    app.screenshot(QStringLiteral("scan-shown"));

    const QByteArray log = app.programOutput();
    EXPECT_EQ(log.count("launch request -f=\"ZUL_FolderView\""), 1) << log.constData();
    EXPECT_EQ(log.count("launch request  in boot mode"), 1) << log.constData();
    EXPECT_FALSE(app.window(QStringLiteral("Lumeno is not answering")));
}

// The welcome window put aside (minimised with its title bar's button) while the user does
// something else: it waits for the answer however long that takes, and the folders the user
// then leaves in it are the library's (here none: nothing of the Pictures folder is analysed).
LUMENO_JOURNEY(launch, AMinimisedWelcomeWindowWaitsForItsAnswer)
{
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(200, 120, 60));
    ASSERT_TRUE(QDir().mkpath(app.picturesFolder()));
    ASSERT_TRUE(photo.save(app.picturesFolder() + QStringLiteral("/DSC_0001.jpg"), "JPEG"));
    app.setProgramEnvironment(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lumeno.launch.info=true"));
    app.start();
    const QString title = QStringLiteral("Welcome to Lumeno");
    const journey::Window shown = app.waitForActiveWindow(title);
    // The title bar's minimise button, left of its maximise and close buttons.
    app.click(QPoint(shown.rect.right() - 41, shown.rect.top() - 10));
    app.waitUntil(QStringLiteral("the welcome window is minimised"), [&] {
        const QImage screen = app.grabScreen();
        return screen.pixelColor(shown.rect.center()) == QColor(Qt::black);
    });
    app.screenshot(QStringLiteral("minimised"));
    // Past the moment a window that never came on screen is asked for again: this one has
    // been on screen, and the program says it leaves it waiting.
    app.waitUntil(QStringLiteral("the program looked whether the welcome window came on screen"), [&] {
        return app.programOutput().contains("the welcome window has been on screen: it waits for its answer");
    });
    EXPECT_TRUE(app.window(title)) << "the welcome window went without an answer";
    EXPECT_FALSE(app.programOutput().contains("catalog opened")) << "the start went on without the answer";

    // Back with the keys that go through the windows, and answered: no folder. On a loaded
    // machine the window manager may miss the first press; the welcome window is the only
    // one, so pressing again cannot pass it by.
    for (int presses = 1;; ++presses) {
        app.key(QStringLiteral("alt+Tab"));
        try {
            app.waitUntil(QStringLiteral("alt+Tab brings the welcome window back"), [&] {
                const QList<journey::Window> windows = app.windows();
                return std::any_of(windows.cbegin(), windows.cend(),
                                   [&](const journey::Window& w) { return w.active && w.title == title; });
            }, journey::Session::scaled(10000));
            break;
        } catch (const journey::JourneyError&) {
            if (presses == 3)
                throw;
        }
    }
    app.waitForActiveWindow(title);
    app.waitUntil(QStringLiteral("the welcome window is drawn again"), [&] {
        return app.grabScreen().pixelColor(shown.rect.center()) != QColor(Qt::black);
    });
    app.clickItem(QStringLiteral("folderList"), app.picturesFolder());
    app.clickWidget(QStringLiteral("oRemoveButton"));
    app.waitUntil(QStringLiteral("the list is empty"), [&] { return app.items(QStringLiteral("folderList")).isEmpty(); });
    app.clickWidget(QStringLiteral("okButton"));
    app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
    app.key(QStringLiteral("Escape"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    app.waitUntil(QStringLiteral("the start-up scan is over"), [&] { return app.programOutput().contains("library scanned"); });
    app.stop();
    const QString counts = app.catalogctl({QStringLiteral("count")});
    EXPECT_TRUE(counts.contains(QStringLiteral("files: 0"))) << counts.toStdString();
}
