// Automatic image flow: the work manager picks a design for the shown page and spreads a list
// of images over its pageSlots; the slot records of the page are then rewritten from its answer as
// one undoable record change.
#include "editor/model/EditDataManagerBase.h"

#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditPageManager.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/IMaterialList.h"
#include "editor/page/SlotViewController.h"

#include "common/ui/MessageUtility.h"
#include "platform/core/GeometryStrings.h"
#include "workdocs/manager/WorkManager.h"

using namespace editkeys;

namespace {

// Entry of a slot's internal info that names the image the flow put there. Empty or missing means
// the slot got none.
const QString kHref = QStringLiteral("xlink:href");

void showTooManyImages(const ResourceSelector& selector)
{
    MessageUtility::showMessage(selector.loadLocalizedString(QStringLiteral("MaterialListOverThousandMessage"))
                                    .arg(EditDataManagerBase::kMaxUsedImageCount),
                                selector.loadLocalizedString(QStringLiteral("CommonEdit_00110")), QString(), QString(),
                                MessageUtility::kIconWarning, nullptr);
}

} // namespace

// Needs at least one material and at least one image slot on the pages of the current page
// manager. The first page with a slot settles it.
bool EditDataManagerBase::isAutoFlowEnabled() const
{
    if (materialOrder().isEmpty() || !m_currentPageManager)
        return false;
    for (const QString& page : m_currentPageManager->pageList())
        if (const auto pageSlots = arrayObjectInfoInPage(page, kTypeImageSlot, true, true); pageSlots && !pageSlots->isEmpty())
            return true;
    return false;
}

// Pushes the present state to the button, which does not follow by itself, so call this after the
// materials or the shown pages change.
void EditDataManagerBase::setEnabledToAutoFlowButton()
{
    if (m_editViewBaseController)
        m_editViewBaseController->isEnabledChangeActionButtons(isAutoFlowEnabled(), kButtonAutoFlow);
}

// Lets the work manager flow the images over the shown page, then works out new record sets and
// swaps them in at the end. With resetTextBox all template objects of the page are taken afresh
// and its editable ones dropped; without it only the image slots are rewritten.
void EditDataManagerBase::executeAutoflow(qint32 flowType, bool resetTextBox)
{
    if (!m_currentPageManager || !m_workManager)
        return;
    updateSelectedPageObjectInfos(true);
    const auto selector = resSelector();
    // Images used outside the shown page.
    qsizetype used = usedImageList(false, true).size() - usedImagesInCurrentPage(true).size();
    // With the limit already reached by the other pages, not one image could be placed here, so
    // the flow does not start.
    if (used >= kMaxUsedImageCount) {
        showTooManyImages(*selector);
        return;
    }
    const QString page = m_currentPageManager->pageID();
    const QList<ObjectInfo> pageSlots = arrayObjectInfoInPage(page, kTypeImageSlot, true, true).value_or(QList<ObjectInfo>());
    WorkManager::CurrentInfo current;
    // The present slots go to the work manager only when the page is to keep its objects; a reset
    // passes null instead.
    if (!resetTextBox)
        current.insert(page, pageSlots);
    // A refused flow ends here, before any record has changed.
    if (!m_workManager->autoFlowInPages({ page }, imageListForAutoflow(), category(), flowType,
                                        resetTextBox ? nullptr : &current))
        return;

    // Each stays unset when its set has nothing to replace for this page.
    std::optional<ObjectSets> newTemplate, newEditable;
    if (resetTextBox) {
        m_contextCopyObjectsList.clear();
        const QVariantMap control = makeControlDataOfPage(page, false);
        ObjectSets templates = m_templateObjectsInfo;
        const QVariantMap fresh = control.value(kControlTemplateObject).toMap();
        if (fresh.contains(page))
            templates.insert(page, fresh.value(page));
        else
            templates.remove(page);
        newTemplate = templates;
        if (m_editableObjectsInfo.contains(page)) {
            ObjectSets editable = m_editableObjectsInfo;
            editable.remove(page);
            newEditable = editable;
        }
    } else {
        const QVariantMap defaults = SlotViewController::createDefaultInfo();
        // Returns a copy of one object set with the page's image slots rewritten, or nullopt if
        // the page has none there. It counts in the shared variable used, so the template slots,
        // handled first, take their images before the editable ones.
        const auto reflow = [&](const ObjectSets& sets) -> std::optional<ObjectSets> {
            const QVariantMap set = sets.value(page).toMap();
            const QVariantMap objects = set.value(kEditObjects).toMap();
            QVariantMap replaced;
            for (const QVariant& id : set.value(kZOrder).toList()) {
                const QVariantMap record = objects.value(id.toString()).toMap();
                if (record.value(kObjectType).toInt() != kTypeImageSlot)
                    continue;
                const QString entry = record.value(kObjectEntryName).toString();
                const auto internal = m_workManager->getControlInternalInfo(entry, WKXControlRecord::kImageSlot, page);
                const QString href = internal ? internal->value(kHref).toString() : QString();
                // Suppose used is one below the limit and two slots have images. The first is
                // filled and brings used up to the limit; the second is emptied but still counted,
                // so used ends one above the limit and the warning appears.
                if (!href.isEmpty() && used < kMaxUsedImageCount) {
                    WKXControlRecord control;
                    control.type = WKXControlRecord::kImageSlot;
                    control.entryName = entry;
                    // Position, size and rotation come from the stored record, so the slot stays
                    // where it is and only its image content is made anew.
                    control.origin = platform::pointFromString(record.value(kObjectOrigin).toString());
                    control.size = platform::sizeFromString(record.value(kObjectSize).toString());
                    control.rotate = record.value(kObjectRotate).toFloat();
                    ObjectInfo fresh = createImageSlotInfo(control, *internal, page);
                    if (!fresh.isEmpty()) {
                        ++used;
                        // The record keeps its identity and place.
                        for (const QString& key : { kObjectID, kObjectPageID, kObjectType, kObjectEntryName })
                            fresh.insert(key, record.value(key));
                        replaced.insert(id.toString(), fresh);
                        continue;
                    }
                } else if (!href.isEmpty()) {
                    ++used;
                }
                // Reached by slots with no image, over the limit, or for which no record could be
                // made. The old record is the base, so fields that the defaults don't name
                // survive, while the defaults are laid on last and win.
                QVariantMap empty = record;
                empty.insert(kSlotImagePath, QString(QLatin1String("")));
                for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
                    empty.insert(it.key(), it.value());
                replaced.insert(id.toString(), empty);
            }
            if (replaced.isEmpty())
                return std::nullopt;
            // Only the rewritten slots are passed on, to be merged into the given set by their
            // IDs.
            return addOrReplacePageObjectsInfo(QVariantMap { { page, QVariantMap { { kEditObjects, replaced } } } }, sets);
        };
        newTemplate = reflow(m_templateObjectsInfo);
        newEditable = reflow(m_editableObjectsInfo);
        if (used > kMaxUsedImageCount)
            showTooManyImages(*selector);
    }
    const quint32 shown = m_currentPageManager->pageNumber();
    // Opened only now that the flow has succeeded and both sets are ready, so none of the early
    // returns above can leave the pair half done.
    preprocessTheReflesh({}, { page }, shown, true);
    refleshTemplateData(newTemplate);
    refleshEditableData(newEditable);
    postprocessTheReflesh({}, { page }, shown, true);
}
