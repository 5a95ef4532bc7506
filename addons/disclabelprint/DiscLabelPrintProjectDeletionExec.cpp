/*
 * Registers the disc label's project deletion class; its behaviour is the base's.
 */
#include "addons/disclabelprint/DiscLabelPrintProjectDeletionExec.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(DiscLabelPrintProjectDeletionExec, ProjectDeletionExecBase)
