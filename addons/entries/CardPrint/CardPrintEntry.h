// The entry of the card print add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class CardPrintEntry : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
