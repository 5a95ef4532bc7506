// The paper craft project's model: the editor's, for the paper craft kind of work.
#pragma once

#include "editor/model/EditDataManagerBase.h"

class PaperCraftPrintDataManager : public EditDataManagerBase {
public:
    int category() const override { return 7; }
    // A model has the pages of its design: no page buttons, and no detail settings.
    quint32 actionButtonVisibility() const override { return 0x030; }
    quint32 actionButtonEnalbled() const override { return 0x200; }
    // Automatic flow and a layout change bring in the photos no other page shows.
    QStringList imageListForAutoflow() const override { return unusedImagesInOtherPage(true); }
};
