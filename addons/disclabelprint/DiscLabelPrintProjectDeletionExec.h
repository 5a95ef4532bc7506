// Deletes the disc label projects made from one theme, for the "DiscLabelPrintDelete" liaison.
#pragma once

#include "editor/project/ProjectDeletionExecBase.h"

class DiscLabelPrintProjectDeletionExec : public ProjectDeletionExecBase {
};
