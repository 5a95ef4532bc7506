// The Lumeno program as a single instance: a later start hands its request over and quits
// without touching its own settings; a socket left by a killed instance does not stop the next
// start; without its shipped defaults the program refuses to start; preferences are saved at
// quit.
#include "app/tests/RunningInstance.h"

#include "common/launch/ConnectionNames.h"
#include "common/launch/InterprocessMessageSender.h"
#include "common/launch/LocalConnection.h"
#include "common/settings/GXFolderPath.h"

#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <unistd.h>

#include <vector>

namespace {

QString program()
{
    return qEnvironmentVariable("LUMENO_PROGRAM");
}

int filesBelow(const QString& folder)
{
    int n = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

void stop(QProcess& process, int sig = SIGTERM)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), sig);
    process.waitForFinished(15000);
}

} // namespace

TEST(SingleInstance, ALaterStartHandsItsRequestOverAndQuits)
{
    testsupport::TempHome home;
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(program(), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(waitForInstance());

    // The second start has folders of its own: it must not touch them.
    QTemporaryDir other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", other.path() + "/config");
    env.insert("XDG_DATA_HOME", other.path() + "/data");
    env.insert("XDG_CACHE_HOME", other.path() + "/cache");
    env.insert("HOME", other.path());
    QProcess second;
    second.setProcessEnvironment(env);
    const QString photo = home.path() + "/photo.jpg";
    QFile(photo).open(QIODevice::WriteOnly);
    second.start(program(), { "-f=QDK_CreateListBG", "-d=list.txt", photo });
    ASSERT_TRUE(second.waitForFinished(15000)) << "the second instance quits at once";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(second.readAllStandardError().contains("handed to the running instance"));
    EXPECT_EQ(filesBelow(other.path()), 0) << "no settings, temporary folders or counters of its own";
    EXPECT_EQ(first.state(), QProcess::Running);

    // A malformed request is refused before anything is handed over.
    QProcess malformed;
    malformed.start(program(), { "-f=\"A\" -d=\"unclosed" });
    ASSERT_TRUE(malformed.waitForFinished(15000));
    EXPECT_EQ(malformed.exitCode(), 2);
    EXPECT_TRUE(malformed.readAllStandardError().contains("malformed launch options"));

    stop(first);
    EXPECT_EQ(first.exitCode(), 0);
    // The preferences were saved at quit, with the archive under its key.
    const auto saved = platform::PropertyList::readDictionaryFile(home.path() + "/config/Lumeno/org.lumeno.Lumeno.plist");
    ASSERT_TRUE(saved.has_value());
    EXPECT_FALSE(saved->value("PreferenceSettings").toMap().value("PreferenceSettings").toByteArray().isEmpty());
}

TEST(SingleInstance, ASocketLeftByAKilledInstanceDoesNotStopTheNextStart)
{
    testsupport::TempHome home;
    QProcess killed;
    killed.start(program(), {});
    ASSERT_TRUE(killed.waitForStarted(10000));
    ASSERT_TRUE(waitForInstance());
    stop(killed, SIGKILL);
    ASSERT_TRUE(QFileInfo::exists(home.path() + "/runtime/" + MainConnectionName())) << "the socket stayed behind";

    QProcess next;
    next.setProcessChannelMode(QProcess::ForwardedChannels);
    next.start(program(), {});
    ASSERT_TRUE(next.waitForStarted(10000));
    ASSERT_TRUE(waitForInstance()) << "the next start took the name over";
    EXPECT_FALSE(next.waitForFinished(1000)) << "and keeps running";

    QProcess later;
    later.start(program(), { "-f=APP_TREE_PHOTOPRINT" });
    ASSERT_TRUE(later.waitForFinished(15000));
    EXPECT_EQ(later.exitCode(), 0);
    stop(next);
    EXPECT_EQ(next.exitCode(), 0);
}

TEST(SingleInstance, RefusesToStartWithoutTheShippedDefaults)
{
    testsupport::TempHome home;
    QTemporaryDir emptyApp;
    testsupport::ScopedEnv env;
    env.set("LUMENO_APP_DIR", emptyApp.path());
    QProcess process;
    process.start(program(), {});
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("DiraVudeDefaultSettings.plist"));
    EXPECT_EQ(filesBelow(home.path() + "/config"), 0) << "nothing was loaded or saved";
}

namespace {

// The first instance's own account of the requests it got.
QProcess* startLogged(QProcess& process, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_LOGGING_RULES", "lumeno.launch.info=true");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program(), arguments);
    return &process;
}

bool waitForOutput(QProcess& process, QByteArray* seen, const QByteArray& text, int timeoutMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!seen->contains(text) && timer.elapsed() < timeoutMs) {
        process.waitForReadyRead(100);
        seen->append(process.readAll());
    }
    return seen->contains(text);
}

} // namespace

TEST(SingleInstance, TheRunningInstanceActsOnWhatALaterStartHandsOver)
{
    testsupport::TempHome home;
    QProcess first;
    startLogged(first, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    QByteArray log;
    ASSERT_TRUE(waitForOutput(first, &log, "boot mode 1")) << log.toStdString();
    ASSERT_TRUE(waitForInstance());

    QProcess second;
    second.start(program(), { "-f=QDK_ArrangeListBG" });
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
    // A background request beside the user interface: its job is tried, the window stays.
    EXPECT_TRUE(waitForOutput(first, &log, "launch request -f=\"QDK_ArrangeListBG\" in boot mode 1")) << log.toStdString();
    EXPECT_TRUE(waitForOutput(first, &log, "now in boot mode 1")) << log.toStdString();

    QProcess bare;
    bare.start(program(), {});
    ASSERT_TRUE(bare.waitForFinished(15000));
    EXPECT_TRUE(waitForOutput(first, &log, "launch request  in boot mode 1")) << log.toStdString();
    stop(first);
    EXPECT_EQ(first.exitCode(), 0);
}

TEST(SingleInstance, ABackgroundStartWhoseJobCannotRunBringsTheUserInterfaceUp)
{
    testsupport::TempHome home;
    QProcess first;
    startLogged(first, { "-f=QDK_ArrangeListBG" });
    ASSERT_TRUE(first.waitForStarted(10000));
    QByteArray log;
    EXPECT_TRUE(waitForOutput(first, &log, "boot mode 3")) << log.toStdString();
    // No proposal add-on is installed with the program yet.
    EXPECT_TRUE(waitForOutput(first, &log, "no background job started")) << log.toStdString();
    EXPECT_FALSE(first.waitForFinished(500)) << "the user interface keeps it running";
    stop(first);
    EXPECT_EQ(first.exitCode(), 0);
}

TEST(SingleInstance, QuitRemovesTheTemporaryFoldersOfThisUserButNoLinkOrForeignFolder)
{
    testsupport::TempHome home;
    const QString temp = GXFolderPath::usersTempFolderPath();
    const QString outside = home.file("outside");
    ASSERT_TRUE(QDir().mkpath(temp + "/LMQ.tmp0/AddOn"));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(testsupport::writeFile(outside + "/photo.jpg", "x"));
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(temp + "/LMQ.tmpLink").constData()), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_TRUE(QDir().mkpath(temp + "/LMQ.tmpForeign"));
        ASSERT_EQ(::chown(QFile::encodeName(temp + "/LMQ.tmpForeign").constData(), 65534, 65534), 0);
    }

    QProcess first;
    startLogged(first, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    QByteArray log;
    ASSERT_TRUE(waitForOutput(first, &log, "boot mode 1")) << log.toStdString();
    // This run took the first free number, leaving the earlier run's folder alone meanwhile.
    EXPECT_TRUE(QFileInfo(temp + "/LMQ.tmp1").isDir());
    EXPECT_TRUE(QFileInfo(temp + "/LMQ.tmp0/AddOn").isDir());
    stop(first);
    EXPECT_EQ(first.exitCode(), 0);

    EXPECT_FALSE(QFileInfo::exists(temp + "/LMQ.tmp0"));
    EXPECT_FALSE(QFileInfo::exists(temp + "/LMQ.tmp1"));
    EXPECT_TRUE(QFileInfo(temp + "/LMQ.tmpLink").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + "/photo.jpg"));
    if (root) {
        EXPECT_TRUE(QFileInfo(temp + "/LMQ.tmpForeign").isDir());
    }
    // The settings were saved in their order, with the shipped format version.
    const auto saved = platform::PropertyList::readDictionaryFile(home.path() + "/config/Lumeno/org.lumeno.Lumeno.plist");
    ASSERT_TRUE(saved.has_value());
    const auto defaults = platform::PropertyList::readDictionaryFile(GXFolderPath::appDefaultSettingsPlistFilePath());
    ASSERT_TRUE(defaults.has_value());
    EXPECT_EQ(saved->value("FormatVersion"), defaults->value("FormatVersion"));
    EXPECT_TRUE(saved->contains("DiraVudeSettings"));
}

// The single-instance socket of a stuck instance, at its place in the home of the test:
// listening with `backlog`, never accepting. `native` receives its path.
static int listenStuck(int backlog, QByteArray* native)
{
    const QString path = localconnection::socketPath(MainConnectionName());
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return -1;
    *native = QFile::encodeName(path);
    const int stuck = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native->constData(), size_t(native->size()));
    if (stuck < 0 || ::bind(stuck, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(stuck, backlog) != 0)
        return -1;
    return stuck;
}

// A running instance that holds the connection but does not take the request (stuck): the
// later start says, while it waits, what it waits for, instead of showing nothing for minutes.
TEST(SingleInstance, AStartWaitingForAStuckInstanceSaysWhatItWaitsFor)
{
    testsupport::TempHome home;
    // Listening, never accepting: the connection is taken, and nothing ever answers.
    QByteArray native;
    const int stuck = listenStuck(4, &native);
    ASSERT_GE(stuck, 0);

    QProcess later;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LUMENO_START_WATCH_MS", "300");
    later.setProcessEnvironment(env);
    later.start(program(), {});
    ASSERT_TRUE(later.waitForStarted(10000));
    QByteArray said;
    QElapsedTimer timer;
    timer.start();
    while (!said.contains("handing the request to the running Lumeno") && timer.elapsed() < 20000) {
        later.waitForReadyRead(100);
        said += later.readAllStandardError();
    }
    stop(later, SIGKILL);
    ::close(stuck);
    ::unlink(native.constData());
    EXPECT_TRUE(said.contains("the start has shown no window after")) << said.toStdString();
    EXPECT_TRUE(said.contains("handing the request to the running Lumeno")) << said.toStdString();
}

// A stuck instance whose queue of connections is full (starts that came before this one wait
// in it): the later start's connect is not held for good. It gives up within a bound, finds the
// connection taken and says so, with status 1.
TEST(SingleInstance, AStartEndsWhenAStuckInstanceQueuesNoMoreConnections)
{
    testsupport::TempHome home;
    QByteArray native;
    const int stuck = listenStuck(0, &native);
    ASSERT_GE(stuck, 0);
    // It holds the name, as a live instance does.
    const int lock = ::open((native + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    std::vector<int> queued;
    for (int i = 0; i < 16; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ASSERT_EQ(errno, EAGAIN) << std::strerror(errno);
            ::close(fd);
            break;
        }
        queued.push_back(fd);
    }
    ASSERT_FALSE(queued.empty());

    QProcess later;
    later.setProcessChannelMode(QProcess::MergedChannels);
    later.start(program(), {});
    ASSERT_TRUE(later.waitForStarted(10000));
    const bool ended = later.waitForFinished(90000);
    const QByteArray said = later.readAll();
    if (!ended)
        stop(later, SIGKILL);
    for (const int fd : queued)
        ::close(fd);
    ::close(stuck);
    ::close(lock);
    ::unlink(native.constData());
    ASSERT_TRUE(ended) << "still waiting 90 s after its start: " << said.toStdString();
    EXPECT_EQ(later.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("cannot take the single-instance connection")) << said.toStdString();
}

// Beside a stuck instance (its socket takes the connection and nothing ever answers): without
// the name held it is no instance, and the start comes up as the instance within moments;
// with the name held, the start says within moments that the running Lumeno does not answer,
// and ends within a bound with status 1 (a start with a screen shows a window instead; see
// the launch journeys).
TEST(SingleInstance, AStartBesideAnInstanceThatDoesNotAnswerIsBoundAndSaysSo)
{
    for (const bool holdsName : {false, true}) {
        SCOPED_TRACE(holdsName ? "the stuck instance holds the name" : "a socket alone");
        testsupport::TempHome home;
        QByteArray native;
        const int stuck = listenStuck(4, &native);
        ASSERT_GE(stuck, 0);
        int lock = -1;
        if (holdsName) {
            lock = ::open((native + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
        }
        QProcess later;
        later.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        clock.start();
        later.start(program(), {});
        ASSERT_TRUE(later.waitForStarted(10000));
        if (!holdsName) {
            // It took the name over (our socket's connect would answer at once): an instance
            // that answers.
            while (!localconnection::nameIsHeld(MainConnectionName()) && clock.elapsed() < 20000)
                QThread::msleep(20);
            ASSERT_TRUE(localconnection::nameIsHeld(MainConnectionName())) << later.readAll().toStdString();
            EXPECT_TRUE(waitForInstance(20000));
            EXPECT_EQ(later.state(), QProcess::Running);
            stop(later);
            EXPECT_EQ(later.exitCode(), 0) << later.readAll().toStdString();
        } else {
            const bool ended = later.waitForFinished(40000);
            const QByteArray said = later.readAll();
            if (!ended)
                stop(later, SIGKILL);
            ASSERT_TRUE(ended) << "still waiting 40 s after its start: " << said.toStdString();
            EXPECT_EQ(later.exitCode(), 1) << said.toStdString();
            // The holder is this test, which is no Lumeno: named as what it is.
            EXPECT_TRUE(said.contains(QStringLiteral("process %1 (“").arg(::getpid()).toUtf8())) << said.toStdString();
            EXPECT_TRUE(said.contains("which is not Lumeno, has held the lock of a running Lumeno")) << said.toStdString();
            EXPECT_TRUE(said.contains("cannot take the single-instance connection")) << said.toStdString();
        }
        ::close(stuck);
        if (lock >= 0)
            ::close(lock);
        ::unlink(native.constData());
    }
}

// SIGTERM while the start waits for an instance that does not answer ends it at once, also
// for a start whose parent blocked the signal (the mask survives exec), in either program:
// the launcher's first wait and the host's.
TEST(SingleInstance, SigtermEndsAStartWaitingForAnInstanceThatDoesNotAnswer)
{
    testsupport::TempHome home;
    QByteArray native;
    const int stuck = listenStuck(4, &native);
    ASSERT_GE(stuck, 0);
    const int lock = ::open((native + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    for (const int afterMs : {500, 4000}) {
        SCOPED_TRACE(afterMs);
        QProcess later;
        later.setProcessChannelMode(QProcess::MergedChannels);
        later.setChildProcessModifier([] {
            sigset_t term;
            sigemptyset(&term);
            sigaddset(&term, SIGTERM);
            ::sigprocmask(SIG_BLOCK, &term, nullptr);
        });
        later.start(program(), {});
        ASSERT_TRUE(later.waitForStarted(10000));
        QThread::msleep(afterMs);
        ASSERT_EQ(later.state(), QProcess::Running);
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(later.processId()), SIGTERM);
        const bool ended = later.waitForFinished(10000);
        const qint64 took = clock.elapsed();
        if (!ended)
            stop(later, SIGKILL);
        ASSERT_TRUE(ended) << "alive 10 s after SIGTERM";
        EXPECT_LT(took, 3000);
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 1);
    }
    ::close(stuck);
    ::close(lock);
    ::unlink(native.constData());
}
