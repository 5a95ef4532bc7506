/*
 * Shows a photo in its slot, filling the frame and cutting off what sticks out. Setting a path
 * reads only the picture's size and orientation and works out the scale and centre; the pixels are
 * decoded when a drawing needs them. The centre point is kept in units of the scaled, upright but
 * unturned image with y upwards, so changes of scale or rotation pass it through the same
 * constraint again. Drawing places the image by that point, sends printed pictures through the
 * correction engine when the page state asks for it, and adds the date stamp last.
 */
#include "editor/page/SlotView.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/SlotDateView.h"

#include "editor/model/EditDataKeys.h"
#include "editor/page/SlotViewController.h"

#include "common/image/MendraUtility.h"
#include "platform/mendra/MendraApi.h"
#include "platform/imageio/PictureReader.h"

#include <QImageIOHandler>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Qt's reading of the file's orientation tag, back to the tag's value.
int orientationOf(QImageIOHandler::Transformations t)
{
    switch (int(t)) {
    case QImageIOHandler::TransformationMirror:
        return 2;
    case QImageIOHandler::TransformationRotate180:
        return 3;
    case QImageIOHandler::TransformationFlip:
        return 4;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return 5;
    case QImageIOHandler::TransformationRotate90:
        return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return 7;
    case QImageIOHandler::TransformationRotate270:
        return 8;
    default:
        return 1;
    }
}

// Orientations 5 to 8 include a quarter turn, so a stored 4000 by 3000 picture stands upright as
// 3000 by 4000.
bool swapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// The remainder of a negative number is negative in C++, hence the second step: -90 becomes 270,
// and 450 becomes 90.
int normalized(int degrees)
{
    return ((degrees % 360) + 360) % 360;
}

} // namespace

SlotView::SlotView(SlotViewController* controller)
    : PageObjectViewBase(controller)
    , m_ctrl(controller)
{
}

void SlotView::setController(SlotViewController* controller)
{
    m_ctrl = controller;
    PageObjectViewBase::setController(controller);
}

// Leaves the paths and the decoded picture alone; the zero image size is what makes
// scaleFactorToFit fall back to 1.
void SlotView::resetParameter()
{
    m_scaleFactor = 1;
    m_transparency = 1;
    m_rotation = 0;
    m_selectionCenterPoint = QPointF();
    m_exifOrientation = 1;
    m_exifTransform = QTransform();
    m_imageSize = QSizeF(0, 0);
}

// The matrices map the stored picture to the upright one with the origin at the lower left and y
// upwards. For orientation 6 and a stored 400 by 300 picture, (0, 0) goes to (0, 400), the upper
// left corner of the 300 by 400 result.
QTransform SlotView::exifTransformFor(int orientation, const QSizeF& stored)
{
    const qreal w = stored.width(), h = stored.height();
    switch (orientation) {
    case 1:
        return QTransform(1, 0, 0, 1, 0, 0);
    case 2:
        return QTransform(-1, 0, 0, 1, w, 0);
    case 3:
        return QTransform(-1, 0, 0, -1, w, h);
    case 4:
        return QTransform(1, 0, 0, -1, 0, h);
    case 5:
        return QTransform(0, -1, -1, 0, h, w);
    case 6:
        return QTransform(0, -1, 1, 0, 0, w);
    case 7:
        return QTransform(0, 1, 1, 0, 0, 0);
    case 8:
        return QTransform(0, 1, -1, 0, h, 0);
    default:
        return QTransform();
    }
}

void SlotView::setSlotImagePath(const QString& path)
{
    // A null and an empty QString compare equal, so nullness is compared as well. A file rewritten
    // under the same path is not read again unless the path is cleared first.
    if (path.isNull() == m_imagePath.isNull() && path == m_imagePath)
        return;
    m_imagePath.clear();
    m_useImagePath.clear();
    m_slotImage = QImage();
    if (path.isEmpty()) {
        resetParameter();
        return;
    }
    m_imagePath = path;
    m_useImagePath = m_ctrl ? m_ctrl->displayPathFor(path) : path;
    platform::PictureReader reader(m_useImagePath);
    const QSize stored = reader.canRead() ? reader.size() : QSize();
    // An unreadable picture keeps its path but gets the reset parameters, so the slot still knows
    // which photo it refers to.
    if (m_useImagePath.isEmpty() || !stored.isValid() || stored.isEmpty()) {
        resetParameter();
        return;
    }
    // The order matters: the orientation decides the upright size, the size and the rotation
    // already set decide the scale, and centring needs the scale.
    m_exifOrientation = orientationOf(reader.transformation());
    m_imageSize = swapsSides(m_exifOrientation) ? QSizeF(stored.height(), stored.width()) : QSizeF(stored);
    m_exifTransform = exifTransformFor(m_exifOrientation, QSizeF(stored));
    m_scaleFactor = scaleFactorToFit();
    center();
}

QSizeF SlotView::frameSize() const
{
    return m_ctrl ? m_ctrl->controlFrame().size() : QSizeF();
}

// The frame's sides as seen along the unturned image: a 200 by 100 frame spans 100 by 200 of it
// after a quarter turn.
QSizeF SlotView::spanAlongImage() const
{
    const QSizeF f = frameSize();
    return normalized(m_rotation) % 180 == 0 ? f : f.transposed();
}

// The larger ratio is taken, so the image covers the frame. A 4000 by 3000 image in a 200 by 100
// frame gets max(0.05, 0.033) = 0.05 and measures 200 by 150, of which 50 is cut off.
float SlotView::scaleFactorToFit() const
{
    const bool upright = normalized(m_rotation) % 180 == 0;
    const qreal w = std::abs(upright ? m_imageSize.width() : m_imageSize.height());
    const qreal h = std::abs(upright ? m_imageSize.height() : m_imageSize.width());
    if (w <= 0 || h <= 0)
        return 1;
    const QSizeF f = frameSize();
    return float(std::max(f.width() / w, f.height() / h));
}

// Puts the scale back to the filling one, so a zoom that is to survive must be set after the
// rotation.
void SlotView::setRotation(int degrees)
{
    m_rotation = degrees;
    m_scaleFactor = scaleFactorToFit();
    m_selectionCenterPoint = constrainSelectionCenterPoint(m_selectionCenterPoint);
}

void SlotView::setSlotScale(float scale)
{
    if (scale == m_scaleFactor)
        return;
    // Scaling the centre along keeps the same spot of the photo in the middle: from 0.05 to 0.1,
    // (100, 75) becomes (200, 150). The test avoids a division by zero.
    if (m_scaleFactor != 0)
        m_selectionCenterPoint *= scale / m_scaleFactor;
    m_scaleFactor = scale;
    m_selectionCenterPoint = constrainSelectionCenterPoint(m_selectionCenterPoint);
}

void SlotView::center()
{
    m_selectionCenterPoint = constrainSelectionCenterPoint(
        QPointF(m_imageSize.width() * m_scaleFactor / 2, m_imageSize.height() * m_scaleFactor / 2));
}

QPointF SlotView::constrainSelectionCenterPoint(const QPointF& p) const
{
    if (m_imagePath.isEmpty())
        return QPointF();
    const qreal sw = m_imageSize.width() * m_scaleFactor, sh = m_imageSize.height() * m_scaleFactor;
    const QSizeF span = spanAlongImage();
    // The centre stays half a span away from each edge so that no gap shows. For a 200 by 150
    // scaled image and a 200 by 100 span, y may run from 50 to 100 while x is fixed at 100.
    const qreal x0 = span.width() / 2, x1 = sw - span.width() / 2;
    const qreal y0 = span.height() / 2, y1 = sh - span.height() / 2;
    if (p.x() >= x0 && p.x() < x1 && p.y() >= y0 && p.y() < y1)
        return p;
    const auto along = [](qreal v, qreal lo, qreal hi, qreal whole) {
        // Where the image is no larger than the span it is centred; this also keeps std::clamp
        // from getting a lower bound above the upper one.
        return hi - lo <= 0 ? whole / 2 : std::clamp(v, lo, hi);
    };
    return QPointF(along(p.x(), x0, x1, sw), along(p.y(), y0, y1, sh));
}

// Gives the visible part as fractions of the image after its rotation, y upwards, and stores the
// constrained centre on the way.
QRectF SlotView::selection()
{
    if (m_imagePath.isEmpty())
        return QRectF();
    m_selectionCenterPoint = constrainSelectionCenterPoint(m_selectionCenterPoint);
    const qreal sw = m_imageSize.width() * m_scaleFactor, sh = m_imageSize.height() * m_scaleFactor;
    const QSizeF span = spanAlongImage();
    qreal w = 1, x0 = 0, h = 1, y0 = 0;
    if (span.width() < sw) {
        w = span.width() / sw;
        x0 = (m_selectionCenterPoint.x() - span.width() / 2) / sw;
    }
    if (span.height() < sh) {
        h = span.height() / sh;
        y0 = (m_selectionCenterPoint.y() - span.height() / 2) / sh;
    }
    // The rectangle turns counter-clockwise with the image. The lower left quarter (0, 0, 0.5,
    // 0.5) becomes (0.5, 0, 0.5, 0.5) at 90 degrees, the lower right one.
    switch (normalized(m_rotation)) {
    case 90:
        return QRectF(1 - y0 - h, x0, h, w);
    case 180:
        return QRectF(1 - x0 - w, 1 - y0 - h, w, h);
    case 270:
        return QRectF(y0, 1 - x0 - w, h, w);
    default:
        return QRectF(x0, y0, w, h);
    }
}

QImage SlotView::decode(const QSize& pixels) const
{
    platform::PictureReader reader(m_useImagePath);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    // Reduced decoding (JPEG's DCT scaling) when far fewer pixels are needed; the reader
    // scales the stored grid, before turning it upright.
    if (pixels.isValid() && stored.isValid()) {
        // Expanding keeps both sides at least as large as wanted: 400 by 310 from a stored 4000 by
        // 3000 asks for 413 by 310.
        const QSize want = swapsSides(m_exifOrientation) ? pixels.transposed() : pixels;
        if (want.width() < stored.width() && want.height() < stored.height())
            reader.setScaledSize(stored.scaled(want, Qt::KeepAspectRatioByExpanding));
    }
    QImage image = reader.read();
    return image;
}

void SlotView::createEmptyImage(const QSizeF& size)
{
    // The empty-slot tile: a light field with a thin diagonal hatch and a frame line.
    const QSize px = size.toSize().expandedTo(QSize(1, 1));
    // At least one pixel each way, since a null QImage cannot be painted on.
    m_emptyImage = QImage(px, QImage::Format_ARGB32_Premultiplied);
    m_emptyImage.fill(QColor(232, 232, 236));
    QPainter p(&m_emptyImage);
    p.setPen(QPen(QColor(205, 205, 212), 1));
    // Starting at minus the height lets the slanted lines reach the upper left corner too.
    for (int x = -px.height(); x < px.width(); x += 8)
        p.drawLine(x, px.height(), x + px.height(), 0);
    p.setPen(QPen(QColor(170, 170, 180), 2));
    p.drawRect(QRectF(1, 1, px.width() - 2, px.height() - 2));
}

void SlotView::prepareImage(qreal deviceScale)
{
    if (m_useImagePath.isEmpty() || !hasImage())
        return;
    // Image units to device pixels: scale 0.05 at a device scale of 2 needs a tenth of the photo's
    // width and height.
    const qreal need = std::max<qreal>(deviceScale, 0.01) * m_scaleFactor;
    const QSize pixels(int(std::ceil(m_imageSize.width() * need)), int(std::ceil(m_imageSize.height() * need)));
    // A kept picture is decoded again only when a zoom needs more of it.
    if (!m_slotImage.isNull() && m_slotImage.width() >= pixels.width() * 0.95 && m_slotImage.height() >= pixels.height() * 0.95)
        return;
    const QImage decoded = decode(pixels);
    // A failed decoding does not throw away a smaller picture that is already there.
    if (!decoded.isNull() || m_slotImage.isNull())
        m_slotImage = decoded;
}

QImage SlotView::correctedForPrint(const QImage& cut, int need, int pageState) const
{
    if (cut.isNull())
        return {};
    QImage part = cut;
    // Only shrinks: a cut whose longer side is within the need goes to the engine at its own size.
    if (need > 0 && std::max(part.width(), part.height()) > need)
        part = part.scaled(QSize(need, need), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    BITMAPINFOHEADER* header = nullptr;
    uchar* pixels = nullptr;
    // The cut stands upright already: no orientation of the file's is applied again.
    QImage bitmap = MendraUtility::newNSImageWithBitmapInfoHeaderFromCGImage(part, nullptr, &header, &pixels,
                                                                             part.width(), part.height());
    QImage out;
    if (!bitmap.isNull() && header && pixels) {
        uint32_t flags = kMendraCorrect;
        if (pageState & 32)
            flags |= kMendraRedEye;
        if (pageState & 64)
            flags |= kMendraUseExif;
        const QByteArray app1 = MendraUtility::app1AtPath(m_imagePath);
        // The bitmap holds 8-bit samples, as every bitmap made for the engine does.
        if (Mendra(nullptr, flags, 8, 0, header, pixels, app1.isEmpty() ? nullptr : app1.constData(),
                   uint32_t(app1.size()), 0, 0, 100, 0)
            == kMendraOK)
            out = bitmap.copy();
    }
    MendraUtility::releaseBitmapInfoHeader(header);
    return out;
}

void SlotView::draw(QPainter& painter, qreal deviceScale)
{
    if (!m_ctrl)
        return;
    const qint32 type = m_ctrl->kObjType();
    if (type == editkeys::kTypeTemplatePattern || type == editkeys::kTypeSolidColor || type == editkeys::kTypeNoBackground)
        return;
    const QSizeF f = frameSize();
    if (f.isEmpty())
        return;
    const int state = m_ctrl->pageState();
    painter.save();
    painter.setClipRect(QRectF(QPointF(), f), Qt::IntersectClip);
    clipPainter(painter, clipPathList());
    prepareImage(deviceScale);
    QImage image = m_slotImage;
    // Only the screen keeps its pictures between drawings.
    if (state != 1)
        m_slotImage = QImage();
    if (image.isNull()) {
        // An empty or unreadable image slot shows the tile on screen only.
        if (type == editkeys::kTypeImageSlot && (state == 1 || state == 0)) {
            // The tile is made again only when the frame's size in whole points has changed.
            if (m_emptyImage.size() != f.toSize().expandedTo(QSize(1, 1)))
                createEmptyImage(f);
            painter.drawImage(QRectF(QPointF(), f), m_emptyImage);
        }
        painter.restore();
        return;
    }
    painter.setOpacity(painter.opacity() * m_transparency * m_opacity);
    const qreal s = m_scaleFactor;
    const QSizeF scaled(m_imageSize.width() * s, m_imageSize.height() * s);
    QTransform place;
    place.translate(f.width() / 2, f.height() / 2);
    // Stored turns are counter-clockwise on the page.
    place.rotate(-normalized(m_rotation));
    // Brings the selection centre to the frame's centre; its y is turned over because the painter
    // counts downwards. With a 200 by 150 image, centre (100, 50) and a 200 by 100 frame, the top
    // edge lands at 50 - 100 = -50, so the lower part shows.
    place.translate(-m_selectionCenterPoint.x(), -(scaled.height() - m_selectionCenterPoint.y()));
    painter.setTransform(place, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QRectF target(QPointF(), scaled);
    if ((state & EditPageManagerBase::kStatePrinted) && (state & 16)) {
        // Only the part the slot shows goes to the correction engine, at the pixels the print needs.
        const QRectF shown = place.inverted().mapRect(QRectF(QPointF(), f)).intersected(target);
        // Decoded pixels per unit of the scaled image: 800 pixels for a width of 200 give 4.
        const qreal k = image.width() / scaled.width();
        const QRect cut = QRectF(shown.topLeft() * k, shown.size() * k).toAlignedRect().intersected(image.rect());
        const EditPageManagerBase* page = m_ctrl->editPageManager();
        const qreal perPoint = page && page->resolution() > 0 ? page->resolution() / 72.0 * page->scaleForPrint()
                                                              : std::max<qreal>(deviceScale, 0.01);
        // At a resolution of 300 and a print scale of 1, a frame 200 points long needs 200 * 300 /
        // 72, cut to 833 pixels.
        const qreal need = std::max(f.width(), f.height()) * perPoint;
        const QImage corrected = correctedForPrint(image.copy(cut), int(need), state);
        if (!corrected.isNull()) {
            image = corrected;
            // Computed from the cut after its rounding to whole pixels, so the corrected piece
            // lands exactly where it was taken from, whatever size the engine returned.
            target = QRectF(QPointF(cut.topLeft()) / k, QSizeF(cut.size()) / k);
        }
    }
    painter.drawImage(target, image);
    painter.restore();
    // Comes after the restore, so the stamp is not turned, faded or clipped with the photo.
    drawDateStamp(painter);
}

void SlotView::drawDateStamp(QPainter& painter) const
{
    const EditPageManagerBase* manager = m_ctrl ? m_ctrl->editPageManager() : nullptr;
    const EditDataManagerBase* data = manager ? manager->dataManager() : nullptr;
    // The project's switch and the slot's own must both be on, and only image slots are stamped.
    if (!data || !data->dateDisplay() || !m_ctrl->bDateDisplay() || m_ctrl->kObjType() != editkeys::kTypeImageSlot)
        return;
    SlotDateView::draw(painter, frameSize(), CommonEditHelper::makeSlotDateString(m_imagePath),
                       SlotDateView::settingsFrom(data->slotDateInfo()));
}
