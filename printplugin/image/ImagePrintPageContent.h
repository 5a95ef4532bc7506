// One page of the image print mode: the order of the page with its picture prepared for the
// page's pixel size, scaled to fit the bounds (bordered) or to cover them (borderless) and
// centred, on white paper, with the shooting-date stamp when chosen. Broken files show the
// placeholder picture on screen and print nothing.
#pragma once

#include "printplugin/page/PageContentBase.h"

class ImagePrintOrder;
class ImagePrintSource;

class ImagePrintPageContent : public PageContentBase {
public:
    ImagePrintPageContent(const PaperInfo* info, bool forPrint, ImagePrintSource* source);

    void drawPage(QPainter& painter, quint32 page, const QColorSpace& space) override;
    ImagePrintOrder* printOrder() const { return m_printOrder; }

    // The short side in pixels of the imageable area and the resolution handed to the order.
    QSize imageablePixelSize() const { return imageablePixels(); }
    unsigned resolution() const;

private:
    void drawDate(QPainter& painter, bool borderless);

    ImagePrintSource* m_source;
    ImagePrintOrder* m_printOrder = nullptr;
};
