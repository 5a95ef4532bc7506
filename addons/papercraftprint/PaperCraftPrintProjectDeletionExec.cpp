#include "addons/papercraftprint/PaperCraftPrintProjectDeletionExec.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PaperCraftPrintProjectDeletionExec, ProjectDeletionExecBase)
