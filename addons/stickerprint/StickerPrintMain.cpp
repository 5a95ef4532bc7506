/*
 * Registers StickerPrintMain as a PrintMainBase with the class registry.
 */
#include "addons/stickerprint/StickerPrintMain.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(StickerPrintMain, PrintMainBase)
