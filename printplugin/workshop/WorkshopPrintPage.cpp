#include "printplugin/workshop/WorkshopPrintPage.h"

#include "printplugin/content/PrintContentInfo.h"
#include "printplugin/workshop/WorkshopPageContent.h"
#include "printplugin/workshop/WorkshopPrintDialogController.h"

WorkshopPrintPage::WorkshopPrintPage(std::shared_ptr<const PaperInfo> info, IPrintData* printData, quint32 page)
    : PrintPageBase(std::move(info), page)
    , m_printData(printData)
{
}

QString WorkshopPrintPage::printJobTitle() const
{
    WorkshopPrintDialogController* dialog = WorkshopPrintDialogController::current();
    const auto content = dialog ? dialog->contentInfo() : nullptr;
    return content ? content->name() : QString();
}

bool WorkshopPrintPage::fillsWhite(bool forPrint) const
{
    if (forPrint)
        return false;
    WorkshopPrintDialogController* dialog = WorkshopPrintDialogController::current();
    const auto content = dialog ? dialog->contentInfo() : nullptr;
    return !(content && content->scalingContentOnly());
}

std::unique_ptr<PageContentBase> WorkshopPrintPage::createPageContent(bool forPrint)
{
    return std::make_unique<WorkshopPageContent>(info(), forPrint, m_printData);
}
