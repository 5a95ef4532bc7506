/*
 * Registers the disc label view and gives the shared print add-on view its particulars: the launch
 * values passed in the constructor, and a new disc label data manager, owned by the caller,
 * whenever one is asked for.
 */
#include "addons/disclabelprint/DiscLabelPrintEditView.h"

#include "addons/disclabelprint/DiscLabelPrintDataManager.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(DiscLabelPrintEditView, EditViewBase)

DiscLabelPrintEditView::DiscLabelPrintEditView()
    : PrintAddOnEditView({ LaunchForm::Short, QStringLiteral("ZUL_WorkShop_DiscLabelPrint:"), {}, "DiscLablePrint.srv", "LaunchWS06", nullptr,
                           QStringLiteral("GlobalMenu_Icon_DiscLabelPrint"), QStringLiteral("DiscLabelPrintEditView"), false })
{
}

std::unique_ptr<EditDataManagerBase> DiscLabelPrintEditView::newAddOnDataManager()
{
    return std::make_unique<DiscLabelPrintDataManager>();
}
