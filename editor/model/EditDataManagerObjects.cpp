// Copy, cut, paste, add, delete and restack of the page objects of the page on screen. Every
// change replaces the whole record containers inside one refresh pair, so that one undo puts
// back the old records and rebuilds the page.
#include "editor/model/EditDataManagerBase.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/model/PageObjectPlacement.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/PrintPreview.h"

#include "platform/core/GeometryStrings.h"
#include "platform/undo/UndoManager.h"

#include <algorithm>

using namespace editkeys;

// One command, one undo step, whatever event it runs in.
using platform::UndoGroup;

// Replaces the earlier copies, unless the selection is empty: then they stay available for
// pasting. Records are stored rather than controllers, so a paste works after the originals are
// gone, as it must after a cut.
void EditDataManagerBase::copyObjects(const QList<PageObjectControllerBase*>& controllers)
{
    if (controllers.isEmpty())
        return;
    m_contextCopyObjectsList.clear();
    for (PageObjectControllerBase* c : controllers)
        if (c)
            m_contextCopyObjectsList.append(c->controlInfoForCopy());
}

void EditDataManagerBase::cutObjects(const QList<PageObjectControllerBase*>& controllers)
{
    if (controllers.isEmpty())
        return;
    // The group makes the command one step. Copying comes first because the deletion rebuilds the
    // page whose controllers are asked for their records; the copied list itself takes no part in
    // undo.
    UndoGroup group(undoManager());
    copyObjects(controllers);
    deleteObjects(controllers);
}

// Turns a drag into one object record and hands it to pasteOrAddObjects. A menu tag without a
// controller class, a missing paper size or a drag that yields no record ends it without a change.
void EditDataManagerBase::addObjectWithDragFromStart(const QPointF& start, const QPointF& end, int menuTag)
{
    const QString kind = CommonEditHelper::controllerClassWithMenuID(menuTag);
    if (kind.isEmpty() || !m_paperSize)
        return;
    const bool landscape = m_paperOrientation == QLatin1String("Landscape");
    auto info = PageObjectPlacement::createInfoToAdd(start, end, *m_paperSize, landscape);
    if (kind == QLatin1String("TextBoxViewController")) {
        // The text box's own record: its writing mode, or a ring drawn about the page centre.
        QSizeF page(m_paperSize->width().PT(), m_paperSize->height().PT());
        // The paper size is kept upright, so landscape exchanges its sides: 595 by 842 points
        // becomes 842 by 595.
        if (landscape)
            page.transpose();
        // The ring is built from the raw drag points and the page size, even when the placement
        // above gave no frame. The other text boxes need that frame and take its corners instead
        // of the drag points.
        if (menuTag == TextBoxViewController::kMenuCircular) {
            info = TextBoxViewController::createInfoToAdd(menuTag, start, end, page);
        } else if (info) {
            const QRectF frame(platform::pointFromString(info->value(kObjectOrigin).toString()),
                               platform::sizeFromString(info->value(kObjectSize).toString()));
            info = TextBoxViewController::createInfoToAdd(menuTag, frame.topLeft(), frame.bottomRight(), page);
        }
        if (!info)
            return;
        // The last text style the user chose, as the text palette stored it.
        info = TextBoxViewController::mergeDefaultInfo(m_defTextInfo, *info);
    } else if (info) {
        info->insert(kObjectType, QString::number(kTypeImageSlot));
    } else {
        return;
    }
    pasteOrAddObjects(QList<ObjectInfo> { *info });
}

// Without a list this pastes the copied records, with a list it adds the given ones. Pasting
// checks the page's room and shifts the objects; both ways then share the numbering and the
// refresh, and end with the new objects selected.
void EditDataManagerBase::pasteOrAddObjects(const std::optional<QList<ObjectInfo>>& objects)
{
    if (m_editViewBaseController)
        m_editViewBaseController->finishObjectAddMode();
    const bool pasting = !objects;
    QList<ObjectInfo> list;
    if (pasting) {
        for (const QVariant& v : std::as_const(m_contextCopyObjectsList))
            list.append(v.toMap());
        if (!checkNumberOfPageObject(0, list))
            return;
    } else {
        list = *objects;
    }
    // On a sheet of several pages, the page whose objects are edited.
    const auto sheet = currentEditPageManager();
    EditPageManagerBase* manager = sheet ? sheet->objectPageManager() : nullptr;
    if (!manager)
        return;
    const QString page = manager->pageID();
    QStringList order = m_editableObjectsInfo.value(page).toMap().value(kZOrder).toStringList();
    QVariantMap added;
    QList<ObjectInfo> existing =
        arrayObjectInfoInPage(page, kTypeImageSlot | kTypeTextBox, true, true).value_or(QList<ObjectInfo>());
    const QSizeF pageSize = manager->printPreview() ? manager->printPreview()->size() : QSizeF();
    QStringList addedIds;
    for (const ObjectInfo& info : std::as_const(list)) {
        QString id;
        // Finds the lowest free number on this page. With numbers 0 and 2 in the order, two pasted
        // objects get 1 and 3, because the order grows with each ID handed out.
        for (int n = 0; n < kMaxAddedObjectNumber && id.isEmpty(); ++n) {
            const QString candidate = page + kAddedObjectMark + QString::number(n);
            if (!order.contains(candidate))
                id = candidate;
        }
        // Every number taken: the page is full, so this object is left out.
        if (id.isEmpty())
            continue;
        ObjectInfo record = info;
        // The identity fields are overwritten, so a copy gets its own ID and belongs to this page
        // even when it was copied on another.
        record.insert(kObjectID, id);
        record.insert(kObjectEntryName, id);
        record.insert(kObjectPageID, page);
        if (pasting) {
            const QVariantMap shifted = PageObjectPlacement::shiftedControlInfo(info, existing, pageSize);
            for (auto it = shifted.cbegin(); it != shifted.cend(); ++it)
                record.insert(it.key(), it.value());
            existing.append(record);
        }
        added.insert(id, record);
        order.append(id);
        addedIds.append(id);
    }
    if (added.isEmpty())
        return;
    // The change holds just the new objects but the full order, with the newcomers last, which is
    // the top of the stack.
    const ObjectSets change { { page, QVariantMap { { kEditObjects, added }, { kZOrder, order } } } };
    const ObjectSets newEditable = addOrReplacePageObjectsInfo(change, m_editableObjectsInfo);
    const quint32 shown = manager->pageNumber();
    {
        // The records are swapped between the two halves of the refresh. The group closes before
        // the selection below, which thus stays outside it.
        UndoGroup group(undoManager());
        preprocessTheReflesh({}, { page }, shown, true);
        refleshEditableData(newEditable);
        postprocessTheReflesh({}, { page }, shown, true);
    }

    // The refresh rebuilds the page, so the manager is fetched anew and the added objects are
    // found by ID; the controllers from before must not be used.
    const auto rebuiltSheet = currentEditPageManager();
    EditPageManagerBase* rebuilt = rebuiltSheet ? rebuiltSheet->objectPageManager() : nullptr;
    if (!rebuilt)
        return;
    if (!pasting) {
        // The new object alone is selected, ready for work.
        for (const auto& c : rebuilt->objectControllers())
            if (c->controlID() == addedIds.last())
                rebuilt->selectObject(c.get(), false);
        return;
    }
    const QList<PageObjectControllerBase*> candidates = rebuilt->trackerObjectControllerWithZOrder();
    QList<PageObjectControllerBase*> pasted;
    for (PageObjectControllerBase* c : candidates)
        if (addedIds.contains(c->controlID()))
            pasted.append(c);
    rebuilt->unselectAllObjects();
    rebuilt->selectObjects(pasted, true);
}

// Sorts the controllers by the container that holds their record, the user's first, and skips
// those found in neither. An optional left empty stands for a container that loses nothing.
void EditDataManagerBase::deleteObjects(const QList<PageObjectControllerBase*>& controllers)
{
    // On a sheet of several pages, the page whose objects are edited.
    const auto sheet = currentEditPageManager();
    EditPageManagerBase* manager = sheet ? sheet->objectPageManager() : nullptr;
    if (controllers.isEmpty() || !manager)
        return;
    manager->unselectObjects(controllers, true);
    const QString page = manager->pageID();
    QVariantList templateIds, editableIds;
    bool mark = false;
    for (PageObjectControllerBase* c : controllers) {
        const QString& id = c->controlID();
        if (dictionaryEditableObjectInfo(id, page))
            editableIds.append(id);
        else if (dictionaryTemplateObjectInfo(id, page))
            templateIds.append(id);
        else
            continue;
        mark = mark || c->kObjType() == kTypeImageSlot;
    }
    std::optional<ObjectSets> newTemplate, newEditable;
    if (!templateIds.isEmpty())
        newTemplate = removePageObjectsInfo({ { page, templateIds } }, m_templateObjectsInfo);
    if (!editableIds.isEmpty())
        newEditable = removePageObjectsInfo({ { page, editableIds } }, m_editableObjectsInfo);
    if (!newTemplate && !newEditable)
        return;
    const quint32 shown = manager->pageNumber();
    UndoGroup group(undoManager());
    preprocessTheReflesh({}, { page }, shown, mark);
    refleshTemplateData(newTemplate);
    refleshEditableData(newEditable);
    postprocessTheReflesh({}, { page }, shown, mark);
}

// The first ID in an order is the lowest object, the last the highest. The moving IDs are expected
// in that order as well, and an order with at least one entry is needed once something moves.
QStringList EditDataManagerBase::restackedZOrder(const QStringList& order, const QStringList& moving, int tag)
{
    QStringList z = order;
    if (moving.isEmpty())
        return z;
    qsizetype p = 0;
    bool backwards = false;
    switch (tag) {
    case kZOrderBackward:
        p = moving.first() == z.first() ? 0 : z.indexOf(moving.first()) - 1;
        backwards = true;
        break;
    case kZOrderForward:
        p = moving.last() == z.last() ? z.size() - 1 : z.indexOf(moving.last()) + 1;
        break;
    case kZOrderBack:
        p = 0;
        backwards = true;
        break;
    default:
        p = z.size() - 1;
        break;
    }
    p = std::clamp<qsizetype>(p, 0, z.size() - 1);
    // Inserting at one fixed place reverses a downward group, so that one is fed from its top end.
    // With a, b, c, d, moving b, c backward has p = 0: c goes in first, giving c, a, b, d, then b,
    // giving b, c, a, d. Forward has p = 3: b, then c, go to the end, giving a, d, b, c.
    for (qsizetype k = 0; k < moving.size(); ++k) {
        const QString& id = backwards ? moving.at(moving.size() - 1 - k) : moving.at(k);
        z.removeAll(id);
        z.insert(std::min(p, z.size()), id);
    }
    return z;
}

// Restacks the objects within the user's order. A layout object that is raised moves from the
// layout container to the user's; one that is lowered is left where it is.
void EditDataManagerBase::changeZOrder(const QList<PageObjectControllerBase*>& controllers, int tag)
{
    // On a sheet of several pages, the page whose objects are edited.
    const auto sheet = currentEditPageManager();
    EditPageManagerBase* manager = sheet ? sheet->objectPageManager() : nullptr;
    if (controllers.isEmpty() || !manager)
        return;
    QStringList reselect;
    for (PageObjectControllerBase* c : manager->selectedObjects())
        reselect.append(c->controlID());
    manager->unselectObjects(controllers, false);
    const QString page = manager->pageID();
    QVariantMap moved;
    QStringList moving;
    for (PageObjectControllerBase* c : controllers) {
        const QString& id = c->controlID();
        if (dictionaryTemplateObjectInfo(id, page)) {
            // A layout object only goes up: it becomes one of the user's objects.
            if (tag == kZOrderBack || tag == kZOrderBackward)
                continue;
            moved.insert(id, c->controlInfo());
        }
        moving.append(id);
    }
    std::optional<ObjectSets> newTemplate, newEditable;
    if (!moving.isEmpty()) {
        QStringList z;
        if (!moved.isEmpty()) {
            QVariantList ids;
            for (const QString& id : moved.keys())
                ids.append(id);
            newTemplate = removePageObjectsInfo({ { page, ids } }, m_templateObjectsInfo);
            const QStringList remaining = newTemplate->value(page).toMap().value(kZOrder).toStringList();
            // Comparing the layout order before and after the removal gives the moved IDs in
            // stacking order, whereas the keys of moved are sorted by ID. They go below the user's
            // objects for a start.
            for (const QString& id : m_templateObjectsInfo.value(page).toMap().value(kZOrder).toStringList())
                if (!remaining.contains(id))
                    z.append(id);
        }
        z.append(m_editableObjectsInfo.value(page).toMap().value(kZOrder).toStringList());
        const bool allMoved = std::all_of(moving.cbegin(), moving.cend(), [&](const QString& id) { return moved.contains(id); });
        // For layout objects alone, joining the bottom of the user's objects is the one step
        // forward. With user objects e1, e2, raising t gives t, e1, e2 and stops there, while
        // bringing it to the front goes on to e1, e2, t.
        if (!(tag == kZOrderForward && allMoved))
            z = restackedZOrder(z, moving, tag);
        const ObjectSets change { { page, QVariantMap { { kEditObjects, moved }, { kZOrder, z } } } };
        newEditable = addOrReplacePageObjectsInfo(change, m_editableObjectsInfo);
    }
    const quint32 shown = manager->pageNumber();
    {
        UndoGroup group(undoManager());
        preprocessTheReflesh({}, { page }, shown, false);
        refleshTemplateData(newTemplate);
        refleshEditableData(newEditable);
        postprocessTheReflesh({}, { page }, shown, false);
    }

    const auto rebuiltSheet = currentEditPageManager();
    EditPageManagerBase* rebuilt = rebuiltSheet ? rebuiltSheet->objectPageManager() : nullptr;
    if (!rebuilt)
        return;
    QList<PageObjectControllerBase*> again;
    // IDs survive the change of container, so raised layout objects are selected again too; an ID
    // no longer present is passed over.
    for (const QString& id : std::as_const(reselect))
        for (const auto& c : rebuilt->objectControllers())
            if (c->controlID() == id) {
                again.append(c.get());
                break;
            }
    rebuilt->unselectAllObjects();
    rebuilt->selectObjects(again, true);
}
