/*
 * Registers the collage work manager with WorkManager as its base.
 */
#include "addons/collageprint/CollagePrintWorkManager.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CollagePrintWorkManager, WorkManager)
