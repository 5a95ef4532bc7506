#include "common/ui/ModalWindowController.h"

#include "common/ui/MainThreadHop.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QWindow>
#include <QMainWindow>
#include <QMetaObject>
#include <QScreen>
#include <QTimer>

#include <atomic>

struct ModalWindowController::State {
    // Set while the loop runs; the first stop or abort clears it, so that an abort queued
    // behind a stop cannot overwrite the stop's code before exec() has returned.
    std::atomic<bool> running { false };
    // Counts the loops run; a stop sent from another thread names the loop it was meant for,
    // so that one still queued when its loop has ended cannot end the next one.
    std::atomic<quint64> loop { 0 };
    QPointer<QDialog> window;
};

ModalWindowController::ModalWindowController()
    : m_state(std::make_shared<State>())
{
}

ModalWindowController::~ModalWindowController()
{
    m_state->window = nullptr;
}

void ModalWindowController::setWindow(std::unique_ptr<QDialog> window)
{
    m_window = std::move(window);
    m_state->window = m_window.get();
}

void ModalWindowController::showWindow()
{
    if (!platform::MainThread::isCurrent()) {
        mainthreadhop::call([this] { showWindow(); });
        return;
    }
    if (!m_window) {
        m_resultCode = 0;
        return;
    }
    if (m_centering)
        centeringWindow();
    // The window system keeps the window above the one it belongs to (a maximised main window
    // would otherwise cover it); ownership stays with this controller.
    QWidget* owner = m_parentWindow ? m_parentWindow->window() : applicationMainWindow();
    if (owner && owner != m_window.get() && owner->isVisible()) {
        m_window->winId();
        if (QWindow* handle = m_window->windowHandle())
            handle->setTransientParent(owner->windowHandle());
    }
    m_window->setWindowModality(Qt::ApplicationModal);
    ++m_state->loop;
    m_state->running = true;
    std::shared_ptr<State> state = m_state;
    QTimer::singleShot(0, m_window.get(), [this, state] {
        if (state->running)
            modalLoopDidStart();
    });
    const int code = m_window->exec();
    m_state->running = false;
    m_resultCode = code;
    m_window->hide();
}

void ModalWindowController::centeringWindow()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect reference;
    if (QWidget* parent = m_parentWindow.data())
        reference = parent->window()->frameGeometry();
    else if (QWidget* main = applicationMainWindow())
        reference = main->frameGeometry();
    else if (screen)
        reference = screen->availableGeometry();
    QSize size;
    if (m_window) {
        if (!m_window->isVisible()) {
            // The size it will have on screen: polished, with its layout's constraints applied.
            m_window->ensurePolished();
            if (QLayout* layout = m_window->layout())
                layout->activate();
            if (!m_window->testAttribute(Qt::WA_Resized))
                m_window->adjustSize();
        }
        size = m_window->frameGeometry().size();
        if (!m_window->isVisible()) {
            // The frame the window system will add, where it can tell before the window is shown.
            // The window is made there, near where it goes: made where it stands now and moved
            // while hidden, it may never hear of the move from the window system, and the
            // pop-ups it opens would place themselves by its old place.
            m_window->move(centeredFrame(reference, size, screen ? screen->availableGeometry() : QRect()).topLeft());
            m_window->winId();
            if (QWindow* handle = m_window->windowHandle()) {
                const QMargins margins = handle->frameMargins();
                size = m_window->size().grownBy(margins);
            }
        }
    }
    const QRect visible = screen ? screen->availableGeometry() : QRect();
    if (!m_window)
        return;
    // A window larger than the screen (a small screen at a high scale) gets as small as its
    // contents allow.
    if (!visible.isEmpty() && (size.width() > visible.width() || size.height() > visible.height())) {
        const QSize frame = size - m_window->size();
        m_window->resize((visible.size() - frame).boundedTo(m_window->size()));
        size = m_window->size() + frame;
    }
    m_window->move(centeredFrame(reference, size, visible).topLeft());
    m_window->update();
    m_window->raise();
    m_window->activateWindow();
}

QRect ModalWindowController::centeredFrame(const QRect& reference, const QSize& size, const QRect& visible)
{
    const int w = size.width();
    const int h = size.height();
    int x = reference.x() + (reference.width() - w) / 2;
    int y = reference.y() + (reference.height() - h) / 2;
    const int visibleRight = visible.x() + visible.width();
    const int visibleBottom = visible.y() + visible.height();
    if (x + w > visibleRight)
        x = visibleRight - w;
    if (y < visible.y())
        y = visible.y();
    if (x < visible.x())
        x = visible.x();
    if (y + h > visibleBottom)
        y = visibleBottom - h;
    return QRect(x, y, w, h);
}

QWidget* ModalWindowController::applicationMainWindow()
{
    if (auto* active = qobject_cast<QMainWindow*>(QApplication::activeWindow()))
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && qobject_cast<QMainWindow*>(widget))
            return widget;
    }
    return nullptr;
}

void ModalWindowController::stopModalWithCode(qint32 code)
{
    std::shared_ptr<State> state = m_state;
    if (platform::MainThread::isCurrent()) {
        if (state->window && state->running.exchange(false))
            state->window->done(code);
        return;
    }
    if (!state->running.load())
        return;
    const quint64 loop = state->loop.load();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [state, code, loop] {
            if (state->window && state->loop.load() == loop && state->running.exchange(false))
                state->window->done(code);
        },
        Qt::QueuedConnection);
}

void ModalWindowController::abortModal()
{
    stopModalWithCode(kModalResponseAbort);
}

bool ModalWindowController::isRunningModal() const
{
    return m_state->running.load();
}
