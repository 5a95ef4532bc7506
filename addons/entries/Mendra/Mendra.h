// The entry of the image correction add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class Mendra : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
