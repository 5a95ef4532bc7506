// The image slot as a page object on the canvas: when it may be moved and resized, how a
// press on it is read, and the live outline of a gesture.
#include "editor/page/SlotViewController.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"

#include "controls/appearance/GXBasicColors.h"

#include <QPainter>

using namespace editkeys;

bool SlotViewController::isEditable() const
{
    // Without a page or its data the slot counts as fixed, not as editable.
    const EditPageManagerBase* page = editPageManager();
    const EditDataManagerBase* data = page ? page->dataManager() : nullptr;
    return kObjType() == kTypeImageSlot && data && data->slotEditEnabled();
}

// A yes from the base class stands; a no is looked at again for slots and user images. While slots
// are edited, a slot joins a slot but not a user image; otherwise both pairs pass.
bool SlotViewController::canMultipleSelection(const PageObjectControllerBase* primary) const
{
    if (PageObjectControllerBase::canMultipleSelection(primary))
        return true;
    const EditPageManagerBase* page = editPageManager();
    const bool slotEditing = page && page->dataManager() && page->dataManager()->slotEditEnabled();
    const auto qualifies = [slotEditing](const PageObjectControllerBase* o) {
        return o->kObjType() == kTypeImageSlot || (o->kObjType() == kTypeUserImage && !slotEditing);
    };
    return primary && qualifies(this) && qualifies(primary);
}

void SlotViewController::setPageObjectEditing(bool editing)
{
    // An empty slot has no photo to work on, so it drops out of editing even when asked to enter
    // it.
    if (isEmpty()) {
        setEditingFlag(false);
        showInnerOperator(false);
        return;
    }
    if (isEditable()) {
        PageObjectControllerBase::setPageObjectEditing(editing);
        return;
    }
    if (editing == isPageObjectEditing())
        return;
    // A fixed slot in its editing mode leaves the rest of the selection as it is.
    setEditingFlag(editing);
    // Happens on entering only: leaving the mode keeps the slot selected.
    if (EditPageManagerBase* page = editPageManager(); editing && page && !isPageObjectSelected())
        page->selectObject(this, false);
    showInnerOperator(editing);
    if (EditPageManagerBase* page = editPageManager())
        page->relocateOrderList();
}

int SlotViewController::checkAnchorType(int anchorType, Qt::KeyboardModifiers modifiers) const
{
    // An empty slot takes a press that hit no anchor as one on its body, so it can be grabbed
    // without a photo.
    if (anchorType == kAnchorNone && wantsTracker() && isEmpty())
        return kAnchorBody;
    return PageObjectControllerBase::checkAnchorType(anchorType, modifiers);
}

QPainterPath SlotViewController::anchorPath(int anchorType, bool forDisplay) const
{
    // A selected slot still shows its body outline when it wants no tracker; its other anchors
    // then have an empty path.
    if (anchorType == kAnchorBody && forDisplay && isPageObjectSelected())
        return PageObjectControllerBase::anchorPath(anchorType, forDisplay);
    if (!wantsTracker())
        return {};
    return PageObjectControllerBase::anchorPath(anchorType, forDisplay);
}

void SlotViewController::doAnchorOperation(int anchorType, const OperationResult& result, bool forDisplay,
                                           QPainter* painter)
{
    if (!wantsTracker())
        return;
    PageObjectControllerBase::doAnchorOperation(anchorType, result, forDisplay, painter);
    if (forDisplay || anchorType < kAnchorBottom || anchorType > kAnchorTopLeft)
        return;
    // The base operation has run by now, so the defaults come from the slot as it left it. Angle
    // and date display are taken out so that the reset spares them.
    QVariantMap reset = createDefaultInfo();
    reset.remove(kSlotRotateAngle);
    reset.remove(kSlotDateDisplay);
    setControlInfoWithProject(reset);
}

void SlotViewController::drawOperationResult(QPainter& painter, const QRectF& frame, float rotation)
{
    QPainterPath outline;
    outline.addRect(borderRectForDisplay(frame));
    // The path is mapped, not the painter, so the pen widths below are not scaled or turned with
    // it.
    outline = scaledTransformForPoint(frame.topLeft(), rotation).map(outline);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setOpacity(0.5);
    painter.fillPath(outline, GXBasicColors::selectColor());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(GXBasicColors::grayoutColor(), 3));
    painter.drawPath(outline);
    // Drawn over the 3 wide line, this leaves a grey rim 1 wide on either side of the colour.
    painter.setPen(QPen(GXBasicColors::selectColor(), 1));
    painter.drawPath(outline);
    painter.restore();
}

QCursor SlotViewController::cursorWithAnchor(int anchorType) const
{
    if (isPageObjectEditing())
        return slotView()->cursor();
    // Matches what checkAnchorType() does for a press on an empty slot, so the cursor announces
    // the body grab.
    if (anchorType == kAnchorNone && isEditable() && isEmpty())
        anchorType = kAnchorBody;
    return PageObjectControllerBase::cursorWithAnchor(anchorType);
}
