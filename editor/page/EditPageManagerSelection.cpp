// The page manager's selection, and the gestures of the canvas as they reach the page: anchor
// operations applied to the whole selection as one change, and the rubber band.
#include "editor/page/EditPageManagerBase.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/model/PageObjectViewBase.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/page/SlotViewController.h"

#include <QPainter>

QList<PageObjectControllerBase*> EditPageManagerBase::pageObjectsBackToFront() const
{
    QList<PageObjectControllerBase*> all;
    for (const auto& c : m_objectControllers)
        all.append(c.get());
    return all;
}

bool EditPageManagerBase::isTextBoxEditing() const
{
    const auto* box = dynamic_cast<const TextBoxViewController*>(primaryObject());
    return box && box->isPageObjectEditing();
}

void EditPageManagerBase::forgetObject(PageObjectControllerBase* object)
{
    m_selectedObjects.removeAll(object);
    m_cropStartSelectedObjects.removeAll(object);
    if (m_modifyingController == object)
        m_modifyingController = nullptr;
}

void EditPageManagerBase::selectObject(PageObjectControllerBase* object, bool withCommandKey)
{
    if (!object)
        return;
    PageObjectControllerBase* primary = primaryObject();
    if (primary && primary != object && primary->isPageObjectEditing())
        primary->setPageObjectEditing(false);
    const bool wasSelected = m_selectedObjects.contains(object);
    if (!withCommandKey) {
        if (wasSelected)
            m_selectedObjects.removeAll(object);
        else
            unselectAllObjects();
        m_selectedObjects.append(object);
    } else if (wasSelected) {
        m_selectedObjects.removeAll(object);
        object->setPageObjectSelected(false);
    } else {
        if (!object->canMultipleSelection(primaryObject()))
            unselectAllObjects();
        m_selectedObjects.append(object);
    }
    if (PageObjectControllerBase* now = primaryObject())
        now->setPageObjectSelected(true);
    changeEnabledActionButton();
}

void EditPageManagerBase::selectObjects(const QList<PageObjectControllerBase*>& objects, bool updateControl)
{
    for (PageObjectControllerBase* object : objects) {
        m_selectedObjects.append(object);
        object->setPageObjectSelected(true);
    }
    if (updateControl)
        changeEnabledActionButton();
}

void EditPageManagerBase::unselectObjects(const QList<PageObjectControllerBase*>& objects, bool updateControl)
{
    for (PageObjectControllerBase* object : objects) {
        m_selectedObjects.removeAll(object);
        object->setPageObjectSelected(false);
    }
    if (updateControl && !objects.isEmpty())
        changeEnabledActionButton();
}

void EditPageManagerBase::unselectAllObjects()
{
    if (m_selectedObjects.isEmpty())
        return;
    const QList<PageObjectControllerBase*> was = std::exchange(m_selectedObjects, {});
    for (PageObjectControllerBase* object : was)
        object->setPageObjectSelected(false);
    changeEnabledActionButton();
}

bool EditPageManagerBase::canAnchorOperation() const
{
    const PageObjectControllerBase* primary = primaryObject();
    return primary && primary->wantsTracker();
}

void EditPageManagerBase::drawAnchor(QPainter& painter) const
{
    for (PageObjectControllerBase* object : pageObjectsBackToFront())
        object->drawAnchor(painter);
}

void EditPageManagerBase::drawAnchorOperationPrediction(QPainter& painter, int anchorType,
                                                        PageObjectControllerBase* target, const QPointF& start,
                                                        const QPointF& end)
{
    if (!canAnchorOperation())
        return;
    PageObjectControllerBase* by = target ? target : primaryObject();
    const auto result = by->anchorOperationResult(anchorType, start, end);
    if (!result)
        return;
    for (PageObjectControllerBase* object : pageObjectsBackToFront())
        object->drawAnchorOperationPrediction(painter, anchorType, *result);
}

void EditPageManagerBase::anchorOperationDoing(PageObjectControllerBase*)
{
    // The canvas puts the outer palette away while the gesture runs (it owns the palette).
}

void EditPageManagerBase::anchorOperationDidEnd(int anchorType, PageObjectControllerBase* target,
                                                const QPointF& start, const QPointF& end)
{
    if (!canAnchorOperation())
        return;
    PageObjectControllerBase* by = target ? target : primaryObject();
    const auto result = by->anchorOperationResult(anchorType, start, end);
    if (!result)
        return;
    const QList<PageObjectControllerBase*> selection = m_selectedObjects;
    for (PageObjectControllerBase* object : selection)
        object->anchorOperationDidEnd(anchorType, *result);
    if (m_dataManager)
        m_dataManager->updatePageObjectsInfo(selection);
}

void EditPageManagerBase::cropWillStart()
{
    m_cropStartSelectedObjects = m_selectedObjects;
}

void EditPageManagerBase::cropping(const QRectF& band)
{
    QPainterPath area;
    area.addRect(band.normalized());
    QList<PageObjectControllerBase*> hit;
    for (PageObjectControllerBase* object : pageObjectsBackToFront()) {
        const PageObjectViewBase* view = object->controlView();
        if (object->isEditable() && view && view->path(1).intersects(area))
            hit.append(object);
    }
    QList<PageObjectControllerBase*> leave;
    for (PageObjectControllerBase* object : std::as_const(m_selectedObjects))
        if (!hit.contains(object) && !m_cropStartSelectedObjects.contains(object))
            leave.append(object);
    unselectObjects(leave, false);
    QList<PageObjectControllerBase*> join;
    for (PageObjectControllerBase* object : std::as_const(hit))
        if (!m_selectedObjects.contains(object))
            join.append(object);
    selectObjects(join, false);
}

void EditPageManagerBase::cropDidEnd()
{
    m_cropStartSelectedObjects.clear();
    changeEnabledActionButton();
}
