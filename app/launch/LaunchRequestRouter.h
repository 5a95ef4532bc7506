// How a launch request that reaches the running process changes it: a background request
// starts its job (in a background process, or beside the user interface), a background
// process that gets a request for the user interface, or whose job cannot start, brings the
// user interface up with the navigation window, and a request while the user interface runs
// is carried out there. A process never goes back from the user interface to the background.
#pragma once

#include <QString>

class LaunchRequestSteps;

class LaunchRequestRouter {
public:
    LaunchRequestRouter() = delete;

    // `received` is null when the connection held no string.
    static void dataWritten(LaunchRequestSteps& steps, const QString& received);
    // Brings the user interface up in place of a background job; `analyse` classifies the
    // current option string first (otherwise nothing is acted on).
    static void switchToUserInterface(LaunchRequestSteps& steps, bool analyse);
};
