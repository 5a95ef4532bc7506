/*
 * Registers PhotoLayoutPrintMain in the class registry, with PrintMainBase as base.
 */
#include "addons/photolayoutprint/PhotoLayoutPrintMain.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PhotoLayoutPrintMain, PrintMainBase)
