// Base of the application-modal dialog controllers: centres its window over a parent window
// (or the main window, or the main screen) and runs it modally until a button, or a stop or
// abort from any thread, ends the modal loop. The controller owns its window.
#pragma once

#include <QPointer>
#include <QRect>
#include <QtGlobal>

#include <memory>

class QDialog;
class QWidget;

class ModalWindowController {
public:
    // The loop's result when it was aborted rather than stopped with a code.
    static constexpr qint32 kModalResponseAbort = -1001;

    ModalWindowController();
    virtual ~ModalWindowController();
    ModalWindowController(const ModalWindowController&) = delete;
    ModalWindowController& operator=(const ModalWindowController&) = delete;

    QDialog* window() const { return m_window.get(); }
    // Takes the window over; an earlier one is destroyed.
    void setWindow(std::unique_ptr<QDialog> window);

    // Centres the window when `centering` is on, runs it application-modally, keeps the
    // loop's result in resultCode and hides the window. Called on another thread, the loop
    // runs on the main thread while the caller waits.
    virtual void showWindow();
    qint32 resultCode() const { return m_resultCode; }
    bool centering() const { return m_centering; }
    void setCentering(bool centering) { m_centering = centering; }
    // Not held: cleared when the window goes away.
    QWidget* parentWindow() const { return m_parentWindow.data(); }
    void setParentWindow(QWidget* parent) { m_parentWindow = parent; }
    // Places the window over its reference (Algorithms of centring), raises and activates it.
    void centeringWindow();

    // End the running modal loop; callable from any thread. Outside a loop nothing happens.
    void stopModalWithCode(qint32 code);
    void abortModal();
    bool isRunningModal() const;

    // The window centred over `reference` and kept on `visible`: right and top edges first,
    // then left and top-left corner, so that the left and bottom edges win for a window larger
    // than the visible frame. Qt's top-left coordinates on both sides.
    static QRect centeredFrame(const QRect& reference, const QSize& size, const QRect& visible);
    // The application's main window: the active top-level QMainWindow, else the first visible one.
    static QWidget* applicationMainWindow();

protected:
    // Main thread, once the modal loop runs with the window shown and modal.
    virtual void modalLoopDidStart() { }

private:
    struct State;
    std::unique_ptr<QDialog> m_window;
    std::shared_ptr<State> m_state;
    QPointer<QWidget> m_parentWindow;
    qint32 m_resultCode = 0;
    bool m_centering = false;
};
