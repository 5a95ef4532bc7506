/*
 * Runs long work on a worker thread while the main thread shows a modal progress window, then
 * reports whether the work finished. runModalWithSelector fills the argument record, starts the
 * worker and enters the modal loop; modalLoopDidStart lets the worker begin, and workerProcedure
 * ends the loop when the work is over. The two threads meet through a Run that both keep alive.
 * Progress setters hop to the main thread to touch widgets, while m_lock guards the indicator
 * values, result object and error state.
 */
#include "common/ui/MessageWindowController.h"

#include "common/ui/MainThreadHop.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/UiText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <thread>

namespace {
constexpr int kIndicatorSteps = 1000;
}

// One run's hand-shake between the main thread and the worker.
struct MessageWindowController::Run {
    // Guards modal, loopOver and waitLoop; done is atomic because it is read and written without
    // this lock.
    std::mutex lock;
    std::condition_variable changed;
    bool modal = false;    // the window is on screen and modal: the work may begin
    bool loopOver = false; // the modal loop has ended (normally because the work returned)
    std::atomic<bool> done { false };
    // Points at a loop on the main thread's stack, so it is set back to null before that loop is
    // destroyed.
    QEventLoop* waitLoop = nullptr;
};

MessageWindowController::MessageWindowController()
{
    // Comes first: the calls below reach the window through messageWindow().
    setWindow(std::make_unique<MessageWindow>());
    m_args.setController(this);
    setCentering(true);
    MessageWindow* window = messageWindow();
    QObject::connect(window->cancelButton(), &QPushButton::clicked, window, [this] { cancelButtonClick(); });
    window->ensurePolished();
    window->adjustSize();
    updateIndicator();
}

MessageWindowController::~MessageWindowController() = default;

MessageWindow* MessageWindowController::messageWindow() const
{
    // The unchecked cast holds only while the installed window is a MessageWindow; do not give
    // this controller another kind of dialog.
    return static_cast<MessageWindow*>(window());
}

int MessageWindowController::runModalWithDelegate(IMessageWindowDelegate* delegate, std::any argument)
{
    return runModalWithSelector(nullptr, delegate, std::move(argument));
}

int MessageWindowController::runModalWithSelector(MessageWindowSelector selector, IMessageWindowDelegate* target,
                                                  std::any argument)
{
    // The record is filled before the worker starts, so the worker can read the selector, delegate
    // and argument without a lock.
    m_args.setSelector(std::move(selector));
    m_args.setDelegate(target);
    m_args.setArgument(std::move(argument));
    m_args.setCanceled(false);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_failed = false;
        m_errorMessage.clear();
    }

    auto run = std::make_shared<Run>();
    // Set before showWindow(), because modalLoopDidStart() finds the run through this member.
    m_run = run;
    std::thread worker([this, run] { workerProcedure(run); });

    showWindow();

    {
        std::lock_guard<std::mutex> guard(run->lock);
        // Wakes a worker still waiting because the window never became modal; without it join()
        // would block forever.
        run->loopOver = true;
    }
    run->changed.notify_all();
    // The loop normally ends because the work returned; if something else ended it, keep the
    // main thread serving the worker's hops until the work is over.
    if (platform::MainThread::isCurrent()) {
        // On another thread this loop is not needed, as the main thread is then free to serve
        // hops. On the main thread, joining at once would deadlock with a worker waiting for a
        // hop.
        while (!run->done.load()) {
            QEventLoop loop;
            {
                std::lock_guard<std::mutex> guard(run->lock);
                run->waitLoop = &loop;
            }
            // done is checked again after the loop is published. If it is still false, the
            // worker's queued quit has yet to be delivered and will arrive inside exec().
            if (!run->done.load())
                loop.exec();
            std::lock_guard<std::mutex> guard(run->lock);
            run->waitLoop = nullptr;
        }
    }
    worker.join();
    m_run.reset();
    // Cancel counts even if the work ran to its end regardless.
    return m_args.canceled() || failed() ? 0 : 1;
}

void MessageWindowController::modalLoopDidStart()
{
    std::shared_ptr<Run> run = m_run;
    if (!run)
        return;
    {
        std::lock_guard<std::mutex> guard(run->lock);
        run->modal = true;
    }
    run->changed.notify_all();
}

void MessageWindowController::workerProcedure(const std::shared_ptr<Run>& run)
{
    bool modal = false;
    {
        std::unique_lock<std::mutex> guard(run->lock);
        // If both flags are set, modal wins: the work still runs although the window has gone, and
        // the caller waits for it.
        run->changed.wait(guard, [&] { return run->modal || run->loopOver; });
        modal = run->modal;
    }
    QString error;
    if (!modal) {
        error = QStringLiteral("the progress window was not shown");
    } else {
        // An exception leaving a std::thread function would terminate the program, so nothing may
        // escape from here.
        try {
            if (m_args.selector())
                m_args.selector()(&m_args);
            else if (IMessageWindowDelegate* delegate = m_args.delegate())
                delegate->messageWindowDoWork(this, &m_args);
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
            if (error.isEmpty())
                error = QStringLiteral("the work failed");
        } catch (...) {
            error = QStringLiteral("the work failed with an unknown exception");
        }
    }
    // Null means success, so each failure path needs a non-null text; an empty what() is replaced
    // above for a usable message.
    if (!error.isNull()) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_failed = true;
        m_errorMessage = error;
    }
    // Both calls are queued from this thread. The first to arrive clears the running flag, so the
    // abort behind it does nothing and code 0 stands.
    stopModalWithCode(0);
    abortModal();
    // Must precede the queued quit, or the main thread could wake, see false and wait again with
    // no further quit coming. The lambda holds its own Run, so it may arrive after the run has
    // ended.
    run->done.store(true);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [run] {
            std::lock_guard<std::mutex> guard(run->lock);
            if (run->waitLoop)
                run->waitLoop->quit();
        },
        Qt::QueuedConnection);
}

void MessageWindowController::setTitle(const QString& title, const QString& message1, const QString& message2)
{
    QVariantMap texts;
    if (!title.isNull())
        texts.insert(QLatin1String(kTitleKey), title);
    if (!message1.isNull())
        texts.insert(QLatin1String(kMessage1Key), message1);
    if (!message2.isNull())
        texts.insert(QLatin1String(kMessage2Key), message2);
    // The map is captured by copy. Null strings were left out of it, while an empty, non-null
    // string clears its text.
    mainthreadhop::call([this, texts] { setMessageFromDictionary(texts); });
}

void MessageWindowController::setMessageFromDictionary(const QVariantMap& texts)
{
    MessageWindow* window = messageWindow();
    if (texts.contains(QLatin1String(kTitleKey)))
        window->setWindowTitle(texts.value(QLatin1String(kTitleKey)).toString());
    if (texts.contains(QLatin1String(kMessage1Key)))
        window->message1()->setText(texts.value(QLatin1String(kMessage1Key)).toString());
    if (texts.contains(QLatin1String(kMessage2Key)))
        window->message2()->setText(texts.value(QLatin1String(kMessage2Key)).toString());
}

void MessageWindowController::showCancelButton(bool show)
{
    // One hop changes both, so the button and close box stay in step.
    mainthreadhop::call([this, show] {
        messageWindow()->cancelButton()->setVisible(show);
        messageWindow()->setCloseBoxVisible(show);
    });
}

void MessageWindowController::showIndicator(bool show)
{
    mainthreadhop::call([this, show] { messageWindow()->indicator()->setVisible(show); });
}

void MessageWindowController::setIndicatorMinValue(double value)
{
    // The inner scope releases m_lock before updateIndicator(), which takes the same non-recursive
    // mutex and would otherwise deadlock.
    mainthreadhop::call([this, value] {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_minValue = value;
        }
        updateIndicator();
    });
}

void MessageWindowController::setIndicatorMaxValue(double value)
{
    mainthreadhop::call([this, value] {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_maxValue = value;
        }
        updateIndicator();
    });
}

void MessageWindowController::setIndicatorCurrentValue(double value)
{
    mainthreadhop::call([this, value] {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_currentValue = value;
        }
        updateIndicator();
    });
}

double MessageWindowController::indicatorMinValue() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_minValue;
}

double MessageWindowController::indicatorMaxValue() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_maxValue;
}

double MessageWindowController::indicatorCurrentValue() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_currentValue;
}

void MessageWindowController::incrementIndicator()
{
    mainthreadhop::call([this] {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_currentValue += 1.0;
        }
        updateIndicator();
        // Paints immediately instead of waiting for the event loop to handle an update.
        messageWindow()->indicator()->repaint();
    });
}

void MessageWindowController::updateIndicator()
{
    double fraction = 0.0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // An empty or reversed range leaves the fraction at 0 and avoids dividing by zero.
        if (m_maxValue > m_minValue)
            fraction = std::clamp((m_currentValue - m_minValue) / (m_maxValue - m_minValue), 0.0, 1.0);
    }
    QProgressBar* bar = messageWindow()->indicator();
    bar->setRange(0, kIndicatorSteps);
    // Adding 0.5 rounds to the nearest step: range 0 to 3 at value 2 gives 667, where plain
    // truncation would give 666.
    bar->setValue(int(fraction * kIndicatorSteps + 0.5));
}

void MessageWindowController::cancelButtonClick()
{
    if (m_cancelButtonAutoDisable)
        messageWindow()->cancelButton()->setEnabled(false);
    // Set before the delegate is called, so it already sees canceled() as true. The window stays
    // until the work returns.
    m_args.setCanceled(true);
    if (IMessageWindowDelegate* delegate = m_args.delegate())
        delegate->messageWindowDidCancel(this, &m_args);
}

// Returns a copy; starting a run does not clear the stored object.
std::any MessageWindowController::resultObject() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_resultObject;
}

void MessageWindowController::setResultObject(std::any object)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_resultObject = std::move(object);
}

bool MessageWindowController::failed() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_failed;
}

QString MessageWindowController::errorMessage() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_errorMessage;
}
