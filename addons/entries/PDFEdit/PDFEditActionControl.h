// The actions of the PDF edit add-on run only on images and PDFs.
#pragma once

#include "addons/entries/shared/ExtensionActionControl.h"

class PDFEditActionControl : public ExtensionActionControl {
public:
    PDFEditActionControl();
};
