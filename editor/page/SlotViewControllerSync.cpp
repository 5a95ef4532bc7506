/*
 * Keeps the image slots of a page that show the same photo framed alike. A change in one slot is
 * pushed to the others by synchronizeOtherSlots(), while a dropped photo takes over the framing of
 * an object that shows it already. Both ways run through one filter of four keys, so nothing else
 * crosses from slot to slot.
 */
#include "editor/page/SlotViewController.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"

using namespace editkeys;

QVariantMap SlotViewController::controlInfoToSynchronize(const QVariantMap& info)
{
    QVariantMap values;
    // A key missing from the source stays missing here instead of turning into an invalid value.
    for (const QString& key : { kSlotImagePath, kSlotZoomValue, kSlotTrimmingValue, kSlotRotateAngle })
        if (info.contains(key))
            values.insert(key, info.value(key));
    return values;
}

bool SlotViewController::synchronizesOtherSlots() const
{
    const EditDataManagerBase* data = dataManager();
    return data && data->synchronizeSlot() && kObjType() == kTypeImageSlot
           && data->dictionaryTemplateObjectInfo(controlID(), pageID()).has_value();
}

void SlotViewController::synchronizeOtherSlots()
{
    EditPageManagerBase* page = editPageManager();
    const EditDataManagerBase* data = dataManager();
    if (!page || !data)
        return;
    QVariantMap values = controlInfoToSynchronize(controlInfo());
    const QString path = values.value(kSlotImagePath).toString();
    // Without this, an empty slot would match the other empty slots by their equally empty path.
    if (path.isEmpty())
        return;
    // The others show the photo already: reading it again on every step of a drag is waste.
    values.remove(kSlotImagePath);
    for (const auto& object : page->objectControllers()) {
        auto* slot = dynamic_cast<SlotViewController*>(object.get());
        if (!slot || slot == this || slot->slotView()->imagePath() != path)
            continue;
        if (!data->dictionaryTemplateObjectInfo(slot->controlID(), pageID()))
            continue;
        slot->setControlInfoWithProject(values);
    }
}

std::optional<QVariantMap> SlotViewController::controlInfoToDragAndDrop(const QString& path) const
{
    const EditDataManagerBase* data = dataManager();
    const EditPageManagerBase* page = editPageManager();
    if (path.isEmpty() || !data || !data->synchronizeSlot() || !page)
        return std::nullopt;
    for (const auto& object : page->objectControllers()) {
        if (object.get() == this)
            continue;
        // The first object in page order with this photo decides, even when a later one frames it
        // differently.
        const QVariantMap info = object->controlInfo();
        if (info.value(kSlotImagePath).toString() == path)
            return controlInfoToSynchronize(info);
    }
    return std::nullopt;
}
