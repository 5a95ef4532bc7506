// Adding, deleting and moving pages: one undo step with the work manager's own page change,
// the three page-indexed lists (page information, locations, page ids) kept aligned, and
// the page strip and the page on screen kept in step.
#include "editor/model/EditDataManagerBase.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/page/EditPageManagerBase.h"

#include "platform/undo/UndoManager.h"
#include "workdocs/manager/WorkManager.h"

using namespace editkeys;

namespace {

constexpr quint32 kNoPage = 0xFFFFFFFFu;

} // namespace

void EditDataManagerBase::addPage()
{
    // No page on screen: nothing to add after (the layout would come from page -1).
    const auto current = currentEditPageManager();
    if (!current || current->pageNumber() == kNoPage || previewCount() >= quint32(kMaxPageCount))
        return;
    updateSelectedPageObjectInfos(true);
    saveProjectData();
    addPage(current->pageNumber() + 1);
}

void EditDataManagerBase::addPage(quint32 index)
{
    if (index < 1 || index > previewCount() || !m_workManager)
        return;
    const auto theme = projectTheme();
    if (!theme)
        return;
    const QVariantMap defaults = defaultInfoWithTheme(*theme);
    QString layout = m_pageDataList.at(index - 1).toMap().value(kPageLayoutID).toString();
    if (layout.isEmpty())
        layout = defaults.value(kPageLayoutID).toString();
    if (layout.isEmpty())
        return;
    const qsizetype before = pageIDList().size();
    m_workManager->addPage(layout, int(index));
    if (pageIDList().size() != before + 1)
        return;
    const QString page = pageIDList().at(index);
    const QVariantMap background = defaults.value(kPageBackgroundID).toMap();
    if (!background.isEmpty())
        m_workManager->setUsingBackgroundFile(background.value(kBackgroundOriginalName).toString(),
                                              background.value(kBackgroundType).toInt(), { page });
    const auto info = initializePageInfo(page, layout, m_workManager->backgroundFileInfo(page));
    const QVariantMap control = makeControlDataOfPage(page);
    if (info)
        insertPageInfo(index, *info, control, QVariantMap { { kLocationIsFit, true } });
}

void EditDataManagerBase::insertPageInfo(quint32 index, const QVariantMap& pageInfo, const QVariantMap& control,
                                         const QVariantMap& location)
{
    if (pageInfo.isEmpty() || index > quint32(m_pageDataList.size()))
        return;
    registerUndo([this, index, control, location] { deletePageInfo(index, control, location); });
    m_pageDataList.insert(index, pageInfo);
    m_previewLocationList.insert(std::min<qsizetype>(index, m_previewLocationList.size()), location);
    const auto current = currentEditPageManager();
    const quint32 old = current ? current->pageNumber() : kNoPage;
    if (current && old != kNoPage && old >= index)
        current->setPageNumber(old + 1);
    for (const QVariant& bg : control.value(kControlBackground).toList())
        m_backgroundDataList.append(bg);
    const QVariantMap templates = control.value(kControlTemplateObject).toMap();
    for (auto it = templates.cbegin(); it != templates.cend(); ++it)
        m_templateObjectsInfo.insert(it.key(), it.value());
    const QVariantMap editables = control.value(kControlEditableObject).toMap();
    for (auto it = editables.cbegin(); it != editables.cend(); ++it)
        m_editableObjectsInfo.insert(it.key(), it.value());
    if (m_editViewBaseController) {
        m_editViewBaseController->insertPageThumbnail(index);
        if (index == old || old == kNoPage)
            m_editViewBaseController->showPageOnCanvas(index);
    }
    refleshImageUsingMark();
    checkImageNumberAndSlotNumber(false);
}

void EditDataManagerBase::deletePage()
{
    const auto current = currentEditPageManager();
    // The only page stays: a project always has one.
    if (!current || current->pageNumber() == kNoPage || previewCount() < 2)
        return;
    updateSelectedPageObjectInfos(true);
    saveProjectData();
    deletePage(current->pageID(), current->pageNumber());
}

void EditDataManagerBase::deletePage(const QString& pageId, quint32 index)
{
    if (index >= previewCount() || previewCount() < 2 || !m_workManager)
        return;
    QVariantList backgrounds;
    if (const auto bg = dictionaryBackgroundInfoFromPageID(pageId))
        backgrounds.append(*bg);
    QVariantMap control { { kControlBackground, backgrounds } };
    if (m_templateObjectsInfo.contains(pageId))
        control.insert(kControlTemplateObject, QVariantMap { { pageId, m_templateObjectsInfo.value(pageId) } });
    if (m_editableObjectsInfo.contains(pageId))
        control.insert(kControlEditableObject, QVariantMap { { pageId, m_editableObjectsInfo.value(pageId) } });
    const QVariantMap location = index < quint32(m_previewLocationList.size()) ? m_previewLocationList.at(index).toMap()
                                                                               : QVariantMap { { kLocationIsFit, true } };
    deletePageInfo(index, control, location);
    m_workManager->removePages({ pageId });
}

void EditDataManagerBase::deletePageInfo(quint32 index, const QVariantMap& control, const QVariantMap& location)
{
    const quint32 n = previewCount();
    if (index >= n)
        return;
    const QVariantMap info = m_pageDataList.at(index).toMap();
    registerUndo([this, index, info, control, location] { insertPageInfo(index, info, control, location); });
    const auto current = currentEditPageManager();
    const quint32 old = current ? current->pageNumber() : kNoPage;
    m_pageDataList.removeAt(index);
    if (index < quint32(m_previewLocationList.size()))
        m_previewLocationList.removeAt(index);
    for (const QVariant& bg : control.value(kControlBackground).toList()) {
        const QString page = bg.toMap().value(kObjectPageID).toString();
        for (qsizetype i = m_backgroundDataList.size() - 1; i >= 0; --i)
            if (m_backgroundDataList.at(i).toMap().value(kObjectPageID).toString() == page)
                m_backgroundDataList.removeAt(i);
    }
    for (const QString& page : control.value(kControlTemplateObject).toMap().keys())
        m_templateObjectsInfo.remove(page);
    for (const QString& page : control.value(kControlEditableObject).toMap().keys())
        m_editableObjectsInfo.remove(page);
    if (current && old != kNoPage) {
        if (old > index)
            current->setPageNumber(old - 1);
        else if (old == index)
            current->setPageNumber(kNoPage);
    }
    if (m_editViewBaseController)
        m_editViewBaseController->removePageThumbnail(index);
    // The page that takes the removed one's place; the one before when it was the last or
    // when an addition is being undone. Never below page 0.
    const bool undoing = m_undoManager && m_undoManager->isUndoing();
    quint32 show = index;
    if ((undoing || index == n - 1) && show > 0)
        --show;
    if (m_editViewBaseController && !m_pageDataList.isEmpty()) {
        m_editViewBaseController->showPreview(show);
        const quint32 now = current ? current->pageNumber() : kNoPage;
        if (old == show || now == kNoPage || now != show)
            m_editViewBaseController->showPageOnCanvas(show);
    }
    refleshImageUsingMark();
    checkImageNumberAndSlotNumber(false);
}

void EditDataManagerBase::movePage(quint32 from, quint32 to)
{
    const quint32 n = previewCount();
    if (!m_workManager || from >= n || to >= n || from == to || quint32(pageIDList().size()) != n)
        return;
    const auto current = currentEditPageManager();
    if (current)
        current->deselectAllObjects();
    m_pageDataList.move(from, to);
    if (quint32(m_previewLocationList.size()) == n)
        m_previewLocationList.move(from, to);
    m_workManager->movePageId(int(from), int(to));
    if (current)
        current->setPageNumber(quint32(pageIDList().indexOf(current->pageID())));
}
