// A second process for the connection tests.
//   launch_peer serve <name>           registers the name, prints "ready", then one
//                                      "message:<text>" line per request, until SIGTERM
//   launch_peer raw-send <socket> <text>  connects to the socket itself and sends one request,
//                                      printing "connect=<errno>" and "answer=<hex or none>"
//   launch_peer quit <name>            marks the name's instance as quitting, prints
//                                      "quitting" and ends when its standard input does
#include "common/launch/InterprocessMessageReceiver.h"
#include "common/launch/InterprocessMessageReceiverDelegate.h"
#include "common/launch/LocalConnection.h"

#include "platform/core/QuitOnSignals.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Plays one of three roles chosen by the first argument and reports to the test through lines on
// standard output. The serving role stays in the event loop, where Printer writes out each
// request; the raw one builds a frame and sends it without the sender class; the quitting one
// holds its mark until its input closes. Lines from a role that goes on running are flushed at
// once, since output to a pipe is otherwise held back in a buffer.
class Printer : public InterprocessMessageReceiverDelegate {
public:
    void dataWritten(InterprocessMessageReceiver* receiver) override
    {
        std::printf("message:%s\n", receiver->getMessage().toUtf8().constData());
        std::fflush(stdout);
    }
};

int serve(const QString& name)
{
    QString error;
    auto receiver = InterprocessMessageReceiver::initWithName(name, &error);
    if (!receiver) {
        std::printf("taken:%s\n", error.toUtf8().constData());
        return 3;
    }
    Printer printer;
    receiver->setDelegate(&printer);
    receiver->startWaiting();
    // Printed only after `startWaiting`, so a parent that has read it can count on its requests
    // being served.
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

int rawSend(const QByteArray& socketPath, const QByteArray& text)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    std::printf("connect=%d\n", rc == 0 ? 0 : errno);
    // A refused connect still exits with 0; the test reads the outcome from the printed line.
    if (rc != 0)
        return 0;
    const QByteArray bytes = localconnection::frame(localconnection::kKindString, text);
    ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    pollfd p { fd, POLLIN, 0 };
    char answer = 0;
    // `recv` returns 0 when the server hangs up, so `none` covers a closed connection as well as 5
    // s of silence. The cast to `quint8` keeps a byte such as 0xff from printing as ffffffff.
    if (::poll(&p, 1, 5000) > 0 && ::recv(fd, &answer, 1, 0) == 1)
        std::printf("answer=%02x\n", unsigned(quint8(answer)));
    else
        std::printf("answer=none\n");
    ::close(fd);
    return 0;
}

int quit(const QString& name)
{
    if (!localconnection::markQuitting(name)) {
        std::printf("not marked\n");
        return 3;
    }
    std::printf("quitting\n");
    std::fflush(stdout);
    char buffer[64];
    // The input is thrown away; the loop only waits for end of file or an error.
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Installed before any role starts, so that SIGTERM ends `exec` in the serving role and its
    // receiver is destroyed on return.
    platform::QuitOnSignals::install();
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("serve"))
        return serve(args.at(2));
    if (args.size() == 4 && args.at(1) == QLatin1String("raw-send"))
        return rawSend(QFile::encodeName(args.at(2)), args.at(3).toUtf8());
    if (args.size() == 3 && args.at(1) == QLatin1String("quit"))
        return quit(args.at(2));
    std::fprintf(stderr, "usage: launch_peer serve <name> | raw-send <socket> <text> | quit <name>\n");
    return 2;
}
