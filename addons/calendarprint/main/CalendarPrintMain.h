// The calendar print add-on's main object: the editor's main object under its own name.
#pragma once

#include "editor/main/PrintMainBase.h"

class CalendarPrintMain : public PrintMainBase {
};
