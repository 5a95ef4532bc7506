// The view the host shows for a movie layout project.
#pragma once

#include "editor/main/PrintAddOnEditView.h"

class MovieLayoutPrintEditView : public PrintAddOnEditView {
public:
    MovieLayoutPrintEditView();
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override;
};
