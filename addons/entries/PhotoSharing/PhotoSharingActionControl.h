// The actions of the photo sharing add-on can always run.
#pragma once

#include "common/contract/ActionControl.h"

class PhotoSharingActionControl : public ActionControl {
};
