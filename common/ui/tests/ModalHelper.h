// Acting on the next modal window from the main thread's event loop while a test (or a worker
// of the test) waits in a modal run: polls for the window and hands it to the action once.
#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace modalhelper {

// Calls `action` with the first modal widget that appears (or that is not `skip`), once.
inline void whenModal(std::function<void(QWidget*)> action, QWidget* skip = nullptr)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    auto done = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action, skip, done] {
        QWidget* modal = QApplication::activeModalWidget();
        if (*done || !modal || modal == skip || !modal->isVisible())
            return;
        *done = true;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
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
