/*
 * Registers the card's work manager with the class registry.
 */
#include "addons/cardprint/CardPrintWorkManager.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CardPrintWorkManager, WorkManager)
