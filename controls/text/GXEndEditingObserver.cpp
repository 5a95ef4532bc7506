/*
 * Watches application events on behalf of one focused control and ends its edit when the user
 * presses or scrolls elsewhere. A control is first scheduled by perform, then observed from start
 * until stop; m_scheduled covers both phases, while m_control is set only during observation. The
 * event filter asks the control for permission, ends the edit and queues the closing notice, and
 * it never consumes the event. Loss of focus takes a second, delayed route to stop.
 */
#include "controls/text/GXEndEditingObserver.h"

#include "controls/text/GXTextField.h"

#include <QAbstractScrollArea>
#include <QWindow>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

GXEndEditingObserver* GXEndEditingObserver::instance()
{
    // Made once, on the first call, which therefore needs an existing QApplication to connect to.
    static GXEndEditingObserver* observer = [] {
        auto* made = new GXEndEditingObserver;
        QObject::connect(qApp, &QApplication::focusChanged, made, &GXEndEditingObserver::focusChanged);
        made->setParent(qApp);
        return made;
    }();
    return observer;
}

void GXEndEditingObserver::perform(QWidget* control)
{
    if (!control || control == m_scheduled)
        return;
    m_scheduled = control;
    // The control may be destroyed before the queued call runs; the guarded pointer then turns
    // that call into nothing.
    QPointer<QWidget> guarded(control);
    QMetaObject::invokeMethod(
        this, [this, guarded] { if (guarded) start(guarded); }, Qt::QueuedConnection);
}

void GXEndEditingObserver::start(QWidget* control)
{
    if (!control || !control->hasFocus()) {
        // Another control may have been scheduled in the meantime, and its entry must survive this
        // one's failed start.
        if (m_scheduled == control)
            m_scheduled = nullptr;
        return;
    }
    m_control = control;

    m_scheduled = control;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    // Moving from one control to another without a stop keeps the filter already installed.
    if (!m_installed) {
        qApp->installEventFilter(this);
        m_installed = true;
    }
}

void GXEndEditingObserver::stop()
{

    if (m_installed) {
        qApp->removeEventFilter(this);
        m_installed = false;
    }
    m_control = nullptr;
    m_scheduled = nullptr;
}

void GXEndEditingObserver::focusChanged(QWidget*, QWidget* now)
{
    if (!m_control)
        return;
    auto* field = qobject_cast<GXTextField*>(m_control.data());
    if (field && field->holdingEditing())
        return;
    if (now == m_control)
        return;
    // A press that moved the focus on its way to its widget is still to come: stop once it
    // has been seen.
    QPointer<QWidget> control = m_control;
    QMetaObject::invokeMethod(
        this,
        [this, control] {
            auto* held = qobject_cast<GXTextField*>(control.data());
            // The state is checked afresh because focus may have returned or another control may
            // have taken over since the call was queued. A destroyed control also leads to stop,
            // which removes the filter.
            if (m_control == control && (!control || !control->hasFocus()) && !(held && held->holdingEditing()))
                stop();
        },
        Qt::QueuedConnection);
}

bool GXEndEditingObserver::outsideEditor(const QPointF& globalPosition) const
{
    // Only the part that shows counts: if a 200-pixel-wide field is scrolled so that its left 120
    // pixels are visible, a press at 150 is outside.
    const QRect visible = m_control->visibleRegion().boundingRect();
    const QRect global(m_control->mapToGlobal(visible.topLeft()), visible.size());
    return !global.contains(globalPosition.toPoint());
}

QWidget* GXEndEditingObserver::targetOf(QObject* watched, const QPointF& global)
{
    if (watched->isWidgetType())
        return static_cast<QWidget*>(watched);
    // A native window is not a widget, so its top-level widget is looked up and asked for the
    // child under the point. The result is null if no top-level widget owns the window.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == watched) {
            QWidget* child = top->childAt(top->mapFromGlobal(global.toPoint()));
            return child ? child : top;
        }
    }
    return nullptr;
}

bool GXEndEditingObserver::eventFilter(QObject* watched, QEvent* event)
{

    // Presses are seen where they first arrive, at the window, before the press moves the
    // keyboard focus; a press sent straight to a widget is seen there.
    if (!m_control || !(watched->isWidgetType() || watched->isWindowType()))
        return false;
    const QEvent::Type type = event->type();

    QPointF global;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
            return false;
        global = mouse->globalPosition();
    } else if (type == QEvent::Wheel) {
        bool inScrollArea = false;
        // A wheel turn matters only if some ancestor of the control is a scroll area; otherwise it
        // leaves the edit alone.
        for (QWidget* w = m_control->parentWidget(); w && !inScrollArea; w = w->parentWidget())
            inScrollArea = qobject_cast<QAbstractScrollArea*>(w) != nullptr;
        if (!inScrollArea)
            return false;
        global = static_cast<QWheelEvent*>(event)->globalPosition();
    } else {
        return false;
    }
    // An event that travels on from the window to the widget, or up the parent chain, is seen
    // once.
    const quint64 stamp = static_cast<QInputEvent*>(event)->timestamp();
    // A press seen at the window and again at a label with the same time, type and position is
    // handled only the first time, so the control is not asked twice.
    if (stamp == m_lastTimestamp && type == m_lastType && global == m_lastGlobal)
        return false;
    m_lastTimestamp = stamp;
    m_lastType = type;
    m_lastGlobal = global;
    if (!outsideEditor(global))
        return false;
    // Kept separately because stop clears m_control, and ending the edit may destroy the control.
    QPointer<QWidget> control = m_control;
    auto* delegate = dynamic_cast<GXTextViewObserverDelegate*>(control.data());
    auto* field = qobject_cast<GXTextField*>(control.data());
    // A press in something belonging to the field, such as a completion list, lies outside its
    // rectangle but does not end the edit.
    if (field && field->isPartOfEditor(targetOf(watched, global)))
        return false;
    const bool mayEnd = !delegate || delegate->textViewObserverWillEndEditing(event);
    if (!mayEnd) {
        // The press goes on to its target; the field keeps its session and gets the focus back.
        if (field)
            field->holdEditingOverFocusLoss();
        return false;
    }
    // Stopping first clears m_control, so focus changes caused by ending the edit are ignored by
    // focusChanged.
    stop();
    if (field)
        field->endEditing();
    else
        control->clearFocus();
    if (delegate) {
        // The original event is gone by the time the queued call runs, so a clone is shared with
        // it. The notice thus comes after the event has been delivered, and is dropped if the
        // control no longer exists.
        std::shared_ptr<QEvent> copy(event->clone());
        QMetaObject::invokeMethod(
            qApp,
            [control, delegate, copy] {
                if (control)
                    delegate->textViewObserverDidEndEditing(copy.get());
            },
            Qt::QueuedConnection);
    }
    return false;
}
