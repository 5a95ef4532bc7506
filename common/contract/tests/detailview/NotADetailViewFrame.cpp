// A plug-in in the detail view's place whose principal class is an add-on view of another kind.
#include "common/contract/AddOnView.h"

#include "platform/core/ClassRegistry.h"

class NotADetailViewFrame : public AddOnView {
};

LUMENO_REGISTER_CLASS(NotADetailViewFrame, AddOnView)
