/*
 * Registers the disc label's main class under its base, PrintMainBase.
 */
#include "addons/disclabelprint/DiscLabelPrintMain.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(DiscLabelPrintMain, PrintMainBase)
