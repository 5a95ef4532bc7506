/*
 * Registers the entry and asks for its actions by class name, without including the control's
 * header.
 */
#include "addons/entries/CardPrint/CardPrintEntry.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CardPrintEntry, AddOnEntry)

QList<std::shared_ptr<ActionControl>> CardPrintEntry::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("CardPrintActionControl"));
}
