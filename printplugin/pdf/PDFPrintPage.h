// The page view of the PDF mode: white paper for the printer, the PDF's page on it.
#pragma once

#include "printplugin/page/PrintPageBase.h"

class PDFPrintPage : public PrintPageBase {
public:
    explicit PDFPrintPage(std::shared_ptr<const PaperInfo> info, quint32 page = 1);

    QString printJobTitle() const override;
    std::unique_ptr<PageContentBase> createPageContent(bool forPrint) override;

protected:
    bool fillsWhite(bool forPrint) const override { return forPrint; }
};
