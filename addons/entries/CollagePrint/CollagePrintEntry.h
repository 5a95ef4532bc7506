// The entry of the collage print add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class CollagePrintEntry : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
