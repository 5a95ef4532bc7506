/*
 * Draws one page of the image print mode. drawPage() asks the source for the page's order with its
 * picture prepared, places the picture in the bounds, adds the date stamp if chosen, and then
 * gives back one draw of the picture. The image rectangle set before drawing is also what
 * drawDate() positions the stamp from, so the two steps cannot be swapped.
 */
#include "printplugin/image/ImagePrintPageContent.h"

#include "printplugin/base/IPrintDialog.h"
#include "printplugin/image/ImagePrintOrder.h"
#include "printplugin/image/ImagePrintSource.h"
#include "printplugin/tree/PrinterSettingTreeValue.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "common/image/CGImageUtility.h"

#include <QPainter>

#include <algorithm>

namespace {

PrinterSettingTreeValue* settings()
{
    IPrintDialog* dialog = IPrintDialog::shared();
    return dialog ? dialog->sharedTreeValue() : nullptr;
}

// Text drawn upright into `rect` of a y-up painter.
void drawText(QPainter& painter, const QRectF& rect, const QString& text,
              const PrintDialogUtility::DateAttributes& attributes)
{
    painter.save();
    // In y-up coordinates QRectF's bottom() is the upper edge: for y 20 and height 10 the origin
    // moves to 30, and after the flip local y 0 to 10 runs down from 30 to 20.
    painter.translate(rect.left(), rect.bottom());
    painter.scale(1, -1);
    PrintDialogUtility::drawDateText(painter, QRectF(0, 0, rect.width(), rect.height()), text, attributes);
    painter.restore();
}

} // namespace

ImagePrintPageContent::ImagePrintPageContent(const PaperInfo* info, bool forPrint, ImagePrintSource* source)
    : PageContentBase(info, forPrint)
    , m_source(source)
{
}

unsigned ImagePrintPageContent::resolution() const
{
    return unsigned(std::max(dpi().x(), dpi().y()));
}

// Pages count from 1. Each order obtained here gives up one draw at the end, even when a broken
// file left the page empty.
void ImagePrintPageContent::drawPage(QPainter& painter, quint32 page, const QColorSpace& space)
{
    (void)space;
    if (page == 0 || !m_source)
        return;
    const QSize pixels = imageablePixels();
    // Clamped at 0 before the cast, since a negative size would become a huge unsigned one.
    const unsigned shortSide = unsigned(std::max(0, std::min(pixels.width(), pixels.height())));
    m_printOrder = m_source->makeImageAtPage(page, shortSide, resolution(), isPrint());
    if (!m_printOrder)
        return;
    PrinterSettingTreeValue* values = settings();
    const bool borderless = values && values->enableEdgeToEdgeValue().toBool();
    bool failed = false;
    try {
        const QImage image = m_printOrder->image();
        if (!image.isNull() && !m_printOrder->isBroken()) {
            QImage drawn = image;
            // Only print converts to sRGB; if the conversion gives nothing, the picture is drawn
            // as it was prepared.
            if (isPrint()) {
                const QImage converted = CGImageUtility::newColorSpaceConvertedCGImage(image, QStringLiteral("sRGB"));
                if (!converted.isNull())
                    drawn = converted;
            }
            setImageRect(centredRect(bounds(), QSizeF(drawn.size()), borderless));
            painter.fillRect(paperArea(), Qt::white);
            drawImage(painter, imageRect(), drawn);
            if (values && values->enableDatePrintValue().toBool())
                drawDate(painter, borderless);
        } else if (!image.isNull() && !isPrint()) {
            // The placeholder is always fitted, never made to cover the page, and gets no date.
            setImageRect(centredRect(bounds(), QSizeF(image.size()), false));
            drawImage(painter, imageRect(), image);
        }
    } catch (const std::exception& exception) {
        // A failed print drops the picture at once, whatever draws were left; on screen the
        // failure counts as one draw. An exception that handleDrawingException() does not accept
        // goes on to the caller.
        failed = true;
        if (isPrint())
            m_printOrder->deleteImage();
        else
            m_printOrder->freeImage();
        if (!handleDrawingException(exception))
            throw;
        return;
    }
    if (!failed)
        m_printOrder->freeImage();
}

// Relies on m_printOrder and the image rectangle set by drawPage(). An order whose date gives no
// text gets no stamp.
void ImagePrintPageContent::drawDate(QPainter& painter, bool borderless)
{
    const QString text = PrintDialogUtility::createDateString(m_printOrder->date());
    if (text.isEmpty())
        return;
    const double longerEdge = std::max(bounds().height(), bounds().width());
    const PrintDialogUtility::DateAttributes attributes = PrintDialogUtility::dateAttributes(longerEdge, isPrint());
    double degree = 0;
    const QRectF rect = PrintDialogUtility::createDateRect(imageRect(), text, attributes, longerEdge, &degree, isPrint());
    painter.save();
    // Stretches the stamp's coordinates from the imageable area to the whole paper. With an area
    // 600 wide at x 10 on paper 620 wide, k is 620 / 600, so x 0 lands at -10 and x 600 at 610.
    // The width test guards the division.
    if (isPrint() && borderless && imageableArea().width() > 0) {
        painter.translate(-imageableArea().x(), -imageableArea().y());
        const double k = paperArea().width() / imageableArea().width();
        painter.scale(k, k);
    }
    // The turn is applied last, so it acts on the stamp's own coordinates before the stretch above
    // does.
    painter.rotate(degree);
    drawText(painter, rect, text, attributes);
    painter.restore();
}
