/*
 * Judges from environment variables alone, without opening a display, whether a Qt window could be
 * shown, and prints the refusal for programs that cannot show one.
 */
#include "online/album/DesktopSession.h"

#include <QStringList>

#include <cstdio>

namespace {

bool isSet(const char* name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

bool platformCanStart(const QString& name)
{
    // Options may follow the name after a colon, so "XCB:a=1" is judged as xcb.
    const QString platform = name.trimmed().section(QLatin1Char(':'), 0, 0).toLower();
    if (platform == QLatin1String("xcb"))
        return isSet("DISPLAY");
    if (platform.startsWith(QLatin1String("wayland")))
        return isSet("WAYLAND_DISPLAY");
    // offscreen, minimal, vnc and the like need no desktop.
    return !platform.isEmpty();
}

} // namespace

bool DesktopSession::hasDisplay()
{
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (chosen.trimmed().isEmpty())
        return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
    const QStringList candidates = chosen.split(QLatin1Char(';'));
    // One entry that can start is enough; the empty entry in "xcb;" does not count.
    for (const QString& candidate : candidates) {
        if (platformCanStart(candidate))
            return true;
    }
    return false;
}

int DesktopSession::refuseWithoutDisplay(const char* program)
{
    std::fprintf(stderr,
                 "%s: no desktop display to show the album download on (DISPLAY and WAYLAND_DISPLAY are not set); "
                 "nothing was started\n",
                 program);
    return 1;
}
