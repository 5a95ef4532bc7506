#include "app/launch/NotAnsweringWindow.h"

#include "app/launch/StartWatch.h"

#include "common/launch/InterprocessMessageSender.h"
#include "common/launch/LocalConnection.h"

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
    const localconnection::ProcessIdentity holder = localconnection::identifyProcess(h.peer);
    if (holder.running && !holder.thisProgram)
        return LaunchArguments::foreignHolderText(h.peer, holder.program, seconds)
            + QStringLiteral(".\n\nThis start goes on as soon as that program lets go of it. It is not ended from "
                             "here: end it yourself if you know it, or quit this start.");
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
        const localconnection::ProcessIdentity holder = localconnection::identifyProcess(handOver.peer);
        if (holder.running && !holder.thisProgram)
            LaunchArguments::say(LaunchArguments::foreignHolderText(handOver.peer, holder.program, before)
                                 + QStringLiteral("; waiting %1 s more.").arg(kWithoutWindowMs / 1000));
        else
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
    // Only a Lumeno is ended from here: whatever else holds the lock is named instead.
    end->setEnabled(handOver.peer > 0 && localconnection::identifyProcess(handOver.peer).thisProgram);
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
    bool ending = false;
    QObject::connect(end, &QPushButton::clicked, &window, [end, text, peer, &ending, &handOver, &waited, before] {
        end->setEnabled(false);
        // Looked at again: the Lumeno may have gone and its process number gone to another program.
        if (!localconnection::identifyProcess(peer).thisProgram) {
            text->setText(waitingText(handOver, before + waited.elapsed() / 1000));
            return;
        }
        ending = true;
        text->setText(QStringLiteral("Ending the Lumeno that does not answer (process %1)…").arg(peer));
        ::kill(pid_t(peer), SIGTERM);
        // One stuck for good does not take its end: it is killed, also when this window has
        // gone by then, while that process is still this Lumeno.
        QTimer::singleShot(kEndGraceMs, QCoreApplication::instance(), [peer] {
            if (processRuns(peer) && localconnection::identifyProcess(peer).thisProgram)
                ::kill(pid_t(peer), SIGKILL);
        });
    });
    auto* tick = new QTimer(&window);
    QObject::connect(tick, &QTimer::timeout, &window, [text, &ending, &handOver, &waited, before] {
        if (!ending)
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
