/*
 * Runs a blocking printer call on a std::thread while a local event loop keeps the main thread
 * answering, then returns the call's result. The work and the Cancel handler each hold a copy of
 * one PrinterWait, so the copies have to share their cancel state. The worker stores its result,
 * marks itself done and posts a quit to the loop; the caller then joins it. The current window is
 * kept in a file-level pointer, saved before the call and put back after it.
 */
#include "printengine/mac/OMRAPrinterWait.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Atomic because run() reads it on whatever thread calls it.
std::atomic_int g_timeoutMsec {platform::print::PrinterWait::kDefaultTimeoutMsec};
QPointer<QProgressDialog> g_window;

// Only so long may a call go without a word before the window appears.
constexpr int kWindowDelayMsec = 400;

bool onWidgetMainThread()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance())
        && QThread::currentThread() == QCoreApplication::instance()->thread();
}

QWidget* ownerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

int OMRAPrinterWait::timeoutMsec()
{
    return g_timeoutMsec.load();
}

void OMRAPrinterWait::setTimeoutMsec(int msec)
{
    // Zero or a negative value restores the default, so 0 works as a reset.
    g_timeoutMsec.store(msec > 0 ? msec : platform::print::PrinterWait::kDefaultTimeoutMsec);
}

QProgressDialog* OMRAPrinterWait::currentWindow()
{
    return g_window.data();
}

int OMRAPrinterWait::run(const QString& text, const Work& work, QProgressDialog* panel)
{
    platform::print::PrinterWait wait;
    wait.timeoutMsec = timeoutMsec();
    // Calling an empty std::function would throw, so empty work counts as result 0.
    if (!work)
        return 0;
    if (!onWidgetMainThread())
        return work(wait);

    // Shared with the worker, which may finish after this frame has begun to unwind.
    struct Run {
        std::atomic_bool done {false};
        int result = 0;
    };
    auto run = std::make_shared<Run>();
    QEventLoop loop;
    QPointer<QEventLoop> quit(&loop);

    std::unique_ptr<QProgressDialog> own;
    QProgressDialog* window = panel;
    if (!window) {
        own = std::make_unique<QProgressDialog>(text, QApplication::translate("OMRAPrinterWait", "Cancel"), 0, 0,
                                                ownerWindow());
        own->setObjectName(QStringLiteral("OMRAPrinterWaitWindow"));
        own->setWindowTitle(QApplication::translate("OMRAPrinterWait", "Printer"));
        own->setWindowModality(Qt::ApplicationModal);
        own->setAutoReset(false);
        own->setAutoClose(false);
        own->setMinimumDuration(0);
        own->hide();
        window = own.get();
    } else {
        window->setLabelText(text);
    }
    // Events go on during the loop, so a handler may start a second call; the inner one ends first
    // and hands the outer one its window back.
    const QPointer<QProgressDialog> previous = g_window;
    g_window = window;
    const QString stopping = QApplication::translate("OMRAPrinterWait", "Stopping…");
    const QMetaObject::Connection cancelled = QObject::connect(window, &QProgressDialog::canceled, [wait, window, stopping] {
        wait.requestCancel();
        window->setLabelText(stopping);
    });
    // A panel that was cancelled before the call began stops it at once.
    if (window->wasCanceled())
        wait.requestCancel();
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, window, [window] {
        window->show();
        window->raise();
    });
    // Only a window made here needs the delay; a caller's panel is already on screen.
    if (own)
        show.start(kWindowDelayMsec);

    std::thread worker([run, work, wait, quit] {
        run->result = work(wait);
        run->done = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [quit] {
                if (quit)
                    quit->quit();
            },
            Qt::QueuedConnection);
    });
    // A quit before exec() would be lost. If the worker ends after this check, its quit waits in
    // the main thread's queue until the loop runs.
    if (!run->done)
        loop.exec();
    // After the join the result can be read without a race, and a thread still joinable at
    // destruction would end the program.
    worker.join();
    // The quit hop may still be queued: it finds the loop gone and does nothing.
    QObject::disconnect(cancelled);
    show.stop();
    g_window = previous;
    return run->result;
}
