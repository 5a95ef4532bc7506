// Deletes the calendar projects made from one theme, for the "CalendarPrintDelete" liaison.
#pragma once

#include "editor/project/ProjectDeletionExecBase.h"

class CalendarPrintProjectDeletionExec : public ProjectDeletionExecBase {
};
