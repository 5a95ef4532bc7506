// The actions of the photo layout print add-on run once one of its themes is installed or downloaded.
#pragma once

#include "addons/entries/shared/ThemeActionControl.h"

class PhotoLayoutPrintActionControl : public ThemeActionControl {
public:
    PhotoLayoutPrintActionControl();
};
