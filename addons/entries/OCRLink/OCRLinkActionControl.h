// The actions of the text recognition add-on run only on images (JPEG, TIFF, PNG).
#pragma once

#include "addons/entries/shared/ExtensionActionControl.h"

class OCRLinkActionControl : public ExtensionActionControl {
public:
    OCRLinkActionControl();
};
