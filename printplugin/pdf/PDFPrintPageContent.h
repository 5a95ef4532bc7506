// One page of the PDF mode. For the printer the page image is turned a quarter clockwise when
// its orientation differs from the bounds', fitted and placed at the bounds' top-left corner;
// on screen it is fitted and centred, or the placeholder is when the page does not render.
#pragma once

#include "printplugin/page/PageContentBase.h"

class PDFPrintPageContent : public PageContentBase {
public:
    PDFPrintPageContent(const PaperInfo* info, bool forPrint);

    void drawPage(QPainter& painter, quint32 page, const QColorSpace& space) override;

    // Where a page of `imageSize` pixels goes for print and whether it is turned.
    static QRectF printRect(const QRectF& bounds, const QSizeF& imageSize, bool* rotated);
};
