/*
 * Registers the card's project deletion class with the class registry.
 */
#include "addons/cardprint/CardPrintProjectDeletionExec.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CardPrintProjectDeletionExec, ProjectDeletionExecBase)
