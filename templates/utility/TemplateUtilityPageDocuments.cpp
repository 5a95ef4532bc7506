// What the template utility reads and rewrites in page documents: the photograph references
// of the image slots, the pages and slots of a layout, and the time slices a layout asks for.
#include "templates/utility/TemplateUtility.h"

#include "templates/utility/TemplateXML.h"

#include <QFileInfo>

using platform::NSXMLDocument;
using platform::NSXMLElement;

namespace {

const QString kImage = QStringLiteral("tqv:image");
const QString kHref = QStringLiteral("xlink:href");

// Every path must exist before any is touched.
std::optional<QStringList> rewriteImages(const QStringList& paths, bool save,
                                         const std::function<void(NSXMLElement*)>& rewrite)
{
    for (const QString& p : paths)
        if (!QFileInfo::exists(p))
            return std::nullopt;
    // The result can be shorter than `paths`: a file that exists but does not parse is skipped, so
    // a caller must not match texts to paths by index.
    QStringList out;
    for (const QString& p : paths) {
        auto doc = TemplateXML::read(p);
        if (!doc)
            continue;
        TemplateXML::forEachElementBelowRoot(*doc, [&](NSXMLElement* e) {
            // An image slot with no photograph is passed over. Without this test an empty
            // reference would get a folder put in front of it and look like a filled slot.
            if (e->name() == kImage && !e->attribute(kHref).isEmpty())
                rewrite(e);
            return true;
        });
        out.append(doc->xmlString());
        // With `save` false the files on disk stay as they are and the rewritten text goes back to
        // the caller alone.
        if (save)
            TemplateXML::write(*doc, p);
    }
    return out;
}

// The top-level document-order list of "page" elements after the root.
std::vector<NSXMLElement*> pagesOf(const NSXMLDocument& doc)
{
    std::vector<NSXMLElement*> pages;
    TemplateXML::forEachElementBelowRoot(doc, [&](NSXMLElement* e) {
        if (e->name() == QLatin1String("page"))
            pages.push_back(e);
        return true;
    });
    return pages;
}

// Page numbers start at 1. The range test comes before the index `pageNumber - 1`, which for 0
// would wrap to a huge unsigned value; 0 or a number past the last page counts as no slots.
quint32 slotsOfPage(const NSXMLDocument& doc, quint32 pageNumber)
{
    const std::vector<NSXMLElement*> pages = pagesOf(doc);
    if (pageNumber == 0 || pageNumber > pages.size())
        return 0;
    quint32 count = 0;
    TemplateXML::forEachElementBelow(pages[pageNumber - 1], [&](NSXMLElement* e) {
        if (e->name() == kImage)
            ++count;
        return true;
    });
    return count;
}

} // namespace

// Swaps the folder of each reference and keeps the file name: with `newDirPath` "/x/y",
// "old/b.jpg" becomes "/x/y/b.jpg". Only a null path is refused here; an empty one passes and
// gives "/b.jpg".
std::optional<QStringList> TemplateUtility::updatePathWorkXmlList(const QStringList& paths, const QString& newDirPath,
                                                                  bool save)
{
    if (newDirPath.isNull())
        return std::nullopt;
    return rewriteImages(paths, save, [&](NSXMLElement* e) {
        TemplateXML::replaceAttribute(e, kHref, newDirPath + u'/' + TemplateXML::lastPathComponent(e->attribute(kHref)));
    });
}

// The map is searched with the whole reference as it stands in the document, while its value
// replaces just the file name. A key "img/a.jpg" with value "b.jpg" turns "img/a.jpg" into
// "img/b.jpg"; a key "a.jpg" would not match it. References without an entry stay unchanged.
std::optional<QStringList> TemplateUtility::renameFileNameWorkXmlList(const QStringList& paths,
                                                                      const FileNameMap& newFileNames, bool save)
{
    return rewriteImages(paths, save, [&](NSXMLElement* e) {
        const QString old = e->attribute(kHref);
        const auto it = newFileNames.constFind(old);
        if (it != newFileNames.cend())
            TemplateXML::replaceAttribute(e, kHref, TemplateXML::deletingLastPathComponent(old) + u'/' + *it);
    });
}

// Takes the texts of documents, such as the two functions above return, not their paths. A
// photograph used in several slots is listed once per slot.
std::optional<QStringList> TemplateUtility::getUsedImagesPathList(const QStringList& documents)
{
    if (documents.isEmpty())
        return std::nullopt;
    QStringList out;
    for (const QString& text : documents) {
        auto doc = TemplateXML::parse(text);
        if (!doc)
            continue;
        TemplateXML::forEachElementBelowRoot(*doc, [&](NSXMLElement* e) {
            // An attribute that is present but empty is listed too, unlike in rewriteImages, so
            // the list may hold empty strings.
            if (e->name() == kImage && e->hasAttribute(kHref))
                out.append(e->attribute(kHref));
            return true;
        });
    }
    return out;
}

quint32 TemplateUtility::getTemplatePageCount(const QString& path)
{
    auto doc = TemplateXML::read(path);
    return doc ? quint32(pagesOf(*doc).size()) : 0;
}

quint32 TemplateUtility::getImageSlotCount(const QString& path, quint32 pageNumber)
{
    auto doc = TemplateXML::read(path);
    return doc ? slotsOfPage(*doc, pageNumber) : 0;
}

// Slots that lie outside a page element are not part of the total.
quint32 TemplateUtility::getAllPageImageSlotCount(const QString& path)
{
    // One reading serves every page: counting leaves the document as it was.
    auto doc = TemplateXML::read(path);
    if (!doc)
        return 0;
    const quint32 pages = quint32(pagesOf(*doc).size());
    quint32 total = 0;
    for (quint32 p = 1; p <= pages; ++p)
        total += slotsOfPage(*doc, p);
    return total;
}

// No result means that the document could not be read or has no time slice at all.
std::optional<QStringList> TemplateUtility::getTimeSliceNameList(const QString& path)
{
    auto doc = TemplateXML::read(path);
    if (!doc)
        return std::nullopt;
    QStringList names;
    // `any` tells a document without slices from one whose slices lack a "base", and `unnamed`
    // holds the nameless ones back until the walk is over.
    bool any = false, unnamed = false;
    TemplateXML::forEachElementBelowRoot(*doc, [&](NSXMLElement* e) {
        if (e->name() != QLatin1String("tqv:timeslice"))
            return true;
        any = true;
        if (!e->hasAttribute(QStringLiteral("base")))
            unnamed = true;
        else if (!names.contains(e->attribute(QStringLiteral("base"))))
            names.append(e->attribute(QStringLiteral("base")));
        return true;
    });
    if (!any)
        return std::nullopt;
    // However many slices lack a "base", and wherever they stand, they share one empty name at the
    // front. Slices "b", nameless, "a", "b" give "", "b", "a".
    if (unnamed)
        names.prepend(QString(""));
    return names;
}
