/*
 * Maps the project's flat list of pages onto printed sheets: one page to a sheet for an ordinary
 * card, two for a folded one. createWorkInfo settles m_pageType, and the other overrides read it
 * to choose between the base behaviour and pair arithmetic. That arithmetic must stay the same in
 * previewCount, makePageManagerAtPageNumber and previewIndexOfPage, or preview numbers and page
 * IDs stop agreeing. Autoflow takes the sheet on screen, lets the work manager fill its pages, and
 * then hands rebuilt object sets back to the base for the refresh.
 */
#include "addons/cardprint/CardPrintDataManager.h"

#include "addons/cardprint/CardPrintPageManager.h"

#include "editor/main/PrintAddOnTheme.h"
#include "editor/main/WorkManagerPlugIn.h"
#include "editor/model/EditDataKeys.h"
#include "platform/core/ClassRegistry.h"
#include "editor/page/EditPageManagerBase.h"
#include "templates/theme/ThemeUtility.h"
#include "workdocs/manager/WorkManager.h"

LUMENO_REGISTER_CLASS(CardPrintDataManager, EditDataManagerBase)

std::unique_ptr<WorkManager> CardPrintDataManager::createAddOnWorkManager()
{
    return WorkManagerPlugIn::load(QStringLiteral("CardPrintDataManager"), kWorkManagerPlugIn);
}

void CardPrintDataManager::overwriteEditEnabled(const QString& projectFolder)
{
    ThemeUtility::overwriteEnableEdit(projectFolder, true, false);
}

bool CardPrintDataManager::createWorkInfo(int situation, bool autoLayout)
{
    // The type is set ahead of the base call, so that anything reached from there through the
    // virtual methods already sees the right number of pages to a sheet.
    m_pageType = PrintAddOnTheme::subCategory(*this) == kFoldedSubCategory ? 1 : 0;
    return EditDataManagerBase::createWorkInfo(situation, autoLayout);
}

std::shared_ptr<EditPageManagerBase> CardPrintDataManager::createAddOnPageManager()
{
    if (m_pageType == 1)
        return std::make_shared<CardPrintPageManager>();
    return EditDataManagerBase::createAddOnPageManager();
}

quint32 CardPrintDataManager::previewCount() const
{
    const quint32 pages = EditDataManagerBase::previewCount();
    // Whole division leaves out an unpaired page: five pages give 2 sheets, and a single page
    // gives 0.
    return m_pageType == 1 ? pages / 2 : pages;
}

std::shared_ptr<EditPageManagerBase> CardPrintDataManager::makePageManagerAtPageNumber(quint32 sheet, int pageState)
{
    if (m_pageType != 1)
        return EditDataManagerBase::makePageManagerAtPageNumber(sheet, pageState);
    const QVariantList& pages = pageDataList();
    // The second page of the pair must exist. With five pages, sheet 2 would need index 5, and 5
    // >= 5 returns null, so callers have to expect a null manager.
    if (qsizetype(2 * sheet + 1) >= pages.size())
        return nullptr;
    auto manager = std::make_shared<CardPrintPageManager>();
    // Everything up to setLandscape has to come before createPage, which copies the data manager,
    // the number and both page IDs into the halves and splits the sheet by the orientation.
    manager->setDataManager(this);
    manager->setPageID(pages.at(2 * sheet).toMap().value(editkeys::kPageObjID).toString());
    manager->setPageNumber(sheet);
    manager->setSecondPageID(pages.at(2 * sheet + 1).toMap().value(editkeys::kPageObjID).toString());
    manager->setLandscape(paperOrientation() == QLatin1String("Landscape"));
    manager->createPage(QRectF(QPointF(), pageSizeInPoints()), pageState);
    // createPage makes the first half active, so the remembered half is put back after it, and
    // only on the sheet it was recorded for. With m_editedHalf at { 1, 1 }, sheet 1 comes back on
    // its second half and sheet 0 starts on its first.
    if (pageState == EditPageManagerBase::kStateEditing && m_editedHalf.first == sheet)
        manager->setObjectPageManager(manager->halfPage(m_editedHalf.second));
    return manager;
}

std::optional<quint32> CardPrintDataManager::previewIndexOfPage(const QString& pageId) const
{
    const auto index = EditDataManagerBase::previewIndexOfPage(pageId);
    if (m_pageType != 1 || !index)
        return index;
    // A last page without its partner is on no sheet.
    const quint32 sheet = *index / 2;
    // Pages 2 and 3 both give sheet 1. With five pages, index 4 gives sheet 2, which is not below
    // the count of 2, so the result is empty.
    return sheet < previewCount() ? std::optional<quint32>(sheet) : std::nullopt;
}

void CardPrintDataManager::resetDrawTargetToCurrentPage()
{
    if (m_pageType != 1)
        return;
    auto* sheet = dynamic_cast<CardPrintPageManager*>(currentEditPageManager().get());
    if (workManager() && sheet && !sheet->secondPageID().isEmpty())
        workManager()->setTargetPage(sheet->secondPageID());
}

void CardPrintDataManager::executeAutoflow(qint32 flowType, bool resetTextBox)
{
    // This local keeps the page manager alive to the end of the method, since the refresh below
    // may replace the current one while the raw sheet pointer is still in use.
    const auto current = currentEditPageManager();
    if (m_pageType != 1) {
        EditDataManagerBase::executeAutoflow(flowType, resetTextBox);
        return;
    }
    auto* sheet = dynamic_cast<CardPrintPageManager*>(current.get());
    if (!sheet || !workManager())
        return;
    updateSelectedPageObjectInfos(true);
    const QStringList pair = sheet->pageList();
    workManager()->autoFlowInPages(pair, imageListForAutoflow(), category(), flowType, nullptr);
    using namespace editkeys;
    ObjectSets templates = templateObjectsInfo();
    ObjectSets editables = editableObjectsInfo();
    // The size before any removal; comparing with it later tells whether a page really left the
    // set, and the editable data are refreshed only then.
    const qsizetype editablePages = editables.size();
    for (const QString& page : pair) {
        // Typed texts of the page's template text boxes survive a flow without the reset.
        const QList<ObjectInfo> texts =
            resetTextBox ? QList<ObjectInfo>() : arrayObjectInfoInPage(page, kTypeTextBox, true, false).value_or(QList<ObjectInfo>());
        // Read after the flow, so it holds the new placement. A page missing from the result keeps
        // its earlier set.
        const QVariantMap fresh = makeControlDataOfPage(page, false).value(kControlTemplateObject).toMap();
        if (fresh.contains(page)) {
            QVariantMap set = fresh.value(page).toMap();
            QVariantMap objects = set.value(kEditObjects).toMap();
            // Kept texts are matched by object ID: one whose ID is still in the fresh set replaces
            // the fresh entry, and one whose ID is gone is dropped rather than added back.
            for (const ObjectInfo& text : texts) {
                const QString id = text.value(kObjectID).toString();
                if (objects.contains(id))
                    objects.insert(id, text);
            }
            set.insert(kEditObjects, objects);
            templates.insert(page, set);
        }
        if (resetTextBox)
            editables.remove(page);
    }
    if (resetTextBox)
        resetCopyObjectList();
    const quint32 shown = sheet->pageNumber();
    // This call and the postprocess call enclose the data changes and take the same pages and
    // sheet number; a change to one set of arguments belongs in the other too.
    preprocessTheReflesh({}, pair, shown, true);
    refleshTemplateData(templates);
    if (editables.size() < editablePages)
        refleshEditableData(editables);
    postprocessTheReflesh({}, pair, shown, true);
}
