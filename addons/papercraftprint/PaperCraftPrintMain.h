// The paper craft print add-on's main object: the editor's main object under its own name.
#pragma once

#include "editor/main/PrintMainBase.h"

class PaperCraftPrintMain : public PrintMainBase {
};
