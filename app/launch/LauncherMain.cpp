// The program a user or another application starts. It loads none of the application's
// libraries: it hands the request to a running instance and exits, which takes a few
// milliseconds, and only when none runs does it become the application itself (the host
// program beside it, in this same process).
#include "app/LaunchArguments.h"
#include "app/launch/StartWatch.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>

int main(int argc, char** argv)
{
    const LaunchRequest request = LaunchArguments::fromCommandLine(argc, argv);
    if (const auto answered = LaunchArguments::answerWithoutStarting(request))
        return *answered;
    StartWatch::begin("handing the request to the running Lumeno, which has not answered yet");
    const bool handed = LaunchArguments::handOverAndSay(request);
    StartWatch::end();
    if (handed)
        return 0;
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QByteArray host = QFile::encodeName(QFileInfo(self).absolutePath() + QLatin1String("/lumeno-host"));
    ::execv(host.constData(), argv);
    LaunchArguments::say(
        QStringLiteral("cannot start %1: %2").arg(QFile::decodeName(host), QString::fromLocal8Bit(std::strerror(errno))));
    return 1;
}
