// How long a call that talks to a printer may wait, and how the user stops it. A printer
// that stops answering would otherwise hold the call for minutes: the call gives up when
// nothing has come from the printer (or gone to it) for the time-out, or as soon as another
// thread sets the cancel flag.
//
// Header only.
#pragma once

#include <atomic>
#include <memory>

namespace platform::print {

struct PrinterWait {
    static constexpr int kDefaultTimeoutMsec = 30000;

    // Non-zero: give up. An int, because libcups watches a plain int while it connects.
    std::shared_ptr<std::atomic_int> cancel = std::make_shared<std::atomic_int>(0);
    int timeoutMsec = kDefaultTimeoutMsec;

    bool isCancelled() const { return cancel && cancel->load() != 0; }
    void requestCancel() const
    {
        if (cancel)
            cancel->store(1);
    }
};

} // namespace platform::print
