// KQVUtility, the scanning program: the scan add-on starts it with one launch-option item
// per argument; it scans through SANE, writes the pages and their list into the save folder
// and starts the application again with the return keyword.
#include "addons/scan/scanutility/ScanUtilityApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KQVUtility"));
    const QString platform = QGuiApplication::platformName();
    const bool unattended = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    ScanUtilityApp run(ScanUtilityOptions::fromArguments(QApplication::arguments().mid(1)), unattended);
    return run.run();
}
