// Page editing on behalf of the print-project editor: pages added and removed, page records
// replaced, layouts changed with the backgrounds kept, the layout and control questions, and
// the editor's slot geometry written back into designs before a re-flow. Each change
// registers its inverse; the disk is left alone until the work is saved.
#include "workdocs/manager/WorkManager.h"

#include "common/util/LengthUnitConverter.h"
#include "platform/xml/XPath.h"
#include "templates/utility/TemplateUtility.h"
#include "workdocs/layout/APPFImageboxElement.h"
#include "workdocs/manager/WorkManagerTemplateEntry.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using platform::NSXMLDocument;
using platform::NSXMLElement;
using platform::NSXMLNode;
using platform::XPath;

namespace {

// "{x, y}" as the editor writes points and sizes.
QPointF pairFromString(const QString& text)
{
    // Picks out numbers and passes over braces, commas and spaces: "{12.5, -3}" gives 12.5 and -3.
    // Exponents are accepted. The expression is built once and kept.
    static const QRegularExpression number(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    QList<double> values;
    for (auto it = number.globalMatch(text); it.hasNext() && values.size() < 2;)
        values.append(it.next().captured().toDouble());
    // Text with fewer than two numbers, such as an empty string, gives (0, 0); the loop stops at
    // two, so further numbers are ignored.
    return values.size() == 2 ? QPointF(values[0], values[1]) : QPointF();
}

// Finds the last child of that name or adds one, so callers can chain calls to build a path of
// elements. The parent owns the element returned.
NSXMLElement* lastChildNamed(NSXMLElement* parent, const QString& name)
{
    const auto all = parent->elementsForName(name);
    if (!all.empty())
        return all.back();
    return static_cast<NSXMLElement*>(parent->addChild(std::make_unique<NSXMLElement>(name)));
}

// Cuts off the fraction toward zero instead of rounding: 10 points are 352.78 hundredths of a
// millimetre and give "352", and -10 points give "-352".
QString hundredthsOfMillimetre(double points)
{
    LengthUnitConverter length(points, LengthUnitConverter::kPT);
    return QString::number(qint64(std::trunc(length.MM100())));
}

} // namespace

// Inserts all the pages of a design before the page now at index; an index equal to the page count
// appends them. If no page can be made, the work stays as it was.
void WorkManager::addPage(const QString& design, int index)
{
    if (design.isNull() || index < 0 || index > m_pageIdList.size())
        return;
    const auto texts = TemplateUtility::createDesignXmlList(templateFile(design));
    const auto records = analyzeDesignStrings(texts ? &*texts : nullptr);
    if (!records)
        return;
    // The new pages take consecutive positions: three pages added at 2 go to 2, 3 and 4.
    QList<int> indexes;
    for (int i = 0; i < records->size(); ++i)
        indexes.append(index + i);
    insertPageInfos(*records, indexes);
}

// Appends the design's pages pageNumber times, then prepares one background for all the new pages.
void WorkManager::addPages(const QString& design, const QVariantMap& background, int pageNumber)
{
    if (design.isNull() || pageNumber <= 0)
        return;
    const QStringList once = TemplateUtility::createDesignXmlList(templateFile(design)).value_or(QStringList());
    QStringList texts;
    for (int i = 0; i < pageNumber; ++i)
        texts.append(once);
    const auto records = analyzeDesignStrings(&texts);
    if (!records)
        return;
    QList<int> indexes;
    QStringList ids;
    // Positions are worked out before inserting, while the page count is still the old one: two
    // records added to a work of 5 pages go to 5 and 6.
    for (int i = 0; i < records->size(); ++i) {
        indexes.append(int(m_pageIdList.size()) + i);
        ids.append(records->at(i).first);
    }
    // The pages go in first, so the ids handed to prepareBackground already belong to the work.
    insertPageInfos(*records, indexes);
    prepareBackground(background.value(QStringLiteral("background_original_name")).toString(),
                      background.value(QStringLiteral("background_type")).toInt(), ids, true);
}

// Each record goes to the index at the same place in the other list, so lists of different length
// are refused. It is the inverse of removePages, and each of the two registers the other as its
// undo.
void WorkManager::insertPageInfos(const QList<WKXPageEntry>& pageInfos, const QList<int>& indexes)
{
    if (pageInfos.isEmpty() || indexes.size() != pageInfos.size())
        return;
    QList<std::pair<int, WKXPageEntry>> placed;
    for (int i = 0; i < pageInfos.size(); ++i)
        placed.append({ indexes[i], pageInfos[i] });
    // Indexes are positions in the finished list, so the lowest must go in first. With pages a and
    // d, putting c at 2 and b at 1 gives a, b, c, d; the other order would give a, b, d, c.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList ids;
    for (const auto& [at, entry] : placed) {
        m_pageInfos.insert(entry.first, entry.second);
        // A position past the end appends instead of failing.
        m_pageIdList.insert(std::clamp<qsizetype>(at, 0, m_pageIdList.size()), entry.first);
        ids.append(entry.first);
    }
    registerUndo([this, ids] { removePages(ids); });
}

// Takes pages out of the list and the record map, keeping the records for the undo. The call is
// refused when the first id is not in the work; later ids that are unknown are passed over.
void WorkManager::removePages(const QStringList& pageIds)
{
    if (pageIds.isEmpty() || m_projectFolderPath.isEmpty() || !m_pageIdList.contains(pageIds.front()))
        return;
    // Each page comes back where it was: its own former position, in ascending order.
    QList<std::pair<int, WKXPageEntry>> kept;
    // Positions are all read before anything is removed, since insertPageInfos expects positions
    // in the full list. Removing c and b from a, b, c, d keeps 2 and 1; after sorting, b returns
    // at 1 and c at 2.
    for (const QString& id : pageIds) {
        const qsizetype at = m_pageIdList.indexOf(id);
        const WKXPageRecordPtr r = record(id);
        if (at < 0 || !r)
            continue;
        kept.append({ int(at), { id, r } });
    }
    for (const QString& id : pageIds)
        m_pageIdList.removeAll(id);
    QList<WKXPageEntry> records;
    QList<int> positions;
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, entry] : kept) {
        // The record lives on in the undo step, so its tree must not go there with the template's
        // render layer still in it.
        reclaimTemplateRender(*entry.second);
        m_pageInfos.remove(entry.first);
        records.append(entry);
        positions.append(at);
        // No page is shown until the editor chooses one; the entries shown went with the page.
        if (entry.first == m_targetPageID) {
            m_targetPageID.clear();
            m_currentPageEntryElements = nullptr;
        }
    }
    // The lambda holds the record pointers themselves, so an undo brings back the same records
    // without analysing the pages again.
    registerUndo([this, records, positions] { insertPageInfos(records, positions); });
}

// Puts the pages of another design under the existing page ids and flows the images into them.
// Replacement goes through updatePageInfo, which also registers the undo for each page.
void WorkManager::changeLayout(const QString& design, const QStringList& pageIds, const QStringList& images,
                               qint32 category, qint32 flowType)
{
    if (design.isNull() || pageIds.isEmpty() || category == TemplateUtility::kCategoryNone)
        return;
    const QStringList list = TemplateUtility::createDesignXmlList(templateFile(design), category,
                                                                  TemplateUtility::kLayoutChange, flowType)
                                 .value_or(QStringList());
    if (list.isEmpty())
        return;
    // Rounded up, so there are enough designs for the pages: 5 pages with a design of 2 need 3
    // repeats, and the sixth design is left over.
    const qsizetype repeat = (pageIds.size() + list.size() - 1) / list.size();
    QStringList designs;
    for (qsizetype i = 0; i < repeat; ++i)
        designs.append(list);
    const auto flowed = executeAutoflow(designs, images, category, TemplateUtility::kLayoutChange, flowType);
    // When the flow reports no result, the repeated designs are used without images laid into
    // them.
    const QStringList texts = flowed ? *flowed : designs;
    std::vector<std::unique_ptr<WKXPageDocument>> docs;
    for (const QString& t : texts)
        if (auto d = WKXPageDocument::fromData(t.toUtf8()))
            docs.push_back(std::move(d));
    // The count is taken after parsing and before the first page is touched, so too few readable
    // documents change nothing.
    if (docs.size() < size_t(pageIds.size()))
        return;
    for (qsizetype i = 0; i < pageIds.size(); ++i) {
        const WKXPageRecordPtr current = record(pageIds[i]);
        // The new record is analysed under the old id, so the page keeps its identity and its
        // place in the list.
        WKXPageRecordPtr fresh = analyzeWorkXMLDocument(std::move(docs[size_t(i)]), pageIds[i]);
        if (!fresh)
            continue;
        // The page keeps its background: its new tree refers to the same file.
        const auto reference = current && current->background ? current->background->relativePathFromWork() : std::nullopt;
        // Looks for the first image box inside the page's background entry. A layout without one
        // gives null and is left as it is.
        auto* box = dynamic_cast<APPFImageboxElement*>(XPath::firstElementForXPath(
            fresh->tree->document(),
            QStringLiteral("/wkx/child::*/page/app/entry[@type='bg']/descendant::*[self::fimagebox or self::imagebox]")));
        if (box)
            box->setHref(reference.value_or(QString("")));
        // updatePageInfo carries the current background object over as well, so the record and the
        // reference set above agree.
        updatePageInfo(fresh, pageIds[i]);
    }
}

// Puts a new record under an existing id while keeping the background the page has now, even where
// pageInfo brings its own.
void WorkManager::updatePageInfo(const WKXPageRecordPtr& pageInfo, const QString& pageId)
{
    if (!pageInfo || pageId.isNull())
        return;
    const WKXPageRecordPtr current = record(pageId);
    // Undo is this same method with the former record, so undoing registers the step back again.
    // The former record has to be fetched before the map is changed.
    registerUndo([this, current, pageId] { updatePageInfo(current, pageId); });
    // A copy is changed, so setting the background does not alter the caller's record.
    auto copy = std::make_shared<WKXPageRecord>(*pageInfo);
    if (current && current->background)
        copy->background = current->background;
    if (current)
        reclaimTemplateRender(*current);
    // The record is stored even if the id is not in the page list; only the refresh below needs a
    // listed page.
    m_pageInfos.insert(pageId, copy);
    if (!m_pageIdList.contains(pageId))
        return;
    // The page shown takes its (new) template page's render layer.
    if (pageId == m_targetPageID)
        setTargetPage(pageId);
}

// Asking for a page's layout also makes it the target page. The pointer returned leads into the
// manager's own template entry, so the caller does not own it.
const WKXLayoutAnalysis* WorkManager::detailedLayoutInfo(const QString& pageId)
{
    if (pageId != m_targetPageID)
        setTargetPage(pageId);
    // Read through m_targetPageID and not pageId, so the answer belongs to the page that
    // setTargetPage really chose.
    const WKXPageRecordPtr r = record(m_targetPageID);
    if (!r)
        return nullptr;
    // Templates are analysed on first need, by file name; the entry is then looked up by file name
    // and page id together.
    if (!m_templatesForPreview.contains(r->fileName))
        analyzeTemplateWithWork(r->tree.get(), nullptr, nullptr);
    TemplateEntry* entry = templateEntry(r->fileName, r->pageID);
    return entry ? &entry->layout : nullptr;
}

// Looks the name up only in the table that fits the control type, so a text box name asked for as
// an image slot gives nullopt. The caller gets a copy of the values.
std::optional<QVariantMap> WorkManager::getControlInternalInfo(const QString& entryName, int controlType,
                                                               const QString& pageId) const
{
    const WKXPageRecordPtr r = entryName.isNull() || pageId.isNull() ? nullptr : record(pageId);
    if (!r)
        return std::nullopt;
    if (controlType == WKXControlRecord::kImageSlot && r->slotInfos && r->slotInfos->contains(entryName))
        return r->slotInfos->value(entryName);
    if (controlType == WKXControlRecord::kTextbox && r->textboxInfos && r->textboxInfos->contains(entryName))
        return r->textboxInfos->value(entryName);
    return std::nullopt;
}

std::optional<QString> WorkManager::layoutWKXFileName(const QString& pageId) const
{
    const WKXPageRecordPtr r = m_pageIdList.isEmpty() || pageId.isNull() ? nullptr : record(pageId);
    if (!r)
        return std::nullopt;
    return r->fileName;
}

// Writes the editor's slots into the design texts, first page into first design and so on. Designs
// beyond the page list, or whose page has no slots, are returned without slot changes. Nullopt
// means there was nothing to merge, and the caller keeps its designs.
std::optional<QStringList> WorkManager::mergeCurrentInfo(const CurrentInfo& currentInfo, const QStringList& designs,
                                                         const QStringList& pageIds) const
{
    if (currentInfo.isEmpty() || designs.isEmpty() || pageIds.isEmpty())
        return std::nullopt;
    std::vector<std::unique_ptr<NSXMLDocument>> docs;
    for (const QString& d : designs)
        if (auto doc = NSXMLDocument::fromData(d.toUtf8()))
            docs.push_back(std::move(doc));
    const size_t n = std::min(docs.size(), size_t(pageIds.size()));
    for (size_t i = 0; i < n; ++i) {
        const QList<QVariantMap> slotList = currentInfo.value(pageIds[qsizetype(i)]);
        NSXMLElement* page = XPath::firstElementForXPath(docs[i].get(), QStringLiteral("/wkx/child::*/page"));
        if (slotList.isEmpty() || !page)
            continue;
        NSXMLElement* tqvPage = lastChildNamed(page, QStringLiteral("tqv:tqvPage"));
        // These are bare pointers to children that tqvPage owns; they hold only until
        // removeAllChildren below.
        std::vector<NSXMLElement*> entries = tqvPage->elementsForName(QStringLiteral("tqv:entry"));
        std::vector<std::unique_ptr<NSXMLNode>> collected;
        for (const QVariantMap& slot : slotList) {
            const QString name = slot.value(QStringLiteral("objectData_entryName")).toString();
            if (name.isEmpty())
                continue;
            std::unique_ptr<NSXMLNode> entry;
            const auto it = std::find_if(entries.begin(), entries.end(),
                                         [&](NSXMLElement* e) { return e->attribute(QStringLiteral("name")) == name; });
            if (it != entries.end()) {
                // Detaching moves ownership to the collected list, so the entry outlives the
                // clearing of its parent. Erasing the pointer keeps a second slot of the same name
                // from taking the same element again.
                entry = (*it)->detach();
                entries.erase(it);
            } else {
                // A slot the design does not know gets a new entry, which updateTQVEntry then
                // fills.
                auto made = std::make_unique<NSXMLElement>(QStringLiteral("tqv:entry"));
                made->setAttribute(QStringLiteral("name"), name);
                entry = std::move(made);
            }
            updateTQVEntry(static_cast<NSXMLElement*>(entry.get()), slot);
            collected.push_back(std::move(entry));
        }
        // The editor's slotList, in its order, are the page's only slotList.
        tqvPage->removeAllChildren();
        for (auto& e : collected)
            tqvPage->addChild(std::move(e));
    }
    QStringList out;
    for (const auto& doc : docs)
        out.append(doc->xmlString());
    return out;
}

// Keeps the slots known to both sides. The values come from the newly analysed slot, and only
// objectData_ID is taken from the editor, so the editor's ids still find their slots after a
// re-flow.
WKXSlotRecords WorkManager::matchInternalInfo(const WKXSlotRecords& slotInfos, const QList<QVariantMap>& currentSlots)
{
    WKXSlotRecords out;
    for (const QVariantMap& slot : currentSlots) {
        const QString name = slot.value(QStringLiteral("objectData_entryName")).toString();
        if (!slotInfos.contains(name))
            continue;
        QVariantMap copy = slotInfos.value(name);
        copy.insert(QStringLiteral("objectData_ID"), slot.value(QStringLiteral("objectData_ID")));
        out.insert(name, copy);
    }
    return out;
}

// Turns the editor's origin, size and rotation into the four corner points of the entry's
// quadrangle, creating the elements on the way where they are missing.
void WorkManager::updateTQVEntry(NSXMLElement* entry, const QVariantMap& slot)
{
    if (!entry || slot.isEmpty())
        return;
    NSXMLElement* quad = lastChildNamed(lastChildNamed(entry, QStringLiteral("tqv:position")), QStringLiteral("tqv:quadrangle"));
    const QPointF origin = pairFromString(slot.value(QStringLiteral("objectData_origin")).toString());
    const QPointF size = pairFromString(slot.value(QStringLiteral("objectData_size")).toString());
    // The editor's angle is in degrees, while cos and sin need radians.
    const float t = float(slot.value(QStringLiteral("objectData_rotate")).toDouble() * M_PI / 180.0);
    const double x = origin.x(), y = origin.y(), w = size.x(), h = size.y();
    const double c = std::cos(t), s = std::sin(t);
    // The box turns about its left top corner, not its centre. Origin (10, 20), size 100 by 50 and
    // 90 degrees give, apart from float error, right top (10, 120), left bottom (-40, 20) and
    // right bottom (-40, 120).
    const std::pair<const char*, double> corners[] = {
        { "ltx", x },                 { "lty", y },
        { "rtx", x + w * c },         { "rty", y + w * s },
        { "lbx", x - h * s },         { "lby", y + h * c },
        { "rbx", x + w * c - h * s }, { "rby", y + w * s + h * c },
    };
    std::vector<platform::NSXMLAttribute> attrs;
    for (const auto& [name, value] : corners)
        attrs.push_back({ QLatin1String(name), hundredthsOfMillimetre(value) });
    quad->setAttributes(std::move(attrs));
    NSXMLElement* policy = lastChildNamed(lastChildNamed(entry, QStringLiteral("tqv:order")), QStringLiteral("tqv:trimPolicy"));
    // A trim style the design already has is kept; only a missing one becomes "off".
    if (!policy->hasAttribute(QStringLiteral("style")))
        policy->setAttributes({ { QStringLiteral("style"), QStringLiteral("off") } });
    // An entry needs an image element, but an existing one stays with whatever it holds.
    if (entry->elementsForName(QStringLiteral("tqv:image")).empty())
        entry->addChild(std::make_unique<NSXMLElement>(QStringLiteral("tqv:image")));
}

// The target is the index after the move: moving 0 to 2 in a, b, c, d gives b, c, a, d. Records
// are found by id, so only the order changes.
void WorkManager::movePageId(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_pageIdList.size() || to >= m_pageIdList.size())
        return;
    m_pageIdList.move(from, to);
}
