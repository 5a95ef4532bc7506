// The view the host shows for a paper craft project.
#pragma once

#include "editor/main/PrintAddOnEditView.h"

class PaperCraftPrintEditView : public PrintAddOnEditView {
public:
    PaperCraftPrintEditView();
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override;
};
