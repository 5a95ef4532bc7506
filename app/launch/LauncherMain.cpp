// The program a user or another application starts. It loads none of the application's
// libraries: it hands the request to a running instance and exits, which takes a few
// milliseconds, and only when none runs does it become the application itself (the host
// program beside it, in this same process).
#include "app/LaunchArguments.h"
#include "app/launch/StartWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

void say(const QString& text)
{
    std::fprintf(stderr, "Lumeno: %s\n", text.toLocal8Bit().constData());
}


} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const LaunchRequest request
        = LaunchArguments::fromArguments(arguments, QDir::currentPath(),
                                         [] { return LaunchArguments::knownFunctions(LaunchArguments::addOnFolder()); });
    if (const auto answered = LaunchArguments::answerWithoutStarting(request))
        return *answered;
    StartWatch::begin("handing the request to the running Lumeno, which has not answered yet");
    const bool handed = LaunchArguments::handOver(request);
    StartWatch::end();
    if (handed) {
        say(QStringLiteral("already running; the request was handed to the running instance."));
        return 0;
    }
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QByteArray host = QFile::encodeName(QFileInfo(self).absolutePath() + QLatin1String("/lumeno-host"));
    ::execv(host.constData(), argv);
    say(QStringLiteral("cannot start %1: %2").arg(QFile::decodeName(host), QString::fromLocal8Bit(std::strerror(errno))));
    return 1;
}
