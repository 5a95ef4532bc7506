// The actions of the disc label print add-on run once one of its themes is installed or downloaded.
#pragma once

#include "addons/entries/shared/ThemeActionControl.h"

class DiscLabelPrintActionControl : public ThemeActionControl {
public:
    DiscLabelPrintActionControl();
};
