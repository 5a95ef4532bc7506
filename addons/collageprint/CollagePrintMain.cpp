/*
 * Registers the collage main class with PrintMainBase as its base.
 */
#include "addons/collageprint/CollagePrintMain.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CollagePrintMain, PrintMainBase)
