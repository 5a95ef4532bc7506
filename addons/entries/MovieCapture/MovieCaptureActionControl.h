// The actions of the movie capture add-on run only on movies (MOV, MP4).
#pragma once

#include "addons/entries/shared/ExtensionActionControl.h"

class MovieCaptureActionControl : public ExtensionActionControl {
public:
    MovieCaptureActionControl();
};
