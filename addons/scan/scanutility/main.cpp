// KQVUtility, the scanning program: the scan add-on starts it with one launch-option item
// per argument; it scans through SANE, writes the pages and their list into the save folder
// and starts the application again with the return keyword.
#include "addons/scan/scanutility/ScanUtilityApp.h"

#include "common/ui/FocusRing.h"
#include "platform/core/CommandLine.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const char* const kUsage =
    "usage: KQVUtility -s=<scan> -p=<save folder> [-y=<list file>] [-f=<source>] [-l=<return tag>]\n"
    "                  [-x=<formats>] [-o=<functions>]\n"
    "       KQVUtility -o=<functions>\n"
    "       KQVUtility -h | --help | --version\n"
    "Scans through SANE into the save folder and opens Lumeno on the pages, or shows the scan settings.\n"
    "The scanning add-on starts it; each option is one argument.\n";

} // namespace

int main(int argc, char** argv)
{
    if (const auto answered = platform::CommandLine::answerStandardOptions("KQVUtility", argc, argv, kUsage))
        return *answered;
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KQVUtility"));
    FocusRing::install();
    // A command line it cannot use is answered in the terminal, on a display too: nothing was
    // started yet that a window would have to explain.
    ScanUtilityOptions options = ScanUtilityOptions::fromArguments(QApplication::arguments().mid(1));
    if (!options.ok())
        return platform::CommandLine::refuse("KQVUtility", options.error().toLocal8Bit().constData(), kUsage);
    const QString platform = QGuiApplication::platformName();
    const bool unattended = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    ScanUtilityApp run(std::move(options), unattended);
    return run.run();
}
