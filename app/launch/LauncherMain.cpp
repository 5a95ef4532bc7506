// The program a user or another application starts. It loads none of the application's
// libraries: it hands the request to a running instance and exits, which takes a few
// milliseconds, and only when none runs does it become the application itself (the host
// program beside it, in this same process). A running instance that does not answer within
// a moment is left to the host program too, which shows the user what the start waits for;
// the request already sent to it goes along, so that it is never sent twice.
#include "app/LaunchArguments.h"
#include "app/launch/StartWatch.h"

#include "platform/core/QuitOnSignals.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>

int main(int argc, char** argv)
{
    // Every wait of the hand-over ends at once on SIGTERM, also when the signal came blocked.
    platform::QuitOnSignals::installEarly();
    const LaunchRequest request = LaunchArguments::fromCommandLine(argc, argv);
    if (const auto answered = LaunchArguments::answerWithoutStarting(request))
        return *answered;
    StartWatch::begin("handing the request to the running Lumeno, which has not answered yet");
    HandOver handOver = LaunchArguments::handOver(request);
    StartWatch::end();
    switch (handOver.state) {
    case HandOver::kHanded:
        LaunchArguments::sayHanded();
        return 0;
    case HandOver::kQuitAsked:
        LaunchArguments::say(QStringLiteral("asked to end before the request was handed over."));
        return 1;
    case HandOver::kRefused:
        LaunchArguments::say(QStringLiteral("the running Lumeno did not take the request."));
        return 1;
    case HandOver::kNotAnswering:
        LaunchArguments::keepAcrossExec(handOver);
        break;
    case HandOver::kNoInstance:
        break;
    }
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QByteArray host = QFile::encodeName(QFileInfo(self).absolutePath() + QLatin1String("/lumeno-host"));
    ::execv(host.constData(), argv);
    LaunchArguments::say(
        QStringLiteral("cannot start %1: %2").arg(QFile::decodeName(host), QString::fromLocal8Bit(std::strerror(errno))));
    return 1;
}
