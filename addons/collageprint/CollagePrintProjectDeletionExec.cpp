/*
 * Registers the collage deletion class with ProjectDeletionExecBase as its base.
 */
#include "addons/collageprint/CollagePrintProjectDeletionExec.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CollagePrintProjectDeletionExec, ProjectDeletionExecBase)
