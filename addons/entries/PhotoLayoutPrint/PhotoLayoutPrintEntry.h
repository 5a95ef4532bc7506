// The entry of the photo layout print add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class PhotoLayoutPrintEntry : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
