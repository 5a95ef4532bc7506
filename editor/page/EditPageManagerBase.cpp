/*
 * Builds a page's objects from the data model, reloads them when the data changes, and paints the
 * page. createPage() has to come before arrangeObjects(), because the layout builders return early
 * without a PrintPreview. The build fills one vector, layout objects first and the user's after
 * them, and m_templateCount marks the border that controllerForEntry() and drawPage() depend on.
 * While drawing, the layout's record list sets the order and the artwork, and the controllers give
 * the current frames, turns and pictures. Arranging only appends, so releasePageObject() must run
 * before a second build.
 */
#include "editor/page/EditPageManagerBase.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/page/PrintPreview.h"
#include "editor/page/SlotViewController.h"
#include "editor/objects/TextBoxViewController.h"

#include "platform/core/GeometryStrings.h"
#include "platform/core/MainThread.h"
#include "platform/graphics/CGContext.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/layout/APPEntryElement.h"
#include "workdocs/manager/WorkManager.h"
#include "workdocs/svg/SVGSVGElement.h"

#include <QPainter>

#include <future>

using namespace editkeys;

namespace {

QRectF frameOf(const QVariantMap& info)
{
    return QRectF(platform::pointFromString(info.value(kObjectOrigin).toString()),
                  platform::sizeFromString(info.value(kObjectSize).toString()));
}

// Paints one layer over a page-sized rectangle at the painter's current origin. The cast is also
// the guard: a null layer, or one whose root is another element, paints nothing.
void drawLayer(SVGElement* layer, QPainter& painter, const QSizeF& size, const APPEntryTable* entries)
{
    if (auto* svg = dynamic_cast<SVGSVGElement*>(layer)) {
        platform::CGContext context(&painter);
        // The context keeps its own transform, from the painter's current one.
        context.concatCTM(painter.transform());
        svg->drawRect(QRectF(QPointF(), size), context, entries);
    }
}

// From the layout's place of a control to where its object is now: the layout's own drawing
// behind and in front of the control (a frame, a shadow) follows a moved, resized or turned
// object instead of staying where the layout put it. The identity for an object still there.
QTransform followObject(const WKXControlRecord& control, const PageObjectControllerBase& object)
{
    const QRectF frame = object.controlFrame();
    if (frame == QRectF(control.origin, control.size) && object.controlRotation() == control.rotate)
        return {};
    // A zero width or height would make the layout matrix impossible to invert, and an empty frame
    // would squash the artwork to nothing.
    if (control.size.isEmpty() || frame.isEmpty())
        return {};
    // Both matrices take the unit square to a turned frame: scaling acts on a point first, then
    // the turn, then the shift.
    const QTransform layout = QTransform()
                                  .translate(control.origin.x(), control.origin.y())
                                  .rotate(control.rotate)
                                  .scale(control.size.width(), control.size.height());
    const QTransform now = QTransform()
                               .translate(frame.x(), frame.y())
                               .rotate(object.controlRotation())
                               .scale(frame.width(), frame.height());
    // Qt applies the left factor first, so a point goes from the layout's place to the unit square
    // and on to the object's frame. With a control of 100 x 50 at (10, 10) and an object of 200 x
    // 50 at (30, 10), neither turned, the point (60, 10) becomes (0.5, 0) and then (130, 10).
    return layout.inverted() * now;
}

} // namespace

EditPageManagerBase::EditPageManagerBase() = default;

EditPageManagerBase::~EditPageManagerBase()
{
    releasePageObject();
    // The preview is shared and may outlive this manager, so its pointer back is cleared too.
    if (m_printPreview)
        m_printPreview->setPageManager(nullptr);
}

QStringList EditPageManagerBase::pageList() const
{
    return m_pageID.isNull() ? QStringList() : QStringList { m_pageID };
}

void EditPageManagerBase::setPageNumber(quint32 number)
{
    if (number == m_pageNumber)
        return;
    m_pageNumber = number;
    EditDataManagerBase* data = m_dataManager;
    if (data && data->currentPageManager().get() == this)
        platform::MainThread::run([data] { data->refleshPageTab(); }, false);
}

void EditPageManagerBase::deselectAllObjects()
{
    unselectAllObjects();
}

// The preview is made before the state is stored, so an override of createAddOnPrintPreview() that
// reads pageState() still gets the former value. Only the exact state 1 turns the layer flag on.
void EditPageManagerBase::createPage(const QRectF& rect, int pageState)
{
    m_printPreview = createAddOnPrintPreview(rect);
    m_useCALayer = pageState == kStateEditing;
    m_pageState = pageState;
}

std::shared_ptr<PrintPreview> EditPageManagerBase::createAddOnPrintPreview(const QRectF& rect)
{
    return std::make_shared<PrintPreview>(rect, this);
}

void EditPageManagerBase::arrangeObjects()
{
    arrangeBackground();
    arrangeLayout();
}

void EditPageManagerBase::arrangeBackground()
{
    if (!m_dataManager)
        return;
    const WKXLayoutAnalysis* layout = m_dataManager->detailLayoutInfo(m_pageID);
    const auto info = m_dataManager->dictionaryBackgroundInfoFromPageID(m_pageID);
    // Without stored background info no slot is built, and drawPage() turns to the layout's
    // background document if there is one.
    if (!info || !layout || !layout->backgroundInfo)
        return;
    const WKXControlRecord& place = *layout->backgroundInfo;
    const QRectF frame(place.origin, place.size);
    auto slot = std::make_unique<SlotViewController>();
    slot->initWithFrame(frame, frame, this, info->value(kObjectType).toString().toInt());
    slot->setControlInfoWithProject(*info);
    slot->setControlRotation(place.rotate);
    slot->slotView()->setOpacity(place.opacity);
    m_pBgSlotViewController = std::move(slot);
}

// The layout's objects have to go in first: their number, taken at the end of
// arrangeLayersOfLayout(), is what separates them from the user's objects in the shared vector.
void EditPageManagerBase::arrangeLayout()
{
    arrangeLayersOfLayout();
    arrangeLayersForEditableObjects();
}

void EditPageManagerBase::arrangeLayersOfLayout()
{
    WorkManager* work = m_dataManager ? m_dataManager->workManager() : nullptr;
    const WKXLayoutAnalysis* layout = m_dataManager ? m_dataManager->detailLayoutInfo(m_pageID) : nullptr;
    if (!work || !layout || !m_printPreview)
        return;
    const QRectF pageFrame(QPointF(), m_printPreview->size());
    for (const WKXLayerRecord& item : layout->drawingInfoList) {
        if (!item.control)
            continue;
        const WKXControlRecord& c = *item.control;
        // The entry name leads to the control's internal info, whose object ID leads to the stored
        // template object. A control lost at either step gets no controller, and drawPage() paints
        // its layout entry instead unless it is an image slot.
        const auto internal = work->getControlInternalInfo(c.entryName, c.type, m_pageID);
        if (!internal)
            continue;
        const auto info = m_dataManager->dictionaryTemplateObjectInfo(internal->value(kObjectID).toString(), m_pageID);
        if (!info)
            continue;
        QRectF frame = info->contains(kObjectSize) ? frameOf(*info) : QRectF(c.origin, c.size);
        // An object without area takes the page's size and keeps its origin.
        if (frame.isEmpty())
            frame.setSize(pageFrame.size());
        const qint32 type = info->value(kObjectType).toString().toInt();
        if (type == TextBoxViewController::kObjType) {
            auto text = TextBoxViewController::createForPage(*info, frame, pageFrame, this);
            text->setViewOpacity(c.opacity);
            text->setViewClipPaths(c.clipPaths);
            m_objectControllers.push_back(std::move(text));
            continue;
        }
        if (CommonEditHelper::controllerClassWithType(type) != QLatin1String("SlotViewController"))
            continue;
        auto slot = std::make_unique<SlotViewController>();
        slot->initWithFrame(frame, QRectF(QPointF(), pageFrame.size()), this, type);
        slot->setEntryName(c.entryName);
        slot->setControlInfoWithProject(*info);
        slot->slotView()->setOpacity(c.opacity);
        slot->slotView()->setClipPathList(c.clipPaths);
        m_objectControllers.push_back(std::move(slot));
    }
    // Taken after the last append, so indexes below it are layout objects. With 5 controllers
    // built here, the user's first object gets index 5.
    m_templateCount = m_objectControllers.size();
}

void EditPageManagerBase::arrangeLayersForEditableObjects()
{
    if (!m_dataManager || !m_printPreview)
        return;
    const QVariantMap set = m_dataManager->editableObjectsInfo().value(m_pageID).toMap();
    const QVariantMap objects = set.value(kEditObjects).toMap();
    // Refilled together with the controllers, so it lists only the objects really built, in
    // stacking order; stored IDs with an empty frame or an unsupported type are left out.
    m_editableOrder.clear();
    for (const QVariant& id : set.value(kZOrder).toList()) {
        const QVariantMap info = objects.value(id.toString()).toMap();
        const QRectF frame = frameOf(info);
        const qint32 type = info.value(kObjectType).toString().toInt();
        if (!frame.isEmpty() && type == TextBoxViewController::kObjType) {
            auto text = TextBoxViewController::createForPage(info, frame, m_printPreview->frame(), this);
            m_editableOrder.append(text->controlID());
            m_objectControllers.push_back(std::move(text));
            continue;
        }
        if (frame.isEmpty() || CommonEditHelper::controllerClassWithType(type) != QLatin1String("SlotViewController"))
            continue;
        auto slot = std::make_unique<SlotViewController>();
        slot->initWithFrame(frame, m_printPreview->frame(), this, type);
        slot->setControlInfoWithProject(info);
        slot->setControlRotation(info.value(kObjectRotate).toFloat());
        m_editableOrder.append(slot->controlID());
        m_objectControllers.push_back(std::move(slot));
    }
}

// The raw pointers go first because they refer to objects the vector owns and would dangle once it
// is cleared. Each object then loses its pointer to this manager before it is destroyed. The
// preview, page ID and state are kept, so arrangeObjects() can build again.
void EditPageManagerBase::releasePageObject()
{
    m_modifyingController = nullptr;
    m_selectedObjects.clear();
    m_cropStartSelectedObjects.clear();
    m_hoverFrameTarget = nullptr;
    for (auto& c : m_objectControllers)
        c->setPageManager(nullptr);
    m_objectControllers.clear();
    m_templateCount = 0;
    if (m_pBgSlotViewController)
        m_pBgSlotViewController->setPageManager(nullptr);
    m_pBgSlotViewController.reset();
    m_editableOrder.clear();
}

QList<SlotViewController*> EditPageManagerBase::backgroundList() const
{
    if (!m_pBgSlotViewController)
        return {};
    return { m_pBgSlotViewController.get() };
}

// Only the layout's part of the vector is searched, so a user's object can't be taken for a layout
// control, whatever its entry name.
PageObjectControllerBase* EditPageManagerBase::controllerForEntry(const QString& entryName) const
{
    for (size_t i = 0; i < m_templateCount && i < m_objectControllers.size(); ++i)
        if (m_objectControllers[i]->entryName() == entryName)
            return m_objectControllers[i].get();
    return nullptr;
}

// Each ID is struck off a working copy once its object is met, which lets the loop stop early. An
// empty list reloads nothing and only redraws the page.
void EditPageManagerBase::refleshObjects(const QStringList& objectIds)
{
    if (!m_dataManager)
        return;
    QStringList ids = objectIds;
    // The background is addressed by its page's ID, the other objects by their control ID.
    if (!ids.isEmpty())
        for (SlotViewController* bg : backgroundList())
            if (ids.contains(bg->pageID())) {
                if (const auto info = m_dataManager->dictionaryBackgroundInfoFromPageID(bg->pageID()))
                    bg->setControlInfoWithProject(*info);
                ids.removeAll(bg->pageID());
            }
    for (const auto& c : m_objectControllers) {
        if (ids.isEmpty())
            break;
        if (!ids.contains(c->controlID()))
            continue;
        if (const auto info = m_dataManager->dictionaryObjectInfo(c->controlID(), m_pageID))
            c->setControlInfoWithProject(*info);
        ids.removeAll(c->controlID());
    }
    if (IEditViewBaseController* screen = m_dataManager->editViewBaseController())
        screen->redrawPageView(m_pageNumber);
}

void EditPageManagerBase::updatePageObjectInfo(PageObjectControllerBase* controller)
{
    if (!controller || !m_dataManager)
        return;
    m_dataManager->updatePageObjectsInfo({ controller });
}

void EditPageManagerBase::updateAllObjects()
{
    if (!m_dataManager)
        return;
    QList<PageObjectControllerBase*> all;
    for (SlotViewController* bg : backgroundList())
        all.append(bg);
    for (const auto& c : m_objectControllers)
        all.append(c.get());
    m_dataManager->updatePageObjectsInfo(all);
}

void EditPageManagerBase::updatePageThumbnail()
{
    if (m_dataManager)
        m_dataManager->updatePageThumbnail(m_pageNumber);
}

void EditPageManagerBase::drawPage(QPainter& painter, qreal deviceScale)
{
    WorkManager* work = m_dataManager ? m_dataManager->workManager() : nullptr;
    if (!work || !m_printPreview)
        return;
    const WKXLayoutAnalysis* layout = work->detailedLayoutInfo(m_pageID);
    const WKXPageRecordPtr record = work->pageInfos().value(m_pageID);
    if (!layout || !record)
        return;
    const QSizeF size = m_printPreview->size();
    const QString project = work->projectFolderPath();
    // A named local, so that the scope lasts until drawPage() returns and covers every draw below.
    WKXReferenceScope scope(project + QStringLiteral("/work/wkx"), { project });
    const APPEntryTable* entries = &record->entryElementInfo();
    // The page's photos are decoded side by side before anything is drawn.
    {
        std::vector<SlotView*> views;
        for (SlotViewController* bg : backgroundList())
            views.push_back(bg->slotView());
        for (const auto& c : m_objectControllers)
            if (auto* slot = dynamic_cast<SlotViewController*>(c.get()))
                views.push_back(slot->slotView());
        // launch::async gives each view its own task instead of deferring the work to wait().
        // Waiting for all of them keeps prepareImage() from running while the same view is being
        // drawn.
        std::vector<std::future<void>> decoding;
        for (SlotView* view : views)
            decoding.push_back(std::async(std::launch::async, [view, deviceScale] { view->prepareImage(deviceScale); }));
        for (auto& d : decoding)
            d.wait();
    }

    SlotViewController* bgSlot = m_pBgSlotViewController.get();
    if (bgSlot && bgSlot->kObjType() == kTypeUserImage) {
        painter.save();
        painter.translate(bgSlot->controlFrame().topLeft());
        bgSlot->slotView()->draw(painter, deviceScale);
        painter.restore();
    } else if (layout->backgroundInfo && record->background && record->background->bgXMLDocument()) {
        WKXPageDocument* bg = record->background->bgXMLDocument();
        const WKXControlRecord& place = *layout->backgroundInfo;
        const QSizeF bgSize = bg->pageSize();
        // The document's page size is the divisor for the scale, so it must not be zero. A
        // document of 300 x 200 in a place of 600 x 400 is scaled by 2 both ways.
        if (!bgSize.isEmpty()) {
            painter.save();
            platform::CGContext context(&painter);
            context.concatCTM(painter.transform());
            context.translateCTM(place.origin.x(), place.origin.y());
            context.scaleCTM(place.size.width() / bgSize.width(), place.size.height() / bgSize.height());
            bg->draw(context);
            painter.restore();
        }
    }
    const auto drawSlot = [&](PageObjectControllerBase* object) {
        // The object under edit comes last, above the others.
        if (object == m_modifyingController)
            return;
        if (auto* text = dynamic_cast<TextBoxViewController*>(object)) {
            text->drawOnPage(painter);
            return;
        }
        auto* slot = dynamic_cast<SlotViewController*>(object);
        if (!slot)
            return;
        painter.save();
        // The frame's origin is the pivot, so the shift comes before the turn, and the slot then
        // draws from (0, 0).
        painter.translate(slot->controlFrame().topLeft());
        painter.rotate(slot->controlRotation());
        slot->slotView()->draw(painter, deviceScale);
        painter.restore();
    };
    // A photo slot left empty prints nothing, neither the slot nor what the theme draws around
    // it (its shadow and frame); only the edit page and its thumbnails show where it is.
    const bool printing = m_pageState >= kStatePrintPreview;
    const auto emptyPhotoSlot = [](PageObjectControllerBase* object) {
        auto* slot = dynamic_cast<SlotViewController*>(object);
        return slot && slot->kObjType() == kTypeImageSlot && !slot->slotView()->hasImage();
    };
    for (const WKXLayerRecord& item : layout->drawingInfoList) {
        PageObjectControllerBase* object = item.control ? controllerForEntry(item.control->entryName) : nullptr;
        if (printing && emptyPhotoSlot(object))
            continue;
        const QTransform follow = object ? followObject(*item.control, *object) : QTransform();
        // The follow transform is combined with the painter's own and undone before the object is
        // drawn. drawSlot() applies the object's frame itself, so keeping both would move the
        // object twice.
        painter.save();
        painter.setTransform(follow, true);
        drawLayer(item.back, painter, size, entries);
        painter.restore();
        if (const auto& c = item.control) {
            if (object) {
                drawSlot(object);
            } else if (c->type != WKXControlRecord::kImageSlot) {
                if (APPEntryElement* entry = entries->value(c->entryName)) {
                    painter.save();
                    platform::CGContext context(&painter);
                    context.concatCTM(painter.transform());
                    context.translateCTM(c->origin.x(), c->origin.y());
                    context.concatCTM(QTransform().rotate(c->rotate));
                    entry->drawWhole(QRectF(QPointF(), c->size), context, entries);
                    painter.restore();
                }
            }
        }
        painter.save();
        painter.setTransform(follow, true);
        drawLayer(item.front, painter, size, entries);
        painter.restore();
    }
    // The user's objects have no layout record and lie above all of the layout's artwork.
    for (size_t i = m_templateCount; i < m_objectControllers.size(); ++i)
        drawSlot(m_objectControllers[i].get());
    // drawSlot() skips whatever m_modifyingController points to, so the pointer is cleared for
    // this one call and then put back; otherwise the raised object would never appear.
    if (PageObjectControllerBase* raised = std::exchange(m_modifyingController, nullptr)) {
        drawSlot(raised);
        m_modifyingController = raised;
    }
}

// The base has one page to a sheet, so every point belongs to it, even one outside the page's
// bounds.
EditPageManagerBase* EditPageManagerBase::objectPageManagerAt(const QPointF& sheetPoint)
{
    Q_UNUSED(sheetPoint);
    return this;
}

QPointF EditPageManagerBase::objectPageOrigin(const EditPageManagerBase* page) const
{
    Q_UNUSED(page);
    return {};
}
