/*
 * Turns the desktop's Close key into a queued request that closes the top-level window holding the
 * widget the key was sent to.
 */
#include "app/window/CloseWindowKey.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

void CloseWindowKey::install()
{
    qApp->installEventFilter(new CloseWindowKey(qApp));
}

bool CloseWindowKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Close))
        return false;
    // Qt sends the key to the QWindow first, which is no widget: it passes here and is caught when
    // it comes to the widget.
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* window = widget ? widget->window() : nullptr;
    if (!window || qobject_cast<QMainWindow*>(window) || qobject_cast<QMessageBox*>(window))
        return false;
    // After the key's own handling: a dialog's exec() returns from its own loop, not inside it.
    QPointer<QWidget> target(window);
    // With the window as the timer's context, the call is dropped if the window is deleted first.
    QTimer::singleShot(0, window, [target] {
        if (auto* dialog = qobject_cast<QDialog*>(target.data()))
            dialog->reject();
        else if (target)
            target->close();
    });
    return true;
}
