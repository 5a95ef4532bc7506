// The actions of the sticker print add-on run once one of its themes is installed or downloaded.
#pragma once

#include "addons/entries/shared/ThemeActionControl.h"

class StickerPrintActionControl : public ThemeActionControl {
public:
    StickerPrintActionControl();
};
