/*
 * Parses bytes with pugixml and hands the tree out as light element handles. Reading a file ends
 * in the in-memory parse, which judges the outcome and returns an owning document or null with a
 * reason. The document owns the tree and a handle is one raw pointer into it, so a handle must not
 * outlive its document. Lookups rewrap that pointer and walk the sibling links; on a null handle
 * they give a null or empty result.
 */
#include "platform/xml/XmlDocument.h"

#include <QFile>

#include <pugixml.hpp>

namespace platform {

namespace {

pugi::xml_node nodeOf(pugi::xml_node_struct* node)
{
    return pugi::xml_node(node);
}

QString fromUtf8(const pugi::char_t* text)
{
    return QString::fromUtf8(text);
}

bool matches(const pugi::xml_node& node, const QByteArray& name)
{
    // Text, comment and CDATA nodes share the sibling list with elements, and an empty name would
    // accept them too without the type test.
    return node.type() == pugi::node_element && (name.isEmpty() || name == node.name());
}

} // namespace

QString XmlElement::name() const
{
    return m_node ? fromUtf8(nodeOf(m_node).name()) : QString();
}

QString XmlElement::text() const
{
    return m_node ? fromUtf8(nodeOf(m_node).text().get()) : QString();
}

QString XmlElement::attribute(const QString& name) const
{
    if (!m_node)
        return {};
    const pugi::xml_attribute a = nodeOf(m_node).attribute(name.toUtf8().constData());
    // An attribute written as x="" gives an empty string that is not null, a missing one a null
    // string, so callers can tell the two apart.
    return a ? fromUtf8(a.value()) : QString();
}

bool XmlElement::hasAttribute(const QString& name) const
{
    return m_node && nodeOf(m_node).attribute(name.toUtf8().constData());
}

XmlElement XmlElement::child(const QString& name) const
{
    return m_node ? firstFrom(nodeOf(m_node).first_child(), name) : XmlElement();
}

QList<XmlElement> XmlElement::children(const QString& name) const
{
    QList<XmlElement> list;
    if (!m_node)
        return list;
    const QByteArray wanted = name.toUtf8();
    for (pugi::xml_node n = nodeOf(m_node).first_child(); n; n = n.next_sibling()) {
        if (matches(n, wanted))
            list.append(XmlElement(n.internal_object()));
    }
    return list;
}

XmlElement XmlElement::nextSibling(const QString& name) const
{
    // Starts one past this element, so a search for its own name does not return the element
    // itself.
    return m_node ? firstFrom(nodeOf(m_node).next_sibling(), name) : XmlElement();
}

XmlElement XmlElement::firstFrom(const pugi::xml_node& start, const QString& name)
{
    const QByteArray wanted = name.toUtf8();
    for (pugi::xml_node n = start; n; n = n.next_sibling()) {
        if (matches(n, wanted))
            return XmlElement(n.internal_object());
    }
    return {};
}

XmlDocument::XmlDocument()
    : m_document(std::make_unique<pugi::xml_document>())
{
}

// Defaulted here because unique_ptr needs the complete pugi::xml_document to delete it, and the
// header just forward-declares that type.
XmlDocument::~XmlDocument() = default;

std::unique_ptr<XmlDocument> XmlDocument::readFile(const QString& path, Repair repair, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return nullptr;
    }
    QString reason;
    auto document = fromData(file.readAll(), repair, &reason);
    if (!document && error)
        *error = QStringLiteral("%1: %2").arg(path, reason);
    return document;
}

std::unique_ptr<XmlDocument> XmlDocument::fromData(const QByteArray& data, Repair repair, QString* error)
{
    // The private constructor is out of reach for make_unique. load_buffer parses a copy of the
    // bytes, so the tree does not depend on `data` afterwards.
    std::unique_ptr<XmlDocument> document(new XmlDocument);
    // pugixml expands only the predefined and character entities and never reads a DTD.
    const pugi::xml_parse_result result = document->m_document->load_buffer(
        data.constData(), size_t(data.size()), pugi::parse_default, pugi::encoding_auto);
    // pugixml accepts several top-level elements, so they are counted here, ahead of the status:
    // <a/><b/> counts 2 and is refused in either repair mode.
    int elements = 0;
    for (pugi::xml_node n = document->m_document->first_child(); n; n = n.next_sibling())
        elements += n.type() == pugi::node_element ? 1 : 0;
    if (elements > 1) {
        if (error)
            *error = QStringLiteral("the document has more than one top element");
        return nullptr;
    }
    if (result && elements == 1)
        return document;
    // What tidying would repair: elements left open at the end, or closed out of order. The
    // parser has kept everything up to that point.
    if (repair == Repair::UnclosedElements && result.status == pugi::status_end_element_mismatch
        && elements == 1)
        return document;
    if (error) {
        *error = result ? QStringLiteral("the document holds no element")
                        : QStringLiteral("malformed XML at byte %1: %2").arg(result.offset).arg(QString::fromUtf8(result.description()));
    }
    return nullptr;
}

XmlElement XmlDocument::root() const
{
    return XmlElement(m_document->document_element().internal_object());
}

XmlElement XmlDocument::child(const QString& name) const
{
    const XmlElement top = root();
    // Unlike in XmlElement::child, an empty name is no wildcard: a parsed element has a name, so
    // the result is null.
    return top.name() == name ? top : XmlElement();
}

} // namespace platform
