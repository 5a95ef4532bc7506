// The main bundle's own object file: the bundle holds the calendar library whole (see the
// CMake rule), so that every class registers itself when the host loads it.
#include "addons/calendar/main/CalendarMain.h"
