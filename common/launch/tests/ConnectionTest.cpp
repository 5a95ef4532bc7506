// The single-instance connection: registering a name, synchronous hand-over, the death of the
// server, a stale socket after a crash, peers of another user, frames cut anywhere, and the
// plain socket server under it.
#include "common/launch/ConnectionNames.h"
#include "common/launch/InterprocessMessageReceiver.h"
#include "common/launch/InterprocessMessageReceiverDelegate.h"
#include "common/launch/InterprocessMessageSender.h"
#include "common/launch/LocalConnection.h"
#include "common/launch/LocalSocketServer.h"

#include "platform/testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <future>
#include <grp.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Exercises both ends of the connection, mostly inside one process. A receiver is served by the
// event loop of the test's thread while a sender blocks until it is answered, so whileServing runs
// the sending side on a second thread and keeps the loop turning here. Recorder collects what the
// delegate is told. rawExchange goes round the sender to deliver hand-made frames, and the peer
// program stands in where a separate process has to live, quit, be killed or run as another user.
class Recorder : public InterprocessMessageReceiverDelegate {
public:
    // Stores the receiver's current message at each notification. A null request leaves that
    // message unchanged, so the previous text is then recorded again and the list length still
    // counts the notifications.
    void dataWritten(InterprocessMessageReceiver* receiver) override { messages.append(receiver->getMessage()); }
    QStringList messages;
};

// Runs `work` on another thread while this one serves the connection.
template <class Fn>
auto whileServing(Fn work) -> decltype(work())
{
    auto future = std::async(std::launch::async, work);
    // Waiting in `get()` straight away would stop the event loop: the receiver could not run the
    // call, and the sender would wait for an answer that cannot come. The loop therefore
    // alternates a 1 ms check of the future with up to 10 ms of event handling.
    while (future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.get();
}

QString peerProgram()
{
    // The path comes from the environment, so the tests that start a process need this variable
    // set. Unset, it yields an empty path and no process can start.
    return qEnvironmentVariable("LUMENO_LAUNCH_PEER");
}

// Lines that do not match the prefix are read and dropped, so a caller has to wait for lines in
// the order in which the process prints them.
bool waitForLine(QProcess& process, const QByteArray& prefix, QByteArray* line, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        while (process.canReadLine()) {
            // Trimming removes the line end, and with it any blanks at the end of the printed
            // text; comparisons have to allow for that.
            const QByteArray next = process.readLine().trimmed();
            if (next.startsWith(prefix)) {
                if (line)
                    *line = next;
                return true;
            }
        }
        process.waitForReadyRead(100);
    }
    return false;
}

const QString kName = QStringLiteral("org.lumeno.tests.connection");

// A failed connect is reported as `hungUp` too, with no bytes, so a caller can test for a missing
// server and a closed connection in the same way.
struct RawReply {
    QByteArray bytes;
    bool hungUp = false;
};

// Connects to the socket at `path` as a peer of its own, sends `chunks` with a pause after
// each, and reads until `expected` bytes came back, the server hung up, or 10 s passed.
RawReply rawExchange(const QString& path, const QList<QByteArray>& chunks, qsizetype expected)
{
    RawReply reply;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        reply.hungUp = true;
        return reply;
    }
    for (const QByteArray& chunk : chunks) {
        // `send` may take only part of a chunk, so the rest is offered again. MSG_NOSIGNAL turns
        // writing to a closed connection into an error instead of a SIGPIPE that would end the
        // test process. After an error the read loop below still collects what the server sent.
        for (qsizetype sent = 0; sent < chunk.size();) {
            const ssize_t n = ::send(fd, chunk.constData() + sent, size_t(chunk.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        // A stream socket keeps no boundaries between writes. The pause gives the server time to
        // read one chunk before the next arrives, which is what makes the cut frames a real test.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    QElapsedTimer timer;
    timer.start();
    // Reading stops as soon as enough bytes are there, so `hungUp` stays false if the server
    // closes only after that. To observe a hang-up, a caller asks for more bytes than it expects
    // to get.
    while (reply.bytes.size() < expected && timer.elapsed() < 10000) {
        pollfd p { fd, POLLIN, 0 };
        // The short poll lets the 10 s limit be checked again even when the server stays silent.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[65536];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            reply.hungUp = true;
            break;
        }
        reply.bytes.append(buffer, n);
    }
    ::close(fd);
    return reply;
}

QByteArray stringFrame(const QByteArray& text)
{
    return localconnection::frame(localconnection::kKindString, text);
}

} // namespace

TEST(Connection, NamesAreHeldByOneReceiverAtATime)
{
    testsupport::TempHome home;
    QString error;
    auto first = InterprocessMessageReceiver::initWithName(kName, &error);
    ASSERT_NE(first, nullptr) << error.toStdString();
    EXPECT_EQ(InterprocessMessageReceiver::initWithName(kName, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    // `first` still exists when the name is taken again, so it is `terminate` that frees it and
    // not the destructor.
    first->terminate();
    auto again = InterprocessMessageReceiver::initWithName(kName);
    EXPECT_NE(again, nullptr) << "the name is free after terminate";
    // The name becomes part of the socket's path, so one that would climb out of the folder is
    // refused.
    EXPECT_EQ(InterprocessMessageReceiver::initWithName(QStringLiteral("../escape")), nullptr);
    EXPECT_EQ(MainConnectionName(), QStringLiteral("org.lumeno.Lumeno0002"));
    EXPECT_EQ(StatusConnectionName(), QStringLiteral("org.lumeno.Lumeno0001"));
}

TEST(Connection, SendsAreSynchronousAndTheServersDeathIsNoticed)
{
    testsupport::TempHome home;
    auto receiver = InterprocessMessageReceiver::initWithName(kName);
    ASSERT_NE(receiver, nullptr);
    Recorder recorder;
    receiver->setDelegate(&recorder);

    InterprocessMessageSender sender;
    EXPECT_EQ(sender.sendStringValue(QStringLiteral("early")), InterprocessMessageSender::kNotConnected);
    EXPECT_EQ(sender.connectServer(QStringLiteral("org.lumeno.tests.nobody-here")), InterprocessMessageSender::kNoServer);
    EXPECT_EQ(sender.sendStringValue(QStringLiteral("early")), InterprocessMessageSender::kNotConnected);
    // Nothing listens on the status channel.
    EXPECT_EQ(sender.connectServer(StatusConnectionName()), InterprocessMessageSender::kNoServer);

    // This works without whileServing: the kernel completes a connect to a listening socket before
    // the server accepts it. Only the calls that wait for an answer need the event loop.
    ASSERT_EQ(sender.connectServer(kName), InterprocessMessageSender::kConnected);
    EXPECT_TRUE(sender.bServerConnected());
    // Before startWaiting a call is answered without being served.
    EXPECT_EQ(whileServing([&] { return sender.sendStringValue(QStringLiteral("unserved")); }), 0);
    EXPECT_TRUE(recorder.messages.isEmpty());

    ASSERT_TRUE(receiver->startWaiting());
    const QString request = QStringLiteral("-f=\"QDK_CreateListBG\" -d=\"/tmp/ünï côdé\"");
    EXPECT_EQ(whileServing([&] { return sender.sendStringValue(request); }), 0);
    // The delegate ran before the send returned.
    EXPECT_EQ(recorder.messages, QStringList { request });
    EXPECT_EQ(whileServing([&] { return sender.sendStringValue(request); }), 0);
    EXPECT_EQ(recorder.messages.size(), 2) << "the same text twice notifies twice";
    EXPECT_EQ(whileServing([&] { return sender.sendStringValue(QString()); }), 0);
    EXPECT_EQ(recorder.messages.size(), 3);
    EXPECT_EQ(receiver->getMessage(), request) << "a nil request keeps the previous one";
    EXPECT_EQ(whileServing([&] { return sender.sendIntegerValue(42); }), InterprocessMessageSender::kFailed)
        << "the main connection does not serve the integer channel";
    EXPECT_EQ(whileServing([&] { return sender.sendStringValue(QStringLiteral("after")); }), 0)
        << "an unserved call leaves the connection usable";

    receiver.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(sender.bServerConnected()) << "the death is noticed";
    // A lost connection reports kFailed, whereas a sender that never connected reports
    // kNotConnected.
    EXPECT_EQ(sender.sendStringValue(QStringLiteral("too late")), InterprocessMessageSender::kFailed);
}

TEST(Connection, SocketLivesInAPrivateFolderOfThisUser)
{
    testsupport::TempHome home;
    auto receiver = InterprocessMessageReceiver::initWithName(kName);
    ASSERT_NE(receiver, nullptr);
    const QString path = localconnection::socketPath(kName);
    struct stat folder {};
    struct stat socket {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).path()).constData(), &folder), 0);
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &socket), 0);
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    // The mask 077 covers the group and other permission bits; a result of 0 means that neither
    // has any access.
    EXPECT_EQ(socket.st_mode & 077, 0u) << "the socket itself is for this user alone";
    EXPECT_EQ(folder.st_mode & 077, 0u);
    EXPECT_EQ(folder.st_uid, ::geteuid());

    // A runtime folder others may enter is not used as it is: a private folder inside the
    // temporary folder is.
    QTemporaryDir shared;
    QTemporaryDir temp;
    ::chmod(QFile::encodeName(shared.path()).constData(), 0755);
    ::chmod(QFile::encodeName(temp.path()).constData(), 01777);
    testsupport::ScopedEnv env;
    env.set("XDG_RUNTIME_DIR", shared.path());
    env.set("TMPDIR", temp.path());
    // The path is worked out anew at each call, so the changed environment moves it although the
    // receiver above still holds its first socket. No receiver is registered at the new place, so
    // the folder examined next was made by this call.
    const QString fallback = localconnection::socketPath(kName);
    EXPECT_TRUE(fallback.startsWith(temp.path() + QStringLiteral("/lumeno-"))) << fallback.toStdString();
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(fallback).path()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 077, 0u);
}

TEST(Connection, AnotherProcessHandsItsRequestOver)
{
    testsupport::TempHome home;
    QProcess server;
    server.start(peerProgram(), { QStringLiteral("serve"), kName });
    ASSERT_TRUE(waitForLine(server, "ready", nullptr)) << server.readAllStandardError().toStdString();

    // A second registration fails while the first process lives.
    EXPECT_EQ(InterprocessMessageReceiver::initWithName(kName), nullptr);

    InterprocessMessageSender sender;
    ASSERT_EQ(sender.connectServer(kName), InterprocessMessageSender::kConnected);
    const QString request = QStringLiteral("-f=\"ZUL_OCR:page\" -d=\"/tmp/list file.txt\"");
    // No whileServing is needed, since the server has an event loop of its own in the other
    // process.
    EXPECT_EQ(sender.sendStringValue(request), 0);
    QByteArray line;
    ASSERT_TRUE(waitForLine(server, "message:", &line));
    // 8 is the length of `message:`.
    EXPECT_EQ(QString::fromUtf8(line.mid(8)), request);

    // Far more than a socket's buffer: it reaches the other process in many reads.
    QString large;
    // The length is counted in UTF-16 units; the UTF-8 sent is longer still, because each `ü`
    // takes two bytes. Each piece ends in a blank, and waitForLine trims the last one away, hence
    // the trimmed comparison below.
    for (int i = 0; large.size() < 600 * 1024; ++i)
        large += QStringLiteral("-d=\"/tmp/ordner ü %1\" ").arg(i);
    // The other process prints it as it comes: its output is read while the call waits.
    EXPECT_EQ(whileServing([&] { return sender.sendStringValue(large); }), 0);
    ASSERT_TRUE(waitForLine(server, "message:", &line));
    EXPECT_EQ(QString::fromUtf8(line.mid(8)), large.trimmed()) << "the large request arrived whole";

    // This asks the process to end through its event loop, so it leaves in an orderly way, unlike
    // the SIGKILL used further down.
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(sender.sendStringValue(request), InterprocessMessageSender::kFailed);
}

TEST(Connection, AStartWaitsForAnInstanceThatIsQuittingToEnd)
{
    testsupport::TempHome home;
    // No instance ever quit: nothing to wait for.
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(localconnection::waitWhileQuitting(kName, 20000));
    EXPECT_LT(clock.elapsed(), 5000);

    QProcess quitting;
    quitting.start(peerProgram(), { QStringLiteral("quit"), kName });
    // The peer prints this line only after it has marked the name, so the waits below cannot run
    // ahead of the mark.
    ASSERT_TRUE(waitForLine(quitting, "quitting", nullptr)) << quitting.readAllStandardError().toStdString();
    // While it quits (it has given the name up), a start is held ...
    EXPECT_FALSE(localconnection::waitWhileQuitting(kName, 300));
    // The wait runs on another thread so that this one can see it still held after 300 ms and then
    // let the peer end. The 60 s limit is far above the time the peer needs, so a true result
    // comes from the peer's end.
    auto start = std::async(std::launch::async, [] { return localconnection::waitWhileQuitting(kName, 60000); });
    EXPECT_EQ(start.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // ... until its process has ended, however long that takes; then the name is free to take.
    quitting.closeWriteChannel();
    // Closing the peer's standard input makes its read return 0, which ends its loop and the
    // process.
    ASSERT_TRUE(quitting.waitForFinished(30000));
    EXPECT_TRUE(start.get());
    EXPECT_NE(InterprocessMessageReceiver::initWithName(kName), nullptr);
}

TEST(Connection, ANameLeftByAKilledProcessIsRecovered)
{
    testsupport::TempHome home;
    QProcess server;
    server.start(peerProgram(), { QStringLiteral("serve"), kName });
    ASSERT_TRUE(waitForLine(server, "ready", nullptr));
    ::kill(pid_t(server.processId()), SIGKILL);
    // SIGKILL cannot be caught, so the peer gets no chance to remove its socket. Its end is
    // awaited because a name is recoverable only once its holder is dead.
    ASSERT_TRUE(server.waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(localconnection::socketPath(kName))) << "the killed process left its socket";

    InterprocessMessageSender sender;
    // The socket file exists but no process listens on it, so the connect is refused and the
    // result is the same as for a name that was never registered.
    EXPECT_EQ(sender.connectServer(kName), InterprocessMessageSender::kNoServer) << "nobody answers on a stale socket";
    auto receiver = InterprocessMessageReceiver::initWithName(kName);
    ASSERT_NE(receiver, nullptr);
    ASSERT_TRUE(receiver->startWaiting());
    Recorder recorder;
    receiver->setDelegate(&recorder);
    ASSERT_EQ(sender.connectServer(kName), InterprocessMessageSender::kConnected);
    EXPECT_EQ(whileServing([&] { return sender.sendStringValue(QStringLiteral("back")); }), 0);
    EXPECT_EQ(recorder.messages, QStringList { QStringLiteral("back") });
}

TEST(Connection, APeerOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the test runs its peer as the user nobody";
    testsupport::TempHome home;
    auto receiver = InterprocessMessageReceiver::initWithName(kName);
    ASSERT_NE(receiver, nullptr);
    ASSERT_TRUE(receiver->startWaiting());
    Recorder recorder;
    receiver->setDelegate(&recorder);

    // The peer runs as nobody but may pass the folder's permissions (CAP_DAC_OVERRIDE), so
    // that only the check of its credentials stands between it and the running instance.
    QProcess peer;
    // This runs in the child between fork and exec, where only its exit code can report a failure.
    // The order matters: KEEPCAPS comes first because leaving user 0 would clear the permitted
    // capabilities, and the groups change before the user because that right goes with root. The
    // capability is then made permitted and inheritable, which raising it as ambient requires, and
    // being ambient carries it through exec into a program run by an ordinary user.
    peer.setChildProcessModifier([] {
        ::prctl(PR_SET_KEEPCAPS, 1);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
            || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(77);
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        // Version 3 of the header takes two 32-bit words per set. CAP_DAC_OVERRIDE is number 1, so
        // it lies in the first word as the mask 2, and the second word stays 0.
        __user_cap_data_struct data[2] {};
        data[0].effective = data[0].permitted = data[0].inheritable = 1u << CAP_DAC_OVERRIDE;
        if (::syscall(SYS_capset, &header, data) != 0
            || ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, CAP_DAC_OVERRIDE, 0, 0) != 0)
            ::_exit(77);
    });
    peer.start(peerProgram(), { QStringLiteral("raw-send"), localconnection::socketPath(kName), QStringLiteral("intruder") });
    // The receiver lives on this thread, so events have to be handled between the short waits for
    // it to see the peer at all.
    while (!peer.waitForFinished(10))
        QCoreApplication::processEvents();
    // The peer program itself returns other codes, so 77 can only mean that its set-up failed
    // before exec.
    if (peer.exitCode() == 77)
        GTEST_SKIP() << "this machine does not let the test keep CAP_DAC_OVERRIDE for its peer";
    const QByteArray output = peer.readAllStandardOutput();
    // Without a successful connect the missing answer would prove nothing: the folder's
    // permissions alone could have stopped the peer.
    ASSERT_TRUE(output.contains("connect=0")) << output.toStdString() << peer.readAllStandardError().toStdString();
    EXPECT_TRUE(output.contains("answer=none")) << output.toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.messages.isEmpty()) << "the request of another user never reached the delegate";
    EXPECT_TRUE(receiver->getMessage().isNull());
}

TEST(Connection, FramesArriveWholeHoweverTheyAreCut)
{
    testsupport::TempHome home;
    auto receiver = InterprocessMessageReceiver::initWithName(kName);
    ASSERT_NE(receiver, nullptr);
    ASSERT_TRUE(receiver->startWaiting());
    const QString path = localconnection::socketPath(kName);

    // A frame begins with one kind byte and four length bytes. The cuts below send the kind, then
    // three bytes of the length, then its last byte with the first five of the text (`-f="Z`),
    // then the rest.
    const QByteArray cut = stringFrame(QStringLiteral("-f=\"ZUL_OCR\" ünï").toUtf8());
    const QByteArray large(700 * 1024, 'x');
    struct Case {
        const char* what;
        QList<QByteArray> chunks;
        QStringList messages;
    } cases[] = {
        { "a frame cut inside its header and its text", { cut.left(1), cut.mid(1, 3), cut.mid(4, 6), cut.mid(10) },
          { QStringLiteral("-f=\"ZUL_OCR\" ünï") } },
        { "two frames in one write", { stringFrame("first") + stringFrame("second") },
          { QStringLiteral("first"), QStringLiteral("second") } },
        { "a text larger than the socket's buffer", { stringFrame(large) }, { QString::fromLatin1(large) } },
        { "an empty text", { stringFrame({}) }, { QStringLiteral("") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder recorder;
        receiver->setDelegate(&recorder);
        // One answer byte is due per message, so the number of messages is also the number of
        // bytes to wait for.
        const RawReply reply
            = whileServing([&] { return rawExchange(path, c.chunks, qsizetype(c.messages.size())); });
        EXPECT_EQ(reply.bytes, QByteArray(c.messages.size(), localconnection::kAnswerDone));
        EXPECT_EQ(recorder.messages, c.messages);
    }
    // The last Recorder ended with the loop while the receiver lives on, so its address must not
    // stay behind as the delegate.
    receiver->setDelegate(nullptr);
}

TEST(Connection, ABrokenFrameEndsOnlyItsOwnConnection)
{
    testsupport::TempHome home;
    auto receiver = InterprocessMessageReceiver::initWithName(kName);
    ASSERT_NE(receiver, nullptr);
    ASSERT_TRUE(receiver->startWaiting());
    Recorder recorder;
    receiver->setDelegate(&recorder);
    const QString path = localconnection::socketPath(kName);

    QByteArray tooLong = stringFrame("x");
    const quint32 size = localconnection::kMaxPayload + 1;
    // Writes the length into bytes 1 to 4 after the kind, lowest byte first; a length of 258 would
    // give 2, 1, 0, 0. Only the one byte `x` follows, so the server has to refuse on the header
    // alone and not wait for the announced text.
    for (int i = 0; i < 4; ++i)
        tooLong[1 + i] = char((size >> (8 * i)) & 0xFF);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        { "an unknown kind", localconnection::frame(localconnection::Kind('X'), "text") },
        { "a length over the limit", tooLong },
    };
    InterprocessMessageSender sender;
    ASSERT_EQ(sender.connectServer(kName), InterprocessMessageSender::kConnected);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One byte is asked for although none should come, which keeps rawExchange reading until
        // the server hangs up.
        const RawReply reply = whileServing([&] { return rawExchange(path, { c.bytes }, 1); });
        EXPECT_TRUE(reply.hungUp);
        EXPECT_TRUE(reply.bytes.isEmpty());
        EXPECT_TRUE(recorder.messages.isEmpty());
        // A peer connected all along is still served.
        EXPECT_EQ(whileServing([&] { return sender.sendStringValue(QStringLiteral("still here")); }), 0);
        EXPECT_EQ(recorder.messages, QStringList { QStringLiteral("still here") });
        // The next round again expects an empty list after its broken frame.
        recorder.messages.clear();
    }
}

TEST(Connection, TheDelegateMayEndTheReceiver)
{
    testsupport::TempHome home;
    auto receiver = InterprocessMessageReceiver::initWithName(kName);
    ASSERT_NE(receiver, nullptr);
    ASSERT_TRUE(receiver->startWaiting());
    // Holds a reference to the test's own pointer, so resetting it destroys the receiver in the
    // middle of its call to this delegate. When `dataWritten` returns, the receiver's code must
    // not touch the object any more.
    class Ender : public InterprocessMessageReceiverDelegate {
    public:
        explicit Ender(std::unique_ptr<InterprocessMessageReceiver>& receiver)
            : m_receiver(receiver)
        {
        }
        void dataWritten(InterprocessMessageReceiver* receiver) override
        {
            // The message is read first because the parameter points to a destroyed object after
            // the reset.
            messages.append(receiver->getMessage());
            m_receiver.reset();
        }
        QStringList messages;

    private:
        std::unique_ptr<InterprocessMessageReceiver>& m_receiver;
    } ender(receiver);
    receiver->setDelegate(&ender);

    InterprocessMessageSender sender;
    ASSERT_EQ(sender.connectServer(kName), InterprocessMessageSender::kConnected);
    // The receiver went before it could answer: the call is not reported as delivered.
    EXPECT_EQ(whileServing([&] { return sender.sendStringValue(QStringLiteral("quit")); }),
              InterprocessMessageSender::kFailed);
    EXPECT_EQ(ender.messages, QStringList { QStringLiteral("quit") });
    EXPECT_EQ(receiver, nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(localconnection::socketPath(kName))) << "the socket file went with it";
    EXPECT_NE(InterprocessMessageReceiver::initWithName(kName), nullptr) << "the name is free again";
}

TEST(LocalSocketServer, LongAnswersGoOutWholeAndTheSocketIsOnlyOurs)
{
    testsupport::TempHome home;
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("probe"));
    // A file in the way is not replaced.
    {
        QFile inTheWay(path);
        ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    }
    LocalSocketServer blocked;
    QString error;
    // Only a stale socket may be taken over, as the killed-process test shows. An ordinary file
    // makes `listen` fail and has to survive it.
    EXPECT_FALSE(blocked.listen(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isFile());
    ASSERT_TRUE(QFile::remove(path));

    // Each line is answered with many times a socket's buffer: the rest goes as the peer reads.
    const QByteArray answer = QByteArray(3 * 1024 * 1024, 'a') + '\n';
    int connections = 0;
    auto server = std::make_unique<LocalSocketServer>();
    ASSERT_TRUE(server->listen(path, &error)) << error.toStdString();
    server->onConnection = [&](LocalSocketConnection* socket) {
        ++connections;
        // The handler runs long after this lambda returned, so it keeps a copy of the `socket`
        // pointer; `answer` can be held by reference because it is declared before the server and
        // outlives it.
        socket->onReadyRead = [socket, &answer] {
            QByteArray& received = socket->received();
            // `received()` is the connection's own buffer, and the handler has to remove what it
            // has used. One read may bring both lines, hence the loop; a line without its end
            // stays for the next call.
            while (received.contains('\n')) {
                received.remove(0, received.indexOf('\n') + 1);
                socket->write(answer);
            }
        };
    };
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Two lines bring two answers of 3,145,729 bytes each, 6,291,458 in all.
    const RawReply reply = whileServing([&] { return rawExchange(path, { "one\ntwo\n" }, 2 * answer.size()); });
    EXPECT_EQ(connections, 1);
    EXPECT_EQ(reply.bytes.size(), 2 * answer.size());
    EXPECT_EQ(reply.bytes, answer + answer);

    server.reset();
    EXPECT_FALSE(QFileInfo::exists(path)) << "the socket file goes with the server";
    // With the socket file gone the connect fails, which rawExchange reports as `hungUp`.
    EXPECT_TRUE(whileServing([&] { return rawExchange(path, { "three\n" }, 1); }).hungUp);
}
