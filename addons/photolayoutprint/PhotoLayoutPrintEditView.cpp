#include "addons/photolayoutprint/PhotoLayoutPrintEditView.h"

#include "addons/photolayoutprint/PhotoLayoutPrintDataManager.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PhotoLayoutPrintEditView, EditViewBase)

PhotoLayoutPrintEditView::PhotoLayoutPrintEditView()
    : PrintAddOnEditView({ LaunchForm::Short, QStringLiteral("ZUL_WorkShop_PhotoLayoutPrint:"), {}, "PhotoLayoutPrint.srv", "LaunchWS03", nullptr,
                           QStringLiteral("GlobalMenu_Icon_PhotoLayoutPrint"), QStringLiteral("PhotoLayoutPrintEditView"), false })
{
}

std::unique_ptr<EditDataManagerBase> PhotoLayoutPrintEditView::newAddOnDataManager()
{
    return std::make_unique<PhotoLayoutPrintDataManager>();
}
