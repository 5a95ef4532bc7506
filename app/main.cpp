// The Lumeno program: for now an empty main window that quits cleanly on request.
#include "platform/core/QuitOnSignals.h"
#include "platform/core/TemporaryFolder.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumeno"));
    QApplication::setOrganizationDomain(QStringLiteral("org.lumeno"));
    platform::QuitOnSignals::install();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lumeno"));
    window.resize(1024, 700);
    window.show();

    const int status = QApplication::exec();
    platform::TemporaryFolder::remove();
    return status;
}
