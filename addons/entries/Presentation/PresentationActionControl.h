// The actions of the proposal add-on can always run.
#pragma once

#include "common/contract/ActionControl.h"

class PresentationActionControl : public ActionControl {
};
