#include "addons/papercraftprint/PaperCraftPrintDataManager.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PaperCraftPrintDataManager, EditDataManagerBase)
