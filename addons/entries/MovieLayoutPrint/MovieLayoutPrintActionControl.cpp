#include "addons/entries/MovieLayoutPrint/MovieLayoutPrintActionControl.h"

#include "platform/core/ClassRegistry.h"

// Created by name as a kind of ActionControl; the rule class in between is not.
LUMENO_REGISTER_CLASS(MovieLayoutPrintActionControl, ActionControl)

MovieLayoutPrintActionControl::MovieLayoutPrintActionControl()
{
    fixFolders();
}
