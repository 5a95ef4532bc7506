// The page preview of the PDF dialog: the project preview, but the pages always in colour.
#pragma once

#include "printplugin/preview/WorkshopPreviewController.h"

class PDFPreviewController : public WorkshopPreviewController {
    Q_OBJECT
public:
    explicit PDFPreviewController(IPagePreviewSource* source, QObject* parent = nullptr)
        : WorkshopPreviewController(source, parent)
    {
    }

protected:
    bool showsMonochrome() const override { return false; }
};
