/*
 * Makes the picture files and text pages the tests feed in, and measures a page of a written PDF
 * by rendering it and handing an 8-bit grey copy to the engine's detector.
 */
#include "pdfutility/tests/PdfUtilityTestSupport.h"

#include "pdfutility/reading/VWNWUtility.h"
#include "platform/pdf/CaptureEngine.h"
#include "tools/pdf/PdfFixtures.h"

#include <QImageWriter>

#include <numbers>

namespace pdfutiltest {

bool writeImage(const QImage& image, const QString& path, int dpi)
{
    QImage copy = image;
    // QImage counts dots per metre, so 300 dpi becomes 300 / 0.0254, rounded to 11811.
    copy.setDotsPerMeterX(qRound(dpi / 0.0254));
    copy.setDotsPerMeterY(qRound(dpi / 0.0254));
    QImageWriter writer(path);
    return writer.write(copy);
}

QImage textPage(int quarterTurns, double tiltDegrees, int page)
{
    const QImage upright = pdffixtures::renderTextPage(pdffixtures::sampleLines(page));
    if (quarterTurns == 0 && tiltDegrees == 0)
        return upright;
    return pdffixtures::turnAndTilt(upright, quarterTurns, tiltDegrees);
}

PageLook lookAtPage(const QString& pdf, int page)
{
    PageLook look;
    const QImage image = VWNWUtility::newCGImageFromPDF(pdf, page);
    if (image.isNull())
        return look;
    look.rendered = true;
    look.width = image.width();
    look.height = image.height();
    DRTIMG* grey = VWNWUtility::newDRTIMGFromCGImage(image.convertToFormat(QImage::Format_Grayscale8), 300, 300);
    int32_t orientation = -1;
    double skew = 99;
    // If detection fails, rendered stays true while orientation keeps -1 and skew 99, which tells
    // this case from a page that did not render.
    if (grey && DRFD_spdetect(grey, &orientation, &skew) >= 0) {
        look.orientation = orientation;
        // Radians to degrees: 0.1 becomes about 5.73.
        look.skewDegrees = skew * 180.0 / std::numbers::pi;
    }
    VWNWUtility::releaseDRTIMG(grey);
    return look;
}

} // namespace pdfutiltest
