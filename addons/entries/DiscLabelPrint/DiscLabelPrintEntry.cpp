/*
 * Registers the entry; the text it passes has to equal the name its control is registered under.
 */
#include "addons/entries/DiscLabelPrint/DiscLabelPrintEntry.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(DiscLabelPrintEntry, AddOnEntry)

QList<std::shared_ptr<ActionControl>> DiscLabelPrintEntry::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("DiscLabelPrintActionControl"));
}
