// The paper craft project's model: the editor's, for the paper craft kind of work.
#pragma once

#include "editor/model/EditDataManagerBase.h"

class PaperCraftPrintDataManager : public EditDataManagerBase {
public:
    int category() const override { return 7; }
};
