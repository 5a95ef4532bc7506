// XML documents of the system (layout, theme and information files) read over pugixml and
// handed out as a small tree of element handles with Qt strings. External entities and DTDs
// are never loaded. A document whose only fault is an element left open at the end or closed
// out of order can be taken as far as it parses, as the writers of those files expect;
// anything else malformed is refused.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace pugi {
struct xml_node_struct;
class xml_document;
class xml_node;
} // namespace pugi

namespace platform {

// One element of a document; a null handle when nothing matched. Valid while its document
// lives.
class XmlElement {
public:
    XmlElement() = default;

    bool isNull() const { return !m_node; }
    explicit operator bool() const { return m_node != nullptr; }
    QString name() const;
    // The element's own text (its first text or CDATA child), empty when it has none.
    QString text() const;
    // Null when the element has no such attribute.
    QString attribute(const QString& name) const;
    bool hasAttribute(const QString& name) const;
    // The first child element with that name, or the first child element for an empty name.
    XmlElement child(const QString& name = {}) const;
    // The child elements (with that name), in document order.
    QList<XmlElement> children(const QString& name = {}) const;
    // The next sibling element (with that name).
    XmlElement nextSibling(const QString& name = {}) const;

    bool operator==(const XmlElement& other) const { return m_node == other.m_node; }

private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* node)
        : m_node(node)
    {
    }
    // The first element from `start` on among its siblings (with that name).
    static XmlElement firstFrom(const pugi::xml_node& start, const QString& name);
    pugi::xml_node_struct* m_node = nullptr;
};

class XmlDocument {
public:
    enum class Repair { None, UnclosedElements };

    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Null, with a reason in `error`, when the file cannot be read or is malformed.
    static std::unique_ptr<XmlDocument> readFile(const QString& path, Repair repair = Repair::None,
                                                 QString* error = nullptr);
    static std::unique_ptr<XmlDocument> fromData(const QByteArray& data, Repair repair = Repair::None,
                                                 QString* error = nullptr);

    // The top element.
    XmlElement root() const;
    // The top element when it has that name, else null.
    XmlElement child(const QString& name) const;

private:
    XmlDocument();
    std::unique_ptr<pugi::xml_document> m_document;
};

} // namespace platform
