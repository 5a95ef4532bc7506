// Adding, deleting and moving pages: one undo step with the work manager's own page change.
// A page's records (its page information, location, backgrounds and object sets) leave and
// come back as one record through takePageRecords and putPageRecords, and move through
// movePageRecord, so that no container is forgotten on one road and remembered on another;
// the page strip and the page on screen are kept in step.
#include "editor/model/EditDataManagerBase.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/page/EditPageManagerBase.h"

#include "platform/undo/UndoManager.h"
#include "workdocs/manager/WorkManager.h"

using namespace editkeys;

namespace {

// Stands for no page on screen. Check for it before doing arithmetic: adding 1 to it wraps round
// to 0.
constexpr quint32 kNoPage = 0xFFFFFFFFu;

QVariant fittedLocation()
{
    return QVariantMap { { kLocationIsFit, true } };
}

} // namespace

// Removes and returns up to count pages. The list closes up after each removal, so the index stays
// at first: with first 2 and count 3, the pages once numbered 2, 3 and 4 go. Running past the end
// just yields fewer records.
QList<EditDataManagerBase::PageRecord> EditDataManagerBase::takePageRecords(quint32 first, quint32 count)
{
    QList<PageRecord> records;
    for (quint32 i = 0; i < count && first < quint32(m_pageDataList.size()); ++i) {
        PageRecord record;
        record.info = m_pageDataList.takeAt(first).toMap();
        record.pageId = record.info.value(kPageObjID).toString();
        if (first < quint32(m_previewLocationList.size()))
            record.location = m_previewLocationList.takeAt(first);
        // Without a page ID there is no key for the containers, and an empty one would match
        // backgrounds that name no page.
        if (!record.pageId.isEmpty()) {
            for (qsizetype k = 0; k < m_backgroundDataList.size();) {
                if (m_backgroundDataList.at(k).toMap().value(kObjectPageID).toString() == record.pageId)
                    record.backgrounds.append(m_backgroundDataList.takeAt(k));
                else
                    ++k;
            }
            // The optionals tell a page without a set from one with an empty set, so
            // putPageRecords does not invent entries.
            if (m_templateObjectsInfo.contains(record.pageId))
                record.templateObjects = m_templateObjectsInfo.take(record.pageId);
            if (m_editableObjectsInfo.contains(record.pageId))
                record.editableObjects = m_editableObjectsInfo.take(record.pageId);
        }
        records.append(record);
    }
    return records;
}

// Counterpart of takePageRecords. Positions beyond either list are pulled back to its end, since
// the location list may be shorter than the page list. Backgrounds join the end of their list;
// what ties them to the page is the ID, not the position.
void EditDataManagerBase::putPageRecords(quint32 first, const QList<PageRecord>& records)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        const PageRecord& record = records.at(i);
        const qsizetype at = std::min<qsizetype>(first + i, m_pageDataList.size());
        m_pageDataList.insert(at, record.info);
        m_previewLocationList.insert(std::min<qsizetype>(at, m_previewLocationList.size()),
                                     record.location.value_or(fittedLocation()));
        m_backgroundDataList.append(record.backgrounds);
        if (record.templateObjects)
            m_templateObjectsInfo.insert(record.pageId, *record.templateObjects);
        if (record.editableObjects)
            m_editableObjectsInfo.insert(record.pageId, *record.editableObjects);
    }
}

void EditDataManagerBase::movePageRecord(quint32 from, quint32 to)
{
    // Every page its own location, also where a short list left some pages without one.
    while (m_previewLocationList.size() < m_pageDataList.size())
        m_previewLocationList.append(fittedLocation());
    // Both indexes must lie within the lists; movePage checks that. Backgrounds and object sets
    // are found by page ID and need no move.
    m_pageDataList.move(from, to);
    m_previewLocationList.move(from, to);
}

// Needs a work manager that already knows the page and its background. When no page information
// can be made, info stays empty and insertPageRecord turns the record down.
EditDataManagerBase::PageRecord EditDataManagerBase::newPageRecord(const QString& page, const QString& layout)
{
    PageRecord record;
    record.pageId = page;
    record.info = initializePageInfo(page, layout, m_workManager->backgroundFileInfo(page)).value_or(QVariantMap());
    record.location = fittedLocation();
    const QVariantMap control = makeControlDataOfPage(page);
    record.backgrounds = control.value(kControlBackground).toList();
    const QVariantMap templates = control.value(kControlTemplateObject).toMap();
    if (templates.contains(page))
        record.templateObjects = templates.value(page);
    const QVariantMap editables = control.value(kControlEditableObject).toMap();
    if (editables.contains(page))
        record.editableObjects = editables.value(page);
    return record;
}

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
    // There must be a page before the new one, as its layout is taken over; an index equal to the
    // page count appends.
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
    // Success is read from the page IDs: there must be exactly one more than before, and the new
    // one is then read at index.
    if (pageIDList().size() != before + 1)
        return;
    const QString page = pageIDList().at(index);
    // The background is set before newPageRecord asks the work manager for it; set later, the
    // record would miss it.
    const QVariantMap background = defaults.value(kPageBackgroundID).toMap();
    if (!background.isEmpty())
        m_workManager->setUsingBackgroundFile(background.value(kBackgroundOriginalName).toString(),
                                              background.value(kBackgroundType).toInt(), { page });
    insertPageRecord(index, newPageRecord(page, layout));
}

void EditDataManagerBase::insertPageRecord(quint32 index, const PageRecord& record)
{
    if (record.info.isEmpty() || index > quint32(m_pageDataList.size()))
        return;
    // Insertion and deletion register each other, so the same pair serves undo and redo. The
    // record need not be kept here, because deletePageRecord takes it out again and hands it to
    // its own undo step.
    registerUndo([this, index] { deletePageRecord(index); });
    putPageRecords(index, { record });
    const auto current = currentEditPageManager();
    const quint32 old = current ? current->pageNumber() : kNoPage;
    // The page on screen moves up when something is inserted at or before it: at 3, an insertion
    // at 2 makes it 4.
    if (current && old != kNoPage && old >= index)
        current->setPageNumber(old + 1);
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
    // Index and ID must name the same page, so a stale pair deletes nothing.
    if (index >= previewCount() || previewCount() < 2 || !m_workManager
        || m_pageDataList.value(index).toMap().value(kPageObjID).toString() != pageId)
        return;
    // Records go first, the work manager's page second. An undo runs the other way round and so
    // has the page back before its records.
    deletePageRecord(index);
    m_workManager->removePages({ pageId });
}

void EditDataManagerBase::deletePageRecord(quint32 index)
{
    const quint32 n = previewCount();
    if (index >= n || index >= quint32(m_pageDataList.size()))
        return;
    const auto current = currentEditPageManager();
    const quint32 old = current ? current->pageNumber() : kNoPage;
    // The records have to be taken before the undo is registered, since the step carries them.
    const QList<PageRecord> taken = takePageRecords(index, 1);
    registerUndo([this, index, taken] { insertPageRecord(index, taken.front()); });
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
    // Of five pages, removing 4 shows 3, and removing 1 shows the new 1. Undoing an addition at 3
    // goes back to 2.
    quint32 show = index;
    if ((undoing || index == n - 1) && show > 0)
        --show;
    if (m_editViewBaseController && !m_pageDataList.isEmpty()) {
        m_editViewBaseController->showPreview(show);
        // Read again because showPreview may have changed the number. The canvas is redrawn when
        // another page may now stand under the old number, or when the page to show is not on
        // screen.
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
    movePageRecord(from, to);
    m_workManager->movePageId(int(from), int(to));
    // The page keeps its ID but may have a new place. An ID not found gives -1, which as an
    // unsigned number equals kNoPage.
    if (current)
        current->setPageNumber(quint32(pageIDList().indexOf(current->pageID())));
}

// pageCount is the wanted total, not the number to add: from 3 pages, 5 adds 2. It is capped at
// kMaxPageCount, and a total already reached adds nothing.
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
    QList<PageRecord> records;
    for (qsizetype i = before; i < pageIDList().size(); ++i)
        records.append(newPageRecord(pageIDList().at(i), layout));
    const auto current = currentEditPageManager();
    insertPageRecords(quint32(before), records, current ? current->pageNumber() : 0);
}

// pageCount is the number of pages that stay, at least one: of 5 pages, 3 removes the pages at 3
// and 4.
void EditDataManagerBase::deletePagesFromEnd(quint32 pageCount)
{
    const quint32 count = previewCount();
    if (count < 2 || pageCount < 1 || pageCount >= count || !m_workManager || count > quint32(m_pageDataList.size()))
        return;
    // Collected now, because deletePageRecords takes these entries out of the list.
    QStringList ids;
    for (quint32 i = pageCount; i < count; ++i)
        ids.append(m_pageDataList.at(i).toMap().value(kPageObjID).toString());
    const auto current = currentEditPageManager();
    deletePageRecords(pageCount, count - pageCount, current ? current->pageNumber() : 0);
    m_workManager->removePages(ids);
}

void EditDataManagerBase::insertPageRecords(quint32 first, const QList<PageRecord>& records, quint32 shownPage)
{
    const quint32 n = quint32(records.size());
    if (n == 0 || first > previewCount() || first > quint32(m_pageDataList.size()))
        return;
    registerUndo([this, first, n, shownPage] { deletePageRecords(first, n, shownPage); });
    putPageRecords(first, records);
    const auto current = currentEditPageManager();
    const quint32 old = current ? current->pageNumber() : kNoPage;
    if (current && old != kNoPage && old >= first)
        current->setPageNumber(old + n);
    // shownPage is the number from before the change. On a fresh insertion it moves up by n if it
    // lies at or after first; when a deletion is undone it was already counted with these pages in
    // place.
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

void EditDataManagerBase::deletePageRecords(quint32 first, quint32 n, quint32 shownPage)
{
    const quint32 count = previewCount();
    if (n == 0 || first + n > count || n >= count || first + n > quint32(m_pageDataList.size()))
        return;
    const auto current = currentEditPageManager();
    const quint32 old = current ? current->pageNumber() : kNoPage;
    const quint32 lastIndex = first + n - 1;
    // When the block reaches the last page, nothing moves up into first, so the page before it is
    // shown. Of five, removing 3 and 4 leads to 2; removing 1 and 2 leads to 1, the former page 3.
    const bool last = lastIndex == count - 1;
    const QList<PageRecord> taken = takePageRecords(first, n);
    registerUndo([this, first, taken, shownPage] { insertPageRecords(first, taken, shownPage); });
    // Never below page 0: at least one page stays.
    const auto before = [&](quint32 index) { return last && index > 0 ? index - 1 : index; };
    // b is the number the page on screen ends up with: on 4, removing 1 and 2 makes it 2. A page
    // within the block is gone, so b then names the page that follows it on screen.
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
