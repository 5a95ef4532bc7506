/*
 * Registers the photo sharing control under ActionControl and overrides nothing.
 */
#include "addons/entries/PhotoSharing/PhotoSharingActionControl.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PhotoSharingActionControl, ActionControl)
