// The actions of the premium material add-on can always run.
#pragma once

#include "common/contract/ActionControl.h"

class PremiumMaterialActionControl : public ActionControl {
};
