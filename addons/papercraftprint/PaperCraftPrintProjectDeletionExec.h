// Deletes the paper craft projects made from one theme, for the "PaperCraftPrintDelete" liaison.
#pragma once

#include "editor/project/ProjectDeletionExecBase.h"

class PaperCraftPrintProjectDeletionExec : public ProjectDeletionExecBase {
};
