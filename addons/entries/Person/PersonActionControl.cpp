/*
 * Registers the person add-on's control under ActionControl and overrides nothing.
 */
#include "addons/entries/Person/PersonActionControl.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PersonActionControl, ActionControl)
