// The view of a print-project editor: a view, a project and launch options in one object.
#pragma once

#include "common/contract/IAddOnView.h"
#include "common/contract/IExecParameter.h"
#include "common/contract/IProjectData.h"

class IEditView : public virtual IAddOnView, public virtual IProjectData, public virtual IExecParameter {
};
