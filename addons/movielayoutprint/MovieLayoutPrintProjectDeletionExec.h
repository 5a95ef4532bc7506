// Deletes the movie layout projects made from one theme, for the "MovieLayoutPrintDelete" liaison.
#pragma once

#include "editor/project/ProjectDeletionExecBase.h"

class MovieLayoutPrintProjectDeletionExec : public ProjectDeletionExecBase {
};
