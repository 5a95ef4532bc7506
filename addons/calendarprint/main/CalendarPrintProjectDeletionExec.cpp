/*
 * Registers the deletion class, which adds nothing to its base.
 */
#include "addons/calendarprint/main/CalendarPrintProjectDeletionExec.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CalendarPrintProjectDeletionExec, ProjectDeletionExecBase)
