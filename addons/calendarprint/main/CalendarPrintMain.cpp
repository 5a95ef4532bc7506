/*
 * Registers the calendar's main class, which adds nothing to PrintMainBase.
 */
#include "addons/calendarprint/main/CalendarPrintMain.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CalendarPrintMain, PrintMainBase)
