// The view the host shows for a collage project.
#pragma once

#include "editor/main/PrintAddOnEditView.h"

class CollagePrintEditView : public PrintAddOnEditView {
public:
    CollagePrintEditView();
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override;
};
