/*
 * Registers the card's main object with the class registry.
 */
#include "addons/cardprint/CardPrintMain.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(CardPrintMain, PrintMainBase)
