// The entry of the proposal add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class PresentationEntry : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
