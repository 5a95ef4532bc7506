// NyraDownLoadAPP: started with "--prdt <album parameter file>", downloads that album and
// starts the application on it, then quits.
#include "online/album/nyra/NyraDownLoadAPPAppDelegate.h"
#include "online/album/plugin/RalvoPlumetContentsPluginDownloadCtrlView.h"

#include <QApplication>
#include <QLockFile>

#include <csignal>

int main(int argc, char** argv)
{
    // Started detached, it may outlive whoever held its output: a closed pipe must not end it.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    QString prdt;
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--prdt"));
    if (at >= 0 && at + 1 < arguments.size())
        prdt = arguments[at + 1];
    if (prdt.isNull())
        return 0;
    // Held for the whole run: the browser side starts no second download meanwhile.
    const QString folder = AlbumParameters::parameterFolder();
    QLockFile lock(lmqplugin::downloaderLockPath(folder));
    if (folder.isEmpty() || !lock.tryLock(0))
        return 1;
    NyraDownLoadAPPAppDelegate::handleAEStartApplication(prdt);
    return 0;
}
