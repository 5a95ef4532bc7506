// The actions of the gallery add-on can always run.
#pragma once

#include "common/contract/ActionControl.h"

class ArtletActionControl : public ActionControl {
};
