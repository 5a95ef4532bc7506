/*
 * Registers the entry, whose control is named by text that has to match its class name.
 */
#include "addons/entries/CalendarPrint/CalendarPrintEntry.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CalendarPrintEntry, AddOnEntry)

QList<std::shared_ptr<ActionControl>> CalendarPrintEntry::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("CalendarPrintActionControl"));
}
