// Design lists: a template file split into one self-contained page document per template
// page, and the fixed table that tells, per category, situation and flow type, whether the
// layout engine chooses the photographs itself and whether it gets a rotating selection id.
#include "templates/utility/TemplateUtility.h"

#include "platform/xml/XPath.h"
#include "templates/utility/TemplateXML.h"

#include <QFileInfo>

#include <atomic>
#include <vector>

using platform::NSXMLDocument;
using platform::NSXMLElement;

namespace {

struct SelectionRow {
    qint32 category, situation, flowType;
    bool autoImageSelect, noSelectionId;
};

// Searched in order for the first row matching all three codes.
constexpr SelectionRow kSelectionTable[] = {
    { 0, 0, 0, true, true },   { 0, 1, 0, true, true },   { 0, 2, 0, true, false },  { 0, 2, 1, false, true },
    { 0, 2, 2, false, true },  { 0, 3, 3, true, true },   { 1, 0, 0, true, true },   { 1, 1, 0, true, true },
    { 1, 2, 0, true, false },  { 1, 2, 1, false, true },  { 1, 2, 2, false, true },  { 1, 3, 3, true, true },
    { 2, 0, 0, true, true },   { 2, 1, 0, true, true },   { 2, 2, 0, true, false },  { 2, 2, 1, false, true },
    { 2, 2, 2, false, true },  { 2, 3, 3, true, true },   { 3, 0, 0, false, true },  { 3, 0, 2, false, true },
    { 3, 1, 0, false, true },  { 3, 1, 2, false, true },  { 3, 2, 0, false, false }, { 3, 2, 1, false, true },
    { 3, 2, 2, false, true },  { 3, 3, 2, false, true },  { 3, 3, 3, false, true },  { 4, 0, 0, false, true },
    { 4, 0, 2, false, true },  { 4, 1, 0, false, true },  { 4, 1, 2, false, true },  { 4, 2, 0, false, false },
    { 4, 2, 1, false, true },  { 4, 2, 2, false, true },  { 4, 3, 2, false, true },  { 4, 3, 3, false, true },
    { 5, 0, 0, false, true },  { 5, 1, 0, false, true },  { 5, 2, 0, false, false }, { 5, 2, 1, false, true },
    { 5, 2, 2, false, true },  { 5, 3, 3, false, true },  { 6, 0, 0, false, true },  { 6, 1, 0, false, true },
    { 6, 2, 0, false, false }, { 6, 2, 1, false, true },  { 6, 2, 2, false, true },  { 6, 3, 3, false, true },
    { 7, 0, 0, true, true },   { 7, 1, 0, true, true },   { 7, 2, 0, true, false },  { 7, 2, 1, false, true },
    { 7, 2, 2, false, true },
};
static_assert(std::size(kSelectionTable) == 53);
constexpr SelectionRow kEndRow { 8, 4, 3, false, false };

const SelectionRow* findRow(qint32 category, qint32 situation, qint32 flowType)
{
    for (const SelectionRow& r : kSelectionTable)
        if (r.category == category && r.situation == situation && r.flowType == flowType)
            return &r;
    return nullptr;
}

// The process-wide rotation behind the selection ids.
std::atomic<quint32> g_selectionCounter { 0 };

std::vector<NSXMLElement*> elementsNamed(const NSXMLDocument& doc, const QString& name)
{
    std::vector<NSXMLElement*> out;
    TemplateXML::forEachElementBelowRoot(doc, [&](NSXMLElement* e) {
        if (e->name() == name)
            out.push_back(e);
        return true;
    });
    return out;
}

NSXMLElement* firstNamed(NSXMLDocument& doc, const QString& name)
{
    // The root counts here: "the first element named" in document order.
    if (NSXMLElement* root = doc.rootElement(); root && root->name() == name)
        return root;
    NSXMLElement* found = nullptr;
    TemplateXML::forEachElementBelowRoot(doc, [&](NSXMLElement* e) {
        if (e->name() != name)
            return true;
        found = e;
        return false;
    });
    return found;
}

// `row` none: the codes are not consulted and "autoImageSelect" stays as it is.
std::optional<QStringList> designList(const QString& templatePath, const SelectionRow* row)
{
    // Two readings stand for the one reading per page: the pages are taken from the first,
    // and every design is the second with its pages removed and one page put in.
    auto pagesDoc = TemplateXML::read(templatePath);
    auto skeleton = TemplateXML::read(templatePath);
    if (!pagesDoc || !skeleton)
        return std::nullopt;
    const std::vector<NSXMLElement*> pages = elementsNamed(*pagesDoc, QStringLiteral("page"));

    if (NSXMLElement* t = firstNamed(*skeleton, QStringLiteral("template")))
        t->setName(QStringLiteral("contents"));
    if (row) {
        if (NSXMLElement* c = firstNamed(*skeleton, QStringLiteral("tqv:tqvContents")))
            TemplateXML::replaceAttribute(c, QStringLiteral("autoImageSelect"),
                                          row->autoImageSelect ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    for (NSXMLElement* p : elementsNamed(*skeleton, QStringLiteral("page")))
        if (p->parent())
            p->detach();
    NSXMLElement* contents = firstNamed(*skeleton, QStringLiteral("contents"));
    const QString fileName = TemplateXML::lastPathComponent(templatePath);

    QStringList out;
    for (NSXMLElement* source : pages) {
        std::unique_ptr<NSXMLElement> page = source->plainCopy();
        if (page->hasAttribute(QStringLiteral("id"))) {
            page->setAttribute(QStringLiteral("xlink:href"), QStringLiteral("../../template/wkx/") + fileName
                                                                  + u'#' + page->attribute(QStringLiteral("id")));
            page->removeAttribute(QStringLiteral("id"));
        }
        for (NSXMLElement* render : page->elementsForName(QStringLiteral("render")))
            render->detach();
        if (!contents) {
            out.append(skeleton->xmlString());
            continue;
        }
        NSXMLElement* placed = static_cast<NSXMLElement*>(contents->addChild(std::move(page)));
        out.append(skeleton->xmlString());
        placed->detach();
    }
    return out;
}

} // namespace

std::optional<QStringList> TemplateUtility::createDesignXmlList(const QString& templatePath, qint32 category,
                                                                qint32 situation, qint32 flowType)
{
    if (templatePath.isEmpty() || category == kCategoryNone || situation == kReopen
        || (flowType == 3 && situation != kLayoutChange) || !QFileInfo::exists(templatePath))
        return std::nullopt;
    const SelectionRow* row = findRow(category, situation, flowType);
    return designList(templatePath, row ? row : &kEndRow);
}

std::optional<QStringList> TemplateUtility::createDesignXmlList(const QString& templatePath)
{
    if (templatePath.isEmpty() || !QFileInfo::exists(templatePath))
        return std::nullopt;
    return designList(templatePath, nullptr);
}

qint32 TemplateUtility::getImageSelectId(qint32 category, qint32 situation, qint32 flowType)
{
    if (category == kCategoryNone || situation == kReopen || flowType == 3)
        return -1;
    const SelectionRow* row = findRow(category, situation, flowType);
    if (!row)
        row = &kEndRow;
    if (row->noSelectionId) {
        g_selectionCounter = 0;
        return 0;
    }
    quint32 current = g_selectionCounter.load();
    quint32 next;
    do {
        next = current >= 10 ? 1 : current + 1;
    } while (!g_selectionCounter.compare_exchange_weak(current, next));
    return qint32(next);
}

bool TemplateUtility::isAutoImageSelectInfo(qint32 category, qint32 situation, qint32 flowType)
{
    const SelectionRow* row = findRow(category, situation, flowType);
    return row && row->autoImageSelect;
}

QStringList TemplateUtility::choiceCurrentPageDesignXml(const QString& templatePageId, const QStringList& designList)
{
    for (const QString& design : designList) {
        auto doc = TemplateXML::parse(design);
        if (!doc)
            continue;
        NSXMLElement* page = platform::XPath::firstElementForXPath(doc.get(), QStringLiteral("/wkx/contents/page"));
        if (!page)
            continue;
        const QString href = page->attribute(QStringLiteral("xlink:href"));
        if (href.isEmpty())
            continue;
        if (href.split(u'#').last() == templatePageId)
            return { design };
    }
    return designList;
}
