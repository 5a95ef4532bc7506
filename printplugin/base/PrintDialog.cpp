/*
 * Paints the frameless window and handles the mouse in two ways: an application-wide filter shows
 * left presses to the delegate first, and presses that reach the window itself start a drag.
 */
#include "printplugin/base/PrintDialog.h"

#include "common/ui/GXSettingDialogView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

PrintDialog::PrintDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PrintDialog"));
    setAttribute(Qt::WA_TranslucentBackground, false);
    // Presses on child widgets reach the delegate through the application's filter.
    qApp->installEventFilter(this);
}

PrintDialog::~PrintDialog()
{
    // qApp is null once the application object is gone.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool PrintDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The filter also sees presses sent to objects such as QWindow, which must not be cast to
    // QWidget.
    if (event->type() == QEvent::MouseButtonPress && m_sendEventDelegate && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && widget->window() == this)
            m_sendEventDelegate->printDialogWillMouseDown(widget, mouse);
    }
    return QDialog::eventFilter(watched, event);
}

void PrintDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GXSettingDialogView::drawBackground(painter, QRectF(rect()));
}

void PrintDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragOffset = event->globalPosition() - QPointF(frameGeometry().topLeft());
    }
    QDialog::mousePressEvent(event);
}

void PrintDialog::mouseMoveEvent(QMouseEvent* event)
{
    // Pressed at (130, 220) with the frame at (100, 200), the offset is (30, 20); moving to (150,
    // 250) puts the window at (120, 230).
    if (m_dragging)
        move((event->globalPosition() - m_dragOffset).toPoint());
    QDialog::mouseMoveEvent(event);
}

void PrintDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}
