/*
 * Holds the state of one day cell, loads its picture through a shared queue and paints it.
 * setPrimaryImagePath() takes a cached picture at once or queues an operation, whose result
 * arrives in primaryImageOperationDidEnd(). Both ways end in setPrimaryImage(), which tells a
 * picture from a failed one. State changes call the changed callback, and draw() only reads the
 * state.
 */
#include "addons/calendar/views/CalendarDayViewController.h"

#include "addons/calendar/util/CalendarUtility.h"
#include "addons/calendar/views/CalendarColors.h"
#include "addons/calendar/views/CalendarPrimaryImageQueue.h"
#include "common/ui/InterfaceFont.h"

#include <QFont>
#include <QPainter>

// The operation holds a plain pointer to this cell as its delegate, which must be cleared before
// the cell goes.
CalendarDayViewController::~CalendarDayViewController()
{
    detachOperation();
}

CalendarDayViewController* CalendarDayViewController::createDay(quint32 day, const QString& imagePath, int imageCount)
{
    m_day = day;
    // Day 0 is a blank cell and takes neither picture nor count.
    if (day != 0 && !imagePath.isEmpty()) {
        setPrimaryImagePath(imagePath);
        m_imageCount = imageCount;
    }
    return this;
}

void CalendarDayViewController::detachOperation()
{
    if (!m_operation)
        return;
    // The delegate is cleared before cancelling so that no report of the cancelled work reaches
    // the cell. The reset gives up only this cell's share of the operation.
    m_operation->setDelegate(nullptr);
    m_operation->cancel();
    m_operation.reset();
    m_decoding = false;
}

void CalendarDayViewController::setPrimaryImagePath(const QString& path)
{
    // The same path again does nothing, so a picture that failed is not retried by setting its
    // path once more.
    if (path == m_primaryImagePath)
        return;
    m_primaryImagePath = path;
    detachOperation();
    if (path.isEmpty()) {
        // The flag is set before setPrimaryImage() is called, since it decides there whether a
        // null image means "no picture" or "failed".
        m_hasPrimaryImage = false;
        setPrimaryImage(QImage());
        return;
    }
    m_hasPrimaryImage = true;
    bool cached = false;
    const QImage image = m_primaryImageQueue ? m_primaryImageQueue->cachedImage(path, &cached) : QImage();
    // The flag is tested and not the image: a cached null image is a known failure and is shown as
    // one without decoding again.
    if (cached) {
        setPrimaryImage(image);
        return;
    }
    // The old picture is dropped now, so that the new path is never shown with the previous day's
    // image while it decodes.
    m_primaryImage = QImage();
    m_failedPrimaryImage = false;
    if (!m_primaryImageQueue)
        return;
    m_operation = std::make_shared<PrimaryImageOperation>(path);
    // The delegate and the flag are set before queueing, so that an operation that ends quickly
    // finds the cell ready.
    m_operation->setDelegate(this);
    m_decoding = true;
    m_primaryImageQueue->addOperation(m_operation);
    changed();
}

void CalendarDayViewController::setImageCount(int count)
{
    if (count == m_imageCount)
        return;
    m_imageCount = count;
    changed();
}

void CalendarDayViewController::setPrimaryImage(const QImage& image)
{
    if (m_hasPrimaryImage && image.isNull()) {
        m_failedPrimaryImage = true;
        m_primaryImage = QImage();
    } else {
        m_failedPrimaryImage = false;
        m_primaryImage = image;
    }
    changed();
}

void CalendarDayViewController::primaryImageOperationDidEnd(PrimaryImageOperation* operation)
{
    // A late operation may belong to an earlier path; its picture is then ignored and the current
    // operation is kept. The caller must hold the operation during this call, as it is still read
    // after the cell's own share is released.
    const bool current = operation->primaryPath() == m_primaryImagePath;
    if (m_operation.get() == operation) {
        m_operation.reset();
        m_decoding = false;
    }
    if (current)
        setPrimaryImage(operation->primaryImage());
}

void CalendarDayViewController::setSelected(bool selected)
{
    if (selected != m_selected) {
        m_selected = selected;
        changed();
    }
}

void CalendarDayViewController::setFocused(bool focused)
{
    if (focused != m_focused) {
        m_focused = focused;
        changed();
    }
}

void CalendarDayViewController::setMouseOver(bool mouseOver)
{
    if (mouseOver != m_mouseOver) {
        m_mouseOver = mouseOver;
        changed();
    }
}

void CalendarDayViewController::startDrag()
{
    m_dragging = true;
    changed();
}

void CalendarDayViewController::endDrag()
{
    m_dragging = false;
    changed();
}

void CalendarDayViewController::changed()
{
    if (m_changed)
        m_changed();
}

// Relative to the cell's corner, not to the grid. A 100 x 90 cell gives 69 x 59 at (24, 24),
// leaving 7 pixels at the right and bottom. Without a picture the empty rectangle makes
// isImageArea() false and dragImage() null.
QRect CalendarDayViewController::imageRect(const QSize& cellSize) const
{
    if (m_day == 0 || !m_hasPrimaryImage)
        return {};
    return QRect(24, 24, cellSize.width() - 31, cellSize.height() - 31);
}

bool CalendarDayViewController::isImageArea(const QPoint& point, const QSize& cellSize) const
{
    return imageRect(cellSize).contains(point);
}

QImage CalendarDayViewController::dragImage(const QSize& cellSize) const
{
    const QRect rect = imageRect(cellSize);
    if (rect.isEmpty())
        return {};
    // A picture still being decoded also drags as the decode-failed icon, since its image is null.
    if (m_failedPrimaryImage || m_primaryImage.isNull())
        return CalendarUtility::decodeFailedIcon().scaled(rect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return m_primaryImage.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void CalendarDayViewController::draw(QPainter* painter, const QRect& cell) const
{
    const int x = cell.x();
    const int y = cell.y();
    const int w = cell.width();
    const int h = cell.height();
    painter->save();
    if (m_day == 0) {
        painter->fillRect(QRect(x, y, w, 1), CalendarColors::dayCellNormalColor());
        // The vertical line is drawn at the cell's left edge, x.
        if (m_isDrawRightLine)
            painter->fillRect(QRect(x, y, 1, h), CalendarColors::dayCellNormalColor());
        painter->restore();
        return;
    }
    const QColor highlight(58, 110, 190);
    // Selection takes precedence over the mouse highlight; the two are not mixed.
    if (m_selected)
        painter->fillRect(cell.adjusted(1, 1, -1, -1), QColor(highlight.red(), highlight.green(), highlight.blue(), 150));
    else if (m_mouseOver)
        painter->fillRect(cell.adjusted(1, 1, -1, -1), QColor(255, 255, 255, 28));
    painter->setPen(CalendarColors::dayCellNormalColor());
    painter->setBrush(Qt::NoBrush);
    // An outline of one pixel reaches one pixel past the rectangle's size, so w - 1 and h - 1 keep
    // it inside the cell.
    painter->drawRect(QRect(x, y, w - 1, h - 1));
    if (m_hasPrimaryImage) {
        // One pixel larger than the picture on each side: in a cell 100 wide the frame covers 23
        // to 93 and the picture 24 to 92.
        painter->fillRect(QRect(x + 23, y + 23, w - 29, h - 29), CalendarColors::imageFrameColor());
        const QRect image(x + 24, y + 24, w - 31, h - 31);
        // Only the picture area fades during a drag; the frame is already painted, and the opacity
        // is restored before the number and badge.
        if (m_dragging)
            painter->setOpacity(0.5);
        if (!m_primaryImage.isNull()) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(image, m_primaryImage);
        } else if (m_failedPrimaryImage) {
            painter->fillRect(image, QColor(40, 40, 40));
            const QImage icon = CalendarUtility::decodeFailedIcon();
            if (!icon.isNull()) {
                const QSize size = icon.size().scaled(image.size() / 2, Qt::KeepAspectRatio);
                painter->drawImage(QRect(image.center() - QPoint(size.width() / 2, size.height() / 2), size), icon);
            }
        } else {
            // Neither a picture nor a failure yet: a plain dark area stands in until the image
            // arrives.
            painter->fillRect(image, QColor(48, 48, 48));
        }
        painter->setOpacity(1.0);
        const QFont small = interfaceFont(12);
        painter->setFont(small);
        painter->setPen(CalendarColors::smallDayFontColor());
        painter->drawText(QRect(x + 6, y + h - 24, 18, 18), Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_day));
        if ((m_selected || m_mouseOver) && m_imageCount > 0)
            CalendarColors::drawImageCountBadge(painter, QString::number(m_imageCount), image.right(), image.bottom() - 18);
    } else {
        // As large as the cell allows, in the interface's face.
        QFont big = interfaceFont();
        // A third of the height within limits: 90 gives 30, 30 gives the minimum 12, and 300 gives
        // 48.
        big.setPixelSize(std::clamp(h / 3, 12, 48));
        painter->setFont(big);
        painter->setPen(CalendarColors::bigDayFontColor());
        painter->drawText(cell, Qt::AlignCenter, QString::number(m_day));
    }
    if (m_focused) {
        // Drawn last to lie over the picture. The badge may have left antialiasing on, and the
        // inset keeps the two-pixel pen within the cell.
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(highlight.lighter(130), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(cell.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}
