// The view the host shows for a photo layout project.
#pragma once

#include "editor/main/PrintAddOnEditView.h"

class PhotoLayoutPrintEditView : public PrintAddOnEditView {
public:
    PhotoLayoutPrintEditView();
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override;
};
