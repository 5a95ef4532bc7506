#include "addons/stickerprint/StickerPrintDataManager.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(StickerPrintDataManager, EditDataManagerBase)
