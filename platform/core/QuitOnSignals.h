// Turns SIGTERM, SIGINT and SIGHUP into an orderly QCoreApplication::quit(), so that a
// program asked to stop by its session or a test still saves its state and cleans up.
#pragma once

#include <functional>

class QObject;

namespace platform {

class QuitOnSignals {
public:
    // Call once, after the application object exists. Takes over what installEarly() set up.
    static bool install();
    // Before any application object: the signals only mark the quit as asked (requested())
    // and wake wakeDescriptor(), so that a wait of the start that runs before the event loop
    // can end at once. Also unblocks them, as install() does.
    static bool installEarly();
    // A signal asked this process to end (from installEarly() or install() on; never cleared).
    static bool requested();
    // Readable once a signal has come, for poll() beside what a wait waits on; -1 before
    // installEarly() or install(). The event loop may drain it: look at requested() as well.
    static int wakeDescriptor();
    // True from a signal's quit until the event loop has ended. A window that refused that
    // quit because work still runs under it asks for the quit again once the work has stopped.
    static bool wasAsked();
    // Also tells `handler`, while `context` lives, when a signal asks for the quit: for work
    // that runs outside the application's event loop (a quit() does not reach it) and must
    // stop of itself. Told from the event loop, never from the signal handler.
    static void whenAsked(QObject* context, std::function<void()> handler);
};

} // namespace platform
