// Turns SIGTERM, SIGINT and SIGHUP into an orderly QCoreApplication::quit(), so that a
// program asked to stop by its session or a test still saves its state and cleans up.
#pragma once

namespace platform {

class QuitOnSignals {
public:
    // Call once, after the application object exists.
    static bool install();
    // True from a signal's quit until the event loop has ended. A window that refused that
    // quit because work still runs under it asks for the quit again once the work has stopped.
    static bool wasAsked();
};

} // namespace platform
