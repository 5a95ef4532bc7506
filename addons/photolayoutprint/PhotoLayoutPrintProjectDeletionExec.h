// Deletes the photo layout projects made from one theme, for the "PhotoLayoutPrintDelete" liaison.
#pragma once

#include "editor/project/ProjectDeletionExecBase.h"

class PhotoLayoutPrintProjectDeletionExec : public ProjectDeletionExecBase {
};
