/*
 * Hands the collage's launch form, service names and icon to the shared add-on view when
 * constructed, and makes a new collage data manager for each request, which the caller then owns.
 */
#include "addons/collageprint/CollagePrintEditView.h"

#include "addons/collageprint/CollagePrintDataManager.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CollagePrintEditView, EditViewBase)

CollagePrintEditView::CollagePrintEditView()
    : PrintAddOnEditView({ LaunchForm::Full, QStringLiteral("ZUL_WorkShop_CollagePrint:"), QStringLiteral("QDK_DispWorkWSCollage"), "CollagePrint.srv", "LaunchWS02", "FromWS01RW02",
                           QStringLiteral("GlobalMenu_Icon_CollagePrint"), QStringLiteral("CollagePrintEditView"), true })
{
}

std::unique_ptr<EditDataManagerBase> CollagePrintEditView::newAddOnDataManager()
{
    return std::make_unique<CollagePrintDataManager>();
}
