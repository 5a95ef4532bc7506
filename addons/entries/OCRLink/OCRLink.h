// The entry of the text recognition add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class OCRLink : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
