#include "shared/autolayout/AutoLayouter.h"

#include "wrappers/tqv/RVNWrapper.h"

#include "platform/xml/NSXMLDocument.h"

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace {

const QString kImageSlot = QStringLiteral("tqv:image");
const QString kImageInfo = QStringLiteral("imageInfo");
const QString kHref = QStringLiteral("xlink:href");
const QString kFilePath = QStringLiteral("filepath");
// The engine hands back one page; more than this is no page but a fault.
constexpr int32_t kLayoutedTextLimit = 256 * 1024 * 1024;

// Lenient reading: the texts come from templates and from our own writers, and a damaged
// entity, a missing declaration or an element left open should not lose a page.
std::unique_ptr<platform::NSXMLDocument> parse(const QString& text)
{
    auto document = platform::NSXMLDocument::fromData(text.toUtf8());
    return document && document->rootElement() ? std::move(document) : nullptr;
}

// Every element below `root` in document order, the root itself left out; without recursion,
// however deep the text nests.
void forEachElementBelow(platform::NSXMLElement* root, const std::function<bool(platform::NSXMLElement*)>& visit)
{
    std::vector<std::pair<platform::NSXMLNode*, int>> path { { root, 0 } };
    while (!path.empty()) {
        auto& [node, next] = path.back();
        if (next >= node->childCount()) {
            path.pop_back();
            continue;
        }
        platform::NSXMLNode* child = node->childAt(next++);
        if (!child->isElement())
            continue;
        if (!visit(static_cast<platform::NSXMLElement*>(child)))
            return;
        path.emplace_back(child, 0);
    }
}

// The laid-out text of one design, or the code that ends the whole call.
struct PageResult {
    qint32 code = AutoLayouter::kResultSuccess;
    QString text;
};

PageResult layOutPage(RVNWrapper& engine, const AutoLayouter::ImageInfoXmlList& pool, const QString& design,
                      const QByteArray& layoutInfo, qint32 imageSelectId)
{
    PageResult r;
    r.code = AutoLayouter::kResultEngineFailed;
    if (engine.removeAllImageInfo() != 0)
        return r;
    for (const std::optional<QString>& entry : pool) {
        if (!entry)
            continue;
        const QByteArray info = entry->toUtf8();
        if (engine.appendImageInfo(info.constData()) != 0)
            return r;
    }
    const QByteArray page = design.toUtf8();
    if (engine.setLayoutTemplate(page.constData()) != 0 || engine.setLayoutOption(layoutInfo.constData()) != 0
        || engine.startLayout(imageSelectId) != 0)
        return r;
    int32_t size = 0;
    if (engine.getLayoutedXMLSize(&size) != 0 || size <= 0)
        return r;
    if (size > kLayoutedTextLimit) {
        r.code = AutoLayouter::kResultNoMemory;
        return r;
    }
    std::vector<char> buffer(size_t(size), 0);
    char* p = buffer.data();
    if (engine.getLayoutedXML(&p) != 0)
        return r;
    r.code = AutoLayouter::kResultSuccess;
    r.text = QString::fromUtf8(buffer.data(), qsizetype(strnlen(buffer.data(), buffer.size())));
    return r;
}

} // namespace

qint32 AutoLayouter::executeAutoLayout(const QStringList* designs, qint32 imageSelectId,
                                       const ImageInfoXmlList* imageInfoXmls, const QString* layoutInfo,
                                       std::optional<QStringList>* result)
{
    if (!result)
        return kResultBadArgument;
    result->reset();
    if (!designs || !imageInfoXmls || !layoutInfo || quint32(imageSelectId) > 10)
        return kResultBadArgument;
    try {
        QStringList output;
        ImageInfoXmlList pool = *imageInfoXmls;
        bool poolExhausted = false;
        std::unique_ptr<RVNWrapper> engine = std::make_unique<RVNWrapper>();
        if (engine->initRVN() != 0)
            return kResultEngineFailed;
        const QByteArray options = layoutInfo->toUtf8();
        for (const QString& design : *designs) {
            if (poolExhausted || !design.contains(kImageSlot)) {
                output.append(design);
                continue;
            }
            const PageResult page = layOutPage(*engine, pool, design, options, imageSelectId);
            if (page.code != kResultSuccess)
                return page.code;
            // Nothing placed: the page is left out and its pictures wait for the next one.
            if (page.text.isEmpty())
                continue;
            output.append(page.text);
            qint64 remaining = 0;
            for (std::optional<QString>& entry : pool) {
                if (!entry)
                    continue;
                qint32 count = 0;
                std::optional<QString> left = removeSelectedImage(*entry, page.text, &count);
                if (count > 0)
                    entry = std::move(left);
                else
                    entry.reset();
                remaining += count > 0 ? count : 0;
            }
            if (remaining == 0)
                poolExhausted = true;
        }
        *result = std::move(output);
        return kResultSuccess;
    } catch (const std::bad_alloc&) {
        result->reset();
        return kResultNoMemory;
    }
}

std::optional<QString> AutoLayouter::removeSelectedImage(const QString& imageInfoXml, const QString& layoutedXml,
                                                         qint32* imageCount)
{
    if (imageCount)
        *imageCount = 0;
    const auto info = parse(imageInfoXml);
    if (!info)
        return std::nullopt;
    platform::NSXMLElement* infoRoot = info->rootElement();
    qint32 count = 0;
    forEachElementBelow(infoRoot, [&count](platform::NSXMLElement* n) {
        if (n->name() == kImageInfo)
            ++count;
        return true;
    });

    QStringList placed;
    if (const auto page = parse(layoutedXml)) {
        forEachElementBelow(page->rootElement(), [&placed](platform::NSXMLElement* n) {
            if (n->name() == kImageSlot && !n->attribute(kHref).isEmpty())
                placed.append(n->attribute(kHref));
            return true;
        });
    }
    for (const QString& path : placed) {
        platform::NSXMLElement* match = nullptr;
        forEachElementBelow(infoRoot, [&](platform::NSXMLElement* n) {
            if (n->name() == kImageInfo && n->attribute(kFilePath) == path) {
                match = n;
                return false;
            }
            return true;
        });
        if (match) {
            match->detach();
            --count;
        }
    }

    if (imageCount)
        *imageCount = count;
    return info->xmlString(platform::NSXMLDocument::Plain);
}
