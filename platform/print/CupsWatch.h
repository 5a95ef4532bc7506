// How the calls of this folder wait on a connection of their own: libcups asks a watch every
// fraction of a second that the connection is quiet whether to go on, and the watch says no
// once the caller's PrinterWait is cancelled or the peer has said nothing for its time-out.
// libcups waits on its own default connection for ever, which is why nothing here uses it.
//
// Internal to platform/print; only once cups::load() has answered true.
#pragma once

#include "platform/print/CupsLibrary.h"
#include "platform/print/PrintJobOptions.h"
#include "platform/print/PrinterWait.h"

#include <QElapsedTimer>

#include <atomic>

namespace platform::print::cups {

// libcups looks at a plain int while it connects; the flag is that int.
static_assert(sizeof(std::atomic_int) == sizeof(int) && std::atomic_int::is_always_lock_free);

inline int* cancelPointer(const PrinterWait& wait)
{
    return wait.cancel ? reinterpret_cast<int*>(wait.cancel.get()) : nullptr;
}

struct Watch {
    PrinterWait wait;
    QElapsedTimer quiet;
    bool cancelled = false;
    bool timedOut = false;

    explicit Watch(const PrinterWait& w)
        : wait(w)
    {
        quiet.start();
    }
    void progressed() { quiet.restart(); }
    bool gaveUp() const { return cancelled || timedOut; }
    PrintOutcome why() const
    {
        return cancelled ? PrintOutcome::Cancelled : timedOut ? PrintOutcome::NotAnswering : PrintOutcome::Unreachable;
    }

    static int goOn(http_t*, void* data)
    {
        auto* watch = static_cast<Watch*>(data);
        if (watch->wait.isCancelled())
            watch->cancelled = true;
        else if (watch->quiet.elapsed() >= watch->wait.timeoutMsec)
            watch->timedOut = true;
        return watch->gaveUp() ? 0 : 1;
    }
};

// Puts a watch on a connection for the length of one call.
class Watching {
public:
    Watching(http_t* http, Watch* watch)
        : m_http(http)
    {
        if (m_http)
            functions().httpSetTimeout(m_http, 0.2, Watch::goOn, watch);
    }
    ~Watching()
    {
        if (m_http)
            functions().httpSetTimeout(m_http, 30.0, nullptr, nullptr);
    }
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;

private:
    http_t* m_http;
};

} // namespace platform::print::cups
