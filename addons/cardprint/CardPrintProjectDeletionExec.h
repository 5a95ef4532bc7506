// Deletes the greeting card projects made from one theme, for the "CardPrintDelete" liaison.
#pragma once

#include "editor/project/ProjectDeletionExecBase.h"

class CardPrintProjectDeletionExec : public ProjectDeletionExecBase {
};
