// KQVUtility, the scanning program: the scan add-on starts it with one launch-option item
// per argument; it scans through SANE, writes the pages and their list into the save folder
// and starts the application again with the return keyword.
#include "addons/scan/scanutility/ScanUtilityApp.h"

#include "platform/core/CommandLine.h"

#include <QApplication>

namespace {

const char* const kUsage =
    "usage: KQVUtility -s=<scan> -p=<save folder> [-y=<list file>] [-f=<source>] [-l=<return tag>]\n"
    "                  [-x=<formats>] [-o=<functions>]\n"
    "       KQVUtility -o=<functions>\n"
    "Scans through SANE into the save folder and opens Lumeno on the pages, or shows the scan settings.\n"
    "The scanning add-on starts it; each option is one argument.\n";

} // namespace

int main(int argc, char** argv)
{
    if (const auto answered = platform::CommandLine::answerStandardOptions("KQVUtility", argc, argv, kUsage))
        return *answered;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KQVUtility"));
    const QString platform = QGuiApplication::platformName();
    const bool unattended = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    ScanUtilityApp run(ScanUtilityOptions::fromArguments(QApplication::arguments().mid(1)), unattended);
    return run.run();
}
