// The progress window: the work starts only once the window is modal, progress and messages
// from the worker, Cancel and the close box, the auto-disabled Cancel button, an alert from
// the work, work that throws, and a run started from another thread.
#include "ModalHelper.h"

#include "common/ui/AlertPanel.h"
#include "common/ui/MessageUtility.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/MessageWindowController.h"

#include "platform/core/MainThread.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Waits on the worker (at most 10 s) until the user's Cancel has arrived.
bool waitForCancel(MessageWindowWorkerArgument* args)
{
    // The limit turns a Cancel that never arrives into a failed check instead of a test that
    // hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!args->canceled() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Asked once more after the loop, so a Cancel that arrives just as the time runs out still
    // counts.
    return args->canceled();
}

// The fields are atomic because the callback's thread is itself under test: should it come on a
// thread other than the main one, the test can still read the values without a data race.
struct CancelRecorder : IMessageWindowDelegate {
    std::atomic<int> cancels { 0 };
    std::atomic<bool> cancelOnMainThread { false };
    void messageWindowDidCancel(MessageWindowController*, MessageWindowWorkerArgument*) override
    {
        ++cancels;
        cancelOnMainThread = platform::MainThread::isCurrent();
    }
};

} // namespace

TEST(ProgressWindow, WorkStartsOnceTheWindowIsModalAndReportsProgress)
{
    MessageWindowController controller;
    MessageWindow* window = controller.messageWindow();
    controller.setTitle("Saving", "first", "second");
    bool modalWhenWorkBegan = false;
    bool onWorker = false;
    QString title;
    QString line1;
    QString line2;
    int barValue = -1;
    std::any seenArgument;
    int argument = 7;
    // The call blocks until the work has returned, so the work may capture the test's locals by
    // reference and the plain variables it sets can be read afterwards.
    const int result = controller.runModalWithSelector(
        [&](MessageWindowWorkerArgument* args) {
            onWorker = !platform::MainThread::isCurrent();
            seenArgument = args->argument();
            // Widgets may be touched only on the main thread, so the worker sends the question
            // there and waits for the answer. The main thread can serve it because the modal run
            // keeps its event loop going.
            modalWhenWorkBegan = platform::MainThread::call(
                [&] { return QApplication::activeModalWidget() == window && window->isVisible(); });
            controller.setIndicatorMinValue(0);
            controller.setIndicatorMaxValue(4);
            for (int i = 0; i < 3; ++i)
                controller.incrementIndicator();
            controller.setTitle(QString(), "step three", QString());
            // The controller's setters are called straight from the worker, whereas the widgets
            // are read on the main thread. Whatever the setters changed must already show in the
            // widgets when this runs.
            platform::MainThread::call([&] {
                title = window->windowTitle();
                line1 = window->message1()->text();
                line2 = window->message2()->text();
                barValue = window->indicator()->value();
            });
            controller.setResultObject(QStringLiteral("written"));
        },
        nullptr, &argument);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(onWorker);
    EXPECT_TRUE(modalWhenWorkBegan);
    // any_cast needs the exact stored type, so this also checks that the pointer arrived as an
    // int* and not as a copy of the number.
    EXPECT_EQ(std::any_cast<int*>(seenArgument), &argument) << "the caller's argument, handed through";
    EXPECT_EQ(title, QStringLiteral("Saving")) << "a null title leaves the title as it was";
    EXPECT_EQ(line1, QStringLiteral("step three"));
    // The null third argument of the second setTitle() kept this line, just as the null first one
    // kept the title.
    EXPECT_EQ(line2, QStringLiteral("second"));
    EXPECT_DOUBLE_EQ(controller.indicatorCurrentValue(), 3.0);
    // Three steps in a range of 0 to 4 is three quarters. The bar has its own integer scale, so
    // the expected value is taken from its maximum, multiplying before dividing to lose nothing
    // early.
    EXPECT_EQ(barValue, window->indicator()->maximum() * 3 / 4);
    EXPECT_FALSE(window->isVisible()) << "hidden when the work has returned";
    EXPECT_FALSE(controller.isCanceled());
    EXPECT_EQ(std::any_cast<QString>(controller.resultObject()), QStringLiteral("written"));

    // A delegate without work of its own: the window comes and goes, and the run answers 1.
    IMessageWindowDelegate idle;
    EXPECT_EQ(controller.runModalWithDelegate(&idle, {}), 1);
    EXPECT_EQ(std::any_cast<QString>(controller.resultObject()), QStringLiteral("written")) << "kept from the last run";
}

TEST(ProgressWindow, CancelOnlyAsksAndTheRunAnswersZeroEvenWhenTheWorkFinished)
{
    MessageWindowController controller;
    controller.setCancelButtonAutoDisable(true);
    CancelRecorder delegate;
    MessageWindow* window = controller.messageWindow();
    // Armed before the run, because the run blocks this thread; the watch's timer then fires
    // inside the modal loop. The result must be kept in a variable, since the timer dies with it.
    auto watch = modalhelper::whenModal([&](QWidget*) { QTest::mouseClick(window->cancelButton(), Qt::LeftButton); });
    bool visibleAfterCancel = false;
    bool buttonDisabled = false;
    const int result = controller.runModalWithSelector(
        [&](MessageWindowWorkerArgument* args) {
            // A failed ASSERT leaves just this lambda, so the work returns and the run can still
            // end.
            ASSERT_TRUE(waitForCancel(args));
            platform::MainThread::call([&] {
                visibleAfterCancel = window->isVisible();
                buttonDisabled = !window->cancelButton()->isEnabled();
            });
        },
        &delegate, {});
    // The work ran to its end, but the Cancel before it decides the answer: 0, not 1.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(controller.isCanceled());
    EXPECT_TRUE(visibleAfterCancel) << "the window stays until the work returns";
    EXPECT_TRUE(buttonDisabled);
    EXPECT_EQ(delegate.cancels.load(), 1);
    EXPECT_TRUE(delegate.cancelOnMainThread.load());
}

TEST(ProgressWindow, TheCloseBoxEscapeAndReturnOnCancelActAsCancel)
{
    enum Way { CloseBox, Escape, ReturnOnCancel };
    for (const Way way : { CloseBox, Escape, ReturnOnCancel }) {
        MessageWindowController controller;
        MessageWindow* window = controller.messageWindow();
        EXPECT_TRUE(window->isCloseBoxVisible());
        // The action refers to this pass's `way` and `window`, so the watch is made inside the
        // loop and goes away with them.
        auto watch = modalhelper::whenModal([&](QWidget*) {
            if (way == Escape) {
                QTest::keyClick(window, Qt::Key_Escape);
            } else if (way == ReturnOnCancel) {
                window->cancelButton()->setFocus(Qt::TabFocusReason);
                QTest::keyClick(window->cancelButton(), Qt::Key_Return);
            } else {
                window->close();
            }
        });
        bool stillVisible = false;
        const int result = controller.runModalWithSelector(
            [&](MessageWindowWorkerArgument* args) {
                ASSERT_TRUE(waitForCancel(args));
                stillVisible = platform::MainThread::call([&] { return window->isVisible(); });
            },
            nullptr, {});
        EXPECT_EQ(result, 0) << "way " << int(way);
        EXPECT_TRUE(stillVisible) << "the close box never closes the window by itself";
    }

    MessageWindowController hidden;
    hidden.showCancelButton(false);
    // This window has not been shown, so isVisible() would be false for its children in any case.
    // isHidden() tells whether the button itself was hidden.
    EXPECT_TRUE(hidden.messageWindow()->cancelButton()->isHidden());
    EXPECT_FALSE(hidden.messageWindow()->isCloseBoxVisible()) << "no Cancel, no close box";
    hidden.showCancelButton(true);
    EXPECT_TRUE(hidden.messageWindow()->isCloseBoxVisible());
    hidden.showIndicator(false);
    EXPECT_TRUE(hidden.messageWindow()->indicator()->isHidden());
}

TEST(ProgressWindow, AnAlertFromTheWorkAppearsAboveTheWindowAndAnswers)
{
    MessageWindowController controller;
    QWidget* window = controller.messageWindow();
    // The progress window is modal too and comes up first. Without passing it as the one to skip,
    // the watch would spend its single shot on it and the alert would go unanswered.
    auto watch = modalhelper::whenModal(
        [](QWidget* modal) {
            auto* panel = dynamic_cast<AlertPanel*>(modal);
            ASSERT_NE(panel, nullptr);
            QTest::mouseClick(panel->defaultButton(), Qt::LeftButton);
        },
        window);
    int answer = -5;
    bool windowStayed = false;
    const int result = controller.runModalWithSelector(
        [&](MessageWindowWorkerArgument*) {
            // Called on the worker while the progress window's modal run is still going. The call
            // returns once the alert has been answered, and the default button is expected to give
            // 1.
            answer = MessageUtility::showMessageWithID(qint32(0x40000005), window);
            windowStayed = platform::MainThread::call([&] { return window->isVisible(); });
        },
        nullptr, {});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(windowStayed);
}

TEST(ProgressWindow, WorkThatThrowsEndsTheRunWithAnError)
{
    MessageWindowController controller;
    const int result = controller.runModalWithSelector(
        [](MessageWindowWorkerArgument*) { throw std::runtime_error("the disk went away"); }, nullptr, {});
    // A failed run answers 0 just as a cancelled one does, so callers need failed() and
    // isCanceled() to tell the two apart.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(controller.failed());
    EXPECT_EQ(controller.errorMessage(), QStringLiteral("the disk went away"));
    EXPECT_FALSE(controller.isCanceled());
    EXPECT_FALSE(controller.messageWindow()->isVisible());

    // An int carries no what() text, so a handler for std::exception alone would miss it. The run
    // must still end as failed and supply some message of its own.
    const int again = controller.runModalWithSelector([](MessageWindowWorkerArgument*) { throw 42; }, nullptr, {});
    EXPECT_EQ(again, 0);
    EXPECT_TRUE(controller.failed());
    EXPECT_FALSE(controller.errorMessage().isEmpty());

    // The same controller is used again on purpose: the failure left by the last run must not leak
    // into this one.
    EXPECT_EQ(controller.runModalWithSelector([](MessageWindowWorkerArgument*) {}, nullptr, {}), 1);
    EXPECT_FALSE(controller.failed()) << "each run starts clean";
}

TEST(ProgressWindow, ARunStartedFromAnotherThreadShowsTheWindowOnTheMainThread)
{
    MessageWindowController controller;
    // A run answers 0 or 1, so -1 can stand for "not finished yet" in the wait below.
    std::atomic<int> result { -1 };
    std::atomic<bool> workOnThirdThread { false };
    // Despite its name, this is the id of the thread running the test, not of the `caller` thread
    // started below.
    const std::thread::id callerThread = [] {
        return std::this_thread::get_id();
    }();
    std::thread caller([&] {
        const std::thread::id self = std::this_thread::get_id();
        result = controller.runModalWithSelector(
            [&, self](MessageWindowWorkerArgument*) {
                // The work must run neither on the thread that asked for the run nor on the test's
                // own thread, which leaves a separate worker.
                workOnThirdThread = std::this_thread::get_id() != self && std::this_thread::get_id() != callerThread;
                controller.incrementIndicator();
            },
            nullptr, {});
    });
    // This thread has to process events while it waits, as the window is shown from here. Joining
    // first would block the event loop that the run depends on, and neither thread could go on.
    EXPECT_TRUE(modalhelper::pumpUntil([&] { return result.load() != -1; }));
    caller.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_TRUE(workOnThirdThread.load());
    EXPECT_DOUBLE_EQ(controller.indicatorCurrentValue(), 1.0);
}
