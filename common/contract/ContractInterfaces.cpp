// The add-on contract's interfaces, registered by name so that "conforms to the interface
// named X" can be asked of any object, and the interfaces each one includes.
#include "common/contract/IActionControl.h"
#include "common/contract/IAddOnEntry.h"
#include "common/contract/IAddOnMainBasic.h"
#include "common/contract/IAddOnView.h"
#include "common/contract/IDiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IExecAddOn.h"
#include "common/contract/IExecParameter.h"
#include "common/util/GXHelper.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_INTERFACE(IAddOnEntry)
LUMENO_REGISTER_INTERFACE(IActionControl)
LUMENO_REGISTER_INTERFACE(IAddOnMainBasic)
LUMENO_REGISTER_INTERFACE(IAddOnView)
LUMENO_REGISTER_INTERFACE(IExecParameter)
LUMENO_REGISTER_INTERFACE(IExecAddOn)
LUMENO_REGISTER_INTERFACE(IDiraVudeGlobalMenuNodeInfo)

GX_REGISTER_INTERFACE_INCLUSION(IExecAddOn, IExecParameter)
