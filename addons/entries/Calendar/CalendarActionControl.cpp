/*
 * Makes the control available by name as a kind of ActionControl.
 */
#include "addons/entries/Calendar/CalendarActionControl.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CalendarActionControl, ActionControl)
