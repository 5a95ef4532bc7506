// The object records of the data manager: lookups, the controllers' changes written back,
// and the refresh pair around whole-container replace steps.
#include "editor/model/EditDataManagerBase.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditPageManager.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/model/SolidColorArchive.h"

#include "platform/core/ClassRegistry.h"
#include "platform/undo/UndoManager.h"

using namespace editkeys;

namespace {

// A missing page, set or object turns into an empty map on the way down, so the chain needs no
// checks between its levels. The type test at the end gives no result for a missing key or a value
// of another kind, while an empty record that is present is still returned.
std::optional<QVariantMap> objectOf(const QVariantMap& sets, const QString& objectId, const QString& pageId)
{
    if (objectId.isNull() || pageId.isNull())
        return std::nullopt;
    const QVariant object = sets.value(pageId).toMap().value(kEditObjects).toMap().value(objectId);
    if (object.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return object.toMap();
}

// Tests for the key alone, whatever kind of value it holds, so it can answer true where objectOf
// returns nothing.
bool hasObject(const QVariantMap& sets, const QString& objectId, const QString& pageId)
{
    return sets.value(pageId).toMap().value(kEditObjects).toMap().contains(objectId);
}

} // namespace

std::optional<QVariantMap> EditDataManagerBase::dictionaryBackgroundInfoFromPageID(const QString& pageId) const
{
    if (pageId.isNull())
        return std::nullopt;
    for (const QVariant& record : m_backgroundDataList) {
        const QVariantMap background = record.toMap();
        if (background.value(kObjectPageID).toString() == pageId)
            return background;
    }
    return std::nullopt;
}

std::optional<EditDataManagerBase::ObjectInfo> EditDataManagerBase::dictionaryTemplateObjectInfo(const QString& objectId,
                                                                                               const QString& pageId) const
{
    return objectOf(m_templateObjectsInfo, objectId, pageId);
}

std::optional<EditDataManagerBase::ObjectInfo> EditDataManagerBase::dictionaryEditableObjectInfo(const QString& objectId,
                                                                                               const QString& pageId) const
{
    return objectOf(m_editableObjectsInfo, objectId, pageId);
}

// The template records are asked first, so an id present in both sets of a page resolves to the
// template object.
std::optional<EditDataManagerBase::ObjectInfo> EditDataManagerBase::dictionaryObjectInfo(const QString& objectId,
                                                                                       const QString& pageId) const
{
    if (auto found = dictionaryTemplateObjectInfo(objectId, pageId))
        return found;
    return dictionaryEditableObjectInfo(objectId, pageId);
}

// A null page id gives no value, while a page without matching objects gives an empty list.
// Template objects come before editable ones, each set in its own z-order.
std::optional<QList<EditDataManagerBase::ObjectInfo>>
EditDataManagerBase::arrayObjectInfoInPage(const QString& pageId, qint32 typeMask, bool containsTemplate,
                                           bool containsEditable) const
{
    if (pageId.isNull())
        return std::nullopt;
    QList<ObjectInfo> found;
    const auto collect = [&](const ObjectSets& sets) {
        const QVariantMap set = sets.value(pageId).toMap();
        const QVariantMap objects = set.value(kEditObjects).toMap();
        // The z-order list drives the walk: an object missing from it is not returned, and an id
        // without a record is skipped. The type is tested as a bit mask: with typeMask 6, type 4
        // passes (4 & 6 = 4), type 1 does not, and type 0 never does.
        for (const QVariant& id : set.value(kZOrder).toList()) {
            const QVariant object = objects.value(id.toString());
            if (object.typeId() == QMetaType::QVariantMap
                && (object.toMap().value(kObjectType).toInt() & typeMask) != 0)
                found.append(object.toMap());
        }
    };
    if (containsTemplate)
        collect(m_templateObjectsInfo);
    if (containsEditable)
        collect(m_editableObjectsInfo);
    return found;
}

void EditDataManagerBase::updateSelectedPageObjectInfos(bool restartGroup)
{
    // An object being edited hands in its pending change here, so deselecting has to come before
    // the undo grouping is restarted.
    if (m_currentPageManager)
        m_currentPageManager->deselectAllObjects();
    if (restartGroup)
        restartUndoGrouping();
}

// The changes are gathered per page in the layout of the object sets, merged into new containers
// and only then swapped in, so the lookups in the loop all see the records as they were before the
// call.
void EditDataManagerBase::updatePageObjectsInfo(const QList<PageObjectControllerBase*>& controllers)
{
    if (controllers.isEmpty())
        return;
    const QStringList pages = m_currentPageManager ? m_currentPageManager->pageList() : QStringList();
    ObjectSets templateChanges;
    ObjectSets editableChanges;
    const QVariantMap emptySet { { kEditObjects, QVariantMap() } };
    for (const QString& page : std::as_const(pages)) {
        templateChanges.insert(page, emptySet);
        editableChanges.insert(page, emptySet);
    }
    QStringList changed;
    QVariantList backgrounds = m_backgroundDataList;
    bool mark = false;
    // The nested maps come out of QVariant as copies, so each changed level has to be put back
    // into the one above it.
    const auto put = [](ObjectSets& changes, const QString& page, const QString& id, const QVariantMap& info) {
        QVariantMap set = changes.value(page).toMap();
        QVariantMap objects = set.value(kEditObjects).toMap();
        objects.insert(id, info);
        set.insert(kEditObjects, objects);
        changes.insert(page, set);
    };
    for (PageObjectControllerBase* controller : controllers) {
        if (!controller)
            continue;
        const QVariantMap info = controller->controlInfo();
        const QString& id = controller->controlID();
        const QString& page = controller->pageID();
        // Object records are only replaced here, not created: a controller whose id is in neither
        // set is skipped, unless it is the user image, which goes into the background list.
        if (hasObject(m_editableObjectsInfo, id, page)) {
            put(editableChanges, page, id, info);
            changed.append(id);
        } else if (hasObject(m_templateObjectsInfo, id, page)) {
            put(templateChanges, page, id, info);
            changed.append(id);
        } else if (controller->kObjType() == kTypeUserImage) {
            // The page's own photograph as background: the stored colour stays with it, since
            // the controller does not carry one.
            QVariantMap record = info;
            qsizetype at = -1;
            for (qsizetype i = 0; i < backgrounds.size(); ++i)
                if (backgrounds.at(i).toMap().value(kObjectPageID).toString() == page) {
                    at = i;
                    break;
                }
            const QVariant color = at >= 0 ? backgrounds.at(at).toMap().value(kSlotSolidColor) : QVariant();
            record.insert(kSlotSolidColor, color.isValid() ? color : QVariant(SolidColorArchive::white()));
            if (at >= 0)
                backgrounds[at] = record;
            else
                backgrounds.append(record);
            // The background was found in neither object set, so the page id stands for it among
            // the changed ids.
            changed.append(page);
        } else {
            continue;
        }
        // Reached only by controllers whose change was taken; one slot among them is enough to
        // have the image marks refreshed.
        if (platform::ClassRegistry::isKindOf(controller->className(), QStringLiteral("SlotViewController")))
            mark = true;
    }
    const ObjectSets newTemplate = addOrReplacePageObjectsInfo(templateChanges, m_templateObjectsInfo);
    const ObjectSets newEditable = addOrReplacePageObjectsInfo(editableChanges, m_editableObjectsInfo);
    const quint32 shown = m_currentPageManager ? m_currentPageManager->pageNumber() : 0;
    // Undo runs its steps last registered first. The redraw is therefore registered before the
    // three replacements, so that on undo it follows them and finds the old records in place; its
    // counterpart is registered after them and runs first.
    registerUndo([this, changed, pages, shown, mark] { postprocessTheReflesh(changed, pages, shown, mark); });
    refleshTemplateData(newTemplate);
    refleshEditableData(newEditable);
    refleshBackgroundData(backgrounds);
    registerUndo([this, changed, pages, shown, mark] { preprocessTheReflesh(changed, pages, shown, mark); });
    // The controllers show the new state already.
    if (mark)
        refleshImageUsingMark();
    // Neither half of the refresh pair runs on this first pass, so the thumbnail is updated
    // directly.
    updatePageThumbnail(shown);
}

// One undoable swap for the record containers, picked by member pointer. No value leaves the
// container alone and registers nothing; an empty container is a value and clears the records.
template <class T>
void EditDataManagerBase::replaceRecords(T EditDataManagerBase::*field, const std::optional<T>& value)
{
    if (!value)
        return;
    const T old = this->*field;
    this->*field = *value;
    // Running the step calls this method again and so registers the way back, which turns undo
    // into redo and the reverse. The optional is spelled out because template deduction would fail
    // on a bare T.
    registerUndo([this, field, old] { replaceRecords(field, std::optional<T>(old)); });
}

void EditDataManagerBase::refleshTemplateData(const std::optional<ObjectSets>& value)
{
    replaceRecords(&EditDataManagerBase::m_templateObjectsInfo, value);
}

void EditDataManagerBase::refleshEditableData(const std::optional<ObjectSets>& value)
{
    replaceRecords(&EditDataManagerBase::m_editableObjectsInfo, value);
}

void EditDataManagerBase::refleshBackgroundData(const std::optional<QVariantList>& value)
{
    replaceRecords(&EditDataManagerBase::m_backgroundDataList, value);
}

void EditDataManagerBase::refleshPageData(const std::optional<QVariantList>& value)
{
    replaceRecords(&EditDataManagerBase::m_pageDataList, value);
}

// Changes nothing itself: it runs ahead of the replacements and registers the redraw at that
// point, so that in the opposite direction the redraw comes last.
void EditDataManagerBase::preprocessTheReflesh(const QStringList& changedIds, const QStringList& refreshedPages,
                                               quint32 showPage, bool refreshImageUsingMark)
{
    registerUndo([=, this] { postprocessTheReflesh(changedIds, refreshedPages, showPage, refreshImageUsingMark); });
}

void EditDataManagerBase::postprocessTheReflesh(const QStringList& changedIds, const QStringList& refreshedPages,
                                                quint32 showPage, bool refreshImageUsingMark)
{
    registerUndo([=, this] { preprocessTheReflesh(changedIds, refreshedPages, showPage, refreshImageUsingMark); });
    // A preview that shows several of the pages is drawn once.
    QList<quint32> previews;
    for (const QString& page : refreshedPages)
        if (const auto index = previewIndexOfPage(page); index && !previews.contains(*index))
            previews.append(*index);
    for (quint32 index : previews)
        updatePageThumbnail(index);
    // With another page on screen, or no page manager, the affected page is shown, which rebuilds
    // it from the records. On the right page only the changed objects are rebuilt, or the whole
    // page when no ids were given.
    if (!m_currentPageManager || showPage != m_currentPageManager->pageNumber()) {
        if (m_editViewBaseController)
            m_editViewBaseController->showPreview(showPage);
    } else if (!changedIds.isEmpty()) {
        m_currentPageManager->refleshObjects(changedIds);
    } else if (m_editViewBaseController) {
        // The whole page is built again from the records.
        m_editViewBaseController->showPageOnCanvas(m_currentPageManager->pageNumber());
    }
    if (refreshImageUsingMark) {
        refleshImageUsingMark();
        checkImageNumberAndSlotNumber(false);
    }
}
