/*
 * Registers the add-on's main class under PrintMainBase.
 */
#include "addons/movielayoutprint/MovieLayoutPrintMain.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(MovieLayoutPrintMain, PrintMainBase)
