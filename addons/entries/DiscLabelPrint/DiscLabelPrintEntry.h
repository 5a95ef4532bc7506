// The entry of the disc label print add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class DiscLabelPrintEntry : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
