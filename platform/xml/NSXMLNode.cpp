/*
 * Keeps the links of the tree: a parent owns its children through unique_ptr, and each child
 * points back with a plain m_parent. insertChild and removeChildAt are the two places that set and
 * clear that pointer, and the other changes go through them, so both directions stay in step. A
 * node has to be detached before it can be inserted elsewhere.
 */
#include "platform/xml/NSXMLNode.h"

#include "platform/xml/NSXMLDocument.h"
#include "platform/xml/NSXMLElement.h"

#include <algorithm>

namespace platform {

NSXMLNode::~NSXMLNode()
{
    // Deep trees are taken apart iteratively so that destruction never runs out of stack.
    std::vector<std::unique_ptr<NSXMLNode>> pending;
    pending.swap(m_children);
    while (!pending.empty()) {
        std::unique_ptr<NSXMLNode> node = std::move(pending.back());
        pending.pop_back();
        // The children outlive their parent here with m_parent still pointing at it, so a subclass
        // destructor must not go up the tree.
        for (auto& c : node->m_children)
            pending.push_back(std::move(c));
        // The moved-from slots are null; left in place, the node's own destructor would pick them
        // up and dereference them.
        node->m_children.clear();
    }
}

// Null for a top-level node too, whose parent is the document.
NSXMLElement* NSXMLNode::parentElement() const
{
    return m_parent && m_parent->isElement() ? static_cast<NSXMLElement*>(m_parent) : nullptr;
}

// Climbs to the topmost node; null when that is not a document, as in a detached subtree.
NSXMLDocument* NSXMLNode::rootDocument() const
{
    const NSXMLNode* node = this;
    while (node->m_parent)
        node = node->m_parent;
    return node->m_kind == Document ? static_cast<NSXMLDocument*>(const_cast<NSXMLNode*>(node)) : nullptr;
}

// Searches the siblings by identity, so the cost grows with their number; -1 without a parent.
int NSXMLNode::index() const
{
    if (!m_parent)
        return -1;
    const auto& siblings = m_parent->m_children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return int(i);
    return -1;
}

NSXMLNode* NSXMLNode::addChild(std::unique_ptr<NSXMLNode> child)
{
    return insertChild(std::move(child), childCount());
}

NSXMLNode* NSXMLNode::insertChild(std::unique_ptr<NSXMLNode> child, int index)
{
    // A node held by the caller has no parent: parents own their children.
    if (!child || child->m_parent)
        return nullptr;
    child->m_parent = this;
    NSXMLNode* raw = child.get();
    // Out-of-range positions are pulled in: with three children, 99 appends and -5 puts the node
    // first.
    index = std::clamp(index, 0, childCount());
    m_children.insert(m_children.begin() + index, std::move(child));
    return raw;
}

std::unique_ptr<NSXMLNode> NSXMLNode::removeChildAt(int index)
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the node. With m_parent cleared,
    // insertChild accepts it again.
    std::unique_ptr<NSXMLNode> node = std::move(m_children[size_t(index)]);
    m_children.erase(m_children.begin() + index);
    node->m_parent = nullptr;
    return node;
}

void NSXMLNode::removeAllChildren()
{
    // Taken from the end so that no remaining sibling has to shift; each removed node is destroyed
    // at once.
    while (!m_children.empty())
        removeChildAt(childCount() - 1);
}

// The caller becomes the owner. Null means there was no parent to take the node from.
std::unique_ptr<NSXMLNode> NSXMLNode::detach()
{
    if (!m_parent)
        return nullptr;
    return m_parent->removeChildAt(index());
}

void NSXMLNode::appendText(QString* out) const
{
    // Iterative, in document order: text may lie below any number of nested elements.
    std::vector<const NSXMLNode*> stack { this };
    while (!stack.empty()) {
        const NSXMLNode* n = stack.back();
        stack.pop_back();
        // Comments and instructions add nothing. Children are pushed last first, so x, an element
        // holding y, then z give xyz.
        if (n->m_kind == Text)
            out->append(static_cast<const NSXMLTextNode*>(n)->value());
        else if (n->m_kind != Comment && n->m_kind != ProcessingInstruction)
            for (auto c = n->m_children.rbegin(); c != n->m_children.rend(); ++c)
                stack.push_back(c->get());
    }
}

QString NSXMLNode::stringValue() const
{
    QString out;
    appendText(&out);
    return out;
}

// Removes elements and comments as well as text. An empty text leaves no child at all.
void NSXMLNode::setStringValue(const QString& text)
{
    removeAllChildren();
    if (!text.isEmpty())
        addChild(std::make_unique<NSXMLTextNode>(text));
}

std::vector<NSXMLElement*> NSXMLNode::childElements() const
{
    std::vector<NSXMLElement*> out;
    for (const auto& c : m_children)
        if (c->isElement())
            out.push_back(static_cast<NSXMLElement*>(c.get()));
    return out;
}

} // namespace platform
