/*
 * Registers the sticker view as an EditViewBase, hands PrintAddOnEditView this add-on's launch
 * data, and supplies a new StickerPrintDataManager as the project's model, which the caller then
 * owns.
 */
#include "addons/stickerprint/StickerPrintEditView.h"

#include "addons/stickerprint/StickerPrintDataManager.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(StickerPrintEditView, EditViewBase)

StickerPrintEditView::StickerPrintEditView()
    : PrintAddOnEditView({ LaunchForm::Short, QStringLiteral("ZUL_WorkShop_StickerPrint:"), {}, "StickerPrint.srv", "LaunchWS08", nullptr,
                           QStringLiteral("GlobalMenu_Icon_StickerPrint"), QStringLiteral("StickerPrintEditView"), false })
{
}

std::unique_ptr<EditDataManagerBase> StickerPrintEditView::newAddOnDataManager()
{
    return std::make_unique<StickerPrintDataManager>();
}
