// The work manager's page records, the page sequence, the template-page cache with its
// moving render layers, loading, and the target page.
#include "workdocs/manager/WorkManager.h"

#include "platform/core/ClassRegistry.h"
#include "platform/undo/UndoManager.h"
#include "platform/xml/XPath.h"
#include "templates/utility/WKXNamespaces.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/foundation/NaturalOrder.h"
#include "workdocs/layout/APPAPPElement.h"
#include "workdocs/layout/APPFImageboxElement.h"
#include "workdocs/manager/WKXAnalyzer.h"
#include "workdocs/manager/WorkManagerTemplateEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using platform::NSXMLDocument;
using platform::NSXMLElement;
using platform::NSXMLNode;
using platform::XPath;

LUMENO_REGISTER_CLASS(WorkManager, platform::Object)

WorkManager::WorkManager() = default;

// Registered undo actions capture this manager, so they are withdrawn before it goes; the undo
// manager has to outlive it or be set to null first.
WorkManager::~WorkManager()
{
    if (m_undoManager)
        m_undoManager->removeAllActionsWithTarget(this);
}

QString WorkManager::workFolder() const
{
    return QDir(m_projectFolderPath).filePath(QStringLiteral("work"));
}

QString WorkManager::templateFile(const QString& design) const
{
    return QDir(m_projectFolderPath).filePath(QStringLiteral("template/wkx/") + design);
}

QStringList WorkManager::allowedFolders() const
{
    return { m_projectFolderPath };
}

WKXPageRecordPtr WorkManager::record(const QString& pageId) const
{
    return m_pageInfos.value(pageId);
}

// Without an undo manager the action is dropped and the change simply stands. Passing this manager
// as the target lets the destructor withdraw its actions.
void WorkManager::registerUndo(std::function<void()> action)
{
    if (m_undoManager)
        m_undoManager->registerUndo(this, std::move(action));
}

// Uses constFind so that a miss adds no empty file table. The pointer belongs to the cache and
// must not be kept once the entry is replaced or the cache cleared.
WorkManager::TemplateEntry* WorkManager::templateEntry(const QString& fileName, const QString& pageId) const
{
    const auto file = m_templatesForPreview.constFind(fileName);
    if (file == m_templatesForPreview.cend())
        return nullptr;
    const auto entry = file->constFind(pageId);
    return entry == file->cend() ? nullptr : entry->get();
}

// An entry's render layer is either parked in `heldRender` or attached to a page tree, and
// `render` points at it in both cases. This takes back the layers attached to the record's tree;
// otherwise they would be destroyed with that tree and `render` would dangle.
void WorkManager::reclaimTemplateRender(const WKXPageRecord& record)
{
    if (!record.tree)
        return;
    const NSXMLDocument* doc = record.tree->document();
    for (auto& file : m_templatesForPreview)
        for (auto& entry : file)
            if (entry->render && !entry->heldRender && entry->render->rootDocument() == doc)
                entry->heldRender = entry->render->detach();
}

void WorkManager::releaseAllData()
{
    // The inverses registered for the pages stay: a new theme is undone by putting the old
    // work's files back and loading them again, and the changes made before it are then
    // undone on the same pages (each inverse holds the records it puts back).
    m_pageInfos.clear();
    m_pageIdList.clear();
    m_templatesForPreview.clear();
    m_patternBackgrounds.clear();
    // This points into a page record, so it must not survive the records.
    m_currentPageEntryElements = nullptr;
}

// Reads the page sequence and then each page; a page that is repeated, lies outside the work
// folder or cannot be loaded or analysed is skipped without failing the rest. Once a project path
// is set, the previous work is dropped even when the sequence cannot be read, so a caller that
// then gets none has a manager without pages.
std::optional<QStringList> WorkManager::loadWork()
{
    if (m_projectFolderPath.isEmpty())
        return std::nullopt;
    auto docseq = NSXMLDocument::fromFile(QDir(workFolder()).filePath(QStringLiteral("docseq.wkx")));
    releaseAllData();
    m_targetPageID.clear();
    if (!docseq)
        return std::nullopt;
    const QString work = QDir::cleanPath(QFileInfo(workFolder()).absoluteFilePath());
    for (NSXMLNode* n : XPath::nodesForXPath(docseq.get(), QStringLiteral("/wkx/child::*/page"))) {
        auto* page = static_cast<NSXMLElement*>(n);
        const QString id = page->attribute(QStringLiteral("id"));
        if (!page->hasAttribute(QStringLiteral("id")) || m_pageInfos.contains(id))
            continue;
        // A page document lies in the work folder; a reference that leaves it is no page.
        const QString path = QDir::cleanPath(work + u'/' + page->attribute(QStringLiteral("xlink:href")));
        // The added slash matters: with the work at /p/work, `../work2/a` cleans to /p/work2/a and
        // is refused, while a test for /p/work alone would let it through.
        if (!path.startsWith(work + u'/'))
            continue;
        std::unique_ptr<WKXPageDocument> doc;
        {
            WKXReferenceScope scope(work, allowedFolders());
            doc = WKXPageDocument::load(path);
        }
        if (!doc)
            continue;
        if (WKXPageRecordPtr r = analyzeWorkXMLDocument(std::move(doc), id)) {
            m_pageIdList.append(id);
            m_pageInfos.insert(id, r);
        }
    }
    if (m_pageIdList.isEmpty())
        return std::nullopt;
    setTargetPage(m_pageIdList.front());
    return m_pageIdList;
}

// Turns a page document into a record, or gives null when its template cannot be analysed. The
// template comes first because it supplies the file name and page id by which setTargetPage later
// finds the cached render layer.
WKXPageRecordPtr WorkManager::analyzeWorkXMLDocument(std::unique_ptr<WKXPageDocument> document, const QString& pageId)
{
    if (!document)
        return nullptr;
    QString fileName, templatePageId;
    if (!analyzeTemplateWithWork(document.get(), &fileName, &templatePageId))
        return nullptr;
    WKXReferenceScope scope(QDir(m_projectFolderPath).filePath(QStringLiteral("template/wkx")), allowedFolders());
    auto r = std::make_shared<WKXPageRecord>();
    r->fileName = fileName;
    r->pageID = templatePageId;
    r->slotInfos = WKXAnalyzer::analyzeImageSlots(document->document(), pageId, m_projectFolderPath);
    r->textboxInfos = WKXAnalyzer::analyzeAPPElement(document.get(), pageId, false);
    // The tree is moved only after both analyses have read it; `document` is null from here on.
    r->tree = std::move(document);

    NSXMLElement* box = XPath::firstElementForXPath(
        r->tree->document(), QStringLiteral("/wkx/child::*/page/app//entry[@type='bg']//*[self::fimagebox or self::imagebox]"));
    auto* image = dynamic_cast<APPFImageboxElement*>(box);
    const QString reference = image ? image->href().value_or(QString()) : QString();
    if (!reference.isEmpty()) {
        // Keeps what follows the last slash: `wkx/bg1.wkx` gives `bg1.wkx`. Without a slash
        // lastIndexOf returns -1, so the whole reference is the name.
        const QString name = reference.mid(reference.lastIndexOf(u'/') + 1);
        std::shared_ptr<BackgroundManager> manager = m_patternBackgrounds.value(name);
        if (!manager) {
            manager = BackgroundManager::initWithPageId(pageId, m_projectFolderPath);
            manager->loadBGFile(reference);
            // Managers of these two types are shared by name between pages. One of another type is
            // not stored, so the next page loads its own.
            if (manager->bgType() == BackgroundManager::kTemplate || manager->bgType() == BackgroundManager::kNone)
                m_patternBackgrounds.insert(name, manager);
        }
        r->background = manager;
    }
    return r;
}

// Returns a pointer into the cache, or null. A hit reuses the layout; a miss loads the template
// page, analyses it and caches the layout together with its render layer. The output strings are
// set from the reference even when the result is null, but stay untouched when the document has no
// page.
const WKXLayoutAnalysis* WorkManager::analyzeTemplateWithWork(WKXPageDocument* document, QString* templateFileName,
                                                             QString* templatePageID)
{
    NSXMLElement* page = document ? document->page() : nullptr;
    if (!page)
        return nullptr;
    QString fileName, pageId;
    WKXPageDocument::splitPageReference(page->attribute(QStringLiteral("xlink:href")), nullptr, &fileName, &pageId);
    const WKXLayoutAnalysis* result = nullptr;
    if (TemplateEntry* cached = templateEntry(fileName, pageId); cached && cached->render) {
        result = &cached->layout;
    } else if (!fileName.isEmpty() && fileName != QLatin1String("..") && fileName != QLatin1String(".")) {
        const QString folder = QDir(m_projectFolderPath).filePath(QStringLiteral("template/wkx"));
        if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
            QFile::remove(folder);
        QDir().mkpath(folder);
        WKXReferenceScope scope(folder, allowedFolders());
        // Only the file name of the reference is used: templates lie in "template/wkx".
        auto templateDoc = getTemplateXMLDocument(QDir(folder).filePath(fileName), pageId);
        if (templateDoc) {
            WKXAnalyzer analyzer;
            analyzer.setWorkManager(this);
            auto analysis = analyzer.analyzeWKX(templateDoc.get(), WKXAnalyzer::kPageMode);
            NSXMLElement* render = XPath::firstElementForXPath(templateDoc->document(),
                                                               QStringLiteral("/wkx/child::*/page/render"));
            if (analysis && render) {
                auto entry = std::make_shared<TemplateEntry>();
                entry->layout = std::move(*analysis);
                entry->render = render;
                // The layer is detached because `templateDoc` and what remains in it are destroyed
                // at the end of this block, while `render` must stay valid.
                entry->heldRender = render->detach();
                // The address holds after the move below: the shared pointer moves, not the entry.
                result = &entry->layout;
                m_templatesForPreview[fileName].insert(pageId, std::move(entry));
            }
        }
    }
    if (templateFileName)
        *templateFileName = fileName;
    if (templatePageID)
        *templatePageID = pageId;
    return result;
}

// With a page id, all other pages are cut out, so later searches for the first page or render
// layer meet the wanted one. If no page has the id none remain, and analyzeTemplateWithWork finds
// no render layer and caches nothing.
std::unique_ptr<WKXPageDocument> WorkManager::getTemplateXMLDocument(const QString& templateFilePath,
                                                                     const QString& templatePageId)
{
    if (templateFilePath.isEmpty())
        return nullptr;
    auto doc = WKXPageDocument::load(templateFilePath);
    if (!doc || templatePageId.isEmpty())
        return doc;
    std::vector<NSXMLElement*> others;
    for (NSXMLNode* n : XPath::nodesForXPath(doc->document(), QStringLiteral("//page")))
        if (static_cast<NSXMLElement*>(n)->attribute(QStringLiteral("id")) != templatePageId)
            others.push_back(static_cast<NSXMLElement*>(n));
    for (NSXMLElement* e : others)
        if (e->parent())
            e->detach();
    return doc;
}

void WorkManager::setTargetPage(const QString& pageId)
{
    const WKXPageRecordPtr r = record(pageId);
    NSXMLElement* page = r && r->tree ? r->tree->page() : nullptr;
    if (!page)
        return;
    m_targetPageID = pageId;
    if (TemplateEntry* entry = templateEntry(r->fileName, r->pageID); entry && entry->render) {
        // The layer exists once and moves between pages: it is taken from the entry when parked
        // there, otherwise out of the page that holds it now. Pages built on the same template
        // page therefore cannot show it at the same time.
        std::unique_ptr<NSXMLNode> render = entry->heldRender ? std::move(entry->heldRender) : entry->render->detach();
        if (render)
            page->addChild(std::move(render));
    }
    m_currentPageEntryElements = &r->entryElementInfo();
}

// Unlike loadWork, this neither opens the pages nor drops repeated ids, and it leaves out a page
// without an href.
std::optional<QList<QVariantMap>> WorkManager::docseqInfoList(const QString& projectFolderPath)
{
    if (projectFolderPath.isEmpty())
        return std::nullopt;
    auto doc = NSXMLDocument::fromFile(QDir(projectFolderPath).filePath(QStringLiteral("work/docseq.wkx")));
    if (!doc)
        return std::nullopt;
    QList<QVariantMap> out;
    for (NSXMLNode* n : XPath::nodesForXPath(doc.get(), QStringLiteral("/wkx/child::*/page"))) {
        auto* page = static_cast<NSXMLElement*>(n);
        if (page->hasAttribute(QStringLiteral("id")) && page->hasAttribute(QStringLiteral("xlink:href")))
            out.append({ { QStringLiteral("docseqinfo_pageID"), page->attribute(QStringLiteral("id")) },
                         { QStringLiteral("docseqinfo_href"), page->attribute(QStringLiteral("xlink:href")) } });
    }
    return out;
}

QString WorkManager::assignPageId(const QStringList& pageIdsInUse)
{
    QStringList ids = pageIdsInUse;
    // The run is counted in numeric order: plain string order would put WorkPageID10 before
    // WorkPageID2 and end the run too early.
    std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return NaturalOrder::compare(a, b) < 0; });
    qint64 counter = 0;
    for (const QString& id : ids) {
        if (!id.startsWith(kPageIdPrefix))
            continue;
        bool ok = false;
        const qint64 n = id.mid(kPageIdPrefix.size()).toLongLong(&ok);
        // With 0, 1 and 3 in use the counter reaches 2, 3 differs from it, and WorkPageID2 is
        // returned.
        if (!ok || n != counter)
            break;
        ++counter;
    }
    return kPageIdPrefix + QString::number(counter);
}

// A null list gives none, an empty list an empty result. Null documents are skipped, so positions
// in the result may not match those in the input.
std::optional<QStringList> WorkManager::stringFromXMLDocuments(const std::vector<const NSXMLDocument*>* documents)
{
    if (!documents)
        return std::nullopt;
    QStringList out;
    for (const NSXMLDocument* d : *documents)
        if (d)
            out.append(d->xmlString());
    return out;
}

// Texts that do not parse are left out, so the result may be shorter than the input.
std::optional<std::vector<std::unique_ptr<NSXMLDocument>>> WorkManager::xmlDocumentsFromStrings(const QStringList* texts)
{
    if (!texts)
        return std::nullopt;
    std::vector<std::unique_ptr<NSXMLDocument>> out;
    for (const QString& t : *texts)
        if (auto d = NSXMLDocument::fromData(t.toUtf8()))
            out.push_back(std::move(d));
    return out;
}

// Gives 0 for an unknown page or a record without a tree.
int WorkManager::pageType(const QString& pageId) const
{
    const WKXPageRecordPtr r = record(pageId);
    return r && r->tree ? WKXPageDocument::pageType(r->tree->page()) : 0;
}
