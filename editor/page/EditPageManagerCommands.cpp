// The page manager's selection and the editing commands of its page: copy, cut, paste,
// delete, stacking order, align and distribute, and the enabling of their menu items.
#include "editor/page/EditPageManagerBase.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/helper/EditGeometry.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/page/EditAlignment.h"
#include "editor/page/PrintPreview.h"
#include "editor/page/SlotViewController.h"

#include "platform/undo/UndoManager.h"

using namespace editkeys;

namespace {

// Stores the objects' present state as one undo step, so they must already carry their new frames
// or pictures. The data model may not be null, which the callers check; without an undo manager
// the change is stored ungrouped.
void storeAsOneStep(EditDataManagerBase* data, const QList<PageObjectControllerBase*>& objects)
{
    platform::UndoManager* undo = data->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    data->updatePageObjectsInfo(objects);
    if (undo)
        undo->endUndoGrouping();
}

} // namespace



bool EditPageManagerBase::isPageObjectSelected(const PageObjectControllerBase* object) const
{
    return std::find(m_selectedObjects.cbegin(), m_selectedObjects.cend(), object) != m_selectedObjects.cend();
}

// Reads the stored flag as text: only "1" counts, and a missing key means a straight text box. A
// null object is not circular.
bool EditPageManagerBase::isCircularObject(const PageObjectControllerBase* object)
{
    return object && object->kObjType() == kTypeTextBox
        && object->controlInfo().value(kTextIsCircular).toString() == QLatin1String("1");
}

bool EditPageManagerBase::isObjectEditable(const PageObjectControllerBase* object) const
{
    return object && object->isEditable();
}





// Bits combine: 6 drops straight and circular text boxes alike, 4 the circular ones only. The
// objects to drop are gathered first, because unselectObjects() changes the list this loop walks.
// The buttons are renewed last, since the primary object may have changed.
void EditPageManagerBase::unselectObjectsWithType(int mask)
{
    QList<PageObjectControllerBase*> drop;
    for (PageObjectControllerBase* o : std::as_const(m_selectedObjects)) {
        const bool slot = dynamic_cast<SlotViewController*>(o) != nullptr;
        const bool text = o->kObjType() == kTypeTextBox;
        const bool circular = isCircularObject(o);
        if ((mask == 0 && o != primaryObject()) || ((mask & 1) && slot) || ((mask & 2) && text && !circular)
            || ((mask & 4) && circular))
            drop.append(o);
    }
    unselectObjects(drop, true);
    changeEnabledActionButton();
}

// Stops counting as soon as the limit is passed: with n = 2, the third object that isn't circular
// brings the count to 3 and returns true.
bool EditPageManagerBase::isSelectedRectangleObject(int n) const
{
    int count = 0;
    for (const PageObjectControllerBase* o : m_selectedObjects)
        if (!isCircularObject(o) && ++count > n)
            return true;
    return false;
}

// Walks the page's vector and not the selection, because the vector is in stacking order while
// m_selectedObjects keeps the order of selecting.
QList<PageObjectControllerBase*> EditPageManagerBase::selectedObjectWithZOrder() const
{
    QList<PageObjectControllerBase*> found;
    for (const auto& c : m_objectControllers)
        if (isPageObjectSelected(c.get()))
            found.append(c.get());
    return found;
}

QList<PageObjectControllerBase*> EditPageManagerBase::trackerObjectControllerWithZOrder() const
{
    QList<PageObjectControllerBase*> found;
    for (const auto& c : m_objectControllers)
        if (isObjectEditable(c.get()))
            found.append(c.get());
    return found;
}

void EditPageManagerBase::changeEnabledActionButton()
{
    IEditViewBaseController* screen = m_dataManager ? m_dataManager->editViewBaseController() : nullptr;
    if (!screen)
        return;
    // Without a primary object, or with one that isn't a slot, the cast gives null and the buttons
    // are disabled.
    const PageObjectControllerBase* primary = primaryObject();
    const auto* slot = dynamic_cast<const SlotViewController*>(primary);
    const bool enabled = slot && (slot->kObjType() == kTypeImageSlot || slot->kObjType() == kTypeUserImage)
        && !slot->isEmpty();
    screen->isEnabledChangeActionButtons(enabled, kButtonCorrectionAndFilters);
}

bool EditPageManagerBase::canEditableOperation() const
{
    // Text editing takes the clipboard keys while it runs; text boxes are not objects here yet.
    return true;
}

// Asking can change the selection. In a mixed selection the circular text boxes are dropped, so
// the primary object left is one the arrow keys accept; if only circular ones are selected, they
// stay selected and the answer is false.
bool EditPageManagerBase::acceptsArrowKey()
{
    if (isSelectedRectangleObject(0))
        unselectObjectsWithType(4);
    return primaryObject() && !isCircularObject(primaryObject());
}

void EditPageManagerBase::copySelectedObjects()
{
    if (!canEditableOperation() || !m_dataManager)
        return;
    const auto objects = selectedObjectWithZOrder();
    if (!objects.isEmpty())
        m_dataManager->copyObjects(objects);
}

void EditPageManagerBase::cutSelectedObjects()
{
    if (!canEditableOperation() || !m_dataManager)
        return;
    const auto objects = selectedObjectWithZOrder();
    if (!objects.isEmpty())
        m_dataManager->cutObjects(objects);
}

void EditPageManagerBase::pasteObjects()
{
    if (!canEditableOperation() || !m_dataManager)
        return;
    m_dataManager->pasteOrAddObjects(std::nullopt);
    CommonEditHelper::showInvalidImageMessageIfNeeded(nullptr);
}

void EditPageManagerBase::deleteSelectedObjects()
{
    if (!canEditableOperation() || !m_dataManager)
        return;
    // A copy is passed because objects leave m_selectedObjects as they go away, and a reference to
    // the member could shrink during the call.
    m_dataManager->deleteObjects(QList<PageObjectControllerBase*>(m_selectedObjects));
}

void EditPageManagerBase::changeZOrder(int tag)
{
    if (m_dataManager)
        m_dataManager->changeZOrder(selectedObjectWithZOrder(), tag);
}

void EditPageManagerBase::alignOrDistributeSelectedObject(int tag, bool isAlignToPage)
{
    unselectObjectsWithType(4);
    QList<EditAlignment::Item> items;
    for (const PageObjectControllerBase* o : std::as_const(m_selectedObjects))
        items.append({ o->controlFrame(), o->controlRotation() });
    const QSizeF page = m_printPreview ? m_printPreview->size() : QSizeF();
    // All offsets are worked out from the frames as they stand before any object moves.
    // moves.at(i) belongs to m_selectedObjects.at(i), so the selection must not change between the
    // two loops.
    const QList<QPointF> moves = EditAlignment::offsets(tag, items, isAlignToPage, page);
    for (qsizetype i = 0; i < moves.size(); ++i) {
        PageObjectControllerBase* o = m_selectedObjects.at(i);
        // Shifting the frame's origin, which is the pivot, moves the turned object by the same
        // amount, so the turn needs no correction.
        o->setControlFrame(o->controlFrame().translated(moves.at(i)));
    }
    if (!m_dataManager)
        return;
    storeAsOneStep(m_dataManager, m_selectedObjects);
    if (IEditViewBaseController* screen = m_dataManager->editViewBaseController())
        screen->redrawPageView(m_pageNumber);
}

bool EditPageManagerBase::validateMenuItem(int tag) const
{
    if (tag >= 201 && tag <= 204)
        return true;
    if (tag <= 300)
        return false;
    if ((tag >= 301 && tag <= 306) || tag == EditAlignment::kAlignToPage)
        return true;
    // Relative to the objects, distributing needs at least three that aren't circular; relative to
    // the page it is always on. With two such objects and 310 checked, 307 and 308 are off.
    if (tag == EditAlignment::kDistributeHorizontal || tag == EditAlignment::kDistributeVertical)
        return canPutCheckMarkOnMenuItem(EditAlignment::kAlignToObjects) ? isSelectedRectangleObject(2) : true;
    if (tag == EditAlignment::kAlignToObjects)
        return isSelectedRectangleObject(1);
    return false;
}

bool EditPageManagerBase::canPutCheckMarkOnMenuItem(int tag) const
{
    // Falls back to the page with fewer than two objects that aren't circular, whatever the data
    // model's setting, so exactly one of 309 and 310 is checked.
    const bool toObjects = isSelectedRectangleObject(1) && m_dataManager && !m_dataManager->relativeToCanvas();
    if (tag == EditAlignment::kAlignToObjects)
        return toObjects;
    if (tag == EditAlignment::kAlignToPage)
        return !toObjects;
    return false;
}

void EditPageManagerBase::removeAllImagesFromSlot()
{
    unselectObjectsWithType(6);
    for (PageObjectControllerBase* o : std::as_const(m_selectedObjects))
        if (auto* slot = dynamic_cast<SlotViewController*>(o))
            slot->removeImage();
    if (m_dataManager) {
        storeAsOneStep(m_dataManager, m_selectedObjects);
        if (IEditViewBaseController* screen = m_dataManager->editViewBaseController())
            screen->redrawPageView(m_pageNumber);
        // Comes after storing, which still reads the selection.
        if (!m_dataManager->slotEditEnabled())
            unselectAllObjects();
    }
    // Last, so that the buttons follow the emptied slots and the final selection.
    changeEnabledActionButton();
}

void EditPageManagerBase::rotateSelectedObjects90()
{
    for (PageObjectControllerBase* o : std::as_const(m_selectedObjects)) {
        const QPointF centre = EditAlignment::center({ o->controlFrame(), o->controlRotation() });
        const float turned = float(CorrectDegrees(o->controlRotation() + 90.0));
        // The new origin keeps the centre where it was.
        const QRectF frame = o->controlFrame();
        // Offset from the frame's origin to its centre at the new turn. For a 40 x 20 frame at (0,
        // 0) turned from 0 to 90 degrees, the centre is (20, 10) and the offset (-10, 20), so the
        // new origin is (30, -10).
        const QPointF toCentre = GetCenterOfRect(QRectF(QPointF(), frame.size()), turned);
        o->setControlRotation(turned);
        o->setControlFrame(QRectF(centre - toCentre, frame.size()));
    }
    if (!m_dataManager || m_selectedObjects.isEmpty())
        return;
    storeAsOneStep(m_dataManager, m_selectedObjects);
    if (IEditViewBaseController* screen = m_dataManager->editViewBaseController())
        screen->redrawPageView(m_pageNumber);
}
