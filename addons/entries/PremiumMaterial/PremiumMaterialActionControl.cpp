/*
 * Registers the premium material control under ActionControl and overrides nothing.
 */
#include "addons/entries/PremiumMaterial/PremiumMaterialActionControl.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PremiumMaterialActionControl, ActionControl)
