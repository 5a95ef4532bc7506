// The actions of the calendar add-on can always run.
#pragma once

#include "common/contract/ActionControl.h"

class CalendarActionControl : public ActionControl {
};
