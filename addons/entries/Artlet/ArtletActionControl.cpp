/*
 * Registers the control as a kind of ActionControl, for creation by name.
 */
#include "addons/entries/Artlet/ArtletActionControl.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(ArtletActionControl, ActionControl)
