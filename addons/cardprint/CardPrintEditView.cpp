/*
 * Supplies the shared print view with the launch keywords, counter names and icon of the card
 * add-on, and gives it a new CardPrintDataManager, owned by the caller, when it asks for a model.
 */
#include "addons/cardprint/CardPrintEditView.h"

#include "addons/cardprint/CardPrintDataManager.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CardPrintEditView, EditViewBase)

CardPrintEditView::CardPrintEditView()
    : PrintAddOnEditView({ LaunchForm::Full, QStringLiteral("ZUL_WorkShop_CardPrint:"), QStringLiteral("QDK_DispWorkWSCard"), "CardPrint.srv", "LaunchWS01", "FromWS01RW01",
                           QStringLiteral("GlobalMenu_Icon_CardPrint"), QStringLiteral("CardPrintEditView"), true })
{
}

std::unique_ptr<EditDataManagerBase> CardPrintEditView::newAddOnDataManager()
{
    return std::make_unique<CardPrintDataManager>();
}
