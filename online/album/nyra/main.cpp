// NyraDownLoadAPP: started with "--prdt <album parameter file>", downloads that album and
// starts the application on it, then quits.
#include "online/album/DesktopSession.h"
#include "online/album/nyra/NyraDownLoadAPPAppDelegate.h"
#include "online/album/plugin/RalvoPlumetContentsPluginDownloadCtrlView.h"

#include "platform/core/CommandLine.h"
#include "platform/core/QuitOnSignals.h"

#include <QApplication>
#include <QLockFile>

#include <csignal>

namespace {

const char* const kUsage =
    "usage: NyraDownLoadAPP --prdt <album parameter file>\n"
    "Downloads the web album the file names and opens Lumeno on it.\n";

} // namespace

int main(int argc, char** argv)
{
    if (const auto answered = platform::CommandLine::answerStandardOptions("NyraDownLoadAPP", argc, argv, kUsage))
        return *answered;
    // Started detached, it may outlive whoever held its output: a closed pipe must not end it.
    std::signal(SIGPIPE, SIG_IGN);
    if (!DesktopSession::hasDisplay())
        return DesktopSession::refuseWithoutDisplay("NyraDownLoadAPP");
    QApplication app(argc, argv);
    // SIGTERM (the session ending) stops the download, which then cleans up after itself.
    platform::QuitOnSignals::install();
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--prdt"));
    if (at < 0 || at + 1 >= arguments.size())
        return platform::CommandLine::refuse("NyraDownLoadAPP", "--prdt and a file are needed", kUsage);
    const QString prdt = arguments[at + 1];
    // Held for the whole run: the browser side starts no second download meanwhile.
    const QString folder = AlbumParameters::parameterFolder();
    QLockFile lock(lmqplugin::downloaderLockPath(folder));
    if (folder.isEmpty() || !lock.tryLock(0))
        return 1;
    NyraDownLoadAPPAppDelegate::handleAEStartApplication(prdt);
    // A download stopped by a signal did not do its work.
    return platform::QuitOnSignals::wasAsked() ? 1 : 0;
}
