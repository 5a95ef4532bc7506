#include "addons/papercraftprint/PaperCraftPrintMain.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PaperCraftPrintMain, PrintMainBase)
