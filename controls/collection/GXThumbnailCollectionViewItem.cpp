/*
 * Lays out and paints one thumbnail cell: a strip for the name is taken off the bottom of the view
 * size, the picture is fitted into the box above it, and selection, dragging and painting work
 * from those areas. When the cell is placed in a row it asks its object for a picture made for
 * that box; painting then draws whatever the object holds at that moment. The scaled pixmap and
 * the shortened name are kept between paints beside the values they were made from, and are remade
 * when those differ.
 */
#include "controls/collection/GXThumbnailCollectionViewItem.h"

#include "common/ui/InterfaceFont.h"
#include "controls/collection/GXCollectionColors.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"
#include "controls/collection/GXThumbnailDecorations.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

GXThumbnailCollectionViewItem::GXThumbnailCollectionViewItem(const QSizeF& viewSize)
    : GXCollectionViewItem(viewSize)
{
}

// The size is stored as given: a hidden name takes nothing off it here, whereas showThumbnailLabel
// does change the height.
GXThumbnailCollectionViewItem::GXThumbnailCollectionViewItem(const QSizeF& viewSize, bool labelShown)
    : GXCollectionViewItem(viewSize)
    , m_labelShown(labelShown)
{
}

QFont GXThumbnailCollectionViewItem::labelFont()
{
    return interfaceFont(11);
}

// The 3 is added after the font's height is rounded up: 14.2 gives 15 + 3 = 18, which is also the
// minimum, and 17.5 gives 18 + 3 = 21.
double GXThumbnailCollectionViewItem::labelHeight()
{
    return std::max(kLabelHeight, std::ceil(QFontMetricsF(labelFont()).height()) + 3);
}

// Keeps the picture's box as tall as it was, since the cell changes by just the room the name
// takes. With an 18 point line a 140 point cell becomes 118 without its name and 140 again with
// it. The early return keeps a repeated call from moving the height twice.
bool GXThumbnailCollectionViewItem::showThumbnailLabel(bool show)
{
    if (show == m_labelShown)
        return false;
    const QSizeF size = viewSize();
    const double space = labelSpaceShown();
    setViewSize(QSizeF(size.width(), std::max(0.0, size.height() + (show ? space : -space))));
    m_labelShown = show;
    return true;
}

bool GXThumbnailCollectionViewItem::isLabelShown() const
{
    const std::optional<bool> hidden = objectHidesLabel();
    return hidden ? !*hidden : m_labelShown;
}

std::unique_ptr<GXCollectionViewItem> GXThumbnailCollectionViewItem::copy() const
{
    return std::make_unique<GXThumbnailCollectionViewItem>(viewSize());
}

// Null both without an object and with one of another class, so callers test the result before
// using it.
GXThumbnailCollectionViewItemObject* GXThumbnailCollectionViewItem::thumbnailObject() const
{
    return dynamic_cast<GXThumbnailCollectionViewItemObject*>(representedObject().get());
}

QString GXThumbnailCollectionViewItem::labelText() const
{
    const GXThumbnailCollectionViewItemObject* object = thumbnailObject();
    return object ? QFileInfo(object->filePath()).fileName() : QString();
}

// Two points larger than the name's line above and below: with an 18 point line the field is 22
// high, starts 20 above the cell's bottom and ends 2 below it.
QRectF GXThumbnailCollectionViewItem::labelFieldFrame(const QRectF& cellFrame)
{
    const double height = labelHeight() + 4;
    return QRectF(cellFrame.left(), cellFrame.bottom() - height + 2, cellFrame.width(), height);
}

// The static form of imageBox, which has no object to ask and so counts the name as shown. A cell
// lower than the name's room still gets a box 1 point high, never an empty or negative one.
QRectF GXThumbnailCollectionViewItem::imageBoxOf(const QSizeF& size)
{
    return QRectF(0, 0, size.width(), std::max(1.0, size.height() - labelSpaceShown()));
}

// imageBoxOf takes the whole width, so the difference comes to 0 here; working it out from the box
// keeps the two in step if the box is ever given side margins.
double GXThumbnailCollectionViewItem::imagePaddingOf(const GXCollectionViewItem* prototype)
{
    if (!prototype)
        return 0.0;
    const QSizeF size = prototype->viewSize();
    return size.width() - imageBoxOf(size).width();
}

QRectF GXThumbnailCollectionViewItem::imageBox(const QSizeF& size) const
{
    return QRectF(0, 0, size.width(), std::max(1.0, size.height() - labelSpace()));
}

// The last argument of fittedFrame must match the one loadImage of the object uses. Were they to
// differ, the picture scaled on the reader thread would miss the size that paint looks for, and
// would be scaled again on the main thread.
QRectF GXThumbnailCollectionViewItem::imageFrame(const QSizeF& size) const
{
    const QRectF box = imageBox(size);
    GXThumbnailCollectionViewItemObject* object = thumbnailObject();
    const QImage image = object ? object->image() : QImage();
    const bool scaled = object && object->imageScaling() == GXThumbnailCollectionViewItemObject::ScalingToFit;
    // A missing picture, or one shown unscaled, passes an empty size, so its pixels have no say in
    // the frame.
    const QSizeF imageSize = (!image.isNull() && scaled) ? QSizeF(image.size()) : QSizeF();
    return QRectF(GXThumbnailImageView::fittedFrame(box.size(), imageSize, 4)).translated(box.topLeft());
}

QRectF GXThumbnailCollectionViewItem::selectableViewFrame(const QSizeF& size) const
{
    return imageBox(size);
}

std::optional<QRectF> GXThumbnailCollectionViewItem::selectableView2Frame(const QSizeF& size) const
{
    if (labelSpace() <= 0)
        return std::nullopt;
    // The name's line alone; the gap between it and the picture belongs to neither selectable
    // area.
    return QRectF(0, size.height() - labelHeight(), size.width(), labelHeight());
}

std::optional<QRectF> GXThumbnailCollectionViewItem::dragImageViewFrame(const QSizeF& size) const
{
    return imageFrame(size);
}

// Answers false in one case: the view has a cache and the object's entry lies in its memory block.
// Without an entry, a view or a cache there is nothing to hold on to.
bool GXThumbnailCollectionViewItem::canUnload() const
{
    GXThumbnailCollectionViewItemObject* object = thumbnailObject();
    if (!object || object->cacheId() == -1)
        return true;
    GXCollectionView* view = object->collectionView();
    GXThumbnailCacheManager* cache = view ? view->cacheManager() : nullptr;
    return !cache || cache->isDiskCache(object->cacheId());
}

void GXThumbnailCollectionViewItem::collectionViewItemDidAddSubview(GXCollectionView* view)
{
    // The box goes along in points with the screen's ratio, so that the reader can scale to the
    // very pixels paint will ask for.
    if (GXThumbnailCollectionViewItemObject* object = thumbnailObject())
        object->loadImage(imageBox(viewSize()).size(), view ? view->devicePixelRatioF() : 1.0);
}

void GXThumbnailCollectionViewItem::paint(QPainter* painter, GXCollectionView*)
{
    GXThumbnailCollectionViewItemObject* object = thumbnailObject();
    if (!object)
        return;
    const QSizeF size = viewSize();
    const QRectF box = imageBox(size);
    const QRectF frame = imageFrame(size);
    const QImage image = object->image();

    if (object->selected()) {
        QPainterPath path;
        path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter->fillPath(path, GXCollectionColors::thumbnailSelectInnerFrameColor());
    }

    painter->setOpacity(dragImageAlpha());
    if (image.isNull() && object->isImagePending()) {
        // Read back in the background: a quiet tile until the picture arrives.
        painter->fillRect(frame, GXCollectionColors::thumbnailGhostOuterFrameColor());
    } else if (image.isNull()) {
        GXThumbnailImageView::drawMissingOutline(painter, frame);
    } else if (object->imageScaling() == GXThumbnailCollectionViewItemObject::ScalingToFit) {
        // Drawn at the device's pixels, not scaled up from the frame's points.
        const qreal ratio = painter->device()->devicePixelRatioF();
        // The frame is rounded to whole points first and to device pixels second: 100.4 x 75.6
        // becomes 100 x 76, and 150 x 114 at a ratio of 1.5. The comparison below is exact, so a
        // different rounding here would reject the reader's picture.
        const QSize target = GXThumbnailCollectionViewItemObject::devicePixelSize(frame.size().toSize(), ratio);
        const QImage display = object->displayImage();
        if (display.size() == target) {
            // Scaled on a reader thread already.
            painter->drawImage(QRectF(frame.topLeft(), frame.size()), display);
        } else {
            // The fallback when no picture of this size came from a reader, for instance after a
            // transformation. The cache key changes with the picture's pixels, so a new picture of
            // the same size is scaled anew.
            if (m_scaledKey != image.cacheKey() || m_scaledSize != target) {
                m_scaled = QPixmap::fromImage(image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
                m_scaled.setDevicePixelRatio(ratio);
                m_scaledKey = image.cacheKey();
                m_scaledSize = target;
            }
            painter->drawPixmap(QRectF(frame.topLeft(), frame.size()), m_scaled, QRectF(m_scaled.rect()));
        }
        QPen pen(GXCollectionColors::thumbnailOuterFrameColor());
        pen.setWidthF(1);
        painter->setPen(pen);
        painter->drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        // Pictures without ScalingToFit, such as the failed icon set by finishLoad, are placed in
        // the whole box and not in the fitted frame.
        GXImageView::drawImage(painter, box, image, GXImageView::ScaleNone);
    }
    painter->setOpacity(1.0);

    const QImage badge = object->iconImage();
    // The badge can reach the object before its picture does; it is held back until there is
    // something to lie on.
    if (!badge.isNull() && !image.isNull()) {
        const QPointF at = GXThumbnailIconView::badgeOrigin(frame.adjusted(0, 0, 4, 4), QSizeF(badge.size()),
                                                            GXThumbnailIconView::RightBottom, box.size(), 0, 0);
        painter->drawImage(at, badge);
    }

    if (object->selected() || object->mouseOver()) {
        QPen pen(object->selected() ? GXCollectionColors::thumbnailSelectFrameColor()
                                    : GXCollectionColors::thumbnailMouseOverFrameColor());
        pen.setWidthF(object->selected() ? 2 : 1);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
    }
    if (object->focused()) {
        QPen pen(GXCollectionColors::thumbnailMouseOverFrameColor());
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(box.adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
    }

    if (!isLabelShown())
        return;
    const double line = labelHeight();
    const QRectF label(2, size.height() - line, size.width() - 4, line);
    const QFont font = labelFont();
    painter->setFont(font);
    // A colour set on the item wins over the selected and the normal one.
    const QColor color = textColor().isValid() ? textColor()
        : object->selected() ? GXCollectionColors::selectFontColor(GXCollectionColors::FontTable::Type0)
                             : GXCollectionColors::normalFontColor(GXCollectionColors::FontTable::Type0);
    painter->setPen(color);
    // Measured once per name, width and font, not at every paint.
    const QString path = labelText();
    // Despite its name, path holds what labelText returns, here the bare file name. The width is
    // cut to whole points, so the name is never fitted to more room than there is.
    if (path != m_labelPath || int(label.width()) != m_labelWidth || font != m_labelFont) {
        m_labelPath = path;
        m_labelWidth = int(label.width());
        m_labelFont = font;
        m_labelText = elidedLabel(path, QFontMetrics(font), m_labelWidth);
    }
    painter->drawText(label, Qt::AlignHCenter | Qt::AlignVCenter, m_labelText);
}

QString GXThumbnailCollectionViewItem::toolTipText() const
{
    // Both strings are filled by paint, so a cell that has not drawn its name yet has no tooltip.
    return m_labelText != m_labelPath ? m_labelPath : QString();
}

// Tries the shapes from the most telling to the least: the whole name, a tail from an earlier
// number, a tail from the last number, the last number without what follows it, and at last a
// plain cut in the middle.
QString GXThumbnailCollectionViewItem::elidedLabel(const QString& name, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    const QString ellipsis(QChar(0x2026));
    // The tail kept whole from the earliest run of digits that leaves room for a letter of the
    // start: names that differ in an earlier number ("crop_person01_1_pad.jpg",
    // "crop_person02_1_pad.jpg") keep it where there is room.
    QList<qsizetype> runs;
    // Collects where each run of digits starts: "crop_person01_1_pad.jpg" gives 11 and 14.
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i).isDigit() && (i == 0 || !name.at(i - 1).isDigit()))
            runs.append(i);
    }
    // Every run but the last (the rule below), earliest first.
    for (qsizetype k = 0; k + 1 < runs.size(); ++k) {
        const qsizetype i = runs.at(k);
        const QString tail = name.mid(i);
        // A run at the very start has no letter before it to keep. For the run at 11 the shortest
        // candidate is "c…01_1_pad.jpg"; as it was measured here, the loop below can stop at one
        // letter and still fit.
        if (i == 0 || metrics.horizontalAdvance(name.left(1) + ellipsis + tail) > width)
            continue;
        QString head = name.left(i);
        while (head.size() > 1 && metrics.horizontalAdvance(head + ellipsis + tail) > width)
            head.chop(1);
        return head + ellipsis + tail;
    }
    // The tail kept whole: the last run of digits and whatever follows it.
    qsizetype digitsEnd = name.size();
    while (digitsEnd > 0 && !name.at(digitsEnd - 1).isDigit())
        --digitsEnd;
    // For "IMG_2024_0123.jpg" the end is 13 and the start 9, so the tail is "0123.jpg".
    qsizetype digitsStart = digitsEnd;
    while (digitsStart > 0 && name.at(digitsStart - 1).isDigit())
        --digitsStart;
    if (digitsStart == digitsEnd)
        return metrics.elidedText(name, Qt::ElideMiddle, width);
    const QString tail = name.mid(digitsStart);
    if (metrics.horizontalAdvance(ellipsis + tail) > width) {
        // No room for the extension: the number stays whole with as much of the start as fits.
        const QString number = name.mid(digitsStart, digitsEnd - digitsStart);
        QString head = name.left(digitsStart);
        // Nothing is missing between start and number yet, hence a single ellipsis: "IMG_0123…".
        // Once a letter goes, a second one marks the gap: "IMG…0123…".
        QString label = head + number + ellipsis;
        while (!head.isEmpty() && metrics.horizontalAdvance(label) > width) {
            head.chop(1);
            label = head + ellipsis + number + ellipsis;
        }
        // The loop may have run out of letters without reaching the width, so ever shorter forms
        // are measured, down to the bare number.
        for (const QString& shorter : { label, ellipsis + number, number }) {
            if (metrics.horizontalAdvance(shorter) <= width)
                return shorter;
        }
        return metrics.elidedText(name, Qt::ElideMiddle, width);
    }
    // The start may shrink to nothing here: the ellipsis with the tail was found to fit above.
    QString head = name.left(digitsStart);
    while (!head.isEmpty() && metrics.horizontalAdvance(head + ellipsis + tail) > width)
        head.chop(1);
    return head + ellipsis + tail;
}
