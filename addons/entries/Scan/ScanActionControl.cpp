/*
 * Registers the scan control under ActionControl and overrides nothing.
 */
#include "addons/entries/Scan/ScanActionControl.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(ScanActionControl, ActionControl)
