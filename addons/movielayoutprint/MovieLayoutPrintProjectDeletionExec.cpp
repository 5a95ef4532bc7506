/*
 * Registers the deletion class, whose behaviour comes from its base.
 */
#include "addons/movielayoutprint/MovieLayoutPrintProjectDeletionExec.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(MovieLayoutPrintProjectDeletionExec, ProjectDeletionExecBase)
