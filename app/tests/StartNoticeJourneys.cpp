// Journeys of a start that meets something wrong: a Lumeno that does not answer, a damaged
// catalog, a damaged catalog journal. Each is said in the window, and the user's way on works.
#include "app/tests/journey/Journey.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using journey::Item;
using journey::isDrawn;

namespace {

const QString kGrid = QStringLiteral("Thumbnails");
const QString kNotAnswering = QStringLiteral("Lumeno is not answering");

// The not-answering alert once the window manager has given it the keyboard.
journey::Alert waitUntilActive(journey::Session& app, const QString& text = QStringLiteral("has not answered"))
{
    const QDeadlineTimer deadline(journey::Session::scaled(20000));
    for (;;) {
        const journey::Alert shown = app.waitForAlert(text);
        if (shown.active || deadline.hasExpired())
            return shown;
        QThread::msleep(100);
    }
}

// The program's single-instance connection (its application identifier and "0002").
const QString kConnectionName = QStringLiteral("org.lumeno.Lumeno0002");

// A user who has been here before: no first-run windows.
void beAReturningUser(journey::Session& app)
{
    const QString settings = app.home() + QStringLiteral("/.config/Lumeno/org.lumeno.Lumeno.plist");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>DiraVudeSettings</key>"
               "<dict><key>showAtStarted</key><false/></dict></dict></plist>\n");
}

// The catalog database file of the session's home.
QString catalogFile(journey::Session& app)
{
    QDirIterator it(app.catalogFolder(), {QStringLiteral("imgdata")}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The state letter /proc gives the process ('R', 'S', 'T' stopped, 'Z' ended and not yet
// reaped by its parent), or 0 once it is gone.
char processState(qint64 pid)
{
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype name = stat.lastIndexOf(')');
    return name < 0 || name + 2 >= stat.size() ? 0 : stat.at(name + 2);
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A stuck Lumeno of our own making: the single-instance socket listens (the kernel takes the
// connections) and nobody ever answers; with `holdName` its lock is held, as a live instance
// holds it.
class StuckPeer {
public:
    StuckPeer(const QString& runtime, bool holdName)
    {
        const QByteArray path = QFile::encodeName(runtime + QLatin1Char('/') + kConnectionName);
        m_path = path;
        ::unlink(path.constData());
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        m_ok = m_socket >= 0 && ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
            && ::listen(m_socket, 8) == 0;
        if (holdName) {
            m_lock = ::open((path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            m_ok = m_ok && m_lock >= 0 && ::flock(m_lock, LOCK_EX | LOCK_NB) == 0;
        }
    }
    ~StuckPeer()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        ::unlink(m_path.constData());
        if (m_lock >= 0)
            ::close(m_lock);
    }
    bool ok() const { return m_ok; }

private:
    QByteArray m_path;
    int m_socket = -1;
    int m_lock = -1;
    bool m_ok = false;
};

// A catalog that cannot be opened at all: over the main window the start says what cannot be
// opened and why (`says`), that nothing is kept, and what to do; Return takes the answer that
// loses nothing, the quit.
void expectUnopenedCatalogToldAndReturnQuits(journey::Session& app, const QStringList& says)
{
    app.start({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    const QString question = QStringLiteral("cannot open its catalog");
    const QDeadlineTimer deadline(journey::Session::scaled(20000));
    journey::Alert told = app.waitForAlert(question);
    while (!told.active && !deadline.hasExpired()) {
        QThread::msleep(100);
        told = app.waitForAlert(question);
    }
    app.screenshot(QStringLiteral("catalog-cannot-be-opened"));
    EXPECT_TRUE(told.active);
    EXPECT_EQ(told.owner, QStringLiteral("Lumeno")) << "over the main window";
    for (const QString& part : says + QStringList {QStringLiteral("Nothing you do now is kept"),
                                                   QStringLiteral("ratings, events, names of people"),
                                                   QStringLiteral("To keep your work, quit Lumeno")})
        EXPECT_TRUE(told.text.contains(part)) << told.text.toStdString() << "\nlacks: " << part.toStdString();
    QStringList buttons;
    for (const journey::Widget& b : told.buttons)
        buttons.append(b.text);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList {QStringLiteral("Continue Without Saving"), QStringLiteral("Quit")}));
    app.key(QStringLiteral("Return"));
    app.waitForExit(30000);
    EXPECT_TRUE(app.exitedNormally()) << app.exitDescription().toStdString();
}

// The catalog's folder of the session's home ("…/Common/Database").
QString catalogDatabaseFolder(journey::Session& app)
{
    const QString file = catalogFile(app);
    return file.isEmpty() ? QString() : QFileInfo(file).path();
}

} // namespace

// A stuck instance that holds the name (this test stands in for it): the start shows within
// moments that the name is held, names the process, which it cannot end from there since it
// is no Lumeno, and SIGTERM during that wait ends the start at once, in order. A socket that
// nobody holds the name of is no Lumeno: the start comes up as the instance.
LUMENO_JOURNEY(start, ALumenoThatDoesNotAnswerIsShownAndSigtermEndsTheWait)
{
    app.useSampleLibrary(false);
    beAReturningUser(app);
    {
        StuckPeer stuck(app.runtimeFolder(), true);
        ASSERT_TRUE(stuck.ok());
        QElapsedTimer clock;
        clock.start();
        app.start();
        const journey::Alert shown = app.waitForAlert(QStringLiteral("which is not Lumeno"));
        std::printf("the window came %lld ms after the start\n", static_cast<long long>(clock.elapsed()));
        EXPECT_LT(clock.elapsed(), journey::Session::scaled(10000));
        // The holder is this test, which is no Lumeno: it is named, and cannot be ended from there.
        EXPECT_TRUE(shown.text.contains(QStringLiteral("process %1 (").arg(::getpid()))) << shown.text.toStdString();
        // Active once the window manager has given it the focus, which a loaded machine delays.
        EXPECT_TRUE(waitUntilActive(app, QStringLiteral("which is not Lumeno")).active);
        QStringList buttons;
        for (const journey::Widget& b : shown.buttons)
            buttons.append(b.text);
        EXPECT_TRUE(buttons.contains(QStringLiteral("End That Lumeno"))) << buttons.join(u',').toStdString();
        EXPECT_TRUE(buttons.contains(QStringLiteral("Quit"))) << buttons.join(u',').toStdString();
        const std::optional<journey::Widget> end = app.widget(QStringLiteral("endButton"));
        ASSERT_TRUE(end.has_value());
        EXPECT_FALSE(end->enabled) << "a program that is not Lumeno can be ended from the window";
        const std::optional<journey::Widget> quit = app.widget(QStringLiteral("quitButton"));
        ASSERT_TRUE(quit.has_value());
        EXPECT_TRUE(quit->focus) << "Return takes the safe answer";
        app.screenshot(QStringLiteral("not-answering"));

        const qint64 pid = app.programPid();
        ASSERT_GT(pid, 0);
        clock.restart();
        ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
        app.waitForExit(10000);
        std::printf("ended %lld ms after SIGTERM\n", static_cast<long long>(clock.elapsed()));
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_FALSE(app.crashed()) << app.exitDescription().toStdString();
        EXPECT_EQ(app.exitCode(), 1) << app.exitDescription().toStdString();
    }
    {
        // The same socket, its name held by nobody.
        StuckPeer socketOnly(app.runtimeFolder(), false);
        ASSERT_TRUE(socketOnly.ok());
        app.start({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
        app.waitForActiveWindow(QStringLiteral("Lumeno"));
        EXPECT_FALSE(app.window(kNotAnswering));
        app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), isDrawn);
    }
}

// A program that is not Lumeno holding the single-instance lock (a script of another program
// that took the lock file): the start names it, its process and its program, and does not end
// it, also when End That Lumeno is clicked.
LUMENO_JOURNEY(start, AProgramThatIsNotLumenoHoldingTheLockIsNamedAndNotEnded)
{
    app.useSampleLibrary(false);
    beAReturningUser(app);
    // It says TERM on SIGTERM and lives on; MARK on the real-time signal, which comes after a
    // SIGTERM sent before it, so that MARK alone says that no SIGTERM ever came.
    QProcess holder;
    holder.setProcessChannelMode(QProcess::MergedChannels);
    holder.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import fcntl, os, signal, sys, time\n"
                                                       "signal.signal(signal.SIGTERM, lambda *a: print('TERM', flush=True))\n"
                                                       "signal.signal(signal.SIGRTMIN, lambda *a: print('MARK', flush=True))\n"
                                                       "fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o600)\n"
                                                       "fcntl.flock(fd, fcntl.LOCK_EX)\n"
                                                       "print('held', flush=True)\n"
                                                       "while True: time.sleep(1)\n"),
                  app.runtimeFolder() + QLatin1Char('/') + kConnectionName + QStringLiteral(".lock")});
    if (!holder.waitForStarted(journey::Session::scaled(10000)))
        GTEST_SKIP() << "python3 cannot be started";
    QByteArray said;
    app.waitUntil(QStringLiteral("the other program holds the lock"), [&] {
        holder.waitForReadyRead(100);
        said += holder.readAll();
        return said.contains("held") || holder.state() != QProcess::Running;
    });
    ASSERT_TRUE(said.contains("held")) << said.constData();
    const qint64 pid = holder.processId();

    app.start();
    const journey::Alert shown = waitUntilActive(app, QStringLiteral("which is not Lumeno"));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("process %1 (“python3").arg(pid))) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(QStringLiteral("It is not ended from here"))) << shown.text.toStdString();
    app.screenshot(QStringLiteral("not-lumeno"));
    const std::optional<journey::Widget> end = app.widget(QStringLiteral("endButton"));
    ASSERT_TRUE(end.has_value());
    EXPECT_FALSE(end->enabled);
    // Clicked all the same, then Return takes Quit.
    app.click(end->visibleRect.center());
    app.key(QStringLiteral("Return"));
    app.waitForExit(journey::Session::scaled(20000));
    EXPECT_EQ(app.exitCode(), 1) << app.exitDescription().toStdString();

    // The program has ended: the harness's waits would take that for a failure.
    ASSERT_EQ(::kill(pid_t(pid), SIGRTMIN), 0);
    const QDeadlineTimer deadline(journey::Session::scaled(20000));
    while (!said.contains("MARK") && holder.state() == QProcess::Running && !deadline.hasExpired()) {
        holder.waitForReadyRead(100);
        said += holder.readAll();
    }
    EXPECT_TRUE(said.contains("MARK")) << said.constData();
    EXPECT_EQ(holder.state(), QProcess::Running) << "the program holding the lock was ended";
    EXPECT_FALSE(said.contains("TERM")) << "the program holding the lock was sent SIGTERM";
    holder.kill();
    holder.waitForFinished(journey::Session::scaled(5000));
}

// A real Lumeno that hangs (stopped): the start's window offers to end it; ending it (asked,
// then killed, as it cannot answer) lets this start go on as the instance with the folder asked for.
LUMENO_JOURNEY(start, EndingALumenoThatDoesNotAnswerLetsTheStartGoOn)
{
    app.useSampleLibrary(false);
    beAReturningUser(app);
    app.setProgramEnvironment(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lumeno.launch.info=true"));
    const std::unique_ptr<QProcess> hung = app.startAnother({});
    const QString log = app.folder() + QStringLiteral("/another.log");
    // Stopped in the middle of its start: its start window stays on top of every other.
    app.waitUntil(QStringLiteral("the first instance has its catalog"), [&] { return readAll(log).contains("catalog opened"); });
    const pid_t pid = pid_t(hung->processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);

    const QString folder = app.sampleFolder(QStringLiteral("2023-07 Summer holiday"));
    app.start({folder});
    const journey::Alert shown = app.waitForAlert(QStringLiteral("has not answered"));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("(process %1)").arg(pid))) << shown.text.toStdString();
    app.answerAlert(QStringLiteral("End That Lumeno"));
    // The click reached the button (the counting text changes the alert as well): a stuck
    // Lumeno's start window stays on top and could cover it.
    app.waitForAlert(QStringLiteral("Ending the Lumeno that does not answer"));
    // Ended is dead: gone, or a zombie this process has not reaped yet.
    char state = processState(pid);
    QElapsedTimer ending;
    ending.start();
    while (state != 0 && state != 'Z' && state != 'X' && ending.elapsed() < journey::Session::scaled(20000)) {
        QThread::msleep(100);
        state = processState(pid);
    }
    ASSERT_TRUE(state == 0 || state == 'Z' || state == 'X') << "the stopped Lumeno was not ended: its state is " << state;
    hung->waitForFinished(journey::Session::scaled(5000));
    // The window says it is ending that Lumeno until it has gone, then gives way.
    QElapsedTimer clock;
    clock.start();
    while (app.alert() && clock.elapsed() < journey::Session::scaled(20000))
        QThread::msleep(100);
    EXPECT_FALSE(app.alert());
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    const QString first = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name).value(0);
    app.waitForItem(kGrid, first, isDrawn);
    app.screenshot(QStringLiteral("after-ending-it"));
    EXPECT_FALSE(app.window(kNotAnswering));
}

// Pages of the catalog damaged where its load does not read: the window says what is damaged,
// that it is kept as it is and nothing more is saved; the photos still show. Start a New
// Catalog keeps the old one aside at the next start, which says where, and the file is never
// written meanwhile.
LUMENO_JOURNEY(start, ADamagedCatalogIsToldAndANewOneCanBeStarted)
{
    app.useSampleLibrary(false);
    beAReturningUser(app);
    const QString file = catalogFile(app);
    ASSERT_FALSE(file.isEmpty());
    ASSERT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")) && QFileInfo(file + QStringLiteral("-wal")).size() > 0);
    QByteArray bytes = readAll(file);
    ASSERT_GT(bytes.size(), 4096);
    // The list of free pages: its first page far past the end, one page in it.
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (24 - 8 * i)) & 0xff);
    };
    put32(32, 0x00ffffff);
    put32(36, 1);
    writeAll(file, bytes);

    const QString folder = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    app.start({folder});
    const journey::Alert told = app.waitForAlert(QStringLiteral("is damaged"));
    EXPECT_TRUE(told.text.contains(file)) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("nothing more is saved"))) << told.text.toStdString();
    QStringList buttons;
    for (const journey::Widget& b : told.buttons)
        buttons.append(b.text);
    EXPECT_TRUE(buttons.contains(QStringLiteral("Start a New Catalog"))) << buttons.join(u',').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Keep It for Now"))) << buttons.join(u',').toStdString();
    app.screenshot(QStringLiteral("damaged-catalog"));
    app.answerAlert(QStringLiteral("Start a New Catalog"));
    app.waitForAlert(QStringLiteral("At its next start"));
    app.answerAlert(QStringLiteral("OK"));
    // What it could read is shown.
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), isDrawn);
    app.stop();
    EXPECT_EQ(readAll(file), bytes) << "the damaged catalog was written";

    app.start({folder});
    const journey::Alert anew = app.waitForAlert(QStringLiteral("started a new catalog"));
    app.screenshot(QStringLiteral("new-catalog"));
    app.answerAlert(QStringLiteral("OK"));
    const qsizetype at = anew.text.indexOf(QStringLiteral("kept in “"));
    ASSERT_GE(at, 0) << anew.text.toStdString();
    const QString aside = anew.text.mid(at + 9).section(QStringLiteral("”"), 0, 0);
    EXPECT_EQ(readAll(aside + QStringLiteral("/Database/imgdata")), bytes);
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), isDrawn);
    EXPECT_FALSE(app.alert()) << "the new catalog is whole";
}

// The catalog's journal damaged by a crash (the program killed, a frame of its journal spoilt):
// the next start says in the window what was lost, where the damaged journal is kept, and
// when it was written last.
LUMENO_JOURNEY(start, ADamagedCatalogJournalIsToldInTheWindow)
{
    app.useSampleLibrary(false);
    beAReturningUser(app);
    const QString folder = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    app.start({folder});
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), isDrawn);
    const QString wal = catalogFile(app) + QStringLiteral("-wal");
    // Changes the catalog writes to its journal: ratings.
    for (const QString& photo : {QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0002.jpg"), QStringLiteral("IMG_0003.jpg")}) {
        app.rightClickItem(kGrid, photo);
        app.chooseMenuItem({QStringLiteral("Rating"), QString(3, QChar(0x2605))});
    }
    qsizetype frame = 0;
    app.waitUntil(QStringLiteral("the journal holds the changes"), [&] {
        const QByteArray j = readAll(wal);
        if (j.size() < 32)
            return false;
        const auto* h = reinterpret_cast<const uchar*>(j.constData());
        frame = 24 + ((qsizetype(h[8]) << 24) | (qsizetype(h[9]) << 16) | (qsizetype(h[10]) << 8) | h[11]);
        return (j.size() - 32) / frame >= 3;
    });
    const qint64 pid = app.programPid();
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    app.waitForExit(20000);
    QByteArray journal = readAll(wal);
    const qsizetype frames = (journal.size() - 32) / frame;
    ASSERT_GE(frames, 3);
    journal[32 + (frames / 2) * frame + 24 + 100] = char(journal[32 + (frames / 2) * frame + 24 + 100] ^ 0x5A);
    writeAll(wal, journal);
    // The killed program's probe socket stays behind; the next start makes its own.
    QFile::remove(app.runtimeFolder() + QStringLiteral("/probe"));

    app.start({folder});
    const journey::Alert told = app.waitForAlert(QStringLiteral("was damaged"));
    EXPECT_TRUE(told.text.contains(wal)) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(wal + QStringLiteral(".damaged"))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("last written at"))) << told.text.toStdString();
    app.screenshot(QStringLiteral("damaged-journal"));
    app.answerAlert(QStringLiteral("OK"));
    EXPECT_EQ(readAll(wal + QStringLiteral(".damaged")), journal);
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), isDrawn);
}

// The catalog's folder turned into a file (a copy gone wrong, a sync tool): the window says so
// and what to do; Return quits. Going on instead shows the photos, asks nothing more, and the
// file in the way is never touched.
LUMENO_JOURNEY(start, ACatalogWhoseFolderIsAFileIsToldInTheWindow)
{
    app.useSampleLibrary(false);
    beAReturningUser(app);
    const QString database = catalogDatabaseFolder(app);
    ASSERT_FALSE(database.isEmpty());
    ASSERT_TRUE(QDir().rename(database, database + QStringLiteral(" moved")));
    const QByteArray inTheWay("not a folder\n");
    writeAll(database, inTheWay);

    expectUnopenedCatalogToldAndReturnQuits(
        app, {QStringLiteral("\"%1\" is a file, not a folder (Not a directory)").arg(database),
              QStringLiteral("move the file \"%1\" elsewhere").arg(database)});

    app.start({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    app.waitForAlert(QStringLiteral("cannot open its catalog"));
    app.answerAlert(QStringLiteral("Continue Without Saving"));
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), isDrawn);
    EXPECT_FALSE(app.alert());
    app.stop();
    EXPECT_EQ(readAll(database), inTheWay);
}

// The catalog's folder unreadable (permissions set wrong): told in the window; Return quits. A
// superuser may read any folder: the program then runs without the capabilities that let it,
// as any other user does.
LUMENO_JOURNEY(start, AnUnreadableCatalogFolderIsToldInTheWindow)
{
    app.useSampleLibrary(false);
    beAReturningUser(app);
    const QString database = catalogDatabaseFolder(app);
    ASSERT_FALSE(database.isEmpty());
    if (::geteuid() == 0) {
        app.useSandbox(true);
        app.dropCapabilitiesInSandbox(true);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0), 0);
    const auto restore = qScopeGuard([&] { ::chmod(QFile::encodeName(database).constData(), 0700); });

    expectUnopenedCatalogToldAndReturnQuits(
        app, {QStringLiteral("the folder \"%1\" may not be opened (Permission denied)").arg(database),
              QStringLiteral("set the permissions of \"%1\" so that you may open it").arg(database)});
}

// The catalog on a disk mounted read-only: told in the window; Return quits.
LUMENO_JOURNEY(start, ACatalogOnAReadOnlyDiskIsToldInTheWindow)
{
    app.useSampleLibrary(false);
    beAReturningUser(app);
    const QString file = catalogFile(app);
    ASSERT_FALSE(file.isEmpty());
    const QByteArray before = readAll(file);
    app.useSandbox(true);
    app.keepReadOnlyInSandbox(QFileInfo(QFileInfo(file).path()).path());

    expectUnopenedCatalogToldAndReturnQuits(
        app, {QStringLiteral("\"%1\" lies on a read-only disk (Read-only file system)").arg(file),
              QStringLiteral("make \"%1\" writable").arg(QFileInfo(file).path())});
    EXPECT_EQ(readAll(file), before);
}
