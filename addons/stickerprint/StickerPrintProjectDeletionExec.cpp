/*
 * Registers StickerPrintProjectDeletionExec as a ProjectDeletionExecBase with the class registry.
 */
#include "addons/stickerprint/StickerPrintProjectDeletionExec.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(StickerPrintProjectDeletionExec, ProjectDeletionExecBase)
