// The actions of the person add-on can always run.
#pragma once

#include "common/contract/ActionControl.h"

class PersonActionControl : public ActionControl {
};
