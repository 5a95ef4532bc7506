// The actions of the scan add-on can always run.
#pragma once

#include "common/contract/ActionControl.h"

class ScanActionControl : public ActionControl {
};
