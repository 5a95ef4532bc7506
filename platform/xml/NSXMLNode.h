// A node of the system's own XML object tree: elements, text, and the document that roots
// them. Parents own their children; a node knows its parent, so subtrees can be detached and
// appended elsewhere, also into another document. The typed element layers of the page
// documents derive from NSXMLElement, so a parsed layer stays an ordinary part of the tree
// that XPath queries and the writer see.
#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace platform {

class NSXMLElement;
class NSXMLDocument;

class NSXMLNode {
public:
    enum Kind { Document, Element, Text, Comment, ProcessingInstruction };

    explicit NSXMLNode(Kind kind) : m_kind(kind) {}
    virtual ~NSXMLNode();
    NSXMLNode(const NSXMLNode&) = delete;
    NSXMLNode& operator=(const NSXMLNode&) = delete;

    Kind kind() const { return m_kind; }
    bool isElement() const { return m_kind == Element; }
    NSXMLNode* parent() const { return m_parent; }
    NSXMLElement* parentElement() const;
    // The document at the top of the tree, or none for a detached subtree.
    NSXMLDocument* rootDocument() const;

    int childCount() const { return int(m_children.size()); }
    NSXMLNode* childAt(int index) const { return m_children[size_t(index)].get(); }
    const std::vector<std::unique_ptr<NSXMLNode>>& children() const { return m_children; }
    // Position among the parent's children, -1 when detached.
    int index() const;

    // The added node is detached from wherever it was first by its caller; answers it.
    NSXMLNode* addChild(std::unique_ptr<NSXMLNode> child);
    NSXMLNode* insertChild(std::unique_ptr<NSXMLNode> child, int index);
    std::unique_ptr<NSXMLNode> removeChildAt(int index);
    void removeAllChildren();
    // Takes the node out of its parent; the caller owns it then. None when it has no parent.
    std::unique_ptr<NSXMLNode> detach();

    // Text of a text node; for elements and documents all text below, in document order.
    virtual QString stringValue() const;
    // Elements: the children are replaced by one text node (none for an empty text).
    virtual void setStringValue(const QString& text);

    // The element children, in order.
    std::vector<NSXMLElement*> childElements() const;

protected:
    void appendText(QString* out) const;

private:
    Kind m_kind;
    NSXMLNode* m_parent = nullptr;
    std::vector<std::unique_ptr<NSXMLNode>> m_children;
};

// Text, comments and processing instructions: a node with a value.
class NSXMLTextNode : public NSXMLNode {
public:
    explicit NSXMLTextNode(const QString& value, Kind kind = Text) : NSXMLNode(kind), m_value(value) {}
    // Processing instructions keep their target here.
    QString target;
    const QString& value() const { return m_value; }
    QString stringValue() const override { return m_value; }
    void setStringValue(const QString& text) override { m_value = text; }

private:
    QString m_value;
};

} // namespace platform
