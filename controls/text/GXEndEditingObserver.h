// The end-of-editing observer behind GXTextField::observeEndEditing: an application-wide
// event filter for one control at a time. A press (or, inside a scroll area, a wheel turn)
// outside the control's visible text asks the control whether editing may end, ends it, lets
// the event reach its target and then tells the control. It stops when the control loses the
// keyboard focus or goes away.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class GXEndEditingObserver : public QObject {
    Q_OBJECT
public:
    static GXEndEditingObserver* instance();

    QWidget* observingControl() const { return m_scheduled; }
    // Schedules the observer for `control` unless it is the one already scheduled.
    void perform(QWidget* control);
    // Starts observing `control` now (normally from the scheduled call).
    void start(QWidget* control);
    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GXEndEditingObserver() = default;
    bool outsideEditor(const QPointF& globalPosition) const;
    void focusChanged(QWidget* old, QWidget* now);
    static QWidget* targetOf(QObject* watched, const QPointF& global);

    QPointer<QWidget> m_scheduled;
    QPointer<QWidget> m_control;
    bool m_installed = false;
    quint64 m_lastTimestamp = ~quint64(0);
    int m_lastType = 0;
    QPointF m_lastGlobal;
};
