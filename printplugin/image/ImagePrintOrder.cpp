/*
 * Turns a picture file into the bitmap a page draws and keeps it for the draws still due.
 * preparation() gathers the order's edits and the dialog's settings into a plain value; prepare(),
 * or decode() followed by prepareDecoded(), works from that value without reading any order;
 * adopt() stores the result with a draw count, which freeImage() runs down. The editable preview
 * takes a shorter path, loadSlotPicture() and then adoptSlotPicture(), which hands the picture
 * back without keeping it in the order.
 */
#include "printplugin/image/ImagePrintOrder.h"

#include "printplugin/base/IPrintDialog.h"
#include "printplugin/image/ImagePrintSource.h"
#include "common/contract/PaperInfo.h"
#include "printplugin/tree/PrinterSettingTreeValue.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "common/image/CGImageUtility.h"
#include "common/image/MendraUtility.h"
#include "platform/imageio/PictureReader.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

PrinterSettingTreeValue* settings()
{
    IPrintDialog* dialog = IPrintDialog::shared();
    return dialog ? dialog->sharedTreeValue() : nullptr;
}

// The picture as the page shows it, white behind what is transparent, in 32-bit RGB: the
// form the PDF writer takes as it is (any other it converts, and it looks for transparency in
// every pixel) while the page is drawn on the main thread.
QImage opaqueOnWhite(QImage image)
{
    if (image.format() == QImage::Format_RGB32)
        return image;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    // Only these two layouts are scanned, since their pixels can be read as QRgb. With alpha 255
    // throughout, the bytes already equal RGB32, so a relabel replaces the redraw below. The outer
    // loop ends after the first row that holds a translucent pixel.
    if (image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32) {
        bool opaque = true;
        for (int y = 0; y < image.height() && opaque; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                opaque = opaque && qAlpha(line[x]) == 255;
        }
        // Held here alone, so taken as it is, without a copy.
        if (opaque && image.reinterpretAsFormat(QImage::Format_RGB32))
            return image;
    }
    QImage out(image.size(), QImage::Format_RGB32);
    if (out.isNull())
        return image;
    // A new QImage has no colour space; without this the page's later conversion to sRGB would not
    // know what the pixel values stand for.
    out.setColorSpace(image.colorSpace());
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    painter.end();
    return out;
}

} // namespace

ImagePrintOrder::ImagePrintOrder(const QString& sourcePath)
    : m_sourcePath(sourcePath)
{
}

// The new value is stored before the report, because the source reads copies() back from this
// order to spread it to the others and to form the total. An unchanged value is not reported.
void ImagePrintOrder::setCopies(int copies)
{
    if (copies == m_copies)
        return;
    const int old = m_copies;
    m_copies = copies;
    if (m_printSource)
        m_printSource->orderCopiesDidChange(this, old);
}

// A 6000x4000 picture for a short side of 2000 gives 2000 * 6000 / 4000 = 3000 at zoom 1.0 and
// 4500 at zoom 1.5; fractions are dropped. The negated test also catches NaN and the negative
// sides of an unreadable size, and callers take the 0 as "no limit".
int ImagePrintOrder::targetLongSide(float width, float height, unsigned shortSide, double scale)
{
    const float longer = std::max(width, height);
    const float shorter = std::min(width, height);
    if (!(shorter > 0))
        return 0;
    const float stretched = float(shortSide) * longer / shorter;
    return int(double(stretched) * scale);
}

// A portrait picture at angle 270 gives 360 % 360 = 0, so prepareDecoded() skips the turn
// altogether.
int ImagePrintOrder::preparedRotation(int angle, bool portrait)
{
    return (angle + (portrait ? 90 : 0)) % 360;
}

// The area is scaled up to the picture, then divided by the zoom. For a 3000x2000 picture and a
// 500x400 area the ratios are 6 and 5. Borderless takes 5: a 2500x2000 crop, with x = 1500 - 1250
// = 250 for a centred crop. Bordered takes 6: 3000x2400, which covers the picture, so nothing is
// cut; at zoom 2.0 it becomes 1500x1200 at (750, 400).
std::optional<QRectF> ImagePrintOrder::trimRect(const QSizeF& size, const QRectF& imageableArea, const QPointF& centre,
                                                double scale, bool borderless)
{
    const double W = size.width();
    const double H = size.height();
    const QRectF whole(0, 0, W, H);
    if (!(W > 0) || !(H > 0) || !(imageableArea.width() > 0) || !(imageableArea.height() > 0) || !(scale > 0))
        return std::nullopt;
    const double rw = W / imageableArea.width();
    const double rh = H / imageableArea.height();
    const double s = borderless ? std::min(rw, rh) : std::max(rw, rh);
    const double cropWidth = double(float(imageableArea.width()) * float(s)) / scale;
    const double cropHeight = double(float(imageableArea.height()) * float(s)) / scale;
    // The crop slides back inside the picture when the centre lies too near an edge, so it keeps
    // its size instead of shrinking.
    double x = centre.x() * W - cropWidth / 2;
    if (x < 0)
        x = 0;
    else if (x + cropWidth > W)
        x = W - cropWidth;
    double y = centre.y() * H - cropHeight / 2;
    if (y < 0)
        y = 0;
    else if (y + cropHeight > H)
        y = H - cropHeight;
    // A crop larger than the picture still sticks out after the sliding, as with the height of
    // 2400 over 2000 above; the intersection brings it back to the picture's bounds.
    const QRectF trim = QRectF(x, y, cropWidth, cropHeight).intersected(whole);
    if (trim == whole || trim.isEmpty())
        return std::nullopt;
    return trim;
}

// Two of these values are compared to decide whether a picture made ahead still fits, so whatever
// changes the result has to be a field here. The correction flags stay 0 when no correction is
// asked for, so they cannot make otherwise equal preparations differ. Without paper the area is
// empty, and trimRect() then cuts nothing.
ImagePrintOrder::Preparation ImagePrintOrder::preparation(unsigned shortSide, bool forPrint) const
{
    Preparation p;
    p.path = m_sourcePath;
    p.shortSide = shortSide;
    p.scale = m_scale;
    p.angle = m_angle;
    p.centre = m_centerLocation;
    p.broken = m_isBroken;
    PrinterSettingTreeValue* values = settings();
    p.borderless = values && values->enableEdgeToEdgeValue().toBool();
    p.imageableArea = values && values->paperInfo() ? values->paperInfo()->imageableArea() : QRectF();
    p.forPrint = forPrint;
    p.correct = forPrint && values && values->isEnabledImageCorrect();
    if (p.correct)
        p.correctionFlags = PrintDialogUtility::mendraFlags();
    return p;
}

// A broken or absent file skips decoding but still gets a date looked up from its path.
ImagePrintOrder::Prepared ImagePrintOrder::prepare(const Preparation& p)
{
    if (p.broken || !QFileInfo::exists(p.path)) {
        Prepared out;
        out.broken = true;
        out.date = PrintDialogUtility::getDateTimeWithFileFullPath(p.path);
        return out;
    }
    return prepareDecoded(p, decode(p.path, p.shortSide, p.scale));
}

ImagePrintOrder::Decoded ImagePrintOrder::decode(const QString& path, unsigned shortSide, double scale)
{
    // Decoded straight at the size the page needs when that is smaller than the file (the
    // longer side does not depend on the EXIF turn). Pictures are never enlarged.
    Decoded out;
    platform::PictureReader reader(path);
    reader.setAutoTransform(false);
    const QSize stored = reader.size();
    const int target = targetLongSide(float(stored.width()), float(stored.height()), shortSide, scale);
    const int longer = std::max(stored.width(), stored.height());
    // A 6000x4000 file with a target of 3000 is decoded with that limit; with a target of 7500, or
    // 0 for an unknown size, it is decoded whole.
    out.whole = !(target > 0 && longer > target);
    QVariantMap metadata;
    out.image = CGImageUtility::newCGImageAtPath(path, &metadata, true, true, out.whole ? CGImageUtility::kNoSizeLimit : target);
    if (out.image.isNull() || out.image.width() <= 0 || out.image.height() <= 0) {
        out.image = QImage();
        out.date = PrintDialogUtility::getDateTimeWithFileFullPath(path);
        return out;
    }
    out.date = PrintDialogUtility::getDateTimeWithMetaData(metadata);
    if (!out.date.isValid())
        out.date = PrintDialogUtility::getDateTimeWithFileFullPath(path);
    return out;
}

// True for a null picture too: prepareDecoded() reports it as broken. A picture decoded whole
// serves any zoom, as there is nothing larger to get. One reduced to 3000x2000 for a short side of
// 2000 serves zoom 1.0 (3000 needed) but not 1.5 (4500 needed).
bool ImagePrintOrder::decodedServes(const Decoded& decoded, unsigned shortSide, double scale)
{
    if (decoded.image.isNull() || decoded.whole)
        return true;
    const int length = targetLongSide(float(decoded.image.width()), float(decoded.image.height()), shortSide, scale);
    return std::max(decoded.image.width(), decoded.image.height()) >= length;
}

// The order of the steps matters: reducing first keeps the later ones cheap, and the cut comes
// after the turn because the crop centre and the area refer to the turned picture. A step that
// yields a null image is skipped and the picture from the step before goes on.
ImagePrintOrder::Prepared ImagePrintOrder::prepareDecoded(const Preparation& p, const Decoded& decoded)
{
    Prepared out;
    out.date = decoded.date;
    QImage image = decoded.image;
    if (image.isNull()) {
        out.broken = true;
        return out;
    }
    // The decoder answers the nearest size; only reductions are wanted.
    const int length = targetLongSide(float(image.width()), float(image.height()), p.shortSide, p.scale);
    if (length > 0 && std::max(image.width(), image.height()) > length) {
        const QImage resized = CGImageUtility::newResizedCGImage(image, length);
        if (!resized.isNull())
            image = resized;
    }
    // Corrected at the size it prints at, through the automatic correction when the settings
    // ask for it, else (or when that gives nothing) printed as it is.
    if (p.correct) {
        const QImage corrected =
            PrintDialogUtility::newMendraCorrectedImage(image, MendraUtility::app1AtPath(p.path), p.correctionFlags);
        if (!corrected.isNull())
            image = corrected;
    }
    // Orientation is judged on the picture's current sides, which already include the EXIF turn
    // made in decoding.
    const int rotation = preparedRotation(p.angle, image.width() < image.height());
    if (rotation != 0) {
        const QImage rotated = CGImageUtility::newRotatedCGImage(image, rotation, false);
        if (!rotated.isNull())
            image = rotated;
    }
    // The zoom that enlarged the target size is divided out here, so a zoomed crop still has about
    // the pixels the page needs, if the file had enough.
    if (const std::optional<QRectF> trim = trimRect(QSizeF(image.size()), p.imageableArea, p.centre, p.scale, p.borderless)) {
        // In whole pixels, top-left origin: a copy, no resampling.
        const QRectF topLeft(trim->x(), image.height() - trim->y() - trim->height(), trim->width(), trim->height());
        // The edges are rounded, not the width, and QRect's corners are inclusive, hence the - 1:
        // edges at 250.4 and 2750.4 give columns 250 to 2749, 2500 in all. The vertical flip turns
        // y 100 with height 1200 in a picture 2000 high into a top of 700.
        const QRect part = QRect(QPoint(int(std::lround(topLeft.left())), int(std::lround(topLeft.top()))),
                                 QPoint(int(std::lround(topLeft.right())) - 1, int(std::lround(topLeft.bottom())) - 1))
            & image.rect();
        if (!part.isEmpty()) {
            const QImage cut = image.copy(part);
            if (!cut.isNull())
                image = cut;
        }
    }
    // The decoded picture may be held elsewhere too (a preview keeps it): the form the PDF
    // takes is made of this one alone.
    if (p.forPrint)
        image = opaqueOnWhite(std::move(image));
    out.image = image;
    return out;
}

// A picture already held is kept even if another size is asked for; it has to be released first
// for a new size to take effect.
void ImagePrintOrder::makeImageForShortSideSize(unsigned shortSide, unsigned resolution, bool forPrint)
{
    (void)resolution;
    if (!m_image.isNull())
        return;
    adopt(prepare(preparation(shortSide, forPrint)), forPrint);
}

void ImagePrintOrder::adopt(Prepared prepared, bool forPrint)
{
    const bool copiesPerImage = m_printSource && m_printSource->isEnableCopiesPerImage();
    m_isBroken = prepared.broken;
    m_image = prepared.image;
    m_date = prepared.date;
    // With copies per image, 3 copies mean three pages drawn from this one picture, so it has to
    // outlast three freeImage() calls; otherwise one draw uses it up.
    m_count = forPrint ? (copiesPerImage ? quint32(std::max(m_copies, 0)) : 1u) : 1u;
    if (m_image.isNull()) {
        m_isBroken = true;
        // On screen the placeholder stands in while the order stays marked broken; for print the
        // picture stays null and the page draws nothing.
        if (!forPrint) {
            m_image = PrintDialogUtility::newBrokenCGImage();
            m_count = 1;
        }
    }
}

// The count is unsigned, so it is tested before the decrement to keep 0 from wrapping round.
void ImagePrintOrder::freeImage()
{
    if (m_count > 0)
        --m_count;
    if (m_count == 0)
        m_image = QImage();
}

void ImagePrintOrder::deleteImage()
{
    m_image = QImage();
    m_count = 0;
}

QImage ImagePrintOrder::newSlotImageWithLongSideSize(int longSide, QSizeF* outSize)
{
    if (m_isBroken) {
        if (outSize)
            *outSize = QSizeF(0, 0);
        return {};
    }
    return adoptSlotPicture(loadSlotPicture(m_sourcePath, longSide), outSize);
}

// Only the turn to landscape is made here, not the user's angle. The size is that of the file
// rather than of the reduced picture, and its sides are swapped along with the turn.
ImagePrintOrder::SlotPicture ImagePrintOrder::loadSlotPicture(const QString& path, int longSide)
{
    SlotPicture picture;
    QImage image = CGImageUtility::newCGImageAtPath(path, nullptr, true, true, longSide);
    QSizeF size = QSizeF(CGImageUtility::imageSizeAtPath(path));
    if (image.isNull() || size.isEmpty())
        return picture;
    if (image.width() < image.height()) {
        const QImage rotated = CGImageUtility::newRotatedCGImage(image, 90, false);
        if (!rotated.isNull())
            image = rotated;
        size.transpose();
    }
    picture.image = image;
    picture.size = size;
    return picture;
}

// Broken is tested again because the order may have been marked so while the file was being
// loaded. The size is zeroed first, so each early return leaves it at 0 x 0.
QImage ImagePrintOrder::adoptSlotPicture(const SlotPicture& picture, QSizeF* outSize)
{
    if (outSize)
        *outSize = QSizeF(0, 0);
    if (m_isBroken)
        return {};
    if (picture.image.isNull()) {
        m_isBroken = true;
        m_image = QImage();
        return {};
    }
    if (outSize)
        *outSize = picture.size;
    return picture.image;
}

QString ImagePrintOrder::description() const
{
    return QStringLiteral("<ImagePrintOrder> sourcePath=%1 copies=%2 image=%3 date=%4 count=%5 isBroken=%6")
        .arg(m_sourcePath)
        .arg(m_copies)
        .arg(m_image.isNull() ? QStringLiteral("none") : QStringLiteral("%1x%2").arg(m_image.width()).arg(m_image.height()))
        .arg(m_date.toString(Qt::ISODate))
        .arg(m_count)
        .arg(m_isBroken ? QStringLiteral("YES") : QStringLiteral("NO"));
}
