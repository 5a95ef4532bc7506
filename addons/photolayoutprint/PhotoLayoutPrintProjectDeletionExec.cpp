/*
 * Registers the deletion class, whose body adds nothing to ProjectDeletionExecBase.
 */
#include "addons/photolayoutprint/PhotoLayoutPrintProjectDeletionExec.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PhotoLayoutPrintProjectDeletionExec, ProjectDeletionExecBase)
