// The sticker project's model: sheets of many image slots, every photo used, printed unscaled.
#pragma once

#include "editor/model/EditDataManagerBase.h"

class StickerPrintDataManager : public EditDataManagerBase {
public:
    int category() const override { return 6; }
    bool isUseUpImages() const override { return true; }
    bool isScalingNone() const override { return true; }
};
