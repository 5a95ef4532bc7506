#include "printplugin/workshop/WorkshopPageContent.h"

#include "printplugin/base/IPrintDialog.h"
#include "common/contract/IPrintData.h"
#include "printplugin/tree/PrinterSettingTreeAvailability.h"
#include "printplugin/tree/PrinterSettingTreeValue.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "common/image/CGImageUtility.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

WorkshopPageContent::WorkshopPageContent(const PaperInfo* info, bool forPrint, IPrintData* printData)
    : PageContentBase(info, forPrint)
    , m_printData(printData)
{
}

QImage WorkshopPageContent::newWorkshopCGImage(quint32 page, qint32* status)
{
    *status = PrintDialogUtility::kPrintFailed;
    if (!m_printData)
        return {};
    QImage image;
    if (isPrint()) {
        if (m_printData->makePage(page, &image) != IPrintData::kOK || image.isNull())
            return {};
        const QImage converted = CGImageUtility::newColorSpaceConvertedCGImage(image, QStringLiteral("sRGB"));
        if (!converted.isNull())
            image = converted;
    } else {
        const QSize pixels = imageablePixels();
        const quint32 longSide = quint32(std::max(pixels.width(), pixels.height()));
        if (m_printData->makePrintpreview(page, longSide, &image) != IPrintData::kOK || image.isNull())
            return {};
    }
    *status = 1;
    return image;
}

void WorkshopPageContent::drawPage(QPainter& painter, quint32 page, const QColorSpace& space)
{
    (void)space;
    if (page == 0)
        return;
    IPrintDialog* dialog = IPrintDialog::shared();
    PrinterSettingTreeValue* values = dialog ? dialog->sharedTreeValue() : nullptr;
    drawGuarded(painter, [&] {
        qint32 status = 0;
        const QImage image = newWorkshopCGImage(page, &status);
        if (!image.isNull()) {
            const bool borderless = values && values->enableEdgeToEdgeValue().toBool();
            QRectF rect = centredRect(bounds(), QSizeF(image.size()), borderless);
            PrinterSettingTreeAvailability* availability = dialog ? dialog->sharedTreeAvailability() : nullptr;
            if (isPrint() && values && availability && availability->flag(QStringLiteral("isAvailablePositioningTree")))
                rect.translate(values->printPositionXUnitConverter().PT(), values->printPositionYUnitConverter().PT());
            setImageRect(rect);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            drawImage(painter, rect, image);
        }
    });
}
