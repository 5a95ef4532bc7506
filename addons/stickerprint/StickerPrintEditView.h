// The view the host shows for a sticker project.
#pragma once

#include "editor/main/PrintAddOnEditView.h"

class StickerPrintEditView : public PrintAddOnEditView {
public:
    StickerPrintEditView();
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override;
};
