// The entry of the paper craft print add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class PaperCraftPrintEntry : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
