#include "shared/autolayout/AutoLayouter.h"

#include "wrappers/tqv/RVNWrapper.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr const char* kImageSlot = "tqv:image";
constexpr const char* kImageInfo = "imageInfo";
constexpr const char* kHref = "xlink:href";
constexpr const char* kFilePath = "filepath";
// The engine hands back one page; more than this is no page but a fault.
constexpr int32_t kLayoutedTextLimit = 256 * 1024 * 1024;

// Lenient reading: the texts come from templates and from our own writers, and a damaged
// entity or a missing declaration should not lose a page.
bool parse(pugi::xml_document& doc, const QByteArray& text)
{
    const unsigned options = pugi::parse_default | pugi::parse_declaration;
    return doc.load_buffer(text.constData(), size_t(text.size()), options, pugi::encoding_utf8);
}

// Every element below `root` in document order, the root itself left out.
void forEachElementBelow(pugi::xml_node root, const std::function<bool(pugi::xml_node)>& visit)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element && !visit(node))
            return;
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != root && !node.next_sibling())
            node = node.parent();
        if (!node || node == root)
            return;
        node = node.next_sibling();
    }
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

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
            if (poolExhausted || !design.contains(QLatin1String(kImageSlot))) {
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
    pugi::xml_document info;
    if (!parse(info, imageInfoXml.toUtf8()))
        return std::nullopt;
    // One walk over the information: it is searched once for every placed picture.
    std::vector<pugi::xml_node> entries;
    forEachElementBelow(info.document_element(), [&entries](pugi::xml_node n) {
        if (std::strcmp(n.name(), kImageInfo) == 0)
            entries.push_back(n);
        return true;
    });
    qint32 count = qint32(entries.size());

    std::vector<std::string> placed;
    pugi::xml_document page;
    if (parse(page, layoutedXml.toUtf8())) {
        forEachElementBelow(page.document_element(), [&placed](pugi::xml_node n) {
            if (std::strcmp(n.name(), kImageSlot) == 0) {
                const pugi::xml_attribute href = n.attribute(kHref);
                if (href && *href.value())
                    placed.emplace_back(href.value());
            }
            return true;
        });
    }
    for (const std::string& path : placed) {
        // The first entry of the path still there (an entry inside a removed one went with it).
        const auto match = std::find_if(entries.begin(), entries.end(), [&path](pugi::xml_node n) {
            return n && path == n.attribute(kFilePath).value();
        });
        if (match != entries.end()) {
            forEachElementBelow(*match, [&entries](pugi::xml_node n) {
                if (std::strcmp(n.name(), kImageInfo) == 0)
                    std::replace(entries.begin(), entries.end(), n, pugi::xml_node());
                return true;
            });
            match->parent().remove_child(*match);
            *match = pugi::xml_node();
            --count;
        }
    }

    if (imageCount)
        *imageCount = count;
    StringWriter writer;
    info.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QString::fromStdString(writer.text);
}
