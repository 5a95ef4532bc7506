// The calendar print add-on's main object. Releasing a proposal exec whose worker still runs
// waits for the worker to end first.
#pragma once

#include "editor/main/PrintMainBase.h"

class CalendarPrintMain : public PrintMainBase {
public:
    StatusCode releaseInterface(platform::Object* object) override;
};
