// Shows the shared alert or the progress window over a main window for a few seconds, for
// screenshots under a virtual display (see screenshot.sh). "alert": the two-button question of
// the shared table, asked from a worker thread; "progress": work on a worker thread with
// progress, messages and a Cancel button. Ends by itself and prints the result.
#include "common/ui/AlertPanel.h"
#include "common/ui/MessageUtility.h"
#include "common/ui/MessageWindowController.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Presses the default button of the alert on screen once `seconds` have passed.
void answerAlertAfter(int seconds)
{
    QTimer::singleShot(seconds * 1000, [] {
        if (auto* panel = dynamic_cast<AlertPanel*>(QApplication::activeModalWidget()))
            panel->defaultButton()->click();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("alert");
    const int seconds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Lumeno"));
    auto* label = new QLabel(QStringLiteral("Library"), &main);
    label->setAlignment(Qt::AlignCenter);
    main.setCentralWidget(label);
    main.resize(900, 600);
    main.move(180, 100);
    const bool alone = argc > 3 && QString::fromLocal8Bit(argv[3]) == QLatin1String("alone");
    if (!alone)
        main.show();
    QWidget* parent = alone ? nullptr : &main;

    int result = 0;
    QTimer::singleShot(300, [&] {
        if (mode == QLatin1String("alert")) {
            int answer = 0;
            std::thread worker([&] { answer = MessageUtility::showMessageWithID(qint32(0x40000005), parent); });
            answerAlertAfter(seconds);
            while (answer == 0 && QApplication::activeModalWidget() == nullptr)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            while (QApplication::activeModalWidget())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            worker.join();
            result = answer;
        } else {
            MessageWindowController controller;
            controller.setParentWindow(parent);
            controller.setTitle(QStringLiteral("Saving"), QStringLiteral("Saving pictures as PDF"), QStringLiteral("Page 0 of 40"));
            controller.setIndicatorMinValue(0);
            controller.setIndicatorMaxValue(40);
            const int steps = 40;
            result = controller.runModalWithSelector(
                [&](MessageWindowWorkerArgument* args) {
                    for (int i = 1; i <= steps && !args->canceled(); ++i) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(seconds * 1000 / steps));
                        controller.incrementIndicator();
                        controller.setTitle(QString(), QString(), QStringLiteral("Page %1 of %2").arg(i).arg(steps));
                    }
                },
                nullptr, {});
        }
        QApplication::quit();
    });
    app.exec();
    std::printf("%s result %d\n", qPrintable(mode), result);
    return 0;
}
