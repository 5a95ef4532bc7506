// Adding, deleting and moving pages: one undo step with the work manager's own page change,
// the three page-indexed lists (page information, locations, page ids) kept aligned, and
// the page strip and the page on screen kept in step.
#include "editor/model/EditDataManagerBase.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/page/EditPageManagerBase.h"

#include "platform/undo/UndoManager.h"
#include "workdocs/manager/WorkManager.h"

#include <QSet>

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

void EditDataManagerBase::addPagesToEnd(quint32 pageCount)
{
    saveProjectData();
    const auto theme = projectTheme();
    if (!theme || !m_workManager)
        return;
    const QVariantMap defaults = defaultInfoWithTheme(*theme);
    const QString layout = defaults.value(kPageLayoutID).toString();
    if (layout.isEmpty())
        return;
    const quint32 target = std::min<quint32>(pageCount, quint32(kMaxPageCount));
    const quint32 count = previewCount();
    if (target <= count)
        return;
    const qsizetype before = pageIDList().size();
    m_workManager->addPages(layout, defaults.value(kPageBackgroundID).toMap(), int(target - count));
    const qsizetype added = pageIDList().size() - before;
    if (added <= 0)
        return;
    QVariantList infos, locations, backgrounds;
    QVariantMap templates;
    for (qsizetype i = before; i < pageIDList().size(); ++i) {
        const QString page = pageIDList().at(i);
        const QVariantMap control = makeControlDataOfPage(page);
        backgrounds.append(control.value(kControlBackground).toList());
        const QVariantMap sets = control.value(kControlTemplateObject).toMap();
        for (auto it = sets.cbegin(); it != sets.cend(); ++it)
            templates.insert(it.key(), it.value());
        infos.append(initializePageInfo(page, layout, m_workManager->backgroundFileInfo(page)).value_or(QVariantMap()));
        locations.append(QVariantMap { { kLocationIsFit, true } });
    }
    const auto current = currentEditPageManager();
    insertPageInfos(quint32(before), infos,
                    QVariantMap { { kControlBackground, backgrounds }, { kControlTemplateObject, templates } }, locations,
                    current ? current->pageNumber() : 0);
}

void EditDataManagerBase::deletePagesFromEnd(quint32 pageCount)
{
    const quint32 count = previewCount();
    if (count < 2 || pageCount < 1 || pageCount >= count || !m_workManager)
        return;
    QStringList ids;
    QVariantList backgrounds, locations;
    QVariantMap templates, editables;
    for (quint32 i = pageCount; i < count; ++i) {
        const QString page = m_pageDataList.at(i).toMap().value(kPageObjID).toString();
        ids.append(page);
        if (const auto bg = dictionaryBackgroundInfoFromPageID(page))
            backgrounds.append(*bg);
        if (m_templateObjectsInfo.contains(page))
            templates.insert(page, m_templateObjectsInfo.value(page));
        if (m_editableObjectsInfo.contains(page))
            editables.insert(page, m_editableObjectsInfo.value(page));
        locations.append(i < quint32(m_previewLocationList.size()) ? m_previewLocationList.at(i)
                                                                   : QVariant(QVariantMap { { kLocationIsFit, true } }));
    }
    const auto current = currentEditPageManager();
    deletePageInfos(pageCount, count - pageCount,
                    QVariantMap { { kControlBackground, backgrounds }, { kControlTemplateObject, templates },
                                  { kControlEditableObject, editables } },
                    locations, current ? current->pageNumber() : 0);
    m_workManager->removePages(ids);
}

void EditDataManagerBase::insertPageInfos(quint32 first, const QVariantList& infos, const QVariantMap& control,
                                          const QVariantList& locations, quint32 shownPage)
{
    const quint32 n = quint32(infos.size());
    if (n == 0 || first > previewCount())
        return;
    registerUndo([this, first, n, control, locations, shownPage] { deletePageInfos(first, n, control, locations, shownPage); });
    for (quint32 i = 0; i < n; ++i) {
        m_pageDataList.insert(first + i, infos.at(i));
        m_previewLocationList.insert(std::min<qsizetype>(first + i, m_previewLocationList.size()),
                                     i < quint32(locations.size()) ? locations.at(i) : QVariant(QVariantMap { { kLocationIsFit, true } }));
    }
    const auto current = currentEditPageManager();
    const quint32 old = current ? current->pageNumber() : kNoPage;
    if (current && old != kNoPage && old >= first)
        current->setPageNumber(old + n);
    for (const QVariant& bg : control.value(kControlBackground).toList())
        m_backgroundDataList.append(bg);
    for (const QString& key : { kControlTemplateObject, kControlEditableObject }) {
        ObjectSets& target = key == kControlTemplateObject ? m_templateObjectsInfo : m_editableObjectsInfo;
        const QVariantMap sets = control.value(key).toMap();
        for (auto it = sets.cbegin(); it != sets.cend(); ++it)
            target.insert(it.key(), it.value());
    }
    const bool undoing = m_undoManager && m_undoManager->isUndoing();
    quint32 shown = shownPage;
    if (!undoing && shown >= first)
        shown += n;
    if (m_editViewBaseController) {
        m_editViewBaseController->insertPageThumbnails(first, n, shown);
        if (old == shown)
            m_editViewBaseController->showPageOnCanvas(old);
        else
            m_editViewBaseController->showPreview(shown);
    }
    refleshImageUsingMark();
    checkImageNumberAndSlotNumber(false);
}

void EditDataManagerBase::deletePageInfos(quint32 first, quint32 n, const QVariantMap& control,
                                          const QVariantList& locations, quint32 shownPage)
{
    const quint32 count = previewCount();
    if (n == 0 || first + n > count || n >= count)
        return;
    QVariantList infos;
    for (quint32 i = first; i < first + n; ++i)
        infos.append(m_pageDataList.at(i));
    registerUndo([this, first, infos, control, locations, shownPage] { insertPageInfos(first, infos, control, locations, shownPage); });
    const auto current = currentEditPageManager();
    const quint32 old = current ? current->pageNumber() : kNoPage;
    const quint32 lastIndex = first + n - 1;
    const bool last = lastIndex == count - 1;
    for (quint32 i = 0; i < n; ++i) {
        m_pageDataList.removeAt(first);
        if (first < quint32(m_previewLocationList.size()))
            m_previewLocationList.removeAt(first);
    }
    QSet<QString> pages;
    for (const QVariant& info : infos)
        pages.insert(info.toMap().value(kPageObjID).toString());
    for (qsizetype i = m_backgroundDataList.size() - 1; i >= 0; --i)
        if (pages.contains(m_backgroundDataList.at(i).toMap().value(kObjectPageID).toString()))
            m_backgroundDataList.removeAt(i);
    for (const QString& page : pages) {
        m_templateObjectsInfo.remove(page);
        m_editableObjectsInfo.remove(page);
    }
    // Never below page 0: at least one page stays.
    const auto before = [&](quint32 index) { return last && index > 0 ? index - 1 : index; };
    quint32 b = old;
    if (current && old != kNoPage) {
        if (lastIndex < old) {
            b = old - n;
            current->setPageNumber(b);
        } else if (old >= first) {
            current->setPageNumber(kNoPage);
            b = before(first);
        }
    }
    quint32 shown = shownPage;
    if (lastIndex < shown)
        shown -= n;
    else if (shown >= first)
        shown = before(first);
    if (m_editViewBaseController) {
        m_editViewBaseController->removePageThumbnails(first, n, shown);
        m_editViewBaseController->showPreview(shown);
        if (b == shown || !current || current->pageNumber() == kNoPage)
            m_editViewBaseController->showPageOnCanvas(shown);
    }
    refleshImageUsingMark();
    checkImageNumberAndSlotNumber(false);
}
