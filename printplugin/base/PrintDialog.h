// The window of every print dialog: a title-less dark panel that the user moves by dragging
// its background. Every left mouse press anywhere in it is offered to its send-event delegate
// first (the editable image slot uses this to leave edit mode), then handled as usual.
#pragma once

#include <QDialog>
#include <QPointF>

class QMouseEvent;

class PrintDialogSendEventDelegate {
public:
    virtual ~PrintDialogSendEventDelegate() = default;
    // `target` is the widget the press went to.
    virtual void printDialogWillMouseDown(QWidget* target, QMouseEvent* event) = 0;
};

class PrintDialog : public QDialog {
public:
    explicit PrintDialog(QWidget* parent = nullptr);
    ~PrintDialog() override;

    bool canBecomeKeyWindow() const { return true; }
    PrintDialogSendEventDelegate* sendEventDelegate() const { return m_sendEventDelegate; }
    void setSendEventDelegate(PrintDialogSendEventDelegate* delegate) { m_sendEventDelegate = delegate; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PrintDialogSendEventDelegate* m_sendEventDelegate = nullptr;
    bool m_dragging = false;
    QPointF m_dragOffset;
};
