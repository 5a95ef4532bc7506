#include "addons/scan/main/ScanDetailModeView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ScanDetailModeView::ScanDetailModeView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(200, 150);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(palette);
}

void ScanDetailModeView::setPage(const QImage& upright, const QRectF& trimming, const QString& caption)
{
    m_upright = upright;
    m_kept = trimming.isEmpty() ? QRectF(upright.rect()) : (trimming & QRectF(upright.rect()));
    m_frame = m_kept;
    m_caption = caption;
    update();
}

void ScanDetailModeView::setTrimming(bool trimming)
{
    m_trimming = trimming;
    m_frame = m_kept;
    update();
}

void ScanDetailModeView::setScale(double scale)
{
    m_scale = scale;
    update();
}

void ScanDetailModeView::setTrimmingFrame(const QRectF& frame)
{
    m_frame = frame & QRectF(m_upright.rect());
    update();
}

QRectF ScanDetailModeView::imageArea() const
{
    const QRectF shown = m_trimming ? QRectF(m_upright.rect()) : m_kept;
    if (shown.isEmpty())
        return {};
    const QRectF room = QRectF(rect()).adjusted(12, 12, -12, -32);
    double scale = m_scale;
    if (scale <= 0)
        scale = std::min(room.width() / shown.width(), room.height() / shown.height());
    const QSizeF size = shown.size() * scale;
    return QRectF(room.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QPointF ScanDetailModeView::toImage(const QPointF& point) const
{
    const QRectF area = imageArea();
    if (area.isEmpty())
        return {};
    return QPointF((point.x() - area.left()) * m_upright.width() / area.width(),
                   (point.y() - area.top()) * m_upright.height() / area.height());
}

void ScanDetailModeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = imageArea();
    if (!m_upright.isNull() && !area.isEmpty()) {
        const QRectF source = m_trimming ? QRectF(m_upright.rect()) : m_kept;
        painter.drawImage(area, m_upright, source);
        if (m_trimming) {
            const double sx = area.width() / m_upright.width(), sy = area.height() / m_upright.height();
            const QRectF frame(area.left() + m_frame.left() * sx, area.top() + m_frame.top() * sy, m_frame.width() * sx,
                               m_frame.height() * sy);
            QPainterPath outside;
            outside.addRect(area);
            QPainterPath inside;
            inside.addRect(frame);
            painter.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 128));
            painter.setPen(QPen(QColor(255, 200, 0), 2));
            painter.drawRect(frame);
        }
    }
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, height() - 28, width(), 24), Qt::AlignCenter, m_caption);
}

void ScanDetailModeView::mousePressEvent(QMouseEvent* event)
{
    if (!m_trimming)
        return;
    m_pressed = toImage(event->position());
}

void ScanDetailModeView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_trimming || !(event->buttons() & Qt::LeftButton))
        return;
    setTrimmingFrame(QRectF(m_pressed, toImage(event->position())).normalized());
}
