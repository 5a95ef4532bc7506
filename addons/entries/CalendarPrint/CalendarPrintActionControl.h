// The actions of the calendar print print add-on run once one of its themes is installed or downloaded.
#pragma once

#include "addons/entries/shared/ThemeActionControl.h"

class CalendarPrintActionControl : public ThemeActionControl {
public:
    CalendarPrintActionControl();
};
