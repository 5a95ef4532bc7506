// The page view of a print project: each page is the editor's page image placed on the paper.
#pragma once

#include "printplugin/page/PrintPageBase.h"

class IPrintData;

class WorkshopPrintPage : public PrintPageBase {
public:
    WorkshopPrintPage(std::shared_ptr<const PaperInfo> info, IPrintData* printData, quint32 page = 1);

    QString printJobTitle() const override;
    std::unique_ptr<PageContentBase> createPageContent(bool forPrint) override;
    IPrintData* printData() const { return m_printData; }

protected:
    bool fillsWhite(bool forPrint) const override;

private:
    IPrintData* m_printData;
};
