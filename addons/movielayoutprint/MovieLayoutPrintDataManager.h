// The movie layout project's model: frames taken from movies; an index-sheet theme
// ("MV_Index") flows them in date order.
#pragma once

#include "editor/model/EditDataManagerBase.h"

class MovieLayoutPrintDataManager : public EditDataManagerBase {
public:
    int category() const override { return 4; }
    // No detail settings.
    quint32 actionButtonEnalbled() const override { return 0x200; }
    // The theme is read anew on every call.
    int flowType() const override;
    static int flowTypeFor(const QString& subCategory);
};
