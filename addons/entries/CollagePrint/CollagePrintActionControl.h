// The actions of the collage print add-on run once one of its themes is installed or downloaded.
#pragma once

#include "addons/entries/shared/ThemeActionControl.h"

class CollagePrintActionControl : public ThemeActionControl {
public:
    CollagePrintActionControl();
};
