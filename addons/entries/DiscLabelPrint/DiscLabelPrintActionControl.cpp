#include "addons/entries/DiscLabelPrint/DiscLabelPrintActionControl.h"

#include "platform/core/ClassRegistry.h"

// Created by name as a kind of ActionControl; the rule class in between is not.
LUMENO_REGISTER_CLASS(DiscLabelPrintActionControl, ActionControl)

DiscLabelPrintActionControl::DiscLabelPrintActionControl()
{
    fixFolders();
}
