// The entry of the calendar add-on: its actions come from its resource "Calendar.plist".
#pragma once

#include "common/contract/AddOnEntry.h"

class CalendarEntry : public AddOnEntry {
public:
    QList<std::shared_ptr<ActionControl>> getActionControls() override;
};
