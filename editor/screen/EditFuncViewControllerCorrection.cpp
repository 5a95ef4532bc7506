/*
 * Passes a kind number on to the primary object of the current page when it is an image slot or a
 * user image; without data, page or such an object, nothing happens.
 */
#include "editor/screen/EditFuncViewController.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/SlotViewController.h"

#include <QWidget>

using namespace editkeys;

void EditFuncViewController::callMendra(int kind)
{
    EditDataManagerBase* data = dataManager();
    EditPageManagerBase* page = data ? data->currentEditPageManager().get() : nullptr;
    auto* slot = dynamic_cast<SlotViewController*>(page ? page->primaryObject() : nullptr);
    if (!slot || (slot->kObjType() != kTypeImageSlot && slot->kObjType() != kTypeUserImage))
        return;
    slot->callMendra(kind);
}
