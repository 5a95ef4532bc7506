/*
 * Registers the presentation control under ActionControl and overrides nothing.
 */
#include "addons/entries/Presentation/PresentationActionControl.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PresentationActionControl, ActionControl)
