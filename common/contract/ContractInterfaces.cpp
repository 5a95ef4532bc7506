// The add-on contract's interfaces, registered by name so that "conforms to the interface
// named X" can be asked of any object, and the interfaces each one includes.
#include "common/contract/IActionControl.h"
#include "common/contract/IAddOnEntry.h"
#include "common/contract/IAddOnLiaisonDst.h"
#include "common/contract/IAddOnLiaisonSrc.h"
#include "common/contract/IAddOnMainBasic.h"
#include "common/contract/IAddOnView.h"
#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudeMessage.h"
#include "common/contract/IDiraVudeNotifyAddOnView.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/IDiraVudePrint.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/contract/IDragDst.h"
#include "common/contract/IDragSrc.h"
#include "common/contract/IDragSrcDelegate.h"
#include "common/contract/IEditView.h"
#include "common/contract/IExecAddOn.h"
#include "common/contract/IExecAddOnSrc.h"
#include "common/contract/IExecParameter.h"
#include "common/contract/IInputView.h"
#include "common/contract/INotifyEvent.h"
#include "common/contract/INotifyProjectData.h"
#include "common/contract/IPrintOrderManager.h"
#include "common/contract/IProjectData.h"
#include "common/contract/IThumbnailGroup.h"
#include "common/contract/IThumbnailGroupView.h"
#include "common/contract/IThumbnailView.h"
#include "common/util/GXHelper.h"

#include "platform/core/ClassRegistry.h"

// What an add-on offers.
LUMENO_REGISTER_INTERFACE(IAddOnEntry)
LUMENO_REGISTER_INTERFACE(IActionControl)
LUMENO_REGISTER_INTERFACE(IAddOnMainBasic)
LUMENO_REGISTER_INTERFACE(IAddOnView)
LUMENO_REGISTER_INTERFACE(IExecParameter)
LUMENO_REGISTER_INTERFACE(IExecAddOn)
LUMENO_REGISTER_INTERFACE(IDiraVudeGlobalMenuNodeInfo)
LUMENO_REGISTER_INTERFACE(IProjectData)
LUMENO_REGISTER_INTERFACE(IEditView)
LUMENO_REGISTER_INTERFACE(IThumbnailView)
LUMENO_REGISTER_INTERFACE(IThumbnailGroup)
LUMENO_REGISTER_INTERFACE(IThumbnailGroupView)
LUMENO_REGISTER_INTERFACE(IInputView)
LUMENO_REGISTER_INTERFACE(IAddOnLiaisonDst)
LUMENO_REGISTER_INTERFACE(IAddOnLiaisonSrc)
LUMENO_REGISTER_INTERFACE(IExecAddOnSrc)
LUMENO_REGISTER_INTERFACE(IDragDst)
LUMENO_REGISTER_INTERFACE(IDragSrc)
LUMENO_REGISTER_INTERFACE(IDragSrcDelegate)
LUMENO_REGISTER_INTERFACE(INotifyEvent)
LUMENO_REGISTER_INTERFACE(INotifyProjectData)
LUMENO_REGISTER_INTERFACE(IPrintOrderManager)

// What the host offers its add-ons.
LUMENO_REGISTER_INTERFACE(IDiraVudeInterface)
LUMENO_REGISTER_INTERFACE(IDiraVudePrint)
LUMENO_REGISTER_INTERFACE(IDiraVudePreferences)
LUMENO_REGISTER_INTERFACE(IDiraVudeInfoView)
LUMENO_REGISTER_INTERFACE(IDiraVudeViewController)
LUMENO_REGISTER_INTERFACE(IDiraVudeLiaisonAction)
LUMENO_REGISTER_INTERFACE(IDiraVudeGlobalMenu)
LUMENO_REGISTER_INTERFACE(IDiraVudeAddOnController)
LUMENO_REGISTER_INTERFACE(IDiraVudeNotifyAddOnView)
LUMENO_REGISTER_INTERFACE(IDiraVudeMessage)

GX_REGISTER_INTERFACE_INCLUSION(IExecAddOn, IExecParameter)
GX_REGISTER_INTERFACE_INCLUSION(IEditView, IAddOnView)
GX_REGISTER_INTERFACE_INCLUSION(IEditView, IProjectData)
GX_REGISTER_INTERFACE_INCLUSION(IEditView, IExecParameter)
GX_REGISTER_INTERFACE_INCLUSION(IThumbnailView, IAddOnView)
GX_REGISTER_INTERFACE_INCLUSION(IThumbnailView, IExecParameter)
GX_REGISTER_INTERFACE_INCLUSION(IThumbnailGroupView, IThumbnailView)
GX_REGISTER_INTERFACE_INCLUSION(IThumbnailGroupView, IThumbnailGroup)
GX_REGISTER_INTERFACE_INCLUSION(IInputView, IAddOnView)
GX_REGISTER_INTERFACE_INCLUSION(IInputView, IExecParameter)
