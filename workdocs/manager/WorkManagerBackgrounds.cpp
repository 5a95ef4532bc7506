// Page backgrounds: giving pages a theme background (shared), their own copy of one (solid
// or user), or none, with the background reference of each page's tree kept in step; colours
// of solid backgrounds; the editor's questions. A page's own file is written at the next save.
#include "workdocs/manager/WorkManager.h"

#include "platform/xml/XPath.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/layout/APPFImageboxElement.h"
#include "workdocs/manager/WKXTreeSearch.h"

#include <QDir>

using platform::NSXMLElement;
using platform::XPath;


// Covers all pages of the work and registers no undo, unlike setUsingBackgroundFile.
void WorkManager::setDefaultBackground(const QString& name, int backgroundType)
{
    prepareBackground(name, backgroundType, m_pageIdList, false);
}

void WorkManager::setUsingBackgroundFile(const QString& name, int backgroundType, const QStringList& pageIds)
{
    if (!pageIds.isEmpty())
        prepareBackground(name, backgroundType, pageIds, true);
}

// Gives each page a manager and a reference from one of three sources: a file of its own for types
// other than template and none, the manager already shared under this name, or a newly loaded one
// that is then shared. Pages without a record or tree are skipped.
void WorkManager::prepareBackground(const QString& name, int backgroundType, const QStringList& pageIds, bool undo)
{
    WKXReferenceScope scope(QDir(workFolder()).filePath(QStringLiteral("wkx")), allowedFolders());
    for (const QString& pageId : pageIds) {
        const WKXPageRecordPtr r = record(pageId);
        if (!r || !r->tree)
            continue;
        // A page without a background entry is left as it is: its manager and its reference
        // must not part ways.
        NSXMLElement* entry = XPath::firstElementForXPath(r->tree->document(),
                                                          QStringLiteral("/wkx/child::*/page/app/entry[@type='bg']"));
        if (!entry)
            continue;
        // Held apart from the record, which may lose its background just below, so that the name
        // test after it still sees the old one.
        const std::shared_ptr<BackgroundManager> current = r->background;
        if (name.isEmpty() && current
            && (current->bgType() == BackgroundManager::kSolid || current->bgType() == BackgroundManager::kUser)) {
            // The page's own file goes at the next save, not now.
            setBackgroundInfo(nullptr, pageId, undo);
        }
        if (current && name == current->originalBgFileName())
            continue;
        std::optional<QString> reference = QString("");
        if (backgroundType != BackgroundManager::kTemplate && backgroundType != BackgroundManager::kNone) {
            auto own = BackgroundManager::initWithPageId(pageId, m_projectFolderPath);
            if (own->prepareNewBGFile(name, backgroundType)) {
                reference = own->relativePathFromWork();
                setBackgroundInfo(own, pageId, undo);
            }
        } else if (const auto shared = m_patternBackgrounds.value(name)) {
            reference = shared->relativePathFromWork();
            setBackgroundInfo(shared, pageId, undo);
        } else {
            auto made = BackgroundManager::initWithProjectFolder(m_projectFolderPath);
            if (made->loadPatternBGFile(name)) {
                made->setBgType(backgroundType);
                // Later pages in this loop find the manager here: for three pages and a new name,
                // the first loads the file and the other two take the shared branch above.
                m_patternBackgrounds.insert(name, made);
                reference = made->relativePathFromWork();
                setBackgroundInfo(made, pageId, undo);
            } else {
                // No file could be loaded, so the page loses its manager and the reference stays
                // empty.
                setBackgroundInfo(nullptr, pageId, undo);
            }
        }
        // With undo on, this registers an inverse separate from the manager's; both have to be
        // undone for the page to be consistent again.
        setBackgroundFilePath(reference, entry, undo);
    }
}

// The inverse calls this method with undo on, so running it registers the opposite step. It holds
// the old manager by shared pointer, which keeps it alive after the page drops it, and finds the
// page again by id.
void WorkManager::setBackgroundInfo(const std::shared_ptr<BackgroundManager>& manager, const QString& pageId, bool undo)
{
    const WKXPageRecordPtr r = record(pageId);
    if (!r)
        return;
    if (undo) {
        const std::shared_ptr<BackgroundManager> current = r->background;
        registerUndo([this, current, pageId] { setBackgroundInfo(current, pageId, true); });
    }
    r->background = manager;
}

// Finds the image box below the entry, or adds one, and sets its reference. Undo restores only the
// previous reference; a box added here stays.
void WorkManager::setBackgroundFilePath(const std::optional<QString>& reference, NSXMLElement* entry, bool undo)
{
    if (!entry)
        return;
    APPFImageboxElement* box = firstDescendantOfType<APPFImageboxElement>(entry);
    if (!box) {
        auto made = std::make_unique<APPFImageboxElement>();
        made->setName(QStringLiteral("fimagebox"));
        box = static_cast<APPFImageboxElement*>(entry->addChild(std::move(made)));
    }
    if (undo) {
        // Read before setHref overwrites it; a box that had no reference gets an empty one back.
        const std::optional<QString> current = box->href();
        registerUndo([this, current, entry] { setBackgroundFilePath(current, entry, true); });
    }
    box->setHref(reference.value_or(QString("")));
}

void WorkManager::setBackgroundColor(const std::optional<QColor>& color, const QStringList& pageIds)
{
    for (const QString& id : pageIds)
        if (!id.isNull())
            setBackgroundColor(color, id);
}

// Affects solid backgrounds only; other pages are passed over and register nothing. The inverse
// goes through this method too, so undoing registers the step back, and the absence of a colour is
// restored like any other value.
void WorkManager::setBackgroundColor(const std::optional<QColor>& color, const QString& pageId)
{
    const WKXPageRecordPtr r = record(pageId);
    if (!r || !r->background || r->background->bgType() != BackgroundManager::kSolid)
        return;
    const std::optional<QColor> current = r->background->bgColor();
    registerUndo([this, current, pageId] { setBackgroundColor(current, pageId); });
    r->background->setBGColor(color);
}

std::optional<QColor> WorkManager::getBackgroundColor(const QString& pageId) const
{
    const WKXPageRecordPtr r = record(pageId);
    return r && r->background ? r->background->bgColor() : std::nullopt;
}

std::optional<QVariantMap> WorkManager::backgroundFileInfo(const QString& pageId) const
{
    const WKXPageRecordPtr r = m_pageIdList.isEmpty() || pageId.isNull() ? nullptr : record(pageId);
    if (!r || !r->background)
        return std::nullopt;
    return r->background->backgroundFileInfo();
}

// The pointer leads into the page's background manager, so it must not be kept once that
// background is replaced or its details change.
const WKXLayoutAnalysis* WorkManager::detailedBackgroundInfo(const QString& pageId) const
{
    const WKXPageRecordPtr r = pageId.isNull() ? nullptr : record(pageId);
    if (!r || !r->background || !r->background->bgDetailInfo())
        return nullptr;
    return &*r->background->bgDetailInfo();
}
