// The calendar add-on's main object: the host loads it from kslmqcalendarmain.plugin and asks
// it for the calendar's view, catalog-event and drop-target objects by class name; the view and
// catalog-event objects get the host interface.
#pragma once

#include "common/contract/AddOnMainBasic.h"

class CalendarMain : public AddOnMainBasic {
public:
    CalendarMain();
    platform::Object* createInterface(const QString& className) override;
};
