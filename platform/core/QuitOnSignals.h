// Turns SIGTERM, SIGINT and SIGHUP into an orderly QCoreApplication::quit(), so that a
// program asked to stop by its session or a test still saves its state and cleans up.
#pragma once

namespace platform {

class QuitOnSignals {
public:
    // Call once, after the application object exists.
    static bool install();
};

} // namespace platform
