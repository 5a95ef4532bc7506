#include "addons/papercraftprint/PaperCraftPrintEditView.h"

#include "addons/papercraftprint/PaperCraftPrintDataManager.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PaperCraftPrintEditView, EditViewBase)

PaperCraftPrintEditView::PaperCraftPrintEditView()
    : PrintAddOnEditView({ LaunchForm::None, {}, {}, "PaperCraftPrint.srv", "LaunchWS07", nullptr,
                           QStringLiteral("GlobalMenu_Icon_PaperCraftPrint"), QStringLiteral("PaperCraftPrintEditView"), false })
{
}

std::unique_ptr<EditDataManagerBase> PaperCraftPrintEditView::newAddOnDataManager()
{
    return std::make_unique<PaperCraftPrintDataManager>();
}
