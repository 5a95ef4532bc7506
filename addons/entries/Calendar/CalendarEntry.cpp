/*
 * Registers the entry and passes a function that makes its control directly, so no class name is
 * looked up here.
 */
#include "addons/entries/Calendar/CalendarEntry.h"

#include "addons/entries/Calendar/CalendarActionControl.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CalendarEntry, AddOnEntry)

QList<std::shared_ptr<ActionControl>> CalendarEntry::getActionControls()
{
    return getActionControlsFromPlist(QStringLiteral("Calendar"), [] { return std::make_shared<CalendarActionControl>(); });
}
