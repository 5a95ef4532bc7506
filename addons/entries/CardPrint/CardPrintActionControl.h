// The actions of the card print add-on run once one of its themes is installed or downloaded.
#pragma once

#include "addons/entries/shared/ThemeActionControl.h"

class CardPrintActionControl : public ThemeActionControl {
public:
    CardPrintActionControl();
};
