/*
 * Registers the paper craft print entry under AddOnEntry; its actions are requested by control
 * class name.
 */
#include "addons/entries/PaperCraftPrint/PaperCraftPrintEntry.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PaperCraftPrintEntry, AddOnEntry)

QList<std::shared_ptr<ActionControl>> PaperCraftPrintEntry::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("PaperCraftPrintActionControl"));
}
