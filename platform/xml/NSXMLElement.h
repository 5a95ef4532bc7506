// An element of the XML object tree: its qualified name as written ("tqv:entry"), its
// attributes in document order (qualified names as written, string values) and its children.
// Subclasses add typed models of their attributes (the page documents' layers).
#pragma once

#include "platform/xml/NSXMLNode.h"

#include <QString>

#include <vector>

namespace platform {

struct NSXMLAttribute {
    QString name;
    QString value;
};

class NSXMLElement : public NSXMLNode {
public:
    explicit NSXMLElement(const QString& name = {}) : NSXMLNode(Element), m_name(name) {}

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    const std::vector<NSXMLAttribute>& attributes() const { return m_attributes; }
    bool hasAttribute(const QString& name) const;
    // A null string when absent.
    QString attribute(const QString& name) const;
    // Replaces the value of an attribute of that name, or appends a new one.
    void setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);
    void setAttributes(std::vector<NSXMLAttribute> attributes) { m_attributes = std::move(attributes); }
    std::vector<NSXMLAttribute> takeAttributes() { return std::exchange(m_attributes, {}); }

    // Children and descendants by name, as written.
    std::vector<NSXMLElement*> elementsForName(const QString& name) const;
    NSXMLElement* firstChildElement(const QString& name) const;
    NSXMLElement* firstDescendant(const QString& name) const;

    // A deep copy as plain elements and text (typed models are not copied).
    std::unique_ptr<NSXMLElement> plainCopy() const;

private:
    QString m_name;
    std::vector<NSXMLAttribute> m_attributes;
};

} // namespace platform
