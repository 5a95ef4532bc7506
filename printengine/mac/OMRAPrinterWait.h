// Talking to a printer without stopping the program: the call runs on a worker thread while
// the main thread goes on with its events. When it takes more than a moment, a wait window
// over the active window says what is waited for and offers Cancel; Cancel and the time-out
// reach the call through its PrinterWait, so it ends soon after either. Called off the main
// thread, or without a widget application, the call simply runs there.
#pragma once

#include "platform/print/PrinterWait.h"

#include <QString>

#include <functional>

class QProgressDialog;

class OMRAPrinterWait {
public:
    using Work = std::function<int(const platform::print::PrinterWait&)>;

    OMRAPrinterWait() = delete;

    // Runs `work` and answers its result. With `panel` (a progress window already shown), that
    // window's Cancel counts and no other window is opened.
    static int run(const QString& text, const Work& work, QProgressDialog* panel = nullptr);

    // How long a printer may stay quiet before a call gives up.
    static int timeoutMsec();
    static void setTimeoutMsec(int msec);
    // The wait window of the call running now, or null.
    static QProgressDialog* currentWindow();
};
