#include "platform/core/QuitOnSignals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

int g_pipe[2] = { -1, -1 };
bool g_asked = false;
volatile sig_atomic_t g_requested = 0;
bool g_handlersSet = false;

struct Listener {
    QPointer<QObject> context;
    std::function<void()> handler;
};
std::vector<Listener> g_listeners;

void onSignal(int sig)
{
    const char c = char(sig);
    g_requested = 1;
    // Only async-signal-safe calls here: the event loop (or a wait's poll) reads the byte.
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &c, 1);
}

bool setHandlers()
{
    if (g_handlersSet)
        return true;
    if (g_pipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
            return false;
        ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    }
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigset_t ours;
    sigemptyset(&ours);
    for (const int sig : { SIGTERM, SIGINT, SIGHUP }) {
        ::sigaction(sig, &sa, nullptr);
        sigaddset(&ours, sig);
    }
    // A program started by one that blocked them (exec keeps the mask, as it keeps an
    // ignored signal, which the handler above replaces) would never hear them.
    ::pthread_sigmask(SIG_UNBLOCK, &ours, nullptr);
    g_handlersSet = true;
    return true;
}

} // namespace

bool QuitOnSignals::installEarly()
{
    return setHandlers();
}

bool QuitOnSignals::requested()
{
    return g_requested != 0;
}

int QuitOnSignals::wakeDescriptor()
{
    return g_pipe[0];
}

bool QuitOnSignals::install()
{
    static bool installed = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed || !setHandlers())
        return false;
    installed = true;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char c = 0;
        [[maybe_unused]] ssize_t n = ::read(g_pipe[0], &c, 1);
        g_asked = true;
        // A handler may add or end listeners: it is told from a copy.
        std::erase_if(g_listeners, [](const Listener& l) { return l.context.isNull(); });
        const std::vector<Listener> listeners = g_listeners;
        for (const Listener& l : listeners) {
            if (!l.context.isNull())
                l.handler();
        }
        QCoreApplication::quit();
    });
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { g_asked = false; });
    // A signal that came before (waits only look at the pipe) is served by the loop's first turn.
    return true;
}

bool QuitOnSignals::wasAsked()
{
    return g_asked;
}

void QuitOnSignals::whenAsked(QObject* context, std::function<void()> handler)
{
    std::erase_if(g_listeners, [](const Listener& l) { return l.context.isNull(); });
    g_listeners.push_back({ context, std::move(handler) });
}

} // namespace platform
