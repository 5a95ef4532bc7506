// The entry of the calendar print print add-on.
#pragma once

#include "common/contract/AddOnEntry.h"

class CalendarPrintEntry : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
