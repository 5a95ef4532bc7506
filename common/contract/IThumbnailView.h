// A view of thumbnails that also takes launch options.
#pragma once

#include "common/contract/IAddOnView.h"
#include "common/contract/IExecParameter.h"

class IThumbnailView : public virtual IAddOnView, public virtual IExecParameter {
};
