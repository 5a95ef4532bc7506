// Deletes the collage projects made from one theme, for the "CollagePrintDelete" liaison.
#pragma once

#include "editor/project/ProjectDeletionExecBase.h"

class CollagePrintProjectDeletionExec : public ProjectDeletionExecBase {
};
