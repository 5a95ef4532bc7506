// The actions of the movie layout print add-on run once one of its themes is installed or downloaded.
#pragma once

#include "addons/entries/shared/ThemeActionControl.h"

class MovieLayoutPrintActionControl : public ThemeActionControl {
public:
    MovieLayoutPrintActionControl();
};
