// Acting on the next modal window from the main thread's event loop while a test (or a worker
// of the test) waits in a modal run: polls for the window and hands it to the action once.
#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace modalhelper {

// Calls its action with the first modal widget that appears (or that is not `skip`), once,
// for as long as it lives: an action that captures a test's locals never runs after the
// test, even when no window appeared.
class [[nodiscard]] ModalWatch {
public:
    ModalWatch(std::function<void(QWidget*)> action, QWidget* skip)
        : m_timer(std::make_unique<QTimer>())
        , m_fired(std::make_shared<bool>(false))
    {
        QTimer* timer = m_timer.get();
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action), skip, fired = m_fired] {
            QWidget* modal = QApplication::activeModalWidget();
            if (*fired || !modal || modal == skip || !modal->isVisible())
                return;
            *fired = true;
            timer->stop();
            action(modal);
        });
        timer->start();
    }
    ModalWatch(ModalWatch&&) = default;
    ModalWatch& operator=(ModalWatch&&) = default;
    ~ModalWatch() = default;

    bool fired() const { return *m_fired; }

private:
    std::unique_ptr<QTimer> m_timer;
    std::shared_ptr<bool> m_fired;
};

inline ModalWatch whenModal(std::function<void(QWidget*)> action, QWidget* skip = nullptr)
{
    return ModalWatch(std::move(action), skip);
}

// Presses Return, as a person does, at the next modal window: on the widget in it that has the
// keys, else on the window.
inline ModalWatch returnAtNextModal()
{
    return whenModal([](QWidget* modal) {
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus && modal->isAncestorOf(focus) ? focus : modal;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    });
}

// Runs the event loop until `condition` holds or `ms` pass; answers the condition.
inline bool pumpUntil(const std::function<bool()>& condition, int ms = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

} // namespace modalhelper
