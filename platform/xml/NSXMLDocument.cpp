/*
 * Turns XML bytes into an NSXMLNode tree and back, with pugixml doing the parsing and the writing.
 * Reading goes from fromFile to fromData, which parses into a temporary pugi document, takes the
 * DOCTYPE and the XML declaration out into fields and lets convertChildren copy the rest. Writing
 * goes the other way: xmlData and xmlDataOfElement rebuild a pugi document through buildPugi and
 * hand it to save. The pugi document ends with the call that made it, so the tree keeps its own
 * copies of the strings. Entity look-up scans the kept DOCTYPE text and needs no parser.
 */
#include "platform/xml/NSXMLDocument.h"

#include "platform/core/SecureFile.h"

#include <QFile>

#include <pugixml.hpp>

#include <sstream>
#include <utility>
#include <vector>

namespace platform {

namespace {

// pugixml's char strings are UTF-8 in memory, whatever encoding the input had.
QString toQ(const pugi::char_t* s)
{
    return QString::fromUtf8(s);
}

// Copies the pugixml tree below `from` into `to`, iteratively so that deep documents cannot
// exhaust the stack.
void convertChildren(const pugi::xml_node& from, NSXMLNode* to)
{
    // Each pair is a source node and the copy that still needs its children. Siblings are added in
    // one pass over src, so document order holds although the pairs are taken last first.
    std::vector<std::pair<pugi::xml_node, NSXMLNode*>> stack { { from, to } };
    while (!stack.empty()) {
        auto [src, dst] = stack.back();
        stack.pop_back();
        for (pugi::xml_node c = src.first_child(); c; c = c.next_sibling()) {
            switch (c.type()) {
            case pugi::node_element: {
                auto e = std::make_unique<NSXMLElement>(toQ(c.name()));
                std::vector<NSXMLAttribute> attrs;
                for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute())
                    attrs.push_back({ toQ(a.name()), toQ(a.value()) });
                e->setAttributes(std::move(attrs));
                // The parent now owns the element. The plain pointer stays good while it waits on
                // the stack, since a growing child list moves the unique_ptrs and not the nodes.
                NSXMLNode* added = dst->addChild(std::move(e));
                stack.emplace_back(c, added);
                break;
            }
            // CDATA becomes ordinary text: a section holding a<b is kept as that text and written
            // back with the sign escaped.
            case pugi::node_pcdata:
            case pugi::node_cdata:
                dst->addChild(std::make_unique<NSXMLTextNode>(toQ(c.value())));
                break;
            case pugi::node_comment:
                dst->addChild(std::make_unique<NSXMLTextNode>(toQ(c.value()), NSXMLNode::Comment));
                break;
            case pugi::node_pi: {
                auto pi = std::make_unique<NSXMLTextNode>(toQ(c.value()), NSXMLNode::ProcessingInstruction);
                pi->target = toQ(c.name());
                dst->addChild(std::move(pi));
                break;
            }
            // The declaration and the DOCTYPE land here and get no node; fromData stores them in
            // fields.
            default:
                break;
            }
        }
    }
}

// Appends what lies below `from` to `to`. `from` itself is not written, so the caller provides its
// counterpart first: the pugi document in xmlData, an element in xmlDataOfElement.
void buildPugi(const NSXMLNode& from, pugi::xml_node to)
{
    std::vector<std::pair<const NSXMLNode*, pugi::xml_node>> stack { { &from, to } };
    while (!stack.empty()) {
        auto [src, dst] = stack.back();
        stack.pop_back();
        for (const auto& c : src->children()) {
            switch (c->kind()) {
            case NSXMLNode::Element: {
                auto* e = static_cast<const NSXMLElement*>(c.get());
                // The temporary from toUtf8 lives until the end of the statement, which is long
                // enough because pugixml copies names and values.
                pugi::xml_node n = dst.append_child(e->name().toUtf8().constData());
                for (const auto& a : e->attributes())
                    n.append_attribute(a.name.toUtf8().constData()).set_value(a.value.toUtf8().constData());
                stack.emplace_back(c.get(), n);
                break;
            }
            case NSXMLNode::Text:
                dst.append_child(pugi::node_pcdata).set_value(c->stringValue().toUtf8().constData());
                break;
            case NSXMLNode::Comment:
                dst.append_child(pugi::node_comment).set_value(c->stringValue().toUtf8().constData());
                break;
            case NSXMLNode::ProcessingInstruction: {
                auto* t = static_cast<const NSXMLTextNode*>(c.get());
                pugi::xml_node pi = dst.append_child(pugi::node_pi);
                pi.set_name(t->target.toUtf8().constData());
                pi.set_value(t->value().toUtf8().constData());
                break;
            }
            default:
                break;
            }
        }
    }
}

// Deeper than this, a document is written without indentation: each line's indent grows with
// its depth, so that a deep chain of elements would be written in space that grows with the
// square of its depth (a 140 KB document, 2 GB).
constexpr int kMaxIndentedDepth = 32;

// Only nodes that have children are pushed, so leaves add no depth. With a limit of 32, a chain of
// 32 nested elements with content still gives false; a 33rd with content gives true.
bool deeperThan(const pugi::xml_node& root, int limit)
{
    std::vector<std::pair<pugi::xml_node, int>> stack { { root, 0 } };
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > limit)
            return true;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
            if (c.first_child())
                stack.emplace_back(c, depth + 1);
    }
    return false;
}

QByteArray save(const pugi::xml_document& doc, unsigned flags)
{
    std::ostringstream out;
    // Only the indent bit is exchanged, so a format_no_declaration set by the caller survives.
    if ((flags & pugi::format_indent) && deeperThan(doc, kMaxIndentedDepth))
        flags = (flags & ~pugi::format_indent) | pugi::format_raw;
    doc.save(out, "    ", flags, pugi::encoding_utf8);
    const std::string s = out.str();
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace

std::unique_ptr<NSXMLDocument> NSXMLDocument::fromData(const QByteArray& data)
{
    pugi::xml_document doc;
    // parse_default leaves out the DOCTYPE, comments, processing instructions and the declaration,
    // so they are asked for here. parse_ws_pcdata_single keeps white space alone as text only
    // where it is the sole child of its element: indentation between elements goes, while an
    // element holding a single space keeps it.
    const unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_comments | pugi::parse_pi
                             | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result = doc.load_buffer(data.constData(), size_t(data.size()), options,
                                                          pugi::encoding_auto);
    // pugixml stops at the first error but leaves the nodes read so far in doc, so a mismatched
    // end tag can still give a tree.
    if (!result) {
        // What tidying repairs: elements left open at the end, or closed out of order.
        if (result.status != pugi::status_end_element_mismatch || !doc.document_element())
            return nullptr;
    }
    if (!doc.document_element())
        return nullptr;
    auto out = std::make_unique<NSXMLDocument>();
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_doctype)
            out->doctype = toQ(c.value());
        else if (c.type() == pugi::node_declaration) {
            // A missing attribute leaves the field at its default, 1.0 for the version and UTF-8
            // for the encoding.
            if (c.attribute("version"))
                out->version = toQ(c.attribute("version").value());
            if (c.attribute("encoding"))
                out->characterEncoding = toQ(c.attribute("encoding").value());
        }
    }
    convertChildren(doc, out.get());
    return out;
}

std::unique_ptr<NSXMLDocument> NSXMLDocument::fromFile(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    QFile file(path);
    // The size is tested before readAll, so an oversized file is not brought into memory; one of
    // exactly 268435456 bytes is still read. The caller gets null alike for a file that cannot be
    // opened, is too large or does not parse.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return nullptr;
    return fromData(file.readAll());
}

NSXMLElement* NSXMLDocument::rootElement() const
{
    for (const auto& c : children())
        if (c->isElement())
            return static_cast<NSXMLElement*>(c.get());
    return nullptr;
}

// Destroys the old root, so pointers into its subtree end here. The index is taken before the
// removal: with a comment, the root and an instruction as children, the root at 1 is removed and
// the new one goes in at 1, between the other two. Without an old root the new one goes last.
void NSXMLDocument::setRootElement(std::unique_ptr<NSXMLElement> root)
{
    if (NSXMLElement* old = rootElement()) {
        const int at = old->index();
        removeChildAt(at);
        insertChild(std::move(root), at);
        return;
    }
    addChild(std::move(root));
}

bool NSXMLDocument::entityDeclaration(const QString& name, NSXMLEntityDeclaration* out) const
{
    return entityDeclarationIn(doctype, name, out);
}

// Scans the text with one shared position `i`, which the three helpers move forward. `out` may be
// null to ask only whether the name is declared, and is left untouched when the result is false.
bool NSXMLDocument::entityDeclarationIn(const QString& t, const QString& name, NSXMLEntityDeclaration* out)
{
    qsizetype i = 0;
    auto skipSpace = [&] {
        while (i < t.size() && t[i].isSpace())
            ++i;
    };
    // Stops at a quote or at the closing bracket too, so a notation name directly before the
    // bracket comes out without it.
    auto word = [&] {
        const qsizetype start = i;
        while (i < t.size() && !t[i].isSpace() && t[i] != u'>' && t[i] != u'"' && t[i] != u'\'')
            ++i;
        return t.mid(start, i - start);
    };
    auto quoted = [&](QString* value) {
        if (i >= t.size() || (t[i] != u'"' && t[i] != u'\''))
            return false;
        const QChar q = t[i++];
        const qsizetype end = t.indexOf(q, i);
        if (end < 0)
            return false;
        *value = t.mid(i, end - i);
        i = end + 1;
        return true;
    };
    // For a declaration of logo with SYSTEM "a.png" NDATA png, the name is logo, no quoted value
    // follows, the kind is SYSTEM, the identifier is stepped over and notationName becomes png,
    // while value stays empty.
    while ((i = t.indexOf(QLatin1String("<!ENTITY"), i)) >= 0) {
        i += 8;
        skipSpace();
        if (i < t.size() && t[i] == u'%')
            continue; // parameter entity
        NSXMLEntityDeclaration decl;
        decl.name = word();
        skipSpace();
        if (!quoted(&decl.value)) {
            const QString kind = word(); // SYSTEM or PUBLIC
            skipSpace();
            // The identifiers are read just to get past them; PUBLIC is followed by two, SYSTEM by
            // one.
            QString id;
            quoted(&id);
            skipSpace();
            if (kind == QLatin1String("PUBLIC")) {
                quoted(&id);
                skipSpace();
            }
            if (word() == QLatin1String("NDATA")) {
                skipSpace();
                decl.notationName = word();
            }
        }
        // The first declaration of a name wins, as XML prescribes for repeated ones.
        if (decl.name == name) {
            if (out)
                *out = decl;
            return true;
        }
    }
    return false;
}

QByteArray NSXMLDocument::xmlData(Format format) const
{
    // pugixml writes nodes in the order they were appended, so the declaration has to come first
    // and the DOCTYPE before the content.
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value(version.toUtf8().constData());
    decl.append_attribute("encoding").set_value(characterEncoding.toUtf8().constData());
    if (!doctype.isEmpty())
        doc.append_child(pugi::node_doctype).set_value(doctype.toUtf8().constData());
    buildPugi(*this, doc);
    return save(doc, format == Pretty ? pugi::format_indent : pugi::format_raw);
}

bool NSXMLDocument::writeToFile(const QString& path, QString* error) const
{
    // Uses the default format, so files are pretty-printed; 0600 is read and write for the owner
    // alone.
    return SecureFile::writeAtomically(path, xmlData(), error, 0600);
}

QByteArray xmlDataOfElement(const NSXMLElement& element)
{
    pugi::xml_document doc;
    pugi::xml_node n = doc.append_child(element.name().toUtf8().constData());
    for (const auto& a : element.attributes())
        n.append_attribute(a.name.toUtf8().constData()).set_value(a.value.toUtf8().constData());
    buildPugi(element, n);
    // Without format_no_declaration pugixml would put a declaration of its own before the element,
    // as this document has none.
    return save(doc, pugi::format_indent | pugi::format_no_declaration);
}

} // namespace platform
