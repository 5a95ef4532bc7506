/*
 * Draws one PDF page, fetching its image from the running dialog at the moment of drawing. Print
 * and screen part ways after that: print converts the colours and places the image with
 * printRect(), while the screen centres it or shows a placeholder. Both record the rectangle used
 * through setImageRect().
 */
#include "printplugin/pdf/PDFPrintPageContent.h"

#include "printplugin/pdf/PDFPrintDialogController.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "common/image/CGImageUtility.h"

#include <QPainter>

#include <algorithm>

PDFPrintPageContent::PDFPrintPageContent(const PaperInfo* info, bool forPrint)
    : PageContentBase(info, forPrint)
{
}

// For a 1000 x 2000 image in 600 x 400 bounds the orientations differ, so the scale is
// min(600/2000, 400/1000) = 0.3 and the turned size 600 x 300. The y offset is then 400 - 300 =
// 100, which puts the spare space on the low-y side.
QRectF PDFPrintPageContent::printRect(const QRectF& bounds, const QSizeF& imageSize, bool* rotated)
{
    const double W = imageSize.width();
    const double H = imageSize.height();
    const double bw = bounds.width();
    const double bh = bounds.height();
    // A square counts as upright on both sides, so a square image is turned in wide bounds.
    const bool differ = (H >= W) != (bh >= bw);
    if (rotated)
        *rotated = differ;
    if (!(W > 0) || !(H > 0))
        return {};
    QSizeF size;
    if (!differ) {
        const double s = std::min(bw / W, bh / H);
        size = QSizeF(W * s, H * s);
    } else {
        const double s = std::min(bw / H, bh / W);
        size = QSizeF(H * s, W * s);
    }
    return QRectF(QPointF(bounds.x(), bounds.y() + bh - size.height()), size);
}

void PDFPrintPageContent::drawPage(QPainter& painter, quint32 page, const QColorSpace& space)
{
    (void)space;
    // Pages count from 1.
    if (page == 0)
        return;
    PDFPrintDialogController* dialog = PDFPrintDialogController::current();
    drawGuarded(painter, [&] {
        const QSize pixels = imageablePixels();
        QImage image = dialog ? dialog->copyImageAtPage(page, unsigned(std::max(pixels.width(), pixels.height())), isPrint())
                              : QImage();
        if (isPrint() && !image.isNull()) {
            const QImage converted = CGImageUtility::newColorSpaceConvertedCGImage(image, QStringLiteral("sRGB"));
            // If the conversion fails, the page is printed from the unconverted image.
            if (!converted.isNull())
                image = converted;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (isPrint() && !image.isNull()) {
            bool rotated = false;
            const QRectF rect = printRect(bounds(), QSizeF(image.size()), &rotated);
            setImageRect(rect);
            if (rotated) {
                // After the shift and the turn, a local point (u, v) lands at (x + v, y + height -
                // u). The image is therefore drawn into a rectangle with width and height swapped,
                // and it fills `rect` exactly.
                painter.translate(rect.x(), rect.y() + rect.height());
                painter.rotate(-90);
                drawImage(painter, QRectF(0, 0, rect.height(), rect.width()), image);
            } else {
                drawImage(painter, rect, image);
            }
        } else if (!isPrint()) {
            const QImage shown = image.isNull() ? PrintDialogUtility::newBrokenCGImage() : image;
            setImageRect(centredRect(bounds(), QSizeF(shown.size()), false));
            drawImage(painter, imageRect(), shown);
        }
    });
}
