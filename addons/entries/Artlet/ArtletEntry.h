// The entry of the gallery add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class ArtletEntry : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
