#include "platform/core/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

// The nice value of a thread that gives way.
constexpr int kGiveWayNice = 5;

struct Hop {
    std::function<void()> work;
    bool done = false;
};

// Work handed over and not yet started, oldest first. Each piece is also announced by a
// queued call on the application object, which runs it (and anything older) unless a
// waiting main thread got to it first.
struct Hops {
    std::mutex lock;
    std::condition_variable changed; // a hop finished, a hop arrived, or wake()
    std::deque<std::shared_ptr<Hop>> pending;
    quint64 generation = 0;
};

Hops& hops()
{
    // Never destroyed: workers may still hand work over while statics are torn down.
    static auto* h = new Hops;
    return *h;
}

void finish(const std::shared_ptr<Hop>& hop)
{
    Hops& h = hops();
    {
        std::lock_guard guard(h.lock);
        hop->done = true;
    }
    h.changed.notify_all();
}

// Runs pending hops in order until `until` has run (or every pending hop, for null).
void runPending(const Hop* until)
{
    Hops& h = hops();
    for (;;) {
        std::shared_ptr<Hop> next;
        {
            std::lock_guard guard(h.lock);
            if (h.pending.empty())
                return;
            if (until) {
                const bool queued = std::any_of(h.pending.begin(), h.pending.end(),
                                                [until](const auto& p) { return p.get() == until; });
                if (!queued)
                    return;
            }
            next = h.pending.front();
            h.pending.pop_front();
        }
        struct Done {
            const std::shared_ptr<Hop>& hop;
            ~Done() { finish(hop); }
        } done { next };
        next->work();
        next->work = nullptr;
        if (next.get() == until)
            return;
    }
}

// Carried by the queued call of one hop. When the call is dropped unrun (the application
// object went away), its hop is taken back so that a waiting worker is released.
struct Ticket {
    std::shared_ptr<Hop> hop;
    ~Ticket()
    {
        Hops& h = hops();
        bool abandoned = false;
        {
            std::lock_guard guard(h.lock);
            auto it = std::find(h.pending.begin(), h.pending.end(), hop);
            if (it != h.pending.end()) {
                h.pending.erase(it);
                hop->done = true;
                abandoned = true;
            }
        }
        if (abandoned)
            h.changed.notify_all();
    }
};

} // namespace

bool MainThread::isCurrent()
{
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void MainThread::run(std::function<void()> work, bool wait)
{
    if (!work)
        return;
    if (isCurrent()) {
        work();
        return;
    }
    Hops& h = hops();
    auto hop = std::make_shared<Hop>();
    hop->work = std::move(work);
    {
        std::lock_guard guard(h.lock);
        h.pending.push_back(hop);
        ++h.generation;
    }
    h.changed.notify_all();
    auto ticket = std::make_shared<Ticket>();
    ticket->hop = hop;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [ticket] { runPending(ticket->hop.get()); }, Qt::QueuedConnection);
    ticket.reset();
    if (!wait)
        return;
    std::unique_lock guard(h.lock);
    h.changed.wait(guard, [&] { return hop->done; });
}

void MainThread::waitUntil(const std::function<bool()>& ready)
{
    Hops& h = hops();
    const bool serve = isCurrent();
    for (;;) {
        quint64 seen;
        {
            std::lock_guard guard(h.lock);
            seen = h.generation;
        }
        if (serve)
            runPending(nullptr);
        if (ready())
            return;
        std::unique_lock guard(h.lock);
        h.changed.wait(guard, [&] { return h.generation != seen; });
    }
}

void MainThread::wake()
{
    Hops& h = hops();
    {
        std::lock_guard guard(h.lock);
        ++h.generation;
    }
    h.changed.notify_all();
}

void MainThread::giveWayOnThisThread()
{
    if (isCurrent())
        return;
    // A thread's own nice value (Linux keeps one a thread): a third of the weight of one at 0.
    const auto thread = id_t(::syscall(SYS_gettid));
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0 && now < kGiveWayNice)
        ::setpriority(PRIO_PROCESS, thread, kGiveWayNice);
}

} // namespace platform
