/*
 * Passes the widget's paint, resize and left-button mouse events to its cell, which holds the
 * value and the geometry. A drag runs from press through moves to release, with m_tracking marking
 * it and m_last keeping the previous point. The cell's bounds must follow the widget's size, since
 * positions are turned into values through them.
 */
#include "addons/viewer/movie/DetailViewMovieSlider.h"

#include <QMouseEvent>
#include <QPainter>

DetailViewMovieSlider::DetailViewMovieSlider(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("oMovieSlider"));
    setFixedHeight(kHeight);
    m_cell.setControlBounds(QRectF(rect()));
}

QSize DetailViewMovieSlider::sizeHint() const
{
    return QSize(200, kHeight);
}

void DetailViewMovieSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_cell.drawWithFrame(&painter);
}

void DetailViewMovieSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_cell.setControlBounds(QRectF(rect()));
}

void DetailViewMovieSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    m_tracking = true;
    m_last = event->position();
    m_cell.startTrackingAt(m_last);
    update();
}

void DetailViewMovieSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    // update only queues a paint, so the paint that follows already sees the value set on the next
    // line.
    update();
    m_cell.continueTracking(m_last, event->position());
    m_last = event->position();
}

void DetailViewMovieSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    m_tracking = false;
    m_cell.stopTracking(m_last, event->position(), true);
    update();
}
