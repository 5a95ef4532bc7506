// Whether the album programs have a desktop to show their windows on. Without one Qt would end
// the program inside its start-up; they say so instead and end with a status of their own.
#pragma once

#include <QString>

class DesktopSession {
public:
    DesktopSession() = delete;

    // From the environment the Qt platform is chosen by: QT_QPA_PLATFORM (a list separated by
    // ";" is tried in order), DISPLAY, WAYLAND_DISPLAY.
    static bool hasDisplay();
    // "<program>: ..." on standard error; answers the status to end with (1).
    static int refuseWithoutDisplay(const char* program);
};
