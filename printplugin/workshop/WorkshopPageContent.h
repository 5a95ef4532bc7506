// One page of a print project: the editor's page image (at print resolution for the printer,
// at the page's size on screen) scaled to fit the bounds, or to cover them when printing
// borderless, centred, and shifted by the chosen print position when the project allows it.
#pragma once

#include "printplugin/page/PageContentBase.h"

class IPrintData;

class WorkshopPageContent : public PageContentBase {
public:
    WorkshopPageContent(const PaperInfo* info, bool forPrint, IPrintData* printData);

    void drawPage(QPainter& painter, quint32 page, const QColorSpace& space) override;
    // The page image; `status` gets 1 or 0x82000003.
    QImage newWorkshopCGImage(quint32 page, qint32* status);

private:
    IPrintData* m_printData;
};
