// The view the host shows for a greeting card project.
#pragma once

#include "editor/main/PrintAddOnEditView.h"

class CardPrintEditView : public PrintAddOnEditView {
public:
    CardPrintEditView();
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override;
};
