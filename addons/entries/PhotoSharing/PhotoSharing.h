// The entry of the photo sharing add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class PhotoSharing : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
