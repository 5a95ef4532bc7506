#include "app/launch/NotAnsweringWindow.h"

#include "app/launch/StartWatch.h"

#include "common/launch/InterprocessMessageSender.h"

#include "platform/core/QuitOnSignals.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

namespace NotAnsweringWindow {

namespace {

// How long a slice of the worker's wait lasts: the longest a quit of this start waits for it.
constexpr int kSliceMs = 250;
// How long an ended instance has to go before it is killed.
constexpr int kEndGraceMs = 3000;

bool processRuns(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

QString waitingText(const HandOver& h, qint64 seconds)
{
    const QString who = h.peer > 0 ? QStringLiteral("A Lumeno is running already (process %1)").arg(h.peer)
                                   : QStringLiteral("A Lumeno is running already");
    return QStringLiteral("%1, but it has not answered for %2 seconds.\n\n"
                          "This start hands your request to it as soon as it answers. You can wait, end that "
                          "Lumeno (what it has not saved is lost) and go on with this start, or quit this start.")
        .arg(who)
        .arg(seconds);
}

} // namespace

void wait(HandOver& handOver, bool withWindow)
{
    if (handOver.state != HandOver::kNotAnswering)
        return;
    QElapsedTimer waited;
    waited.start();
    const qint64 before = LaunchArguments::kAnswerWithinMs / 1000;
    if (!withWindow) {
        LaunchArguments::say(QStringLiteral("the running Lumeno%1 has not answered for %2 s; waiting %3 s more.")
                                 .arg(handOver.peer > 0 ? QStringLiteral(" (process %1)").arg(handOver.peer) : QString())
                                 .arg(before)
                                 .arg(kWithoutWindowMs / 1000));
        while (handOver.state == HandOver::kNotAnswering && waited.elapsed() < kWithoutWindowMs)
            LaunchArguments::continueHandOver(handOver, kSliceMs);
        return;
    }

    // The wait runs on a worker in slices; the window answers meanwhile.
    struct Shared {
        std::atomic<bool> stop {false};
        HandOver result;
    };
    auto shared = std::make_shared<Shared>();
    QDialog window;
    window.setObjectName(QStringLiteral("NotAnsweringWindow"));
    window.setWindowTitle(QStringLiteral("Lumeno is not answering"));
    window.setAccessibleName(window.windowTitle());
    // Above the start window a stuck Lumeno may have left on top of every other, which would
    // cover the buttons.
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QLabel(waitingText(handOver, before), &window);
    text->setObjectName(QStringLiteral("message"));
    text->setWordWrap(true);
    text->setMinimumWidth(420);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    auto* end = new QPushButton(QStringLiteral("End That Lumeno"), &window);
    end->setObjectName(QStringLiteral("endButton"));
    end->setAccessibleName(end->text());
    end->setAutoDefault(false);
    end->setEnabled(handOver.peer > 0);
    auto* quit = new QPushButton(QStringLiteral("Quit"), &window);
    quit->setObjectName(QStringLiteral("quitButton"));
    quit->setAccessibleName(QStringLiteral("Quit this start"));
    quit->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(end);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    QObject::connect(quit, &QPushButton::clicked, &window, &QDialog::reject);

    const qint64 peer = handOver.peer;
    QObject::connect(end, &QPushButton::clicked, &window, [&window, end, text, peer] {
        end->setEnabled(false);
        text->setText(QStringLiteral("Ending the Lumeno that does not answer (process %1)…").arg(peer));
        ::kill(pid_t(peer), SIGTERM);
        // One stuck for good does not take its end: it is killed, also when this window has
        // gone by then.
        QTimer::singleShot(kEndGraceMs, QCoreApplication::instance(), [peer] {
            if (processRuns(peer))
                ::kill(pid_t(peer), SIGKILL);
        });
    });
    auto* tick = new QTimer(&window);
    QObject::connect(tick, &QTimer::timeout, &window, [text, end, &handOver, &waited, before] {
        if (end->isEnabled() || handOver.peer <= 0)
            text->setText(waitingText(handOver, before + waited.elapsed() / 1000));
    });
    tick->start(1000);

    QPointer<QDialog> guard(&window);
    std::thread worker([shared, h = handOver, guard]() mutable {
        while (!shared->stop && h.state == HandOver::kNotAnswering)
            LaunchArguments::continueHandOver(h, kSliceMs);
        shared->result = std::move(h);
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [guard] {
                if (guard)
                    guard->accept();
            }, Qt::QueuedConnection);
    });
    // The window has the handed-over state's sender now: only the worker uses it.
    handOver.sender.reset();
    StartWatch::end();
    window.exec();
    shared->stop = true;
    worker.join();
    handOver = std::move(shared->result);
    if (platform::QuitOnSignals::requested())
        handOver.state = HandOver::kQuitAsked;
}

} // namespace NotAnsweringWindow
