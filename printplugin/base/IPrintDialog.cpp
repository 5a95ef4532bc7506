/*
 * Keeps one process-wide dialog pointer and reaches the settings tree's objects through that
 * dialog's controller, asked afresh on each call.
 */
#include "printplugin/base/IPrintDialog.h"

#include "printplugin/tree/PrinterSettingTreeController.h"

namespace {

// Not owned: replacing or clearing it deletes nothing, so a dialog must clear it before it is
// destroyed.
IPrintDialog* g_shared = nullptr;

} // namespace

IPrintDialog* IPrintDialog::shared()
{
    return g_shared;
}

void IPrintDialog::setShared(IPrintDialog* dialog)
{
    g_shared = dialog;
}

PrinterSettingTreeValue* IPrintDialog::sharedTreeValue() const
{
    PrinterSettingTreeController* controller = treeController();
    return controller ? controller->treeValue() : nullptr;
}

PrinterSettingTreeRange* IPrintDialog::sharedTreeRange() const
{
    PrinterSettingTreeController* controller = treeController();
    return controller ? controller->treeRange() : nullptr;
}

PrinterSettingTreeAvailability* IPrintDialog::sharedTreeAvailability() const
{
    PrinterSettingTreeController* controller = treeController();
    return controller ? controller->treeAvailability() : nullptr;
}
