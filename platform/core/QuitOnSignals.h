// Turns SIGTERM, SIGINT and SIGHUP into an orderly QCoreApplication::quit(), so that a
// program asked to stop by its session or a test still saves its state and cleans up.
#pragma once

#include <functional>

class QObject;

namespace platform {

class QuitOnSignals {
public:
    // Call once, after the application object exists.
    static bool install();
    // True from a signal's quit until the event loop has ended. A window that refused that
    // quit because work still runs under it asks for the quit again once the work has stopped.
    static bool wasAsked();
    // Also tells `handler`, while `context` lives, when a signal asks for the quit: for work
    // that runs outside the application's event loop (a quit() does not reach it) and must
    // stop of itself. Told from the event loop, never from the signal handler.
    static void whenAsked(QObject* context, std::function<void()> handler);
};

} // namespace platform
