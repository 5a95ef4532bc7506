#include "addons/entries/PaperCraftPrint/PaperCraftPrintActionControl.h"

#include "platform/core/ClassRegistry.h"

// Created by name as a kind of ActionControl; the rule class in between is not.
LUMENO_REGISTER_CLASS(PaperCraftPrintActionControl, ActionControl)

PaperCraftPrintActionControl::PaperCraftPrintActionControl()
{
    fixFolders();
}
