// The reference of the launch benchmark: a Qt window with a menu bar, shown as soon as the
// program runs; it tells when it is shown and quits.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Quit"));
    window.resize(1024, 700);
    window.show();
    std::fprintf(stderr, "main window shown\n");
    std::fflush(stderr);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
