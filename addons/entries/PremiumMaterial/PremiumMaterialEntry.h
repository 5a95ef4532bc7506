// The entry of the premium material add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class PremiumMaterialEntry : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
