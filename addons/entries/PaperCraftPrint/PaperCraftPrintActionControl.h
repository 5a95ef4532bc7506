// The actions of the paper craft print add-on run once one of its themes is installed or downloaded.
#pragma once

#include "addons/entries/shared/ThemeActionControl.h"

class PaperCraftPrintActionControl : public ThemeActionControl {
public:
    PaperCraftPrintActionControl();
};
