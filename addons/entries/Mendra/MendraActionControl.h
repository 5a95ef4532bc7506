// The actions of the image correction add-on run only on images (JPEG, TIFF, PNG).
#pragma once

#include "addons/entries/shared/ExtensionActionControl.h"

class MendraActionControl : public ExtensionActionControl {
public:
    MendraActionControl();
};
