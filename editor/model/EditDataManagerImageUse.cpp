// Which materials the pages use, and what removing materials does to the pages: a
// before-and-after description of the records that the material undo installs and reverses.
#include "editor/model/EditDataManagerBase.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditPageManager.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/IMaterialList.h"

#include <QFileInfo>
#include <QSet>

using namespace editkeys;

namespace {

// Keys shared by influencedInfoWithRemoveImages, which fills the description, and
// replaceObjectInfos, which installs the New side. Old and New entries mirror one another, so a
// description with the two sides exchanged leads back to the earlier state.
const QString kOldTemplate = QStringLiteral("undoKey_OldTemplateInfo");
const QString kOldEditable = QStringLiteral("undoKey_OldEditableInfo");
const QString kOldBackground = QStringLiteral("undoKey_OldBackgroundInfo");
const QString kNewTemplate = QStringLiteral("undoKey_NewTemplateInfo");
const QString kNewEditable = QStringLiteral("undoKey_NewEditableInfo");
const QString kNewBackground = QStringLiteral("undoKey_NewBackgroundInfo");
const QString kPageIDList = QStringLiteral("undoKey_PageIDList");
const QString kPageNumber = QStringLiteral("undoKey_PageNumber");

bool isFilledSlot(const QVariantMap& object)
{
    return object.value(kObjectType).toInt() == kTypeImageSlot && !object.value(kSlotImagePath).toString().isEmpty();
}

// Adds one path per filled slot, so an image placed in two slots is listed twice. The map is
// walked in the order of the object IDs, not in stacking order.
void appendFilledSlots(const QVariantMap& set, QStringList* paths)
{
    for (const QVariant& object : set.value(kEditObjects).toMap())
        if (isFilledSlot(object.toMap()))
            paths->append(object.toMap().value(kSlotImagePath).toString());
}

// Compares bare file names in lower case: for the name cat.jpg, a path ending in Photos/Cat.JPG is
// a hit whatever folder it lies in. The set must therefore hold names already stripped of folders
// and lowered. An empty path is not a hit, so emptied slots are passed over.
bool isHit(const QString& path, const QSet<QString>& lowerNames)
{
    return !path.isEmpty() && lowerNames.contains(QFileInfo(path).fileName().toLower());
}

// The set with every hit slot emptied; `hit` tells whether any was.
QVariantMap emptiedSet(const QVariantMap& set, const QSet<QString>& lowerNames, bool* hit)
{
    QVariantMap objects = set.value(kEditObjects).toMap();
    *hit = false;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        QVariantMap object = it.value().toMap();
        if (!isHit(object.value(kSlotImagePath).toString(), lowerNames))
            continue;
        object.insert(kSlotImagePath, QString());
        // The map holds QVariants, and toMap gave a copy of the object, so the edited copy has to
        // be written back.
        it.value() = object;
        *hit = true;
    }
    if (!*hit)
        return set;
    QVariantMap changed = set;
    changed.insert(kEditObjects, objects);
    return changed;
}

bool hasObjectsAndOrder(const QVariantMap& set)
{
    return !set.value(kEditObjects).toMap().isEmpty() && !set.value(kZOrder).toList().isEmpty();
}

} // namespace

QStringList EditDataManagerBase::materialOrder() const
{
    if (IMaterialList* materials = m_editViewBaseController ? m_editViewBaseController->materialList() : nullptr)
        return materials->settingMaterialItemOrder();
    // Without a list (and before one was stored) the design's images stand for the materials.
    return m_materialItemList.isEmpty() ? m_designImages : m_materialItemList;
}

// Lists the images of the shown pages in material order, one entry per use: with materials a, b
// and slots holding b, a, b the result is a, b, b. Paths must equal the material's exactly, and a
// slot whose image is not among the materials adds nothing. Page backgrounds are not looked at.
QStringList EditDataManagerBase::usedImagesInCurrentPage(bool withEditableObject) const
{
    QStringList used;
    const QStringList shown = m_currentPageManager ? m_currentPageManager->pageList() : QStringList();
    for (const QString& page : shown) {
        appendFilledSlots(m_templateObjectsInfo.value(page).toMap(), &used);
        if (withEditableObject)
            appendFilledSlots(m_editableObjectsInfo.value(page).toMap(), &used);
    }
    QStringList result;
    for (const QString& material : materialOrder())
        for (const QString& path : std::as_const(used))
            if (path == material)
                result.append(material);
    return result;
}

// Starts from the whole material order and strikes out what the pages not on screen use. With
// materials a, b, c and b used on another page, a and c remain, even when c fills a slot of the
// page on screen.
QStringList EditDataManagerBase::unusedImagesInOtherPage(bool withEditableObject) const
{
    const QStringList shownList = m_currentPageManager ? m_currentPageManager->pageList() : QStringList();
    const QSet<QString> shown(shownList.cbegin(), shownList.cend());
    // The uses on the other pages, from the records as they are (nothing is taken out).
    QStringList used;
    for (const QString& page : pageIDList())
        if (!shown.contains(page))
            appendFilledSlots(m_templateObjectsInfo.value(page).toMap(), &used);
    for (const QVariant& record : m_backgroundDataList) {
        const QVariantMap background = record.toMap();
        const QString path = background.value(kSlotImagePath).toString();
        if (!path.isEmpty() && !shown.contains(background.value(kObjectPageID).toString()))
            used.append(path);
    }
    if (withEditableObject)
        for (const QString& page : pageIDList())
            if (!shown.contains(page))
                appendFilledSlots(m_editableObjectsInfo.value(page).toMap(), &used);
    QStringList result = materialOrder();
    // The walk stops once no use is left to match, since the remaining materials are then unused
    // elsewhere.
    for (qsizetype m = result.size() - 1; m >= 0 && !used.isEmpty(); --m) {
        const QString material = result.at(m);
        for (qsizetype u = used.size() - 1; u >= 0; --u) {
            if (used.at(u).compare(material, Qt::CaseInsensitive) != 0)
                continue;
            const QString path = used.at(u);
            used.removeAll(path);
            result.removeAll(material);
            break;
        }
    }
    return result;
}

// Builds the whole description without changing a record; replaceObjectInfos does the installing.
// An empty name list gives nullopt, while names that match nothing still give a description, with
// empty page and background lists.
std::optional<QVariantMap> EditDataManagerBase::influencedInfoWithRemoveImages(const QStringList& fileNames) const
{
    if (fileNames.isEmpty())
        return std::nullopt;
    QSet<QString> names;
    for (const QString& name : fileNames)
        names.insert(QFileInfo(name).fileName().toLower());
    QVariantMap newTemplate;
    QVariantMap newEditable;
    QStringList pages;
    for (const QString& page : pageIDList()) {
        const std::pair<const ObjectSets*, QVariantMap*> parts[] = { { &m_templateObjectsInfo, &newTemplate },
                                                                     { &m_editableObjectsInfo, &newEditable } };
        for (const auto& [whole, changed] : parts) {
            const QVariantMap set = whole->value(page).toMap();
            if (!hasObjectsAndOrder(set))
                continue;
            bool hit = false;
            // A page without a hit goes in too, with its set unchanged, because the new maps
            // replace the containers whole.
            changed->insert(page, emptiedSet(set, names, &hit));
            if (hit && !pages.contains(page))
                pages.append(page);
        }
    }
    QVariantList oldBackgrounds;
    QVariantList newBackgrounds;
    // Unlike the object sets, backgrounds are recorded only where they are hit. Old and new
    // records are appended in step, differing in nothing but the image path.
    for (const QVariant& record : m_backgroundDataList) {
        QVariantMap background = record.toMap();
        if (!isHit(background.value(kSlotImagePath).toString(), names))
            continue;
        oldBackgrounds.append(background);
        background.insert(kSlotImagePath, QString());
        newBackgrounds.append(background);
        const QString page = background.value(kObjectPageID).toString();
        if (!pages.contains(page))
            pages.append(page);
    }
    return QVariantMap {
        { kOldTemplate, m_templateObjectsInfo },
        { kOldEditable, m_editableObjectsInfo },
        { kOldBackground, oldBackgrounds },
        { kNewTemplate, newTemplate },
        { kNewEditable, newEditable },
        { kNewBackground, newBackgrounds },
        { kPageIDList, pages },
        { kPageNumber, m_currentPageManager ? m_currentPageManager->pageNumber() : 0u },
    };
}

// Installs the New side: object containers are replaced whole, backgrounds one by one, and then
// the screen and the thumbnails are brought in line. The records must be in place first, since the
// IDs to refresh are read from them.
void EditDataManagerBase::replaceObjectInfos(const QVariantMap& description)
{
    m_templateObjectsInfo = description.value(kNewTemplate).toMap();
    m_editableObjectsInfo = description.value(kNewEditable).toMap();
    // Old backgrounds are found by equal content, and one record goes for each entry. Their
    // replacements join the end of the list, so its order may change; a record's page is known
    // from its page ID.
    for (const QVariant& old : description.value(kOldBackground).toList())
        m_backgroundDataList.removeOne(old);
    m_backgroundDataList.append(description.value(kNewBackground).toList());
    const quint32 page = description.value(kPageNumber).toUInt();
    if (m_currentPageManager && page == m_currentPageManager->pageNumber()) {
        QStringList ids = m_currentPageManager->pageList();
        for (const QString& shown : m_currentPageManager->pageList())
            for (const ObjectSets* sets : { &m_templateObjectsInfo, &m_editableObjectsInfo })
                for (const QVariant& id : sets->value(shown).toMap().value(kZOrder).toList())
                    ids.append(id.toString());
        m_currentPageManager->refleshObjects(ids);
    } else if (m_editViewBaseController) {
        m_editViewBaseController->showPreview(page);
    }
    // Several changed pages can share one preview, so each index is collected once; a page without
    // a preview index is skipped.
    QList<quint32> previews;
    for (const QString& changed : description.value(kPageIDList).toStringList())
        if (const auto index = previewIndexOfPage(changed); index && !previews.contains(*index))
            previews.append(*index);
    for (quint32 index : previews)
        updatePageThumbnail(index);
}

bool EditDataManagerBase::isPageNumberExceedLimit() const
{
    return m_pageDataList.size() >= kMaxPageCount;
}

// Counts uses, not different files, so one image in three slots weighs three. Backgrounds are left
// out by the first argument.
bool EditDataManagerBase::isUsedImageNumberExceedLimit() const
{
    return usedImageList(false, true).size() >= kMaxUsedImageCount;
}

bool EditDataManagerBase::isMaterialImageNumberExceedLimit() const
{
    IMaterialList* materials = m_editViewBaseController ? m_editViewBaseController->materialList() : nullptr;
    return materials && materials->isMaterialImageNumberExceedLimit();
}
