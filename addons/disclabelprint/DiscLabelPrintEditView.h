// The view the host shows for a disc label project.
#pragma once

#include "editor/main/PrintAddOnEditView.h"

class DiscLabelPrintEditView : public PrintAddOnEditView {
public:
    DiscLabelPrintEditView();
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override;
};
