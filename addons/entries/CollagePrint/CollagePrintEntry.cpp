/*
 * Registers the entry and finds its control by name, so renaming that class means changing the
 * text here.
 */
#include "addons/entries/CollagePrint/CollagePrintEntry.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CollagePrintEntry, AddOnEntry)

QList<std::shared_ptr<ActionControl>> CollagePrintEntry::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("CollagePrintActionControl"));
}
