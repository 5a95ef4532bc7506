// The entry of the person add-on: its actions come from its resource "Person.plist".
#pragma once

#include "common/contract/AddOnEntry.h"

class PersonEntry : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
