/*
 * Shows one picture centred above a caption and turns mouse drags and arrow keys into a trimming
 * frame. The frame is kept in picture pixels: imageArea() gives the place of the picture in the
 * widget for painting, and toImage() goes the other way for the mouse. Drags and keys both end in
 * setTrimmingFrame(), which clips the frame, renews its spoken description and repaints. m_kept is
 * the trimming handed in by setPage(), while m_frame is the working copy that the user changes.
 */
#include "addons/scan/main/ScanDetailModeView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

ScanDetailModeView::ScanDetailModeView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(200, 150);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(palette);
    setAccessibleName(tr("Trimming frame"));
}

void ScanDetailModeView::setPage(const QImage& upright, const QRectF& trimming, const QString& caption)
{
    m_upright = upright;
    // An empty trimming stands for the whole picture, and one that reaches over the edge is cut:
    // in a picture of 100 × 80, (60, 0, 80 × 40) becomes (60, 0, 40 × 40).
    m_kept = trimming.isEmpty() ? QRectF(upright.rect()) : (trimming & QRectF(upright.rect()));
    m_frame = m_kept;
    m_caption = caption;
    describeFrame();
    update();
}

void ScanDetailModeView::setTrimming(bool trimming)
{
    m_trimming = trimming;
    // The working frame starts again from the kept trimming on entering and on leaving, so a frame
    // that was not applied does not survive.
    m_frame = m_kept;
    // Only the frame takes keys, so Tab passes the view by outside the trimming.
    setFocusPolicy(trimming ? Qt::StrongFocus : Qt::NoFocus);
    describeFrame();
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
    describeFrame();
    update();
}

QString ScanDetailModeView::frameText() const
{
    if (!m_trimming || m_upright.isNull())
        return {};
    return tr("Keeps %1 × %2 of %3 × %4 pixels, from %5, %6")
        .arg(qRound(m_frame.width()))
        .arg(qRound(m_frame.height()))
        .arg(m_upright.width())
        .arg(m_upright.height())
        .arg(qRound(m_frame.left()))
        .arg(qRound(m_frame.top()));
}

void ScanDetailModeView::describeFrame()
{
    setAccessibleDescription(frameText());
}

QRectF ScanDetailModeView::imageArea() const
{
    // While trimming, the whole picture is shown so that the frame can also be made larger than
    // the present trimming.
    const QRectF shown = m_trimming ? QRectF(m_upright.rect()) : m_kept;
    if (shown.isEmpty())
        return {};
    // The wider margin at the bottom leaves room for the caption, which paintEvent() draws in the
    // last 28 pixels.
    const QRectF room = QRectF(rect()).adjusted(12, 12, -12, -32);
    double scale = m_scale;
    // The smaller ratio keeps both sides inside. A room of 176 × 106 and a picture of 352 × 424
    // give 0.5 and 0.25, so the picture is drawn at 88 × 106.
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
    // This holds only while the area shows the whole picture, as it does in the trimming mode. The
    // point may lie outside the picture; setTrimmingFrame() clips what comes of it.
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
            // Darkens what the trimming would cut away: the picture's area with the frame taken
            // out.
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
    // Normalizing allows a drag in either direction: from (50, 40) to (10, 20) it gives the frame
    // (10, 20, 40 × 20).
    setTrimmingFrame(QRectF(m_pressed, toImage(event->position())).normalized());
}

void ScanDetailModeView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (!m_trimming || m_upright.isNull() || !(key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A step of a fiftieth of the picture, a pixel with Alt.
    const bool fine = event->modifiers() & Qt::AltModifier;
    // A picture 2000 pixels wide moves by 40; one narrower than 50 would move by less than a
    // pixel, hence the lower bound of 1.
    const double dx = fine ? 1 : std::max(1.0, m_upright.width() / 50.0);
    const double dy = fine ? 1 : std::max(1.0, m_upright.height() / 50.0);
    const double x = key == Qt::Key_Left ? -dx : key == Qt::Key_Right ? dx : 0;
    const double y = key == Qt::Key_Up ? -dy : key == Qt::Key_Down ? dy : 0;
    const QRectF picture(m_upright.rect());
    QRectF frame = m_frame;
    if (event->modifiers() & Qt::ShiftModifier) {
        // The right and bottom edges move; the frame keeps at least a step each way.
        frame.setWidth(std::clamp(frame.width() + x, std::min(dx, picture.width()), picture.width() - frame.left()));
        frame.setHeight(std::clamp(frame.height() + y, std::min(dy, picture.height()), picture.height() - frame.top()));
    } else {
        // The frame stops at the edge with its size intact instead of being clipped smaller. In a
        // picture 1000 wide, a frame 100 wide at 890 with a step of 20 stops at 900, not 910.
        frame.moveLeft(std::clamp(frame.left() + x, 0.0, picture.width() - frame.width()));
        frame.moveTop(std::clamp(frame.top() + y, 0.0, picture.height() - frame.height()));
    }
    setTrimmingFrame(frame);
    event->accept();
}
