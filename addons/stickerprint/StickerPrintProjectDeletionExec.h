// Deletes the sticker projects made from one theme, for the "StickerPrintDelete" liaison.
#pragma once

#include "editor/project/ProjectDeletionExecBase.h"

class StickerPrintProjectDeletionExec : public ProjectDeletionExecBase {
};
